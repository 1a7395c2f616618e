#include "help_file/sitemap.h"

#include "help_file/html_text.h"

namespace tarbo {

namespace {

// An attribute's text with its character references ("&amp;", "&aacute;", "&#243;") resolved.
QString attributeText(QStringView tag, QLatin1StringView wanted)
{
    return resolveCharacterReferences(htmlAttribute(tag, wanted).trimmed());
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
        const QStringView type = htmlAttribute(tag, QLatin1StringView("type"));
        inEntry_ = type.compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
        entry_ = {};
    }

    void param(QStringView tag)
    {
        if (!inEntry_)
            return;
        const QStringView name = htmlAttribute(tag, QLatin1StringView("name"));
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
        const qsizetype end = htmlTagEnd(text, cursor);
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
