/*
 * Takes the program's own entries out of an XBEL list of recently used files and leaves the rest
 * of the text as it was. A sweep reads the list, cuts the bookmarks whose address belongs to the
 * program, and replaces the file only if its contents are still those it read. When another writer
 * got in between, it starts over from a fresh read, a limited number of times.
 */
#include "office/public/recent_files.h"

#include "office/office_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include <utility>

namespace tarbo::office {

namespace {

constexpr int kSweepAttempts = 3;

// An unreadable file counts as empty, which the XML reader then rejects, so a sweep writes
// nothing.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool ProgramsFiles::holds(const QString& uri) const
{
    const QUrl url(uri);
    if (!url.isLocalFile())
        return false;
    // Works on the path's text alone, so an entry is recognised even when its file is gone.
    const QFileInfo file(QDir::cleanPath(url.toLocalFile()));
    const QFileInfo folder(file.path());
    if (file.fileName() == QLatin1String(kWarmUpFileName) && folder.path() == temporaryFolder
        && folder.fileName().startsWith(QLatin1String(kWarmUpFolderPrefix)))
        return true;
    // Matches each .xls directly in a noted folder, not just the files loaded: with /home/u/books
    // noted, /home/u/books/B.XLS is held, /home/u/books/old/B.xls is not.
    return file.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0
           && workbookFolders.contains(file.path());
}

// The reader gives each token's end as an offset into the text: a bookmark
// is cut from the end of the token before it, so that the line it stood on
// goes with it, to the end of its closing tag.
std::optional<QByteArray> withoutBookmarks(const QByteArray& xbel, const std::function<bool(const QString&)>& picked)
{
    const QString text = QString::fromUtf8(xbel);
    if (text.toUtf8() != xbel)
        return std::nullopt; // not UTF-8: nothing could be written back as it was
    QXmlStreamReader reader(text);
    QList<std::pair<qint64, qint64>> cuts;
    qint64 lineStart = 0; // where the whitespace before the current token begins
    // 0 outside the root, 1 directly inside it: only bookmarks at depth 1 are looked at, deeper
    // ones stay.
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            // Whitespace leaves lineStart where it is and so goes with the token after it; other
            // text moves it on and is kept.
            if (!reader.isWhitespace())
                lineStart = reader.characterOffset();
            continue;
        case QXmlStreamReader::StartElement:
            if (depth == 0 && reader.name() != QLatin1String("xbel"))
                return std::nullopt;
            if (depth == 1 && reader.name() == QLatin1String("bookmark")) {
                // Asked before skipping, which moves the reader past these attributes. The skip
                // also consumes the closing tag, so depth stays as it is.
                const bool cut = picked(reader.attributes().value(QLatin1String("href")).toString());
                reader.skipCurrentElement();
                if (cut)
                    cuts.append({lineStart, reader.characterOffset()});
            } else {
                ++depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
        // In <xbel>, a newline, two spaces and <bookmark href="x"></bookmark>, lineStart is 6
        // after the root tag and the bookmark ends at 39: cutting 6 to 39 takes the newline and
        // indent along.
        lineStart = reader.characterOffset();
    }
    // Malformed text is never written back, even if cuts were found before the error.
    if (reader.hasError() || cuts.isEmpty())
        return std::nullopt;
    QString kept;
    qint64 from = 0;
    // The cuts are in document order and do not overlap, so one pass copies what lies between
    // them.
    for (const auto& [start, end] : cuts) {
        kept += QStringView(text).mid(from, start - from);
        from = end;
    }
    kept += QStringView(text).mid(from);
    return kept.toUtf8();
}

Replacement replaceIfUnchanged(const QString& path, const QByteArray& read, const QByteArray& contents)
{
    // The new file takes the old one's permissions: some keep theirs private.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return Replacement::Failed;
    // Compared after writing, to keep the time between this check and the rename in commit short.
    if (contentsOf(path) != read)
        return Replacement::ChangedMeanwhile; // the new file is discarded
    return file.commit() ? Replacement::Done : Replacement::Failed;
}

void sweepRecentFiles(const QString& path, const ProgramsFiles& files)
{
    for (int attempt = 1; attempt <= kSweepAttempts; ++attempt) {
        const QFileInfo info(path);
        // isFile follows links, hence the separate test: a linked list is left alone, as is a
        // missing one.
        if (info.isSymLink() || !info.isFile())
            return;
        const QByteArray read = contentsOf(path);
        const std::optional<QByteArray> swept =
            withoutBookmarks(read, [&](const QString& uri) { return files.holds(uri); });
        if (!swept)
            return;
        switch (replaceIfUnchanged(path, read, *swept)) {
        case Replacement::Done:
            qCDebug(officeLog) << "took the program's entries out of" << path;
            return;
        case Replacement::Failed:
            qCWarning(officeLog) << "could not write" << path;
            return;
        case Replacement::ChangedMeanwhile:
            qCDebug(officeLog) << path << "changed meanwhile; try" << attempt << "of" << kSweepAttempts;
            // Leaves only the switch; the next attempt reads the file again.
            break;
        }
    }
}

QString desktopRecentFilesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/recently-used.xbel");
}

} // namespace tarbo::office
