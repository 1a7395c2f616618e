#pragma once

#include "text/folding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tarbo {

// What was typed in Buscar, read as help searches read it, without regard to case or accents: every term
// must match. A term is a word, matched whole; a word ending in "*", matched as the beginning of a word;
// or a phrase in quotes, matched word after word. A word written with signs between its letters
// ("I-300", "1.5") is a phrase of its parts.
class HelpQuery {
public:
    struct Term {
        QStringList words; // folded
        bool lastIsPrefix = false;
    };

    explicit HelpQuery(const QString& typed = {});

    bool isEmpty() const { return terms_.empty(); }
    const std::vector<Term>& terms() const { return terms_; }

    // Where the terms occur in a text, in the original text's positions, in order and never overlapping.
    QList<TextRange> hitsIn(const FoldedText& text) const;

private:
    std::vector<Term> terms_;
};

} // namespace tarbo
