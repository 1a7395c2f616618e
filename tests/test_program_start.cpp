#include "app/texts.h"
#include "app/twips.h"

#include "support/installed_program.h"
#include "support/x_desktop.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <signal.h>

using namespace tarbo;
using namespace tarbo::test;

// The real program on a copy of the sample installation, in real windows,
// with the real office.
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

private:
    std::unique_ptr<InstalledProgram> program_;
};

void ProgramStartTest::init()
{
    program_ = std::make_unique<InstalledProgram>();
    QVERIFY(program_->start());
}

void ProgramStartTest::cleanup()
{
    program_.reset();
}

void ProgramStartTest::splashThenMessageThenMainWindowInTheCorner()
{
    reachMainWindow(*program_);
    QCOMPARE(visibleWindow(texts::kMainWindowTitle)->geometry.topLeft(), QPoint(0, 0));
    QVERIFY(program_->running());
}

// The splash has the keyboard as soon as it shows: Return, with no click
// first, hands over.
void ProgramStartTest::returnOnTheSplashHandsOver()
{
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("Form1"), 10000);
    pressKeys({"Return"});
    // Before the splash's own fifteen seconds can be up (its timer starts
    // after the program does): Return handed over. Timed by the clock, as
    // QTRY counts its steps, not the time each look at the screen takes.
    const QDeadlineTimer beforeSplashTimer(14000 - program_->sinceStart());
    while (!visibleWindow("TARBO Ed. Corporativas") && !beforeSplashTimer.hasExpired())
        QTest::qWait(50);
    QVERIFY(visibleWindow("TARBO Ed. Corporativas"));
    QVERIFY(visibleWindow("Form1"));
    typeKeys(*visibleWindow("TARBO Ed. Corporativas"), {"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(texts::kMainWindowTitle), 60000);
    QTRY_VERIFY(!visibleWindow("Form1"));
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
    reachMainWindow(*program_);
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls"), 60000);
    // Opened without any question: no other window came up.
    QCOMPARE(visibleWindowTitles().size(), 2);
    QVERIFY(program_->running());
}

void ProgramStartTest::salirEndsTheProgramAndTheOfficeItStarted()
{
    reachMainWindow(*program_);
    QVERIFY(program_->officeRunning());
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls"), 60000);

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

    reachMainWindow(*program_);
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

QTEST_MAIN(ProgramStartTest)
#include "test_program_start.moc"
