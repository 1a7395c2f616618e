/*
 * Runs GLib's gdbus client as a child process for one method call and turns the text it prints
 * back into Qt values. A recursive reader walks that text with one shared position, choosing the
 * form to read by the first character of each value. A failure sets a flag that stays set, so the
 * outermost read gives an invalid QVariant whatever the inner ones returned. A call counts as ok
 * only when gdbus exits normally with code 0 and its whole output can be read.
 */
#include "support/gdbus_call.h"

#include <QProcess>

namespace tarbo::test {

namespace {

// gdbus gets this bound in whole seconds (15,000 / 1000 = 15). The process is waited for 5 seconds
// longer, so that gdbus can report its own timeout first.
constexpr int kCallMs = 15'000;

// A reader of the text that g_variant_print writes, as far as D-Bus
// replies need it. Any text it does not expect makes it fail.
class GVariantTextReader {
public:
    explicit GVariantTextReader(const QString& text) : text_(text) {}

    // Text left over after the value is a failure too: "5 6" reads 5, stops at position 2 of 3 and
    // gives an invalid QVariant.
    QVariant whole()
    {
        QVariant read = value();
        skipSpaces();
        return failed_ || at_ != text_.size() ? QVariant() : read;
    }

private:
    QVariant value()
    {
        skipSpaces();
        if (at_ >= text_.size())
            return fail();
        const QChar first = text_[at_];
        if (first == u'(')
            return list(u')');
        if (first == u'[')
            return list(u']');
        if (first == u'{')
            return dictionary();
        // A variant leaves no trace of its wrapping: <uint32 5> reads as plain 5.
        if (first == u'<') {
            ++at_;
            QVariant held = value();
            return expect(u'>') ? held : fail();
        }
        // In "@as []" everything up to the space is skipped, and the empty list is then read as
        // usual.
        if (first == u'@') { // a type given ahead of an empty container
            while (at_ < text_.size() && text_[at_] != u' ')
                ++at_;
            return value();
        }
        if (first == u'\'' || first == u'"')
            return string(first);
        if (first.isDigit() || first == u'-' || first == u'+')
            return number();
        return word();
    }

    // Called with the position on the opening bracket. A comma before the closing one is accepted,
    // since GLib prints a tuple of one as "(5,)".
    QVariant list(QChar close)
    {
        ++at_;
        QVariantList items;
        skipSpaces();
        // A failed value may not have moved the position, so without the test of failed_ this loop
        // could run forever.
        while (!failed_ && at_ < text_.size() && text_[at_] != close) {
            items.append(value());
            skipSpaces();
            if (at_ < text_.size() && text_[at_] == u',')
                ++at_;
            skipSpaces();
        }
        return expect(close) ? QVariant(items) : fail();
    }

    // Keys of any type become text, so {1: 'a'} is stored under "1"; a key that comes twice keeps
    // its last value.
    QVariant dictionary()
    {
        ++at_;
        QVariantMap entries;
        skipSpaces();
        while (!failed_ && at_ < text_.size() && text_[at_] != u'}') {
            const QString key = value().toString();
            if (!expect(u':'))
                return fail();
            entries.insert(key, value());
            skipSpaces();
            if (at_ < text_.size() && text_[at_] == u',')
                ++at_;
            skipSpaces();
        }
        return expect(u'}') ? QVariant(entries) : fail();
    }

    QVariant string(QChar quote)
    {
        QString read;
        for (++at_; at_ < text_.size() && text_[at_] != quote; ++at_) {
            if (text_[at_] != u'\\') {
                read.append(text_[at_]);
                continue;
            }
            if (++at_ >= text_.size())
                return fail();
            const QChar escaped = text_[at_];
            if (escaped == u'n')
                read.append(u'\n');
            else if (escaped == u't')
                read.append(u'\t');
            else if (escaped == u'r')
                read.append(u'\r');
            else if (escaped == u'u' || escaped == u'U') {
                const int digits = escaped == u'u' ? 4 : 8;
                bool ok = false;
                const char32_t code = text_.mid(at_ + 1, digits).toUInt(&ok, 16);
                if (!ok)
                    return fail();
                read.append(QString::fromUcs4(&code, 1));
                at_ += digits;
            } else
                read.append(escaped);
        }
        return expect(quote) ? QVariant(read) : fail();
    }

    // Takes letters along with digits, so that prefixes and exponents stay in one piece, and lets
    // the conversions refuse what is not a number.
    QVariant number()
    {
        const qsizetype start = at_;
        while (at_ < text_.size() && (text_[at_].isLetterOrNumber() || QStringLiteral(".+-").contains(text_[at_])))
            ++at_;
        const QString read = text_.mid(start, at_ - start);
        bool ok = false;
        // Tested before the search for an e, which is also a hexadecimal digit: 0xfe is 254, not a
        // real number.
        if (read.startsWith(QLatin1String("0x"))) {
            const qlonglong hex = read.mid(2).toLongLong(&ok, 16);
            return ok ? QVariant(hex) : fail();
        }
        if (read.contains(u'.') || read.contains(u'e')) {
            const double real = read.toDouble(&ok);
            return ok ? QVariant(real) : fail();
        }
        // A value beyond the range of qlonglong makes the conversion, and with it the whole read,
        // fail.
        const qlonglong whole = read.toLongLong(&ok);
        return ok ? QVariant(whole) : fail();
    }

    // true, false, or the name of a type ahead of its value ("uint32 5",
    // "objectpath '/a'").
    QVariant word()
    {
        const qsizetype start = at_;
        while (at_ < text_.size() && text_[at_].isLetterOrNumber())
            ++at_;
        const QString read = text_.mid(start, at_ - start);
        if (read == QLatin1String("true") || read == QLatin1String("false"))
            return read == QLatin1String("true");
        // The type name is dropped and only the value after it kept. An unexpected character gives
        // an empty word, which is not in the list and so fails.
        static const QStringList types{"byte",   "int16",  "uint16",     "int32",     "uint32", "int64",
                                       "uint64", "handle", "objectpath", "signature", "double", "boolean"};
        return types.contains(read) ? value() : fail();
    }

    // Moves on only when the character matches. A mismatch does not set failed_ here; the callers
    // do that through fail().
    bool expect(QChar character)
    {
        skipSpaces();
        if (failed_ || at_ >= text_.size() || text_[at_] != character)
            return false;
        ++at_;
        return true;
    }

    void skipSpaces()
    {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }

    QVariant fail()
    {
        failed_ = true;
        return {};
    }

    QString text_;
    qsizetype at_ = 0;
    bool failed_ = false;
};

} // namespace

GdbusReply gdbusCall(const QString& address, const QString& destination, const QString& path, const QString& method,
                     const QStringList& arguments)
{
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"),
                QStringList{QStringLiteral("call"), QStringLiteral("--address"), address, QStringLiteral("--dest"),
                            destination, QStringLiteral("--object-path"), path, QStringLiteral("--method"), method,
                            QStringLiteral("--timeout"), QString::number(kCallMs / 1000)}
                    + arguments);
    // Also false when gdbus could not be started at all.
    if (!gdbus.waitForFinished(kCallMs + 5'000)) {
        gdbus.kill();
        gdbus.waitForFinished();
        return {false, {}, QStringLiteral("gdbus did not return: ") + gdbus.errorString()};
    }
    const QString printed = QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed();
    if (gdbus.exitStatus() != QProcess::NormalExit || gdbus.exitCode() != 0)
        return {false, {}, QString::fromUtf8(gdbus.readAllStandardError())};
    // A method that returns nothing prints "()", which reads as a valid empty list, so ok is still
    // true.
    const QVariant values = readGVariantText(printed);
    return {values.isValid(), values.toList(), printed};
}

QVariant readGVariantText(const QString& text)
{
    return GVariantTextReader(text).whole();
}

} // namespace tarbo::test
