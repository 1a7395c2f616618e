#include "app/texts.h"

#include "support/installed_program.h"
#include "support/x_desktop.h"

#include <QElapsedTimer>
#include <QtTest>

#include <signal.h>

using namespace tarbo;
using namespace tarbo::test;

// The real program on a copy of the sample installation, in real windows,
// with the real office. Ended from outside too (by kill, a terminal's Ctrl+C,
// or its terminal closing): it asks nothing and leaves no hidden office
// behind, but never takes away the user's unsaved work.
class ProgramStartTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void splashThenMessageThenMainWindowInTheCorner();
    void topicCommandFromTheKeyboardOpensItsWorkbookInCalc();
    void salirEndsTheProgramAndTheOfficeItStarted();
    void withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall();
    void aSignalEndsTheProgramAndItsHiddenOffice_data();
    void aSignalEndsTheProgramAndItsHiddenOffice();
    void aSignalRightAfterStartLeavesNoOffice();
    void aSignalLeavesAWorkbookWithUnsavedChangesOpen();
    void aSecondSignalEndsAtOnceWhileTheOfficeIsFrozen();

private:
    // From the splash, through the message, to the main window.
    void reachMainWindow();
    // Fundamentos, Unidades from the keyboard: its workbook's window.
    XWindow openUnidades();

    std::unique_ptr<InstalledProgram> program_;
};

void ProgramStartTest::init()
{
    const bool withoutPlugin = QTest::currentTestFunction() == QByteArray("withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall");
    program_ = std::make_unique<InstalledProgram>(withoutPlugin ? InstalledProgram::Office::NoPlugin
                                                                : InstalledProgram::Office::Plugin);
    QVERIFY(program_->start());
}

void ProgramStartTest::cleanup()
{
    program_.reset();
}

void ProgramStartTest::reachMainWindow()
{
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("Form1"), 10000);
    QVERIFY(program_->clickSplashAceptar());

    // The message about corporate editions comes while the splash is on screen.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO Ed. Corporativas"), 10000);
    QVERIFY(visibleWindow("Form1"));
    QVERIFY(!visibleWindow(texts::kMainWindowTitle));
    typeKeys(*visibleWindow("TARBO Ed. Corporativas"), {"Return"});

    // Load starts the office before the main window shows.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(texts::kMainWindowTitle), 60000);
    QTRY_VERIFY(!visibleWindow("Form1"));
    QVERIFY(!visibleWindow("TARBO Ed. Corporativas"));
}

XWindow ProgramStartTest::openUnidades()
{
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    const QString title = QStringLiteral("TARBO - 1000UNID.xls");
    [&] { QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(title), 60000); }();
    return visibleWindow(title).value_or(XWindow{});
}

void ProgramStartTest::splashThenMessageThenMainWindowInTheCorner()
{
    reachMainWindow();
    QCOMPARE(visibleWindow(texts::kMainWindowTitle)->geometry.topLeft(), QPoint(0, 0));
    QVERIFY(program_->running());
}

void ProgramStartTest::topicCommandFromTheKeyboardOpensItsWorkbookInCalc()
{
    reachMainWindow();
    openUnidades();
    // Opened without any question: no other window came up.
    QCOMPARE(visibleWindowTitles().size(), 2);
    QVERIFY(program_->running());
}

void ProgramStartTest::salirEndsTheProgramAndTheOfficeItStarted()
{
    reachMainWindow();
    QVERIFY(program_->officeRunning());
    openUnidades();

    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+a", "s"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("SALIR"), 10000);
    typeKeys(*visibleWindow("SALIR"), {"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 15000);
    QVERIFY(visibleWindowTitles().isEmpty());
}

void ProgramStartTest::withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall()
{
    reachMainWindow();
    QVERIFY(!program_->officeRunning());
    // The index, the first topic from the keyboard, Abrir.
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+i", "b", "Tab", "Right", "Down", "Right", "Down", "Tab", "space"});
    // Abrir's message (its text: test_threaded_link), and still no office.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO"), 10000);
    QVERIFY(!program_->officeRunning());
    typeKeys(*visibleWindow("TARBO"), {"Return"});
    QTRY_VERIFY(!visibleWindow("TARBO"));

    // A topic command fails without a word.
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    QTest::qWait(2000);
    QCOMPARE(visibleWindowTitles(), QStringList{texts::kMainWindowTitle});
    QVERIFY(program_->running());
}

void ProgramStartTest::aSignalEndsTheProgramAndItsHiddenOffice_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void ProgramStartTest::aSignalEndsTheProgramAndItsHiddenOffice()
{
    QFETCH(int, signalNumber);
    reachMainWindow();

    program_->signal(signalNumber);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 8000);
    QVERIFY(visibleWindowTitles().isEmpty()); // no question was asked
}

void ProgramStartTest::aSignalRightAfterStartLeavesNoOffice()
{
    QTRY_VERIFY_WITH_TIMEOUT(program_->officeRunning(), 10000);

    program_->signal(SIGTERM);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 8000);
}

void ProgramStartTest::aSignalLeavesAWorkbookWithUnsavedChangesOpen()
{
    reachMainWindow();
    const XWindow workbook = openUnidades();
    typeKeys(workbook, {"4", "2", "Return"});

    program_->signal(SIGTERM);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    QTest::qWait(2000);
    QVERIFY(program_->officeRunning());
    QCOMPARE(visibleWindowTitles(), QStringList{workbook.title});
}

// The orderly end waits a few seconds for a frozen office that shows the
// user's workbook; a second signal does not wait.
void ProgramStartTest::aSecondSignalEndsAtOnceWhileTheOfficeIsFrozen()
{
    reachMainWindow();
    openUnidades();
    for (const pid_t process : program_->officeProcessIds())
        kill(process, SIGSTOP);

    program_->signal(SIGTERM);
    QTest::qWait(500);
    QVERIFY(program_->running());
    QElapsedTimer clock;
    clock.start();
    program_->signal(SIGTERM);

    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 2000);
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(program_->officeRunning()); // it holds the user's workbook: left alone
}

QTEST_MAIN(ProgramStartTest)
#include "test_program_start.moc"
