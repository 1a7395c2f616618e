/*
 * Reads the structure of a compiled help file once, at construction, and serves its texts from the
 * archive afterwards. readSystem must run first, since it finds the names of the contents and
 * index objects and the encoding in which all texts are decoded. The two sitemaps follow, and the
 * default topic is settled last because it may have to come from the contents. If the archive does
 * not open, the constructor stops and leaves the lists empty.
 */
#include "help/help_file.h"

#include "help/code_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace tarbo {

namespace {

// Records of the #SYSTEM object that the window needs.
enum SystemRecord : quint16 { kContentsFile = 0, kIndexFile = 1, kDefaultTopic = 2, kTitle = 3, kLanguage = 4 };

// Data without a NUL is taken whole.
QByteArray upToNul(const QByteArray& data)
{
    const qsizetype end = data.indexOf('\0');
    return end < 0 ? data : data.left(end);
}

// Goes depth first: an entry, then its children, then the next entry. The pointer leads into the
// vector given and is valid only as long as that is unchanged.
const SitemapEntry* firstWithPage(const std::vector<SitemapEntry>& entries)
{
    for (const SitemapEntry& entry : entries) {
        if (!entry.pages.isEmpty())
            return &entry;
        if (const SitemapEntry* below = firstWithPage(entry.children))
            return below;
    }
    return nullptr;
}

// The first stored file of a kind, for a help file whose #SYSTEM does not name its contents or index.
QString firstFileEndingIn(const QStringList& files, const QString& suffix)
{
    for (const QString& file : files) {
        if (file.endsWith(suffix, Qt::CaseInsensitive))
            return file;
    }
    return {};
}

} // namespace

// "ms-its:a.chm::sub\..\page.htm#x" becomes "/page.htm": the part up to "::" and the anchor go,
// the slashes turn, and cleanPath resolves "..".
QString objectPathOf(const QString& page)
{
    QString path = page;
    // A link into a help file written in full: "ms-its:name.chm::/page.htm".
    if (const qsizetype inside = path.indexOf(QLatin1String("::")); inside >= 0)
        path = path.mid(inside + 2);
    // Without a "#" indexOf gives -1, for which left() keeps the whole text.
    path = path.left(path.indexOf(QLatin1Char('#'))).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QLatin1Char('/') + path);
}

HelpFile::HelpFile(const QString& path)
    : archive_(path),
      fileName_(QFileInfo(path).fileName()),
      encoding_(encodingForLanguage(0))
{
    if (archive_.status() != ChmArchive::Status::Open)
        return;
    readSystem();
    contents_ = readSitemap(contentsPath_, QStringLiteral(".hhc"));
    keywords_ = readSitemap(indexPath_, QStringLiteral(".hhk"));
    // A default topic that the archive does not hold gives way to the first page of the contents,
    // then to the first .htm file. With neither it stays empty, and callers must test for that.
    if (defaultTopic_.isEmpty() || !archive_.contains(objectPathOf(defaultTopic_))) {
        const SitemapEntry* first = firstWithPage(contents_);
        defaultTopic_ = first ? first->pages.first() : firstFileEndingIn(archive_.files(), QStringLiteral(".htm"));
    }
}

void HelpFile::readSystem()
{
    const QByteArray system = archive_.read(QStringLiteral("/#SYSTEM")).value_or(QByteArray());
    // Kept as bytes until the loop ends, because the language record that sets the encoding may
    // come after them.
    QByteArray title, topic;
    // A version, then records: a code, the length of the data, the data.
    for (qsizetype at = 4; at + 4 <= system.size();) {
        const quint16 code = qFromLittleEndian<quint16>(system.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(system.constData() + at + 2);
        const QByteArray data = system.mid(at + 4, length);
        // A record at 4 with length 6 has its data at 8 to 13, and the next starts at 14. If the
        // length runs past the end, mid() gives what is left and the loop stops.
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
    title_ = decodeHelpText(title, encoding_).trimmed();
    defaultTopic_ = decodeHelpText(topic, encoding_).trimmed();
}

std::vector<SitemapEntry> HelpFile::readSitemap(QString objectPath, const QString& suffix)
{
    // The name given by #SYSTEM comes first and the suffix is only tried without one. No object,
    // or an unreadable one, gives an empty list.
    if (objectPath.isEmpty())
        objectPath = firstFileEndingIn(archive_.files(), suffix);
    if (objectPath.isEmpty())
        return {};
    const std::optional<QString> text = readText(objectPathOf(objectPath));
    return text ? parseSitemap(*text) : std::vector<SitemapEntry>{};
}

std::optional<QString> HelpFile::readText(const QString& objectPath)
{
    const std::optional<QByteArray> bytes = archive_.read(objectPath);
    if (!bytes)
        return std::nullopt;
    return decodeHelpText(*bytes, encoding_);
}

} // namespace tarbo
