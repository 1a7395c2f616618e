/*
 * Turns loose HTML into plain text, a title and link addresses in one forward pass, without
 * building a tree. readPageText cuts the page at each "<": the words before it go to a
 * TextBuilder, htmlTagEnd finds where the tag stops, tagOf decides its effect, and htmlAttribute
 * picks out a link's address. Positions and views returned here refer to the caller's text, which
 * must outlive them. The one piece of shared state is the table of named characters, which does
 * not change once built.
 */
#include "help_file/html_text.h"

#include <QHash>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace tarbo {

namespace {

// The no-break space is not among them: it does not separate attributes. TextBuilder tests for it
// separately.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// HTML 4's named references (the ones help pages use), beside the characters they stand for. The Latin-1
// letters and signs come in the order of their code points, from U+00A0.
constexpr std::array<const char*, 96> kLatin1Names{
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The Greek letters, in the order of their code points from U+0391 and from U+03B1 (no capital final sigma).
constexpr std::array<const char*, 25> kGreekNames{
    "alpha", "beta",    "gamma", "delta", "epsilon", "zeta",  "eta", "theta",   "iota", "kappa", "lambda", "mu",   "nu",
    "xi",    "omicron", "pi",    "rho",   "sigmaf",  "sigma", "tau", "upsilon", "phi",  "chi",   "psi",    "omega"};

// One UTF-16 unit, so a character above U+FFFF does not fit here.
struct NamedCharacter {
    const char* name;
    char16_t character;
};

// These characters form no run of code points, so each name carries its own. The array's size must
// match its rows: a larger one would leave entries with a null name.
constexpr std::array<NamedCharacter, 55> kOtherNames{{
    {"quot", u'"'},        {"amp", u'&'},       {"lt", u'<'},       {"gt", u'>'},        {"apos", u'\''},
    {"OElig", u'Œ'},       {"oelig", u'œ'},     {"Scaron", u'Š'},   {"scaron", u'š'},    {"Yuml", u'Ÿ'},
    {"fnof", u'ƒ'},        {"circ", u'ˆ'},      {"tilde", u'˜'},    {"ensp", u'\u2002'}, {"emsp", u'\u2003'},
    {"thinsp", u'\u2009'}, {"zwnj", u'\u200c'}, {"zwj", u'\u200d'}, {"lrm", u'\u200e'},  {"rlm", u'\u200f'},
    {"ndash", u'–'},       {"mdash", u'—'},     {"lsquo", u'‘'},    {"rsquo", u'’'},     {"sbquo", u'‚'},
    {"ldquo", u'“'},       {"rdquo", u'”'},     {"bdquo", u'„'},    {"dagger", u'†'},    {"Dagger", u'‡'},
    {"bull", u'•'},        {"hellip", u'…'},    {"permil", u'‰'},   {"prime", u'′'},     {"Prime", u'″'},
    {"lsaquo", u'‹'},      {"rsaquo", u'›'},    {"euro", u'€'},     {"trade", u'™'},     {"larr", u'←'},
    {"uarr", u'↑'},        {"rarr", u'→'},      {"darr", u'↓'},     {"harr", u'↔'},      {"minus", u'−'},
    {"radic", u'√'},       {"infin", u'∞'},     {"asymp", u'≈'},    {"ne", u'≠'},        {"le", u'≤'},
    {"ge", u'≥'},          {"sum", u'∑'},       {"prod", u'∏'},     {"part", u'∂'},      {"int", u'∫'},
}};

// Built on the first call and only read afterwards. Initialization of a local static is
// thread-safe, so pages can be read on several threads at once. Keys keep their case, because
// "Agrave" and "agrave" are different letters.
const QHash<QString, QChar>& namedCharacters()
{
    static const QHash<QString, QChar> names = [] {
        QHash<QString, QChar> table;
        // The position gives the code point, so a name added or dropped in the middle would shift
        // those after it. "Agrave" is at 32, which gives 0xA0 + 32 = U+00C0.
        for (std::size_t i = 0; i < kLatin1Names.size(); ++i)
            table.insert(QLatin1String(kLatin1Names[i]), QChar(char16_t(0xa0 + i)));
        for (std::size_t i = 0; i < kGreekNames.size(); ++i) {
            // One name serves both cases: "omega", at 24, gives U+03C9, and with its first letter
            // raised, "Omega", U+03A9. "sigmaf" has a place in both runs, but its capital place,
            // U+03A2, is left out.
            const QString small = QLatin1String(kGreekNames[i]);
            table.insert(small, QChar(char16_t(0x3b1 + i)));
            if (small != QLatin1String("sigmaf"))
                table.insert(small.front().toUpper() + small.mid(1), QChar(char16_t(0x391 + i)));
        }
        for (const NamedCharacter& other : kOtherNames)
            table.insert(QLatin1String(other.name), QChar(other.character));
        return table;
    }();
    return names;
}

// The reference at text[at] ('&'); its length goes to `length`. Nothing for one not known.
std::optional<QString> characterReference(QStringView text, qsizetype at, qsizetype& length)
{
    // A reference must end in ";". The limit leaves at most 31 characters between "&" and ";", so
    // a lone "&" in running text is not paired with a distant semicolon.
    const qsizetype end = text.indexOf(QLatin1Char(';'), at + 1);
    if (end < 0 || end - at > 32)
        return std::nullopt;
    const QStringView name = text.sliced(at + 1, end - at - 1);
    // Set before the reference is known to be good, so the caller may use it only when a character
    // comes back.
    length = end - at + 1;
    if (name.startsWith(QLatin1Char('#'))) {
        const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
        bool ok = false;
        // "#243" is read in base 10 from its second character, "#xF3" in base 16 from its third;
        // both give U+00F3. With no digits, or with a stray character among them, toUInt fails and
        // the reference is not replaced.
        const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10ffff)
            return std::nullopt;
        const char32_t character = code;
        // A code above U+FFFF becomes two UTF-16 units, which is why the result is a string and
        // not a QChar.
        return QString::fromUcs4(&character, 1);
    }
    const auto found = namedCharacters().constFind(name.toString());
    if (found == namedCharacters().constEnd())
        return std::nullopt;
    return QString(*found);
}

// The tags that matter to a reader of the text.
enum class Tag { Title, Script, Style, Link, Frame, RunsOn, Other };

// What a tag is, by its name in any case. Tags that run on do not break a line of text: their words run
// into their neighbours'.
Tag tagOf(QStringView name)
{
    static constexpr std::pair<std::string_view, Tag> kTags[] = {
        {"a", Tag::Link},        {"area", Tag::Link},     {"frame", Tag::Frame}, {"iframe", Tag::Frame},
        {"title", Tag::Title},   {"script", Tag::Script}, {"style", Tag::Style}, {"b", Tag::RunsOn},
        {"i", Tag::RunsOn},      {"u", Tag::RunsOn},      {"s", Tag::RunsOn},    {"em", Tag::RunsOn},
        {"strong", Tag::RunsOn}, {"span", Tag::RunsOn},   {"font", Tag::RunsOn}, {"sub", Tag::RunsOn},
        {"sup", Tag::RunsOn},    {"small", Tag::RunsOn},  {"big", Tag::RunsOn},  {"code", Tag::RunsOn},
        {"tt", Tag::RunsOn},     {"var", Tag::RunsOn},    {"abbr", Tag::RunsOn}, {"acronym", Tag::RunsOn},
        {"cite", Tag::RunsOn},   {"dfn", Tag::RunsOn},    {"kbd", Tag::RunsOn},  {"samp", Tag::RunsOn},
        {"strike", Tag::RunsOn}, {"q", Tag::RunsOn}};
    // Lower case is made in a fixed buffer, without allocating for each tag. The longest name in
    // the table, "acronym", has 7 letters, so a name over 8 cannot match; a longer name added to
    // the table would need a larger buffer.
    std::array<char, 8> lower{};
    if (name.size() > qsizetype(lower.size()))
        return Tag::Other;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // No known name has such a character, and the cast to char below would lose part of it.
        if (c >= 0x80)
            return Tag::Other;
        lower[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    const std::string_view written(lower.data(), static_cast<std::size_t>(name.size()));
    for (const auto& [known, tag] : kTags) {
        if (known == written)
            return tag;
    }
    return Tag::Other;
}

} // namespace

qsizetype htmlTagEnd(QStringView text, qsizetype at)
{
    // A null quote means outside quotes. Inside, only the same sign closes, so the apostrophe in
    // "it's > that" is plain text and the ">" does not end the tag. A quote left open runs to the
    // end of the text, and the position returned is then text.size().
    QChar quote;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (!quote.isNull())
            quote = c == quote ? QChar() : quote;
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('>'))
            return at;
    }
    return at;
}

namespace {

// Text appended a piece at a time; once taken, every run of spaces is one space.
class TextBuilder {
public:
    void append(QStringView piece) { text_.append(piece); }
    // Spaces may pile up here, since take() reduces them to one.
    void breakWord() { text_.append(QLatin1Char(' ')); }

    // Moves the text out, so it is called once, after the last piece.
    QString take()
    {
        // In place: what is written never overtakes what is read.
        QChar* out = text_.data();
        qsizetype size = 0;
        bool space = false;
        // Iterating over the const string cannot detach it, so reading stays on the buffer that
        // `out` writes to.
        for (const QChar c : std::as_const(text_)) {
            if (isSpace(c) || c == QChar::Nbsp) {
                // A space is only noted here and written before the next word. Leading spaces are
                // dropped because size is still 0, and trailing ones because no word follows: "  a
                // \n b " becomes "a b".
                space = size > 0;
                continue;
            }
            if (space)
                out[size++] = QLatin1Char(' ');
            space = false;
            out[size++] = c;
        }
        text_.truncate(size);
        return std::move(text_);
    }

private:
    QString text_;
};

} // namespace

// Steps through the attributes in order and returns the first whose name matches, as a view into
// the tag. Values are passed over whole, so a name that appears inside another attribute's value
// is not taken for an attribute. One without "=" gives an empty value, the same as one that is
// absent.
QStringView htmlAttribute(QStringView tag, QLatin1StringView wanted)
{
    qsizetype at = 0;
    const qsizetype end = tag.size();
    while (at < end) {
        while (at < end && (isSpace(tag[at]) || tag[at] == QLatin1Char('/')))
            ++at;
        const qsizetype nameStart = at;
        while (at < end && !isSpace(tag[at]) && tag[at] != QLatin1Char('=') && tag[at] != QLatin1Char('/'))
            ++at;
        const QStringView name = tag.sliced(nameStart, at - nameStart);
        // Spaces around "=" are accepted, as in: href = "a.htm".
        while (at < end && isSpace(tag[at]))
            ++at;
        QStringView value;
        if (at < end && tag[at] == QLatin1Char('=')) {
            ++at;
            while (at < end && isSpace(tag[at]))
                ++at;
            if (at < end && (tag[at] == QLatin1Char('"') || tag[at] == QLatin1Char('\''))) {
                const QChar quote = tag[at++];
                const qsizetype valueStart = at;
                while (at < end && tag[at] != quote)
                    ++at;
                value = tag.sliced(valueStart, at - valueStart);
                // Steps over the closing quote. With the quote missing, this goes one past the
                // end, which the tests against `end` allow for.
                ++at;
            } else {
                const qsizetype valueStart = at;
                // Only a space ends an unquoted value. A "/" belongs to it, so href=/sub/a.htm
                // comes out whole.
                while (at < end && !isSpace(tag[at]))
                    ++at;
                value = tag.sliced(valueStart, at - valueStart);
            }
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
        if (name.isEmpty() && value.isEmpty())
            ++at;
    }
    return {};
}

QString resolveCharacterReferences(QStringView text)
{
    QString result;
    result.reserve(text.size());
    // Where the text not yet copied begins. Text is copied in stretches, each time a reference is
    // replaced and once at the end.
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0; at = text.indexOf(QLatin1Char('&'), at + 1)) {
        qsizetype length = 0;
        const std::optional<QString> character = characterReference(text, at, length);
        // `done` stays where it is, so the "&" is copied as written with the next stretch.
        if (!character)
            continue;
        result.append(text.sliced(done, at - done)).append(*character);
        done = at + length;
        // The loop searches from at + 1, which is `done`, just after the ";". Replaced characters
        // are not read again: "&amp;lt;" becomes "&lt;" and not "<".
        at = done - 1;
    }
    return result.append(text.sliced(done));
}

PageText readPageText(QStringView html)
{
    PageText page;
    TextBuilder text;
    TextBuilder title;
    bool inTitle = false;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        // References are resolved only once the words are cut off from the tags, so "&lt;b&gt;"
        // ends up as the words "<b>" and is not read as a tag. Words without "&" are appended
        // without a copy.
        const QStringView words = html.sliced(at, (open < 0 ? html.size() : open) - at);
        const QString resolved = words.contains(QLatin1Char('&')) ? resolveCharacterReferences(words) : QString();
        (inTitle ? title : text).append(resolved.isNull() ? words : QStringView(resolved));
        if (open < 0)
            break;
        // Tested before declarations, which also begin with "<!" but end at a ">"; a comment may
        // hold tags. One that is never closed takes the rest of the page.
        if (html.sliced(open).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), open + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        qsizetype cursor = open + 1;
        const bool closing = cursor < html.size() && html[cursor] == QLatin1Char('/');
        cursor += closing;
        const qsizetype nameStart = cursor;
        // Digits count too, so "h1" is read as one name.
        while (cursor < html.size() && html[cursor].isLetterOrNumber())
            ++cursor;
        const QStringView name = html.sliced(nameStart, cursor - nameStart);
        // "<!DOCTYPE ...>" and "<?xml ...?>" have no name here, but are still passed over as tags.
        const bool declaration = cursor < html.size() && (html[cursor] == u'!' || html[cursor] == u'?');
        if (name.isEmpty() && !declaration) {
            // "a < b": not a tag, as browsers read it.
            (inTitle ? title : text).append(u"<");
            at = open + 1;
            continue;
        }
        const qsizetype end = htmlTagEnd(html, cursor);
        const QStringView tag = html.sliced(cursor, end - cursor);
        // For a tag that is never closed this is one past the end of the page, and the loop stops.
        at = end + 1;

        const Tag kind = tagOf(name);
        if (kind == Tag::Title) {
            // Until the closing tag, words go to the title and not to the text.
            inTitle = !closing;
        } else if (!closing && (kind == Tag::Script || kind == Tag::Style)) {
            // Their contents are not text; they end at their closing tag, whatever lies between.
            const QString closer = QStringLiteral("</") + name.toString();
            // The search leaves out the ">", so "</SCRIPT >" is found too, and htmlTagEnd then
            // finds its end. Without a closing tag, the rest of the page is skipped.
            const qsizetype stop = html.indexOf(closer, at, Qt::CaseInsensitive);
            at = stop < 0 ? html.size() : htmlTagEnd(html, stop) + 1;
        } else if (!closing && (kind == Tag::Link || kind == Tag::Frame)) {
            const QStringView address =
                htmlAttribute(tag, QLatin1StringView(kind == Tag::Link ? "href" : "src")).trimmed();
            // An <a> that only names an anchor has no href and adds no link.
            if (!address.isEmpty())
                page.links.append(resolveCharacterReferences(address));
        }
        // "<td>one</td><td>two</td>" gives "one two", while "wo<b>rd</b>s" stays "words". Links do
        // not break a word either. The break goes to the text even when the tag stands inside the
        // title.
        if (!name.isEmpty() && kind != Tag::Link && kind != Tag::RunsOn)
            text.breakWord();
    }
    page.title = title.take();
    page.text = text.take();
    return page;
}

} // namespace tarbo
