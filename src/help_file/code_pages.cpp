#include "help_file/code_pages.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace tarbo {

namespace {

struct LanguageCodePage {
    quint32 language; // a whole LCID, or a primary language (its low ten bits) when wholeLcid is false
    bool wholeLcid;
    const char* encoding;
};

// Whole LCIDs first: their language shares its primary number with others of another script.
constexpr std::array<LanguageCodePage, 43> kCodePages{{
    {0x0804, true, "GBK"}, // Chinese, PRC
    {0x1004, true, "GBK"}, // Chinese, Singapore
    {0x0404, true, "Big5"}, // Chinese, Taiwan
    {0x0c04, true, "Big5"}, // Chinese, Hong Kong
    {0x1404, true, "Big5"}, // Chinese, Macao
    {0x0c1a, true, "windows-1251"}, // Serbian, Cyrillic
    {0x1c1a, true, "windows-1251"}, // Serbian, Cyrillic, Bosnia and Herzegovina
    {0x201a, true, "windows-1251"}, // Bosnian, Cyrillic
    {0x082c, true, "windows-1251"}, // Azeri, Cyrillic
    {0x0843, true, "windows-1251"}, // Uzbek, Cyrillic
    {0x01, false, "windows-1256"}, // Arabic
    {0x02, false, "windows-1251"}, // Bulgarian
    {0x05, false, "windows-1250"}, // Czech
    {0x08, false, "windows-1253"}, // Greek
    {0x0d, false, "windows-1255"}, // Hebrew
    {0x0e, false, "windows-1250"}, // Hungarian
    {0x11, false, "Shift_JIS"}, // Japanese
    {0x12, false, "windows-949"}, // Korean
    {0x15, false, "windows-1250"}, // Polish
    {0x18, false, "windows-1250"}, // Romanian
    {0x19, false, "windows-1251"}, // Russian
    {0x1a, false, "windows-1250"}, // Croatian, Serbian and Bosnian in Latin script
    {0x1b, false, "windows-1250"}, // Slovak
    {0x1c, false, "windows-1250"}, // Albanian
    {0x1e, false, "windows-874"}, // Thai
    {0x1f, false, "windows-1254"}, // Turkish
    {0x20, false, "windows-1256"}, // Urdu
    {0x22, false, "windows-1251"}, // Ukrainian
    {0x23, false, "windows-1251"}, // Belarusian
    {0x24, false, "windows-1250"}, // Slovenian
    {0x25, false, "windows-1257"}, // Estonian
    {0x26, false, "windows-1257"}, // Latvian
    {0x27, false, "windows-1257"}, // Lithuanian
    {0x29, false, "windows-1256"}, // Persian
    {0x2a, false, "windows-1258"}, // Vietnamese
    {0x2c, false, "windows-1254"}, // Azeri, Latin
    {0x2f, false, "windows-1251"}, // Macedonian
    {0x3f, false, "windows-1251"}, // Kazakh
    {0x40, false, "windows-1251"}, // Kyrgyz
    {0x43, false, "windows-1254"}, // Uzbek, Latin
    {0x44, false, "windows-1251"}, // Tatar
    {0x50, false, "windows-1251"}, // Mongolian
    {0x6d, false, "windows-1251"}, // Bashkir
}};

constexpr const char* kWestern = "windows-1252";

// Pages labelled with these were written with the Western Windows code page, whose extra letters
// (€, curly quotes, dashes) these names leave out; browsers read them so too.
bool meansWestern(const QByteArray& charset)
{
    return charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii";
}

} // namespace

QByteArray encodingForLanguage(quint32 lcid)
{
    const quint32 primary = lcid & 0x3ff;
    for (const LanguageCodePage& row : kCodePages) {
        if (row.wholeLcid ? row.language == lcid : row.language == primary)
            return row.encoding;
    }
    return kWestern;
}

QByteArray declaredCharset(const QByteArray& text)
{
    if (const auto bom = QStringConverter::encodingForData(text); bom)
        return QStringConverter::nameForEncoding(*bom);
    // Declarations stand at the head of the text: looking further only costs time.
    const QString head = QString::fromLatin1(text.left(4096));
    static const QRegularExpression meta(QStringLiteral(R"re(<meta\b[^>]*\bcharset\s*=\s*["']?([A-Za-z0-9_.:\-]+))re"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rule(QStringLiteral(R"re(^\s*@charset\s+["']([A-Za-z0-9_.:\-]+)["'])re"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression* declaration : {&meta, &rule}) {
        const QRegularExpressionMatch found = declaration->match(head);
        if (found.hasMatch())
            return found.captured(1).toLatin1().toLower();
    }
    return {};
}

QString decodeHelpText(const QByteArray& text, const QByteArray& fileEncoding)
{
    QByteArray encoding = declaredCharset(text);
    if (meansWestern(encoding))
        encoding = kWestern;
    QStringDecoder decoder(encoding.isEmpty() ? fileEncoding.constData() : encoding.constData(),
                           QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(fileEncoding.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    return decoder.decode(text);
}

} // namespace tarbo
