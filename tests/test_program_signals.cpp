/*
 * Starts the program anew for each case and data row, works it through its X windows with keys and
 * clicks, sends it signals, and watches which processes and windows remain. The cases that need
 * the main window call reachMainWindow() first; openUnidades() relies on that window being up.
 */
#include "app/texts.h"

#include "support/installed_program.h"
#include "support/x_desktop.h"

#include <QElapsedTimer>
#include <QtTest>

#include <signal.h>

using namespace tarbo;
using namespace tarbo::test;

// The real program ended from outside: by kill, a terminal's Ctrl+C, or its
// terminal closing. It asks nothing, and leaves no hidden office behind, but
// never takes away the user's unsaved work.
class ProgramSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aSignalEndsTheProgramAndItsHiddenOffice_data();
    void aSignalEndsTheProgramAndItsHiddenOffice();
    void aSignalRightAfterStartLeavesNoOffice();
    void aSignalLeavesAWorkbookWithUnsavedChangesOpen();
    void aSecondSignalEndsAtOnceWhileTheOfficeIsFrozen();

private:
    void reachMainWindow();
    XWindow openUnidades();

    // Held from init() to cleanup(), which Qt Test also runs after a failed case, so the next case
    // starts with a program of its own.
    std::unique_ptr<InstalledProgram> program_;
};

void ProgramSignalsTest::init()
{
    program_ = std::make_unique<InstalledProgram>();
    QVERIFY(program_->start());
}

void ProgramSignalsTest::cleanup()
{
    program_.reset();
}

void ProgramSignalsTest::reachMainWindow()
{
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("Form1"), 10000);
    QVERIFY(program_->clickSplashAceptar());
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO Ed. Corporativas"), 10000);
    typeKeys(*visibleWindow("TARBO Ed. Corporativas"), {"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(texts::kMainWindowTitle), 60000);
    // Without this, a later check that the office has ended would also pass if it had never
    // started.
    QVERIFY(program_->officeRunning());
}

XWindow ProgramSignalsTest::openUnidades()
{
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    const QString title = QStringLiteral("TARBO - 1000UNID.xls");
    // On failure the macro does a plain return, which a function returning XWindow cannot contain;
    // the lambda takes it, and an empty XWindow is returned below.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(title), 60000); }();
    return visibleWindow(title).value_or(XWindow{});
}

void ProgramSignalsTest::aSignalEndsTheProgramAndItsHiddenOffice_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void ProgramSignalsTest::aSignalEndsTheProgramAndItsHiddenOffice()
{
    QFETCH(int, signalNumber);
    reachMainWindow();

    program_->signal(signalNumber);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    // Polled separately, since the office may end a little after the program.
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 8000);
    QVERIFY(visibleWindowTitles().isEmpty()); // no question was asked
}

void ProgramSignalsTest::aSignalRightAfterStartLeavesNoOffice()
{
    // Goes no further than the office's process appearing: the splash is left unanswered.
    QTRY_VERIFY_WITH_TIMEOUT(program_->officeRunning(), 10000);

    program_->signal(SIGTERM);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 8000);
}

void ProgramSignalsTest::aSignalLeavesAWorkbookWithUnsavedChangesOpen()
{
    reachMainWindow();
    const XWindow workbook = openUnidades();
    // Return commits 42 to the cell, which gives the workbook its unsaved change.
    typeKeys(workbook, {"4", "2", "Return"});

    program_->signal(SIGTERM);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    // A fixed wait: polling for an office that still runs would succeed at once and prove nothing.
    QTest::qWait(2000);
    QVERIFY(program_->officeRunning());
    QCOMPARE(visibleWindowTitles(), QStringList{workbook.title});
}

// The orderly end waits a few seconds for a frozen office that shows the
// user's workbook; a second signal does not wait.
void ProgramSignalsTest::aSecondSignalEndsAtOnceWhileTheOfficeIsFrozen()
{
    reachMainWindow();
    openUnidades();
    // A stopped process still exists but answers nothing, and SIGSTOP cannot be caught or ignored.
    for (const pid_t process : program_->officeProcessIds())
        kill(process, SIGSTOP);

    program_->signal(SIGTERM);
    QTest::qWait(500);
    // Shows that the first signal is still waiting; otherwise the second would have nothing to cut
    // short.
    QVERIFY(program_->running());
    QElapsedTimer clock;
    clock.start();
    program_->signal(SIGTERM);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 2000);
    // Stricter than the polling limit above: an end after 1700 ms passes there and fails here.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(program_->officeRunning()); // it holds the user's workbook: left alone
}

QTEST_MAIN(ProgramSignalsTest)
#include "test_program_signals.moc"
