#include "text/folding.h"

#include <algorithm>
#include <array>
#include <string>

namespace tarbo {

namespace {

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

// The folded forms of ASCII and of the letters of the Latin, Greek and
// Cyrillic scripts, worked out once: nearly every character of a Western
// text lies here, and texts as long as a whole help file are folded.
constexpr char16_t kTableEnd = 0x530; // up to the end of Cyrillic

struct Form {
    std::array<char16_t, 3> characters;
    quint8 size;
};

const std::array<Form, kTableEnd>& formTable()
{
    static const auto table = [] {
        std::array<Form, kTableEnd> forms{};
        for (char16_t c = 0; c < kTableEnd; ++c) {
            const QString form = foldedByUnicode(QChar(c));
            Form& entry = forms[c];
            entry.size = static_cast<quint8>(std::min<qsizetype>(form.size(), entry.characters.size()));
            for (quint8 i = 0; i < entry.size; ++i)
                entry.characters[i] = form[i].unicode();
        }
        return forms;
    }();
    return table;
}

// Hands each folded character to `take`, with the position in the text of
// the character it comes from. A character loses its accents and takes
// lower case; one that carries its accent as a separate mark loses the
// mark as well.
template <typename Take>
void foldEach(QStringView text, Take take)
{
    const auto& table = formTable();
    const char16_t* characters = text.utf16();
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = characters[at];
        if (c < kTableEnd) {
            const Form& form = table[c];
            for (quint8 i = 0; i < form.size; ++i)
                take(form.characters[i], at);
        } else {
            for (const QChar part : foldedByUnicode(QChar(c)))
                take(part.unicode(), at);
        }
    }
}

// Appends characters to a string of a size set beforehand, growing it only
// for the rare character that folds into several.
class Output {
public:
    explicit Output(qsizetype expected) : text_(expected, Qt::Uninitialized), out_(text_.data()) {}

    void put(char16_t c)
    {
        if (size_ == text_.size()) {
            text_.resize(size_ * 2 + 8);
            out_ = text_.data();
        }
        out_[size_++] = QChar(c);
    }
    QString take()
    {
        text_.truncate(size_);
        return std::move(text_);
    }

private:
    QString text_;
    QChar* out_;
    qsizetype size_ = 0;
};

} // namespace

FoldedText::FoldedText(const QString& text) : original(text)
{
    Output output(text.size());
    origin.reserve(text.size() + 1);
    foldEach(text, [&](char16_t c, qsizetype at) {
        output.put(c);
        origin.push_back(at);
    });
    origin.push_back(text.size());
    folded = output.take();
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

void forEachFoldedWord(QStringView text, const std::function<void(QStringView)>& take)
{
    const auto& table = formTable();
    std::u16string word;
    const auto add = [&](char16_t folded) {
        if (isWordCharacter(folded)) {
            word.push_back(folded);
        } else if (!word.empty()) {
            take(QStringView(word));
            word.clear();
        }
    };
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < kTableEnd) {
            const Form& form = table[code];
            // Nearly every character folds into one.
            if (form.size == 1) {
                add(form.characters[0]);
                continue;
            }
            for (quint8 i = 0; i < form.size; ++i)
                add(form.characters[i]);
        } else {
            for (const QChar part : foldedByUnicode(c))
                add(part.unicode());
        }
    }
    add(u' ');
}

QString folded(QStringView text)
{
    Output output(text.size());
    foldEach(text, [&output](char16_t c, qsizetype) { output.put(c); });
    return output.take();
}

} // namespace tarbo
