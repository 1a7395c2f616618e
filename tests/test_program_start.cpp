#include "app/texts.h"
#include "office/public/office_processes.h"
#include "widgets/twips.h"

#include "support/failing_on_exception.h"
#include "support/installed_program.h"
#include "support/office_probe.h"
#include "support/users_office.h"
#include "support/x_desktop.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStandardPaths>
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
    void theUsersOwnDocumentOutlivesTheProgram_data();
    void theUsersOwnDocumentOutlivesTheProgram();
    void twoRunsShareTheOfficeAndTheLastToLeaveEndsIt_data();
    void twoRunsShareTheOfficeAndTheLastToLeaveEndsIt();
    void theMainWindowShowsBeforeTheOfficeAnswers();
    void anOfficeThatCannotStartIsToldAtOnceAndTriedAgain();
    void anOfficeThatEndsOnceAsItStartsIsStartedAgainUnseen_data();
    void anOfficeThatEndsOnceAsItStartsIsStartedAgainUnseen();
    void theCommandWaitsWhileTheOfficeAsksItsUserAtStart();

private:
    // Fundamentos, Unidades from the keyboard, in the program started first
    // unless another is named: its workbook's window.
    XWindow openUnidades(const InstalledProgram* program = nullptr);
    // The office that stands in for the real one in some cases, the gate
    // it waits at until the test lets it go on, and how often it started.
    QString standInOffice() const { return program_->path(QStringLiteral("/soffice-sustituto")); }
    bool openStandInsGate() const;
    int standInStarts() const;

    std::unique_ptr<InstalledProgram> program_;
};

namespace {

// What stands in for the office in some cases: a script that writes down
// each start and then runs its body; the real office is `exec "$office" "$@"`.
const QHash<QByteArray, QByteArray> kStandInOffices{
    // Slow to start: it waits for the test's word (a minute at most).
    {"theMainWindowShowsBeforeTheOfficeAnswers",
     "i=0\n"
     "while [ ! -e \"$0.adelante\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
     "exec \"$office\" \"$@\"\n"},
    // Cannot start: at the test's word, it says why and ends.
    {"anOfficeThatCannotStartIsToldAtOnceAndTriedAgain",
     "i=0\n"
     "while [ ! -e \"$0.adelante\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
     "echo \"X11 error: Can't open display: :77\" >&2\n"
     "exit 1\n"},
    // Ends at its first start, at the test's word, as the office now and
    // then does when it chooses its look and a window goes away meanwhile;
    // then starts.
    {"anOfficeThatEndsOnceAsItStartsIsStartedAgainUnseen",
     "if [ ! -e \"$0.terminado\" ]; then\n"
     "  touch \"$0.terminado\"\n"
     "  i=0\n"
     "  while [ ! -e \"$0.adelante\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
     "  echo 'X Error of failed request:  BadWindow (invalid Window parameter)' >&2\n"
     "  exit 1\n"
     "fi\n"
     "exec \"$office\" \"$@\"\n"},
    // Asks its user first, in a window of its own, then starts.
    {"theCommandWaitsWhileTheOfficeAsksItsUserAtStart",
     "'" TARBO_OFFICE_WINDOW_STAND_IN "' 'LibreOffice 7.4 Document Recovery'\n"
     "exec \"$office\" \"$@\"\n"},
};

} // namespace

void ProgramStartTest::init()
{
    const QByteArray test = QTest::currentTestFunction();
    const bool withoutPlugin = test == "withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall";
    program_ = std::make_unique<InstalledProgram>(withoutPlugin ? InstalledProgram::Office::NoPlugin
                                                                : InstalledProgram::Office::Plugin);
    if (kStandInOffices.contains(test)) {
        QFile script(standInOffice());
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "office='"
                     + QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("soffice")))
                     + "'\n"
                       "echo >> \"$0.inicios\"\n"
                     + kStandInOffices.value(test));
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        program_->setEnvironment(QStringLiteral("TARBO_SOFFICE"), standInOffice());
    }
    QVERIFY(program_->start());
}

int ProgramStartTest::standInStarts() const
{
    QFile starts(standInOffice() + QStringLiteral(".inicios"));
    return starts.open(QIODevice::ReadOnly) ? starts.readAll().count('\n') : 0;
}

void ProgramStartTest::cleanup()
{
    program_.reset();
}

XWindow ProgramStartTest::openUnidades(const InstalledProgram* program)
{
    if (!chooseFromMenu(*(program ? *program : *program_).window(texts::kMainWindowTitle), "alt+f", {"u"}))
        return XWindow{};
    const QString title = QStringLiteral("TARBO - 1000UNID.xls");
    // On failure, what is on screen instead (a menu left open has no title).
    const auto shown = [] {
        return QStringLiteral("%1 windows: %2").arg(visibleWindowCount()).arg(visibleWindowTitles().join(" | "));
    };
    [&] { QTRY_VERIFY2_WITH_TIMEOUT(visibleWindow(title), qPrintable(shown()), 60000); }();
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

    QVERIFY(salir(*program_));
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
    QVERIFY(chooseFromMenu(main, "alt+y", {"d"}));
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

    QVERIFY(chooseFromMenu(main, "alt+a", {"s"}));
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
    QVERIFY(chooseFromMenu(*visibleWindow(texts::kMainWindowTitle), "alt+i", {"b"}));
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"Right", "Down", "Right", "Down", "Tab", "Tab", "space"});
    // Abrir's message (its text: test_threaded_link), and still no office.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO"), 10000);
    QVERIFY(!program_->officeRunning());
    typeKeys(*visibleWindow("TARBO"), {"Return"});
    QTRY_VERIFY(!visibleWindow("TARBO"));

    // A topic command fails without a word.
    QVERIFY(chooseFromMenu(*visibleWindow(texts::kMainWindowTitle), "alt+f", {"u"}));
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

void ProgramStartTest::theUsersOwnDocumentOutlivesTheProgram_data()
{
    QTest::addColumn<bool>("bySalir"); // otherwise by SIGTERM
    QTest::newRow("Salir") << true;
    QTest::newRow("SIGTERM") << false;
}

// While the program runs, the user opens a spreadsheet of their own, which
// the office the program started shows as usual; the user's changes outlive
// the program, whichever way it ends.
void ProgramStartTest::theUsersOwnDocumentOutlivesTheProgram()
{
    QFETCH(bool, bySalir);
    QVERIFY(reachMainWindow(*program_));
    const XWindow workbook = openUnidades();
    const QString own = writeUsersSpreadsheet(program_->home());
    QVERIFY(openAsTheUser(own, program_->environment()));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(usersSpreadsheetTitle()), 30000);
    // The user's change, made through the office itself: without a window
    // manager, the GTK look now and then gave typed keys, even after a click
    // into the user's window, to the program's workbook, whose unsaved
    // changes the office then rightly asked about at Salir.
    failingOnException([&] { OfficeProbe(office::officePipeName(program_->pid()), 10000).changeContents(own); });
    if (QTest::currentTestFailed())
        return;

    if (bySalir) {
        QVERIFY(salir(*program_));
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(workbook.title), 10000);
    } else {
        program_->signal(SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 10000);
    }

    QVERIFY(program_->officeRunning());
    QVERIFY(visibleWindow(usersSpreadsheetTitle()));
}

void ProgramStartTest::twoRunsShareTheOfficeAndTheLastToLeaveEndsIt_data()
{
    QTest::addColumn<bool>("starterLeavesFirst");
    QTest::newRow("the run that started the office leaves first") << true;
    QTest::newRow("the other run leaves first") << false;
}

// Two runs of the program of one user share one office: the first to leave
// keeps it for the other, and the last ends it, whichever started it.
void ProgramStartTest::twoRunsShareTheOfficeAndTheLastToLeaveEndsIt()
{
    QFETCH(bool, starterLeavesFirst);
    QVERIFY(reachMainWindow(*program_));
    InstalledProgram second(*program_);
    QVERIFY(second.start());
    QVERIFY(reachMainWindow(second));
    InstalledProgram& first = starterLeavesFirst ? *program_ : second;
    InstalledProgram& last = starterLeavesFirst ? second : *program_;
    const XWindow workbook = openUnidades(&last); // in the office the first run started

    QVERIFY(salir(first));
    QVERIFY(program_->officeRunning());
    QVERIFY(visibleWindow(workbook.title)); // the other run's workbook stays

    QVERIFY(salir(last));
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 15000);
    QVERIFY(visibleWindowTitles().isEmpty());
}

bool ProgramStartTest::openStandInsGate() const
{
    return QFile(standInOffice() + QStringLiteral(".adelante")).open(QIODevice::WriteOnly);
}

// The main window does not wait for the office it starts: with an office
// that has not even started yet, it shows all the same; the first command
// that needs the office waits for it, and then opens the workbook.
void ProgramStartTest::theMainWindowShowsBeforeTheOfficeAnswers()
{
    QVERIFY(reachMainWindow(*program_));
    QVERIFY(openStandInsGate());

    openUnidades();
}

// An office that ends as it starts, and again when started once more, is
// told of as soon as it has ended the second time, with its own words
// (test_office_backend reads them), also by a topic's command; the next
// command starts it again.
void ProgramStartTest::anOfficeThatCannotStartIsToldAtOnceAndTriedAgain()
{
    QVERIFY(reachMainWindow(*program_));
    QVERIFY(chooseFromMenu(*program_->window(texts::kMainWindowTitle), "alt+f", {"u"}));
    QTest::qWait(1000); // the command waits for the office's start
    QVERIFY(!program_->window("TARBO"));
    QElapsedTimer sinceItEnded;
    QVERIFY(openStandInsGate());
    sinceItEnded.start();
    QTRY_VERIFY_WITH_TIMEOUT(program_->window("TARBO"), 10000);
    QVERIFY2(sinceItEnded.elapsed() < 2000 + 1000, qPrintable(QString::number(sinceItEnded.elapsed())));
    QCOMPARE(standInStarts(), 2);
    typeKeys(*program_->window("TARBO"), {"Return"});
    QTRY_VERIFY(!program_->window("TARBO"));

    QVERIFY(chooseFromMenu(*program_->window(texts::kMainWindowTitle), "alt+f", {"u"}));
    QTRY_VERIFY_WITH_TIMEOUT(program_->window("TARBO"), 10000);
    QCOMPARE(standInStarts(), 4);
    typeKeys(*program_->window("TARBO"), {"Return"});
    QTRY_VERIFY(!program_->window("TARBO"));
    QVERIFY(program_->running());
}

void ProgramStartTest::anOfficeThatEndsOnceAsItStartsIsStartedAgainUnseen_data()
{
    QTest::addColumn<bool>("whileTheCommandWaits"); // otherwise before the command
    QTest::newRow("after Aceptar, before the command") << false;
    QTest::newRow("while the command waits") << true;
}

// An office that ends before it ever answered held nothing: the user gets
// the workbook, and hears nothing of the office that ended. Also when it
// ends after Aceptar, while the main window's early start of the
// application waits for it, which would otherwise keep the failure for the
// first command.
void ProgramStartTest::anOfficeThatEndsOnceAsItStartsIsStartedAgainUnseen()
{
    QFETCH(bool, whileTheCommandWaits);
    QVERIFY(reachMainWindow(*program_));
    if (!whileTheCommandWaits) {
        QVERIFY(openStandInsGate());
        QTRY_COMPARE_WITH_TIMEOUT(standInStarts(), 2, 10000);
    }
    QVERIFY(chooseFromMenu(*program_->window(texts::kMainWindowTitle), "alt+f", {"u"}));
    if (whileTheCommandWaits) {
        QTest::qWait(1000); // the command waits for the office's start
        QCOMPARE(standInStarts(), 1);
        QVERIFY(openStandInsGate());
    }

    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls") || program_->window("TARBO"), 60000);
    QVERIFY(visibleWindow("TARBO - 1000UNID.xls"));
    QVERIFY(!program_->window("TARBO"));
    QCOMPARE(standInStarts(), 2);
}

// The office's window at its start is the user's: the main window does not
// wait for it, and a command waits, saying so in a notice, until the user
// has answered it; then it opens its workbook.
void ProgramStartTest::theCommandWaitsWhileTheOfficeAsksItsUserAtStart()
{
    const QString asking = QStringLiteral("LibreOffice 7.4 Document Recovery");
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(asking), 20000);
    QVERIFY(reachMainWindow(*program_));
    QVERIFY(chooseFromMenu(*program_->window(texts::kMainWindowTitle), "alt+f", {"u"}));
    QTRY_VERIFY_WITH_TIMEOUT(program_->window("TARBO"), 10000);
    // A while later, the command still waits for the user's answer
    // (test_office_backend: beyond the start's bound too).
    QTest::qWait(3000);
    QVERIFY(program_->window("TARBO"));
    QVERIFY(!visibleWindow("TARBO - 1000UNID.xls"));
    QCOMPARE(standInStarts(), 1);

    QVERIFY(requestClose(*visibleWindow(asking)));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls"), 60000);
    QVERIFY(!program_->window("TARBO"));
    QCOMPARE(standInStarts(), 1);
}

QTEST_MAIN(ProgramStartTest)
#include "test_program_start.moc"
