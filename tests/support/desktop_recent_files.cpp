/*
 * Builds and reads back the list of recent files kept in a test's home folder. Building is plain
 * text: entries are made one at a time and joined into a whole file, which the caller stores. The
 * arguments go in unescaped, so they must already be fit for an XML attribute. Reading parses the
 * file and turns each entry's address back into a local path where it is one.
 */
#include "support/desktop_recent_files.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

namespace tarbo::test {

QString desktopRecentFilesPath(const QString& home)
{
    return home + QStringLiteral("/.local/share/recently-used.xbel");
}

QStringList desktopRecentFiles(const QString& home)
{
    QFile bookmarks(desktopRecentFilesPath(home));
    QStringList files;
    // A missing file reads as an empty list, the same as a file without entries.
    if (!bookmarks.open(QIODevice::ReadOnly))
        return files;
    QXmlStreamReader xbel(&bookmarks);
    // A parse error also ends the loop, so a damaged file gives the entries that came before the
    // damage.
    while (!xbel.atEnd()) {
        // name() leaves out the namespace prefix: "bookmark:application" compares as "application"
        // and is not taken for an entry.
        if (xbel.readNext() == QXmlStreamReader::StartElement && xbel.name() == QLatin1String("bookmark")) {
            const QUrl uri(xbel.attributes().value(QLatin1String("href")).toString());
            files << (uri.isLocalFile() ? uri.toLocalFile() : uri.toString());
        }
    }
    return files;
}

QString fileUri(const QString& path)
{
    return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

// As GLib writes times, so that an entry it rewrites stays as it was: to the
// microsecond, and without a fraction when that is zero.
QByteArray bookmark(const QString& uri, const QByteArray& mimeType, const QByteArray& application,
                    const QByteArray& command, const QDateTime& when)
{
    const QDateTime utc = when.toUTC();
    // 12:00:05.250 UTC becomes "12:00:05.250000Z", and 12:00:05.000 becomes "12:00:05Z".
    const QString format = utc.time().msec() == 0 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")
                                                  : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'000Z'");
    const QByteArray time = utc.toString(format).toLatin1();
    return "  <bookmark href=\"" + uri.toUtf8() + "\" added=\"" + time + "\" modified=\"" + time + "\" visited=\""
           + time
           + "\">\n"
             "    <info>\n"
             "      <metadata owner=\"http://freedesktop.org\">\n"
             "        <mime:mime-type type=\""
           + mimeType
           + "\"/>\n"
             "        <bookmark:applications>\n"
             "          <bookmark:application name=\""
           + application + "\" exec=\"&apos;" + command + " %u&apos;\" modified=\"" + time
           + "\" count=\"2\"/>\n"
             "        </bookmark:applications>\n"
             "      </metadata>\n"
             "    </info>\n"
             "  </bookmark>\n";
}

QByteArray bookmarkFile(const QList<QByteArray>& bookmarks)
{
    // The two namespaces declare the prefixes used inside the entries; without them the XML reader
    // would stop with an error.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xbel version=\"1.0\"\n"
           "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
           "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
           ">\n"
           + bookmarks.join() + "</xbel>";
}

} // namespace tarbo::test
