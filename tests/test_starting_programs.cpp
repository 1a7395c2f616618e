/*
 * Checks which program the two launchers choose, and what they report when there is nothing to
 * start. Corporate editions go through a fake shell whose lists of started and opened paths are
 * compared directly. Calculators go through the real shell: scripts stand in for the programs and
 * note their runs in a record file, which is polled because the processes run on their own. For
 * the chosen calculator to be predictable, PATH is swapped for a temporary folder during the test.
 */
#include "launchers/calculator.h"
#include "launchers/corporate_editions.h"

#include "support/fake_desktop_shell.h"
#include "support/recording_script.h"
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// A PATH of one throw-away folder, for as long as the object lives.
class TemporaryPath {
public:
    // The old value is saved before the body replaces it. With only this folder on PATH,
    // calculators installed on the test machine cannot be found.
    TemporaryPath() : saved_(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(bin_.path())); }
    // PATH is restored before the members are destroyed, so it never names a folder that has
    // already been removed.
    ~TemporaryPath() { qputenv("PATH", saved_); }
    QString path(const QString& name) const { return bin_.filePath(name); }

private:
    // QTemporaryDir deletes the folder and the scripts in it when it is destroyed, so the object
    // must live until the started program has been recorded.
    QTemporaryDir bin_;
    QByteArray saved_;
};

} // namespace

// Corporate editions and the calculator, started from a throw-away
// installation: which program is started, by which path, in which folder.
class StartingProgramsTest : public QObject {
    Q_OBJECT
private slots:
    void corporateEditionOpensAsTheDesktopDoes_data();
    void corporateEditionOpensAsTheDesktopDoes();
    void calculatorOfTheInstallationOrTheDesktop_data();
    void calculatorOfTheInstallationOrTheDesktop();
    void eachChoiceStartsOneMoreCalculator();
};

void StartingProgramsTest::corporateEditionOpensAsTheDesktopDoes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind"); // what lies under that name: "program", "document", "folder", "nothing"
    QTest::addColumn<QString>("how"); // "started", "opened" or "" (nothing happens)

    QTest::newRow("a program") << "TarboEmpresa.exe"
                               << "program"
                               << "started";
    // Spaces, quotes, a semicolon and $( ) are all legal in a file name. The whole name has to
    // arrive as one program path; passed through a command line, it would be split or run as
    // commands.
    QTest::newRow("shell characters in the name") << R"(Tarbo Naval; touch hecho $(touch hecho2) 'x' "y".exe)"
                                                  << "program"
                                                  << "started";
    QTest::newRow("not executable") << "TarboMetal.exe"
                                    << "document"
                                    << "opened";
    QTest::newRow("removed since the list was read") << "TarboViejo.exe"
                                                     << "nothing"
                                                     << "";
    // Folders usually carry the execute bit too, so that bit alone does not make an entry a
    // program.
    QTest::newRow("a folder") << "TarboCarpeta.exe"
                              << "folder"
                              << "";
}

void StartingProgramsTest::corporateEditionOpensAsTheDesktopDoes()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, how);

    TestInstallation installation;
    const QString folder = installation.path(QStringLiteral("/Corporativas"));
    const QString path = folder + '/' + entry;
    installation.addFolder(QStringLiteral("/Corporativas"));
    // "nothing" matches no branch and leaves the name absent. The script object is dropped at
    // once, since only the file it writes is needed.
    if (kind == QLatin1String("program"))
        RecordingScript(path, installation.path(QStringLiteral("/record")));
    else if (kind == QLatin1String("document"))
        installation.addFile(QStringLiteral("/Corporativas/") + entry);
    else if (kind == QLatin1String("folder"))
        installation.addFolder(QStringLiteral("/Corporativas/") + entry);

    FakeDesktopShell shell;
    // The result must be true exactly when something was started or opened.
    QCOMPARE(startCorporateEdition(shell, installation.folder(), entry), !how.isEmpty());

    const QList<FakeDesktopShell::Start> started = shell.started;
    const QStringList opened = shell.opened;
    // A program is started by its full path, without arguments, and with the folder of the
    // corporate editions as its working folder, not the installation's.
    if (how == QLatin1String("started"))
        QCOMPARE(started, (QList<FakeDesktopShell::Start>{{path, {}, folder}}));
    else
        QCOMPARE(started, QList<FakeDesktopShell::Start>{});
    // This is checked for every row, so a program that was started must not be opened as a
    // document as well.
    QCOMPARE(opened, how == QLatin1String("opened") ? QStringList{path} : QStringList{});
}

void StartingProgramsTest::calculatorOfTheInstallationOrTheDesktop_data()
{
    // installed: what lies in the application folder, as "name" (a program),
    // "name:document" (no execute bit) or "name:foreign" (no program of this
    // system). onPath: desktop calculators installed. ran: the one started.
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<QString>("ran");

    const QStringList all{"xcalc", "gnome-calculator", "kcalc"};
    QTest::newRow("CALC.EXE") << "CALC.EXE" << all << "CALC.EXE";
    QTest::newRow("calc.exe, other letter case") << "calc.exe" << all << "calc.exe";
    QTest::newRow("Calc.Exe, no desktop calculator") << "Calc.Exe" << QStringList{} << "Calc.Exe";
    // xcalc comes first in the list, yet gnome-calculator is expected: the order of preference
    // belongs to the launcher, not to this list.
    QTest::newRow("missing: the first of the desktop's") << "" << all << "gnome-calculator";
    QTest::newRow("missing: the last of the desktop's") << "" << QStringList{"xcalc"} << "xcalc";
    // A file with the right name that cannot be run is passed over, and the search goes on with
    // the desktop's calculators.
    QTest::newRow("not executable") << "CALC.EXE:document" << QStringList{"kcalc", "xcalc"} << "kcalc";
    QTest::newRow("a program of another system") << "CALC.EXE:foreign" << QStringList{"mate-calc"} << "mate-calc";
    QTest::newRow("another name is no calculator") << "CALCU.EXE" << QStringList{"galculator"} << "galculator";
    QTest::newRow("missing, and none on the desktop") << "" << QStringList{} << "";
    QTest::newRow("not executable, and none on the desktop") << "CALC.EXE:document" << QStringList{} << "";
}

// Every calculator is a recording script, so what ran is seen for real.
void StartingProgramsTest::calculatorOfTheInstallationOrTheDesktop()
{
    QFETCH(QString, installed);
    QFETCH(QStringList, onPath);
    QFETCH(QString, ran);

    TestInstallation installation;
    TemporaryPath path;
    const QString record = installation.path(QStringLiteral("/record"));
    // "CALC.EXE:document" splits into the name CALC.EXE and the kind document; without a colon the
    // kind is empty. An empty entry would name the installation folder itself, which is why
    // nothing is written for it below.
    const QString name = installation.path('/' + installed.section(':', 0, 0));
    const QString kind = installed.section(':', 1);
    if (!installed.isEmpty())
        RecordingScript(name, record);
    // The script is created first in both cases; then it either loses its execute permission or
    // has its file rewritten as a foreign program.
    if (kind == QLatin1String("document"))
        QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    else if (kind == QLatin1String("foreign"))
        writeForeignProgram(name);
    for (const QString& calculator : onPath)
        RecordingScript(path.path(calculator), record);

    QtDesktopShell shell;
    // With no calculator to run, the launcher must return false.
    QCOMPARE(startCalculator(shell, installation.folder()), !ran.isEmpty());

    if (ran.isEmpty())
        return;
    // The start returns before the script has written its record, so the test waits up to 5
    // seconds for it.
    QTRY_COMPARE_WITH_TIMEOUT(recordedRuns(record).size(), 1, 5000);
    const RecordedRun run = recordedRuns(record).first();
    // The same record serves both places, so the expected folder follows from whether the name was
    // put on PATH.
    if (onPath.contains(ran)) {
        QCOMPARE(run.program, path.path(ran));
    } else {
        QCOMPARE(run.program, installation.path('/' + ran));
        // The installation may lie behind a symbolic link, so the folder is resolved before it is
        // compared with the one the script recorded.
        QCOMPARE(run.workingFolder, QFileInfo(installation.folder()).canonicalFilePath());
    }
    QCOMPARE(run.arguments, QStringList{});
}

void StartingProgramsTest::eachChoiceStartsOneMoreCalculator()
{
    TestInstallation installation;
    const RecordingScript calculator(installation.path(QStringLiteral("/CALC.EXE")),
                                     installation.path(QStringLiteral("/record")));
    QtDesktopShell shell;
    QVERIFY(startCalculator(shell, installation.folder()));
    // The second call does not wait for the first calculator to end, and it must start another one
    // instead of being ignored.
    QVERIFY(startCalculator(shell, installation.folder()));
    QTRY_COMPARE_WITH_TIMEOUT(calculator.runs().size(), 2, 5000);
}

QTEST_MAIN(StartingProgramsTest)
#include "test_starting_programs.moc"
