/*
 * Opens a help archive and works out, in the constructor, what the window asks for later.
 * readSystem takes the paths, title, topic and language from "/#SYSTEM"; readSitemap then loads
 * the contents and the index, and resolvePages turns their links into paths from the archive's
 * root. The order matters: paths and encoding must be known before a sitemap is read, and both
 * sitemaps before firstPage looks for a substitute topic.
 */
#include "help_file/help_file.h"

#include "help_file/code_pages.h"
#include "help_file/links.h"

#include <QFileInfo>
#include <QtEndian>

namespace tarbo {

namespace {

// Records of the #SYSTEM object that the window needs.
enum SystemRecord : quint16 { kContentsFile = 0, kIndexFile = 1, kDefaultTopic = 2, kTitle = 3, kLanguage = 4 };

QByteArray upToNul(const QByteArray& data)
{
    const qsizetype end = data.indexOf('\0');
    return end < 0 ? data : data.left(end);
}

const SitemapEntry* firstWithPage(const std::vector<SitemapEntry>& entries)
{
    for (const SitemapEntry& entry : entries) {
        if (!entry.pages.isEmpty() && entry.pages.first().startsWith(QLatin1Char('/')))
            return &entry;
        if (const SitemapEntry* below = firstWithPage(entry.children))
            return below;
    }
    return nullptr;
}

// The first stored file of a kind, for a help file whose #SYSTEM does not name its contents or index.
QString firstFileEndingIn(const QStringList& files, const QStringList& suffixes)
{
    // The order of the files decides before the order of the suffixes.
    for (const QString& file : files) {
        for (const QString& suffix : suffixes) {
            if (file.endsWith(suffix, Qt::CaseInsensitive))
                return file;
        }
    }
    return {};
}

} // namespace

HelpFile::HelpFile(const QString& path)
    : archive_(path), path_(path), fileName_(QFileInfo(path).fileName()), encoding_(encodingForLanguage(0))
{
    // A file that did not open keeps empty texts and lists, and the encoding for language 0.
    if (archive_.status() != ChmArchive::Status::Open)
        return;
    readSystem();
    contents_ = readSitemap(contentsPath_, QStringLiteral(".hhc"));
    keywords_ = readSitemap(indexPath_, QStringLiteral(".hhk"));
    const LinkTarget declared = resolveLink(defaultTopic_, QStringLiteral("/"), fileName_);
    // The lookup takes the path alone, while the topic keeps its anchor: "/a.htm#part" is looked
    // up as "/a.htm".
    const bool usable = declared.kind == LinkTarget::Kind::Page && archive_.contains(withoutAnchor(declared.page));
    defaultTopic_ = usable ? declared.page : firstPage();
}

QString HelpFile::firstPage()
{
    for (const std::vector<SitemapEntry>* sitemap : {&contents_, &keywords_}) {
        if (const SitemapEntry* first = firstWithPage(*sitemap))
            return first->pages.first();
    }
    // Both suffixes are needed, as ".html" does not end in ".htm".
    return firstFileEndingIn(archive_.files(), {QStringLiteral(".htm"), QStringLiteral(".html")});
}

void HelpFile::readSystem()
{
    const QByteArray system = archive_.read(QStringLiteral("/#SYSTEM")).value_or(QByteArray());
    QByteArray title, topic;
    // A version, then records: a code, the length of the data, the data.
    for (qsizetype at = 4; at + 4 <= system.size();) {
        const quint16 code = qFromLittleEndian<quint16>(system.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(system.constData() + at + 2);
        // For a record at 4 with length 5, the data are bytes 8 to 12 and the next record starts
        // at 13. mid() cuts short a length that runs past the end, and the loop then stops.
        const QByteArray data = system.mid(at + 4, length);
        at += 4 + length;
        switch (code) {
        case kContentsFile:
            contentsPath_ = QString::fromUtf8(upToNul(data));
            break;
        case kIndexFile:
            indexPath_ = QString::fromUtf8(upToNul(data));
            break;
        case kDefaultTopic:
            topic = upToNul(data);
            break;
        case kTitle:
            title = upToNul(data);
            break;
        case kLanguage:
            if (data.size() >= 4)
                encoding_ = encodingForLanguage(qFromLittleEndian<quint32>(data.constData()));
            break;
        default:
            break;
        }
    }
    // Decoded only after the loop, since the language record may come after the title and the
    // topic.
    title_ = decodeHelpText(title, encoding_).trimmed();
    defaultTopic_ = decodeHelpText(topic, encoding_).trimmed();
}

std::vector<SitemapEntry> HelpFile::readSitemap(QString objectPath, const QString& suffix)
{
    if (objectPath.isEmpty())
        objectPath = firstFileEndingIn(archive_.files(), {suffix});
    // A bare "toc.hhc" becomes "/toc.hhc". The cleaned path is also the base for the links inside
    // the sitemap.
    const LinkTarget sitemap = resolveLink(objectPath, QStringLiteral("/"), fileName_);
    if (sitemap.kind != LinkTarget::Kind::Page)
        return {};
    const QString path = withoutAnchor(sitemap.page);
    const std::optional<QString> text = readText(path);
    std::vector<SitemapEntry> entries = text ? parseSitemap(*text) : std::vector<SitemapEntry>{};
    resolvePages(entries, path);
    return entries;
}

void HelpFile::resolvePages(std::vector<SitemapEntry>& entries, const QString& sitemapPath) const
{
    for (SitemapEntry& entry : entries) {
        QStringList resolved;
        for (const QString& page : entry.pages) {
            const LinkTarget target = resolveLink(page, sitemapPath, fileName_);
            if (target.kind == LinkTarget::Kind::Page)
                resolved.append(target.page);
            else if (target.kind == LinkTarget::Kind::Desktop)
                resolved.append(target.address.toString());
        }
        // An entry stays even when none of its pages can be followed, as it may still head
        // children.
        entry.pages = resolved;
        resolvePages(entry.children, sitemapPath);
    }
}

std::optional<QString> HelpFile::readText(const QString& objectPath)
{
    const std::optional<QByteArray> bytes = archive_.read(objectPath);
    if (!bytes)
        return std::nullopt;
    return decodeHelpText(*bytes, encoding_);
}

} // namespace tarbo
