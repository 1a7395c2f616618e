// The office that the program starts early, through the threaded link as the
// program uses it: ended on leaving unless it holds the user's work, and
// replaced when it freezes. Each case starts an office of its own, on a
// profile of this file.

#include "office_probe.h"
#include "office/office_backend.h"
#include "spreadsheet/threaded_spreadsheet_link.h"
#include "support/failing_on_exception.h"
#include "support/test_installation.h"
#include "support/users_office.h"
#include "workbooks/workbook_password.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace tarbo;
using namespace tarbo::test;
using namespace std::chrono_literals;

namespace {

const QString kWorkbook = QStringLiteral("/Excel/1000UNID.xls");
const QString kWorkbookTitle = QStringLiteral("TARBO - 1000UNID.xls");

} // namespace

class OfficeLifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void leavingEndsAHiddenOfficeWhateverItsStage_data();
    void leavingEndsAHiddenOfficeWhateverItsStage();
    void leavingKeepsAnOfficeWithUnsavedChanges();
    void aStoppedOfficeFailsTheCallAndTheNextStartsAFreshOne();
    void theUsersOwnDocumentShowsAndOutlivesTheProgram();
    void aStoppedOfficeWithTheUsersDocumentIsLeftAlone();

private:
    std::unique_ptr<SpreadsheetApplication> showWorkbook(ThreadedSpreadsheetLink& link) const;

    QTemporaryDir home_;
};

void OfficeLifetimeTest::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QProcess profile;
    profile.start(office::defaultOfficeProgram(), {QStringLiteral("--headless"), QStringLiteral("--terminate_after_init")});
    QVERIFY(profile.waitForFinished(60000));
}

void OfficeLifetimeTest::cleanup()
{
    for (const pid_t process : officeProcesses(home_.path()))
        kill(process, SIGKILL);
    QTRY_VERIFY(officeProcesses(home_.path()).isEmpty());
}

std::unique_ptr<SpreadsheetApplication> OfficeLifetimeTest::showWorkbook(ThreadedSpreadsheetLink& link) const
{
    std::unique_ptr<SpreadsheetApplication> application = link.create();
    application->setVisible(true);
    application->setCaption(QStringLiteral("TARBO"));
    application->openWorkbook(sampleInstallation() + kWorkbook, readWorkbookPasswords(sampleInstallation()));
    return application;
}

void OfficeLifetimeTest::leavingEndsAHiddenOfficeWhateverItsStage_data()
{
    QTest::addColumn<int>("afterMs");
    QTest::newRow("just started") << 0;
    QTest::newRow("starting") << 700;
    QTest::newRow("answering, warmed") << 6000;
}

void OfficeLifetimeTest::leavingEndsAHiddenOfficeWhateverItsStage()
{
    failingOnException([&] {
        QFETCH(int, afterMs);
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        link.startEarly();
        QTRY_VERIFY(!officeProcesses(home_.path()).isEmpty());
        QTest::qWait(afterMs);

        QElapsedTimer clock;
        clock.start();
        // Whether its threads could be joined too depends on the machine's load
        // (the first start of the UNO runtime, say): the program ends either way.
        link.leave();

        QTRY_VERIFY_WITH_TIMEOUT(officeProcesses(home_.path()).isEmpty(), 10000);
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    });
}

void OfficeLifetimeTest::leavingKeepsAnOfficeWithUnsavedChanges()
{
    failingOnException([&] {
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        link.startEarly();
        const std::unique_ptr<SpreadsheetApplication> application = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        const OfficeProbe probe;
        probe.changeContents(sampleInstallation() + kWorkbook);

        link.leave();

        QTest::qWait(2000);
        QVERIFY(!officeProcesses(home_.path()).isEmpty());
        QCOMPARE(probe.documentsOf(sampleInstallation() + kWorkbook), 1);
        QVERIFY(visibleWindow(kWorkbookTitle));
        probe.forgetChanges(sampleInstallation() + kWorkbook);
    });
}

void OfficeLifetimeTest::aStoppedOfficeFailsTheCallAndTheNextStartsAFreshOne()
{
    failingOnException([&] {
        // Started by the first creation: stopped, it is not warming up.
        const SpreadsheetWaits waits{500ms, 500ms, 4000ms, 5000ms};
        ThreadedSpreadsheetLink link(office::makeOfficeBackend(), waits);
        const std::unique_ptr<SpreadsheetApplication> hidden = link.create();
        const QList<pid_t> stopped = officeProcesses(home_.path());
        QVERIFY(!stopped.isEmpty());
        for (const pid_t process : stopped)
            kill(process, SIGSTOP);

        QElapsedTimer clock;
        clock.start();
        try {
            hidden->setVisible(true);
            hidden->openWorkbook(sampleInstallation() + kWorkbook, readWorkbookPasswords(sampleInstallation()));
            QFAIL("a stopped office opened the workbook");
        } catch (const SpreadsheetError& error) {
            QVERIFY2(error.notAnswering(), qPrintable(error.message()));
        }
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        // It showed nothing of the user's: it is ended, and a fresh one serves.
        QTRY_VERIFY_WITH_TIMEOUT(officeProcesses(home_.path()) != stopped, 5000);

        const std::unique_ptr<SpreadsheetApplication> fresh = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        for (const pid_t process : stopped)
            QVERIFY(!officeProcesses(home_.path()).contains(process));
        fresh->quit();
    });
}

// The office that the program started takes the user's own documents as
// any office does, and shows them; quitting closes the program's workbook
// only, and leaving keeps the office for the user's.
void OfficeLifetimeTest::theUsersOwnDocumentShowsAndOutlivesTheProgram()
{
    failingOnException([&] {
        ThreadedSpreadsheetLink link(office::makeOfficeBackend());
        link.startEarly();
        const std::unique_ptr<SpreadsheetApplication> application = showWorkbook(link);
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(kWorkbookTitle), 20000);
        const QString own = writeUsersSpreadsheet(home_.path());

        QVERIFY(openAsTheUser(own));
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(usersSpreadsheetTitle()), 20000);
        const OfficeProbe probe;
        probe.changeContents(own);
        application->quit();
        QVERIFY(!application->visible()); // the user's window is not the program's
        link.leave();

        QVERIFY(!visibleWindow(kWorkbookTitle));
        QVERIFY(!officeProcesses(home_.path()).isEmpty());
        QCOMPARE(probe.documentsOf(own), 1);
        QVERIFY(visibleWindow(usersSpreadsheetTitle()));
        probe.forgetChanges(own);
    });
}

// Frozen while it holds a document of the user's, the office is reported
// and left as it is, though the program never showed anything in it.
void OfficeLifetimeTest::aStoppedOfficeWithTheUsersDocumentIsLeftAlone()
{
    failingOnException([&] {
        const SpreadsheetWaits waits{500ms, 500ms, 4000ms, 5000ms};
        ThreadedSpreadsheetLink link(office::makeOfficeBackend(), waits);
        const std::unique_ptr<SpreadsheetApplication> hidden = link.create();
        OfficeProbe probe;
        probe.watchLoads();
        const QString own = writeUsersSpreadsheet(home_.path());
        QVERIFY(openAsTheUser(own));
        QTRY_VERIFY_WITH_TIMEOUT(probe.sawLoaded(own), 20000);
        // A call on the program's own connection: by its answer, the office's
        // word of the new document has come that way too.
        QVERIFY(!hidden->visible());
        const QList<pid_t> office = officeProcesses(home_.path());
        for (const pid_t process : office)
            kill(process, SIGSTOP);
        const auto thaw = qScopeGuard([&] {
            for (const pid_t process : office)
                kill(process, SIGCONT);
        });

        try {
            hidden->openWorkbook(sampleInstallation() + kWorkbook, readWorkbookPasswords(sampleInstallation()));
            QFAIL("a stopped office opened the workbook");
        } catch (const SpreadsheetError& error) {
            QVERIFY2(error.notAnswering(), qPrintable(error.message()));
            QVERIFY2(error.message().contains("Sigue abierto"), qPrintable(error.message()));
        }
        QCOMPARE(officeProcesses(home_.path()), office);
    });
}

QTEST_GUILESS_MAIN(OfficeLifetimeTest)
#include "test_office_lifetime.moc"
