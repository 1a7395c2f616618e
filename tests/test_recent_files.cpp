// The program's own entries taken out of the desktop's Recent files, and
// nothing else: which entries are the program's, from a table; the file
// edited byte for byte; the file replaced only as it was read; and the
// sweeper that does it each time a writer has written the file.

#include "office/public/recent_files.h"
#include "office/public/recent_files_sweeper.h"
#include "support/desktop_recent_files.h"
#include "support/file_contents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace tarbo::office;
using tarbo::test::bookmarkFile;
using tarbo::test::contentsOf;
using tarbo::test::fileUri;

namespace {

// The office's entry for `uri`.
QByteArray officesBookmark(const QString& uri)
{
    // The fixed UTC time makes every call for the same `uri` give the same bytes, so the tests can
    // build an expected file and compare it byte for byte.
    return tarbo::test::bookmark(uri, "application/vnd.ms-excel", "LibreOffice 7.4", "soffice",
                                 QDateTime(QDate(2027, 1, 2), QTime(9, 15, 2, 120), Qt::UTC));
}

// Opening with WriteOnly truncates the file where it is, so the path keeps its inode. writeAnew()
// instead puts a different file under the same name; the sweeper has to notice both.
bool write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// As GTK writes it: a new file, renamed into place.
bool writeAnew(const QString& path, const QByteArray& contents)
{
    const QString written = path + QStringLiteral(".ABC123");
    // The inner write() has closed its QFile by the time it returns, so the contents are in place
    // before the rename. std::rename replaces an existing target in one step, whereas
    // QFile::rename refuses when the target exists.
    return write(written, contents) && std::rename(QFile::encodeName(written), QFile::encodeName(path)) == 0;
}

const QString kInstalled = QStringLiteral("/opt/tarbo/Excel");
const QString kCopies = QStringLiteral("/home/ana/.local/share/tarbo/Excel");
const QString kTemporary = QStringLiteral("/tmp");

ProgramsFiles programsFiles()
{
    // The third folder has spaces and an ñ, so its URI differs from its path. The table's row for
    // it matches only if the URI is decoded before the folders are compared.
    return {{kInstalled, kCopies, QStringLiteral("/home/ana/Mis libros de diseño/Excel")}, kTemporary};
}

} // namespace

// Qt Test runs the private slots in the order declared, and takes the rows for a test from the
// slot of the same name ending in _data. Rename the two together, or the test loses its table.
class RecentFilesTest : public QObject {
    Q_OBJECT
private slots:
    void theProgramsFilesAreTheHandbooksWorkbooksAndTheWarmUps_data();
    void theProgramsFilesAreTheHandbooksWorkbooksAndTheWarmUps();
    void theProgramsBookmarksGoAndEveryOtherByteStays_data();
    void theProgramsBookmarksGoAndEveryOtherByteStays();
    void aFileThatCannotBeReadAsBookmarksIsLeftAlone_data();
    void aFileThatCannotBeReadAsBookmarksIsLeftAlone();
    void theFileIsReplacedOnlyAsItWasRead();
    void aLinkIsLeftAlone();
    void theSweeperTakesTheProgramsEntriesOutAfterEachWrite();
};

void RecentFilesTest::theProgramsFilesAreTheHandbooksWorkbooksAndTheWarmUps_data()
{
    // The column names are what QFETCH looks up, so they must equal the variable names in the
    // test, and their types must match too.
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("programs");
    const auto row = [](const char* name, const QString& uri, bool programs) {
        QTest::newRow(name) << uri << programs;
    };
    row("an installed workbook", fileUri(kInstalled + "/1000UNID.xls"), true);
    row("a user's copy", fileUri(kCopies + "/2000PFIS.xls"), true);
    row("a workbook in capitals", fileUri(kInstalled + "/1000UNID.XLS"), true);
    // Written out encoded instead of through fileUri(): %20 is the space and %C3%B1 the two UTF-8
    // bytes of ñ, which gives "/home/ana/Mis libros de diseño/Excel".
    row("a folder with a space and an accent", "file:///home/ana/Mis%20libros%20de%20dise%C3%B1o/Excel/6300USFU.xls",
        true);
    row("the warm-up's", fileUri(kTemporary + "/tarbo-Gq81Zb/calentamiento.xls"), true);
    // The same programsFiles() accepts this folder and the one in the row before, so the match
    // can't rest on the suffix of one run's folder.
    row("an earlier run's warm-up", fileUri(kTemporary + "/tarbo-7pQe2x/calentamiento.xls"), true);

    // From here on, the rows come close to a match and must be refused: a wrong extension, a
    // folder too deep, or the right name in the wrong place.
    row("another kind of file in the workbooks' folder", fileUri(kCopies + "/1000UNID.ods"), false);
    row("a subfolder of the workbooks' folder", fileUri(kCopies + "/viejos/1000UNID.xls"), false);
    row("the same name in the user's folder", fileUri("/home/ana/Documentos/1000UNID.xls"), false);
    // "/opt/tarbo/Excel2" begins with the text "/opt/tarbo/Excel", so comparing folders by a bare
    // string prefix would wrongly take this file for the program's.
    row("a neighbour of the workbooks' folder", fileUri("/opt/tarbo/Excel2/1000UNID.xls"), false);
    row("the warm-up's name in the user's folder", fileUri("/home/ana/calentamiento.xls"), false);
    row("the warm-up's name in another temporary folder", fileUri(kTemporary + "/otro-Gq81Zb/calentamiento.xls"),
        false);
    row("the warm-up's name right in the temporary folder", fileUri(kTemporary + "/calentamiento.xls"), false);
    row("another file in a warm-up's folder", fileUri(kTemporary + "/tarbo-Gq81Zb/otro.xls"), false);
    row("a workbook on the web", "https://tarbo.example/Excel/1000UNID.xls", false);
    row("not a URI at all", "1000UNID.xls", false);
}

void RecentFilesTest::theProgramsFilesAreTheHandbooksWorkbooksAndTheWarmUps()
{
    QFETCH(QString, uri);
    QFETCH(bool, programs);
    QCOMPARE(programsFiles().holds(uri), programs);
}

void RecentFilesTest::theProgramsBookmarksGoAndEveryOtherByteStays_data()
{
    QTest::addColumn<QByteArray>("xbel");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QByteArray>("left");

    const QByteArray letter = officesBookmark("file:///home/ana/carta.odt");
    const QByteArray workbook = officesBookmark("file:///opt/tarbo/Excel/1000UNID.xls");
    const QByteArray warmUp = officesBookmark("file:///tmp/tarbo-Gq81Zb/calentamiento.xls");
    // Another desktop's entry, with metadata of its own that a rewrite by
    // GLib would not keep.
    const QByteArray kdes = "  <bookmark href=\"file:///home/ana/plano.dxf\" added=\"2027-01-02T09:15:02Z\">\n"
                            "    <info><metadata owner=\"http://www.kde.org\">"
                            "<kde:type xmlns:kde=\"http://www.kde.org\">plano</kde:type>"
                            "</metadata></info>\n"
                            "  </bookmark>\n";
    // Both are picked in most rows, even where the file holds just one of them: a picked URI that
    // is absent changes nothing.
    const QStringList programs{"file:///opt/tarbo/Excel/1000UNID.xls", "file:///tmp/tarbo-Gq81Zb/calentamiento.xls"};

    QTest::newRow("one in the middle") << bookmarkFile({letter, workbook, kdes}) << programs
                                       << bookmarkFile({letter, kdes});
    QTest::newRow("first and last") << bookmarkFile({warmUp, letter, kdes, workbook}) << programs
                                    << bookmarkFile({letter, kdes});
    // With no bookmark left, the result is still a whole document without entries, not an empty
    // file and not a null result.
    QTest::newRow("all of them") << bookmarkFile({workbook, warmUp}) << programs << bookmarkFile({});
    // This element closes itself, so there is no end tag to search for. Its indent and its newline
    // go with it.
    QTest::newRow("a bookmark without contents")
        << bookmarkFile({letter, "  <bookmark href=\"file:///opt/tarbo/Excel/1000UNID.xls\"/>\n"}) << programs
        << bookmarkFile({letter});
    // The file has "A&amp;B" and the picked URI "A&B": the predicate must be given the attribute's
    // value with its entities resolved, while the cut is made in the raw bytes.
    QTest::newRow("an href with an entity")
        << bookmarkFile({letter, officesBookmark("file:///home/ana/A&amp;B/1000UNID.xls")})
        << QStringList{"file:///home/ana/A&B/1000UNID.xls"} << bookmarkFile({letter});
    // XML parsing turns CR LF into a single newline, so text taken from a parser could not restore
    // these lines. The result must keep the CR of each line that stays.
    QByteArray crlf = bookmarkFile({letter, workbook});
    crlf.replace("\n", "\r\n");
    QByteArray crlfLeft = bookmarkFile({letter});
    crlfLeft.replace("\n", "\r\n");
    QTest::newRow("lines ended by CR LF") << crlf << programs << crlfLeft;
}

void RecentFilesTest::theProgramsBookmarksGoAndEveryOtherByteStays()
{
    QFETCH(QByteArray, xbel);
    QFETCH(QStringList, picked);
    QFETCH(QByteArray, left);
    const std::optional<QByteArray> kept =
        withoutBookmarks(xbel, [&](const QString& uri) { return picked.contains(uri); });
    // The result is null when the file should be left alone. QVERIFY returns from the test on
    // failure, so the dereference below is reached only with a value.
    QVERIFY(kept);
    QCOMPARE(*kept, left);
}

// Nothing to take out, or nothing the edit could write back as it was.
void RecentFilesTest::aFileThatCannotBeReadAsBookmarksIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("xbel");
    const QByteArray workbook = officesBookmark("file:///opt/tarbo/Excel/1000UNID.xls");
    QTest::newRow("none of the program's") << bookmarkFile({officesBookmark("file:///home/ana/carta.odt")});
    QTest::newRow("empty") << QByteArray();
    // In UTF-8 the byte F1 opens a four-byte sequence and needs continuation bytes after it; the
    // "O" that follows is not one. The workbook's entry would otherwise be taken out, so the
    // refusal comes from the encoding.
    QTest::newRow("not UTF-8") << bookmarkFile({workbook}).replace("LibreOffice", "Libre\xf1Office");
    // Dropping the last 12 bytes leaves the root element unclosed, so the document is not well
    // formed.
    QTest::newRow("cut short") << bookmarkFile({workbook}).chopped(12);
    QTest::newRow("another kind of XML") << QByteArray("<RecentFiles>\n" + workbook + "</RecentFiles>");
    QTest::newRow("a bookmark within another element") << bookmarkFile({"  <folder>\n" + workbook + "  </folder>\n"});
}

void RecentFilesTest::aFileThatCannotBeReadAsBookmarksIsLeftAlone()
{
    QFETCH(QByteArray, xbel);
    // Uses the real rule instead of a list of picked URIs. The workbook lies in kInstalled, so the
    // damaged or foreign files do contain an entry that the rule accepts.
    QVERIFY(!withoutBookmarks(xbel, [&](const QString& uri) { return programsFiles().holds(uri); }));
}

void RecentFilesTest::theFileIsReplacedOnlyAsItWasRead()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recently-used.xbel"));
    const QByteArray read = bookmarkFile({officesBookmark("file:///opt/tarbo/Excel/1000UNID.xls")});
    QVERIFY(write(path, read));

    // Another writer came in between: its file stays.
    const QByteArray others = bookmarkFile({officesBookmark("file:///home/ana/carta.odt")});
    QVERIFY(writeAnew(path, others));
    QCOMPARE(replaceIfUnchanged(path, read, bookmarkFile({})), Replacement::ChangedMeanwhile);
    QCOMPARE(contentsOf(path), others);

    // A file private to its user stays so.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // The second argument is now what the file really holds, so the replacement goes ahead, unlike
    // the call above with the outdated `read`.
    QCOMPARE(replaceIfUnchanged(path, others, bookmarkFile({})), Replacement::Done);
    QCOMPARE(contentsOf(path), bookmarkFile({}));
    // A replacement created as a new file would get default permissions, which often let others
    // read. Masking with the two read bits and expecting none shows that the restriction was
    // carried over.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // Hidden files are listed too, so a temporary file left behind by either call, even one whose
    // name starts with a dot, would fail this.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"recently-used.xbel"});
}

// Some users point their Recent files at /dev/null, or elsewhere.
void RecentFilesTest::aLinkIsLeftAlone()
{
    const QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("lista.xbel"));
    const QString link = folder.filePath(QStringLiteral("recently-used.xbel"));
    // The entry is one that the rule accepts, so an untouched target shows that the link stopped
    // the sweep, not a lack of matches.
    const QByteArray xbel = bookmarkFile({officesBookmark(fileUri(kInstalled + "/1000UNID.xls"))});
    QVERIFY(write(target, xbel));
    QVERIFY(QFile::link(target, link));
    sweepRecentFiles(link, programsFiles());
    // Renaming a new file over the link would turn it into a regular file, and writing through it
    // would change the target. The two checks cover one case each.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentsOf(target), xbel);
}

// The office writes the file anew and renames it into place (GTK); another
// program may write it where it is. Each time, the program's entries go, an
// earlier run's too, and the user's stay.
void RecentFilesTest::theSweeperTakesTheProgramsEntriesOutAfterEachWrite()
{
    const QTemporaryDir data;
    const QTemporaryDir workbooks;
    const QString path = data.filePath(QStringLiteral("recently-used.xbel"));
    const QByteArray users = officesBookmark(fileUri("/home/ana/carta.odt"));
    // The sweeper is given no temporary folder here, so the entry uses the system's own instead of
    // kTemporary.
    const QByteArray earlierWarmUp = officesBookmark(fileUri(QDir::tempPath() + "/tarbo-7pQe2x/calentamiento.xls"));
    // This workbook is never passed to noteLoaded(). Its entry must go because it shares a folder
    // with 1000UNID.xls, which is.
    const QByteArray earlierRun = officesBookmark(fileUri(workbooks.filePath("2000PFIS.xls")));
    QVERIFY(write(path, bookmarkFile({earlierWarmUp, users, earlierRun})));

    auto sweeper = std::make_unique<RecentFilesSweeper>(path);
    const QByteArray usersOnly = bookmarkFile({users});
    // That nothing happens can only be shown by waiting. qWait keeps the event loop running, so a
    // sweep that came too early would have its chance to act.
    QTest::qWait(200);
    QCOMPARE(contentsOf(path), bookmarkFile({earlierWarmUp, users, earlierRun})); // nothing loaded yet
    // No write follows this call, so noting a loaded workbook must itself lead to a sweep of what
    // the file already holds: three entries become one.
    sweeper->noteLoaded(workbooks.filePath("1000UNID.xls"));
    QTRY_COMPARE(contentsOf(path), usersOnly);

    const QByteArray workbook = officesBookmark(fileUri(workbooks.filePath("1000UNID.xls")));
    // The rename puts another inode under the path, and so may the sweeper's own replacement.
    // Following the file must survive both, as the write in place below then checks.
    QVERIFY(writeAnew(path, bookmarkFile({users, workbook})));
    QTRY_COMPARE(contentsOf(path), usersOnly);
    QVERIFY(write(path, bookmarkFile({workbook, users})));
    QTRY_COMPARE(contentsOf(path), usersOnly);

    // A write of the user's own stays as it is.
    const QByteArray more = bookmarkFile({users, officesBookmark(fileUri("/home/ana/plano.ods"))});
    QVERIFY(writeAnew(path, more));
    QTest::qWait(200);
    QCOMPARE(contentsOf(path), more);
    // Ends the sweeper while the folder still exists, to check that its destruction leaves the
    // user's entries alone as well.
    sweeper.reset();
    QCOMPARE(contentsOf(path), more);
}

// No display is needed, but the application object is: the sweeper's test relies on an event loop
// in qWait and QTRY_COMPARE.
QTEST_GUILESS_MAIN(RecentFilesTest)
#include "test_recent_files.moc"
