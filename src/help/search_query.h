#pragma once

#include "text/folding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tarbo {

// Calls take(start, length) for each word of a folded text: each run of letters and digits.
template <typename Take> void forEachWord(QStringView folded, Take take)
{
    qsizetype start = -1;
    for (qsizetype at = 0; at <= folded.size(); ++at) {
        const char16_t c = at < folded.size() ? folded[at].unicode() : u' ';
        const bool inWord = c < 0x80 ? (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') : QChar(c).isLetterOrNumber();
        if (inWord && start < 0) {
            start = at;
        } else if (!inWord && start >= 0) {
            take(start, at - start);
            start = -1;
        }
    }
}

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
