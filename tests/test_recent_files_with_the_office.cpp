// The desktop's Recent files, and the office's own Recent Documents, after a
// session of the real program in real windows, with the real office in its
// GTK look: the look that desktops install, and the one that writes the
// desktop's Recent files. Beside the program, the user works in the same
// office on a spreadsheet of their own.

#include "app/texts.h"
#include "office/public/office_processes.h"

#include "support/desktop_recent_files.h"
#include "support/failing_on_exception.h"
#include "support/file_contents.h"
#include "support/installed_program.h"
#include "support/office_probe.h"
#include "support/users_office.h"
#include "support/x_desktop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// GTK drops the entries older than its limit: these are an hour old.
QByteArray anHourOldBookmark(const QString& path, const QByteArray& mimeType, const QByteArray& application,
                             const QByteArray& command)
{
    return bookmark(fileUri(path), mimeType, application, command, QDateTime::currentDateTimeUtc().addSecs(-3600));
}

bool write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(contents) != -1;
}

// The program's files among `listed`: the handbook's workbooks (each asks
// for its password when opened outside the program) and the warm-up's.
QString programsFilesAmong(const QStringList& listed, const QString& workbooks)
{
    QStringList programs;
    for (const QString& file : listed) {
        if (QFileInfo(file).path() == workbooks || QFileInfo(file).fileName() == QLatin1String("calentamiento.xls"))
            programs << file;
    }
    return programs.join(QStringLiteral(", "));
}

} // namespace

class RecentFilesWithTheOfficeTest : public QObject {
    Q_OBJECT
private slots:
    void aSessionLeavesOnlyEntriesThatWork();
};

// A session as the user has it: the program starts (and warms the office
// up), a topic is chosen in the index (its workbook is made ready), Abrir
// opens it, the user changes and saves it; meanwhile the user opens a
// spreadsheet of their own in the same office; Salir. Before it, the Recent
// files held a document of the user's, of another program, and what an
// earlier run of the program left there (its warm-up's file, a workbook).
void RecentFilesWithTheOfficeTest::aSessionLeavesOnlyEntriesThatWork()
{
    InstalledProgram program;
    const QString home = program.home();
    const QString recentFiles = desktopRecentFilesPath(home);
    const QString workbooks = QFileInfo(program.path(QStringLiteral("/Excel"))).canonicalFilePath();
    const QString workbook = workbooks + QStringLiteral("/1000UNID.xls");
    const QString letter = home + QStringLiteral("/Documentos/Carta al señor Núñez.odt");
    QVERIFY(write(letter, "carta"));
    const QByteArray usersEntry =
        anHourOldBookmark(letter, "application/vnd.oasis.opendocument.text", "Editor de textos", "gnome-text-editor");
    const auto officesEntry = [](const QString& path) {
        return anHourOldBookmark(path, "application/vnd.ms-excel", "LibreOffice 7.4", "soffice");
    };
    const QByteArray earlierWarmUp = officesEntry(QDir::tempPath() + QStringLiteral("/tarbo-Xa81Qe/calentamiento.xls"));
    const QByteArray earlierWorkbook = officesEntry(workbooks + QStringLiteral("/2000PFIS.xls"));
    QVERIFY(write(recentFiles, bookmarkFile({earlierWarmUp, usersEntry, earlierWorkbook})));

    QVERIFY(program.start());
    QVERIFY(reachMainWindow(program));
    const XWindow main = *program.window(texts::kMainWindowTitle);
    QVERIFY(chooseFromMenu(main, "alt+i", {"b"}));
    typeKeys(main, {"Right", "Down", "Right", "Down"}); // Fundamentos, Unidades
    std::optional<OfficeProbe> probe;
    failingOnException([&] { probe.emplace(office::officePipeName(program.pid()), 10000); });
    QVERIFY(probe);
    // Made ready after the warm-up, on the same thread.
    failingOnException([&] { QTRY_COMPARE_WITH_TIMEOUT(probe->documentsOf(workbook), 1, 30000); });
    typeKeys(main, {"Tab", "Tab", "Return"}); // Abrir
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(QStringLiteral("TARBO - 1000UNID.xls")), 60000);

    const QString own = writeUsersSpreadsheet(home);
    QVERIFY(openAsTheUser(own, program.environment()));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(usersSpreadsheetTitle()), 30000);
    failingOnException([&] {
        probe->changeContents(workbook);
        probe->save(workbook);
    });
    // While the program runs, too.
    QTRY_COMPARE_WITH_TIMEOUT(programsFilesAmong(desktopRecentFiles(home), workbooks), QString(), 10000);
    QVERIFY(salir(program));

    QTRY_VERIFY_WITH_TIMEOUT(desktopRecentFiles(home).contains(own), 10000);
    QCOMPARE(programsFilesAmong(desktopRecentFiles(home), workbooks), QString());
    QVERIFY2(contentsOf(recentFiles).contains(usersEntry), contentsOf(recentFiles).constData());

    // The office adds the user's next save to the list it holds: the
    // program's entries are gone from there too, not only from the file.
    const QByteArray afterSession = contentsOf(recentFiles);
    failingOnException([&] {
        probe->changeContents(own);
        probe->save(own);
    });
    QTRY_VERIFY_WITH_TIMEOUT(contentsOf(recentFiles) != afterSession, 10000);
    QCOMPARE(programsFilesAmong(desktopRecentFiles(home), workbooks), QString());
    QVERIFY(desktopRecentFiles(home).contains(own));

    // The office saves its Recent Documents at its end.
    probe->endOffice();
    QTRY_VERIFY_WITH_TIMEOUT(!program.officeRunning(), 15000);
    QCOMPARE(programsFilesAmong(officeRecentDocuments(home), workbooks), QString());
    QVERIFY2(officeRecentDocuments(home).contains(own), qPrintable(officeRecentDocuments(home).join(", ")));
}

QTEST_MAIN(RecentFilesWithTheOfficeTest)
#include "test_recent_files_with_the_office.moc"
