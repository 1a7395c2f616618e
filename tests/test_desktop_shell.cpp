#include "desktop/desktop_shell.h"

#include "support/recording_script.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// The desktop's own way to start programs and open files, tried for real on
// small scripts in a throw-away folder.
class DesktopShellTest : public QObject {
    Q_OBJECT
private slots:
    void startsTheProgramAsNamed_data();
    void startsTheProgramAsNamed();
    void startedProgramRunsOnItsOwn();
    void whatCannotBeRunIsRefused_data();
    void whatCannotBeRunIsRefused();
    void otherFilesGoToTheDesktopsOpener();

private:
    QTemporaryDir folder_;
};

void DesktopShellTest::startsTheProgramAsNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("plain name") << "TarboEmpresa.exe" << QStringList{};
    QTest::newRow("spaces and shell characters")
        << R"(Tarbo Naval; touch hecho1 && $(touch hecho2) `touch hecho3` 'q' "d" | > < *.exe)" << QStringList{};
    QTest::newRow("arguments kept whole") << "calc" << QStringList{"uno dos", "$(touch hecho4)", ";", ""};
}

// The program runs in the folder it is given, by the exact path, with the
// exact arguments; nothing on the way reads them as a command.
void DesktopShellTest::startsTheProgramAsNamed()
{
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);

    QTemporaryDir installation;
    const QString folder = installation.path() + QStringLiteral("/Corporativas");
    QVERIFY(QDir().mkpath(folder));
    const RecordingScript script(folder + '/' + name,
                                 folder_.filePath(QStringLiteral("record-") + QTest::currentDataTag()));

    QtDesktopShell shell;
    QVERIFY(shell.startDetached(script.path(), arguments, folder));
    QTRY_COMPARE_WITH_TIMEOUT(script.runs().size(), 1, 5000);
    const RecordedRun run = script.runs().first();
    QCOMPARE(run.program, script.path());
    QCOMPARE(run.arguments, arguments);
    QCOMPARE(run.workingFolder, QFileInfo(folder).canonicalFilePath());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
    QCOMPARE(QDir(installation.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Corporativas"});
}

// Started by a process that is gone at once: never a child of ours, so no
// zombie is left behind, and it goes on while we do not wait for it.
void DesktopShellTest::startedProgramRunsOnItsOwn()
{
    const QString go = folder_.filePath(QStringLiteral("go"));
    const QString script = folder_.filePath(QStringLiteral("waits"));
    const RecordingScript recorder(folder_.filePath(QStringLiteral("records")),
                                   folder_.filePath(QStringLiteral("record-waits")));
    // Waits (at most ten seconds) for the test to say go, then records.
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nfor i in $(seq 100); do [ -e '" + QFile::encodeName(go)
               + "' ] && break; sleep 0.1; done\nexec '" + QFile::encodeName(recorder.path()) + "'\n");
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);

    QtDesktopShell shell;
    QVERIFY(shell.startDetached(script, {}, folder_.path()));
    QVERIFY(recorder.runs().isEmpty()); // still waiting, and we did not wait for it
    QCOMPARE(childrenOfThisProcess(), QList<qint64>{});

    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.runs().size(), 1, 15000);
    QVERIFY(recorder.runs().first().parent != QCoreApplication::applicationPid());
    QCOMPARE(childrenOfThisProcess(), QList<qint64>{});
}

void DesktopShellTest::whatCannotBeRunIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not executable") << "plain";
    QTest::newRow("a program of another system") << "foreign";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("working folder missing") << "no folder";
}

void DesktopShellTest::whatCannotBeRunIsRefused()
{
    QFETCH(QString, kind);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tarbo.exe"));
    QString workingFolder = dir.path();
    if (kind == QLatin1String("plain") || kind == QLatin1String("no folder")) {
        const RecordingScript script(path, dir.filePath(QStringLiteral("record")));
        if (kind == QLatin1String("plain"))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        else
            workingFolder = dir.filePath(QStringLiteral("gone"));
    } else if (kind == QLatin1String("foreign")) {
        writeForeignProgram(path);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }

    QtDesktopShell shell;
    QVERIFY(!shell.startDetached(path, {}, workingFolder));
    QCOMPARE(childrenOfThisProcess(), QList<qint64>{});
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("record"))));
}

// The desktop's opener is found on the PATH, as the desktop finds it; here a
// stand-in that records what it is given.
void DesktopShellTest::otherFilesGoToTheDesktopsOpener()
{
    QTemporaryDir bin;
    const RecordingScript opener(bin.filePath(QStringLiteral("xdg-open")),
                                 folder_.filePath(QStringLiteral("record-open")));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("Tarbo Léame; $(touch hecho).txt"));
    QVERIFY(QFile(document).open(QIODevice::WriteOnly));

    QtDesktopShell shell;
    QVERIFY(shell.openWithDesktop(document));
    QTRY_COMPARE_WITH_TIMEOUT(opener.runs().size(), 1, 5000);
    const QStringList arguments = opener.runs().first().arguments;
    QCOMPARE(arguments.size(), 1);
    QCOMPARE(QUrl(arguments.first()).toLocalFile(), document);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(document).fileName()});
}

QTEST_MAIN(DesktopShellTest)
#include "test_desktop_shell.moc"
