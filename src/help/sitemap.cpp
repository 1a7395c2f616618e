#include "help/sitemap.h"

#include <QTextDocumentFragment>

namespace tarbo {

namespace {

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

// The value of one attribute in the text of a tag after its name, as written (quoted or not); empty when the
// tag does not have it. Contents files of thousands of entries are read this way in a few milliseconds.
QStringView attribute(QStringView tag, QLatin1StringView wanted)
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
                ++at;
            } else {
                const qsizetype valueStart = at;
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

// An attribute's text with its character references ("&amp;", "&aacute;", "&#243;") resolved.
QString attributeText(QStringView tag, QLatin1StringView wanted)
{
    QString value = attribute(tag, wanted).trimmed().toString();
    if (!value.contains(QLatin1Char('&')))
        return value;
    // Qt's HTML reader knows every named reference; the markup characters themselves stay text.
    value = value.toHtmlEscaped().replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return QTextDocumentFragment::fromHtml(value).toPlainText();
}

// Builds the nested lists as the tags come. Every list on the stack but the top one is left alone while
// the top one grows, so the pointers into it stay valid.
class SitemapBuilder {
public:
    SitemapBuilder() { open_.push_back(&entries_); }

    void openList()
    {
        std::vector<SitemapEntry>* top = open_.back();
        // A list right after an entry holds that entry's children; a list with nothing before it (the
        // outermost one, or a stray one) goes on with the entries of the list around it.
        open_.push_back(top->empty() || !lastWasEntry_ ? top : &top->back().children);
        lastWasEntry_ = false;
    }

    void closeList()
    {
        if (open_.size() > 1)
            open_.pop_back();
        lastWasEntry_ = true;
    }

    void startEntry(QStringView tag)
    {
        inEntry_ = attribute(tag, QLatin1StringView("type")).compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive)
            == 0;
        entry_ = {};
    }

    void param(QStringView tag)
    {
        if (!inEntry_)
            return;
        const QStringView name = attribute(tag, QLatin1StringView("name"));
        if (name.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0 && entry_.name.isEmpty())
            entry_.name = attributeText(tag, QLatin1StringView("value"));
        else if (name.compare(QLatin1String("local"), Qt::CaseInsensitive) == 0) {
            if (QString page = attributeText(tag, QLatin1StringView("value")); !page.isEmpty())
                entry_.pages.append(std::move(page));
        }
    }

    void endEntry()
    {
        if (!inEntry_)
            return;
        inEntry_ = false;
        if (entry_.name.isEmpty() && entry_.pages.isEmpty())
            return;
        if (entry_.name.isEmpty())
            entry_.name = entry_.pages.first();
        open_.back()->push_back(std::move(entry_));
        lastWasEntry_ = true;
    }

    std::vector<SitemapEntry> take() { return std::move(entries_); }

private:
    std::vector<SitemapEntry> entries_;
    std::vector<std::vector<SitemapEntry>*> open_;
    SitemapEntry entry_;
    bool inEntry_ = false;
    bool lastWasEntry_ = false;
};

} // namespace

std::vector<SitemapEntry> parseSitemap(const QString& html)
{
    SitemapBuilder builder;
    const QStringView text(html);
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1Char('<'), at)) >= 0) {
        if (text.sliced(at).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), at + 4);
            if (end < 0)
                break;
            at = end + 3;
            continue;
        }
        qsizetype cursor = at + 1;
        const bool closing = cursor < text.size() && text[cursor] == QLatin1Char('/');
        if (closing)
            ++cursor;
        const qsizetype nameStart = cursor;
        while (cursor < text.size() && text[cursor].isLetter())
            ++cursor;
        const QStringView name = text.sliced(nameStart, cursor - nameStart);
        // The tag ends at the first '>' outside quotes.
        QChar quote;
        qsizetype end = cursor;
        for (; end < text.size(); ++end) {
            const QChar c = text[end];
            if (!quote.isNull())
                quote = c == quote ? QChar() : quote;
            else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                quote = c;
            else if (c == QLatin1Char('>'))
                break;
        }
        const QStringView tag = text.sliced(cursor, end - cursor);
        if (name.compare(QLatin1String("ul"), Qt::CaseInsensitive) == 0)
            closing ? builder.closeList() : builder.openList();
        else if (name.compare(QLatin1String("object"), Qt::CaseInsensitive) == 0)
            closing ? builder.endEntry() : builder.startEntry(tag);
        else if (name.compare(QLatin1String("param"), Qt::CaseInsensitive) == 0 && !closing)
            builder.param(tag);
        at = end;
    }
    return builder.take();
}

} // namespace tarbo
