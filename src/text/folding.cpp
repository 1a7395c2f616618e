#include "text/folding.h"

#include <algorithm>
#include <array>

namespace tarbo {

namespace {

// The letters of the Latin, Greek and Cyrillic scripts beyond ASCII, whose
// folded forms are worked out once: most of a Western text is ASCII, and
// nearly all the rest lies here.
constexpr char16_t kTableStart = 0x80;
constexpr char16_t kTableEnd = 0x530; // up to the end of Cyrillic

QString foldedByUnicode(QChar c)
{
    if (c.isSpace())
        return QStringLiteral(" ");
    QString result;
    for (QChar part : QString(c).normalized(QString::NormalizationForm_D)) {
        if (!part.isMark())
            result.append(part.toCaseFolded());
    }
    return result;
}

const std::array<QString, kTableEnd - kTableStart>& latinTable()
{
    static const auto table = [] {
        std::array<QString, kTableEnd - kTableStart> forms;
        for (char16_t c = kTableStart; c < kTableEnd; ++c)
            forms[c - kTableStart] = foldedByUnicode(QChar(c));
        return forms;
    }();
    return table;
}

// Hands each folded character to `take`, with the position in the text of
// the character it comes from. A character loses its accents and takes
// lower case; one that carries its accent as a separate mark loses the
// mark as well.
template <typename Take> void foldEach(QStringView text, Take take)
{
    const auto& table = latinTable();
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c.unicode() < 0x80) {
            take(c.isSpace() ? QChar(u' ') : c.toLower(), at);
            continue;
        }
        const QString form = c.unicode() < kTableEnd ? table[c.unicode() - kTableStart] : foldedByUnicode(c);
        for (QChar part : form)
            take(part, at);
    }
}

// Sorted by position, with overlapping or touching stretches made one.
QList<TextRange> merged(QList<TextRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    QList<TextRange> result;
    for (const TextRange& range : ranges) {
        if (!result.isEmpty() && range.start <= result.last().start + result.last().length) {
            TextRange& last = result.last();
            last.length = std::max(last.start + last.length, range.start + range.length) - last.start;
        } else {
            result.append(range);
        }
    }
    return result;
}

} // namespace

FoldedText::FoldedText(const QString& text) : original(text)
{
    folded.reserve(text.size());
    origin.reserve(text.size() + 1);
    foldEach(text, [this](QChar c, qsizetype at) {
        folded.append(c);
        origin.push_back(at);
    });
    origin.push_back(text.size());
}

QList<TextRange> FoldedText::occurrences(const QStringList& foldedWords) const
{
    QList<TextRange> found;
    for (const QString& word : foldedWords) {
        for (qsizetype at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + 1))
            found.append(originalRange(at, word.size()));
    }
    return merged(found);
}

TextRange FoldedText::originalRange(qsizetype at, qsizetype length) const
{
    const qsizetype start = origin[at];
    return {start, origin[at + length] - start};
}

QString folded(QStringView text)
{
    QString result;
    result.reserve(text.size());
    foldEach(text, [&result](QChar c, qsizetype) { result.append(c); });
    return result;
}

} // namespace tarbo
