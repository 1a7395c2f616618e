#include "app/texts.h"
#include "widgets/twips.h"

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
    void returnOnTheSplashHandsOver();
    void closingTheSplashEndsTheProgram();
    void topicCommandFromTheKeyboardOpensItsWorkbookInCalc();
    void salirEndsTheProgramAndTheOfficeItStarted();
    void aboutWindowAndCalculatorThenSalir();
    void withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall();
    void aSignalEndsTheProgramAndItsHiddenOffice_data();
    void aSignalEndsTheProgramAndItsHiddenOffice();
    void aSignalRightAfterStartLeavesNoOffice();
    void aSignalLeavesAWorkbookWithUnsavedChangesOpen();
    void aSecondSignalEndsAtOnceWhileTheOfficeIsFrozen();

private:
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

XWindow ProgramStartTest::openUnidades()
{
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    const QString title = QStringLiteral("TARBO - 1000UNID.xls");
    [&] { QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(title), 60000); }();
    return visibleWindow(title).value_or(XWindow{});
}

void ProgramStartTest::splashThenMessageThenMainWindowInTheCorner()
{
    QVERIFY(reachMainWindow(*program_));
    QCOMPARE(visibleWindow(texts::kMainWindowTitle)->geometry.topLeft(), QPoint(0, 0));
    QVERIFY(program_->running());
}

// The splash has the keyboard as soon as it shows: Return, with no click
// first, hands over. Once it has, the splash holds off a close request
// until the main window shows, where before it would have ended the
// program: that tells Return's hand-over from the splash's own timer's,
// however long the office takes to start.
void ProgramStartTest::returnOnTheSplashHandsOver()
{
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("Form1"), 10000);
    const XWindow splash = *visibleWindow("Form1");
    pressKeys({"Return"});
    requestClose(splash); // refused when the splash has already gone

    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO Ed. Corporativas") || !program_->running(), 60000);
    QVERIFY2(program_->running(), "the close request ended the program: Return had not handed over");
    QVERIFY(visibleWindow("Form1"));
    typeKeys(*visibleWindow("TARBO Ed. Corporativas"), {"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(texts::kMainWindowTitle), 60000);
    QTRY_VERIFY(!visibleWindow("Form1"));
    QVERIFY(program_->running());
}

void ProgramStartTest::closingTheSplashEndsTheProgram()
{
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("Form1"), 10000);
    QVERIFY(requestClose(*visibleWindow("Form1")));
    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 15000);
    QVERIFY(visibleWindowTitles().isEmpty());
}

void ProgramStartTest::topicCommandFromTheKeyboardOpensItsWorkbookInCalc()
{
    QVERIFY(reachMainWindow(*program_));
    openUnidades();
    // Opened without any question: no other window came up.
    QCOMPARE(visibleWindowTitles().size(), 2);
    QVERIFY(program_->running());
}

void ProgramStartTest::salirEndsTheProgramAndTheOfficeItStarted()
{
    QVERIFY(reachMainWindow(*program_));
    QVERIFY(program_->officeRunning());
    openUnidades();

    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+a", "s"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("SALIR"), 10000);
    typeKeys(*visibleWindow("SALIR"), {"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 15000);
    QVERIFY(visibleWindowTitles().isEmpty());
}

// The about window comes and goes, the popup of the picture starts the
// installation's calculator, and the program still ends completely,
// leaving the calculator running on its own.
void ProgramStartTest::aboutWindowAndCalculatorThenSalir()
{
    // A calculator that writes down its process and stays a while.
    const QString started = program_->path(QStringLiteral("/calculadora.pid"));
    QFile calculator(program_->path(QStringLiteral("/CALC.EXE")));
    QVERIFY(calculator.open(QIODevice::WriteOnly));
    calculator.write("#!/bin/sh\necho $$ > '" + QFile::encodeName(started) + "'\nexec sleep 60\n");
    calculator.close();
    calculator.setPermissions(calculator.permissions() | QFile::ExeOwner);

    QVERIFY(reachMainWindow(*program_));
    const XWindow main = *visibleWindow(texts::kMainWindowTitle);
    typeKeys(main, {"alt+y", "d"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO"), 10000);
    typeKeys(*visibleWindow("TARBO"), {"space"}); // Aceptar
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow("TARBO"), 10000);

    // The middle of the picture, whatever the height of the menu bar.
    const int windows = visibleWindowCount();
    clickAt(main.geometry.topLeft() + twipsRect(3840, 1920, 7813, 5895).center(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindowCount(), windows + 1, 10000);
    typeKeys({"c"});
    const auto calculatorProcess = [&] {
        QFile file(started);
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toLongLong()) : pid_t(0);
    };
    QTRY_VERIFY_WITH_TIMEOUT(calculatorProcess() > 0, 10000);
    const pid_t calculatorPid = calculatorProcess();
    const auto stopCalculator = qScopeGuard([&] { kill(calculatorPid, SIGKILL); });

    typeKeys(main, {"alt+a", "s"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("SALIR"), 10000);
    typeKeys(*visibleWindow("SALIR"), {"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 30000);
    QVERIFY(visibleWindowTitles().isEmpty());
    QCOMPARE(kill(calculatorPid, 0), 0);
}

void ProgramStartTest::withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall()
{
    QVERIFY(reachMainWindow(*program_));
    QVERIFY(!program_->officeRunning());
    // The index, which takes the focus; its first topic; past the topic's
    // description to Abrir.
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+i", "b", "Right", "Down", "Right", "Down", "Tab", "Tab", "space"});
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
    QVERIFY(reachMainWindow(*program_));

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
    QVERIFY(reachMainWindow(*program_));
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
    QVERIFY(reachMainWindow(*program_));
    openUnidades();
    for (const pid_t process : program_->officeProcessIds())
        kill(process, SIGSTOP);

    program_->signal(SIGTERM);
    QTest::qWait(500);
    QVERIFY(program_->running());
    QElapsedTimer clock;
    clock.start();
    program_->signal(SIGTERM);

    // Before the orderly end's own wait for the office (four seconds from the
    // first signal) could be up.
    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 3000);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(program_->officeRunning()); // it holds the user's workbook: left alone
}

QTEST_MAIN(ProgramStartTest)
#include "test_program_start.moc"
