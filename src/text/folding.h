#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace tarbo {

// A stretch of a text, by position and length.
struct TextRange {
    qsizetype start;
    qsizetype length;
    bool operator==(const TextRange&) const = default;
};

// Text made comparable: lower case, without accents ("Cálculo" and
// "CALCULO" both become "calculo"), every kind of space a plain one, with
// the position in the original text of every character, so that a match
// can be shown in the original.
struct FoldedText {
    QString original;
    QString folded;
    std::vector<qsizetype> origin; // one per folded character, then original.size()

    explicit FoldedText(const QString& text = {});
    // Where each word occurs, in the original text.
    QList<TextRange> occurrences(const QStringList& foldedWords) const;
    // The stretch of the original text that folded[at, at + length) comes
    // from: from the first character matched to the next one kept, so that
    // marks dropped after the last letter stay with it.
    TextRange originalRange(qsizetype at, qsizetype length) const;
};

// The folded form alone, for a text that is compared but never shown.
QString folded(QStringView text);

// Sorted by position, with overlapping or touching stretches made one.
QList<TextRange> merged(QList<TextRange> ranges);

} // namespace tarbo
