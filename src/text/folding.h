#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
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

// Whether a character of a folded text belongs to a word: letters and digits do.
inline bool isWordCharacter(char16_t c)
{
    return c < 0x80 ? (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') : QChar(c).isLetterOrNumber();
}

// Calls take(start, length) for each word of a folded text.
template <typename Take>
void forEachWord(QStringView folded, Take take)
{
    qsizetype start = -1;
    for (qsizetype at = 0; at <= folded.size(); ++at) {
        const bool inWord = at < folded.size() && isWordCharacter(folded[at].unicode());
        if (inWord && start < 0) {
            start = at;
        } else if (!inWord && start >= 0) {
            take(start, at - start);
            start = -1;
        }
    }
}

// Calls take(word) for each word of a text, folded: the words forEachWord finds in folded(text), found
// without folding the whole text first, for texts as long as every page of a help file.
void forEachFoldedWord(QStringView text, const std::function<void(QStringView)>& take);

} // namespace tarbo
