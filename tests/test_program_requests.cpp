#include "app/texts.h"

#include "support/desktop_search_bus.h"
#include "support/installed_program.h"
#include "support/session_bus_daemon.h"
#include "support/x_desktop.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QtTest>

#include <signal.h>

using namespace tarbo;
using namespace tarbo::test;

namespace {

const QString kBusName = QStringLiteral(TARBO_APP_ID);
const QString kUnidades = QStringLiteral("TARBO - 1000UNID.xls");
const QString kHelpTitle = QStringLiteral("Ayuda de TARBO");

// The titles of the windows shown until one whose title begins so shows, by
// the process that shows them; nothing seen within the bound leaves the
// list without it.
QList<XWindow> windowsUntil(WindowEvents& events, const std::function<bool(const XWindow&)>& asked, int boundMs)
{
    QList<XWindow> seen;
    events.waitUntil(
        [&](const QList<XWindow>& windows) {
            bool found = false;
            for (const XWindow& window : windows) {
                if (std::none_of(seen.begin(), seen.end(), [&](const XWindow& w) { return w.id == window.id; }))
                    seen.append(window);
                found = found || asked(window);
            }
            return found;
        },
        boundMs);
    return seen;
}

QString titlesOf(const QList<XWindow>& windows)
{
    QStringList titles;
    for (const XWindow& window : windows)
        titles.append(QStringLiteral("%1 (%2)").arg(window.title).arg(window.owner));
    return titles.join(QStringLiteral(" | "));
}

bool titled(const QList<XWindow>& windows, const QString& beginning)
{
    return std::any_of(windows.begin(), windows.end(), [&](const XWindow& w) { return w.title.startsWith(beginning); });
}

// A window on screen whose title begins so.
std::optional<XWindow> windowTitled(const QString& beginning)
{
    for (const XWindow& window : visibleWindows()) {
        if (window.title.startsWith(beginning))
            return window;
    }
    return std::nullopt;
}

} // namespace

// The real program asked for something by its command line, by a later
// start or by the desktop over a session bus of the test's own, on a copy of
// the sample installation, in real windows, with the real office.
class ProgramRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aCommandLineForATextStartsNothing_data();
    void aCommandLineForATextStartsNothing();
    void aRequestGoesStraightToWhatWasAsked_data();
    void aRequestGoesStraightToWhatWasAsked();
    void aSecondStartHandsOverAndEnds_data();
    void aSecondStartHandsOverAndEnds();
    void theLaunchLetsTheRunningWindowTakeTheKeyboard();
    void withoutTheBusASecondStartRunsAlone();
    void aRunningProgramThatDoesNotAnswerIsLeftAfterASecond();
    void theDesktopStartsTheProgramForItsCall_data();
    void theDesktopStartsTheProgramForItsCall();
    void theDesktopsSearchOpensWhatWasChosen_data();
    void theDesktopsSearchOpensWhatWasChosen();

private:
    // A session bus of the test's own, as a desktop's: it starts the program
    // and its search from the service files that the install rules make,
    // here for the test's installation. The program is started on it.
    void joinTheDesktopsBus();
    // The program, and the starts after it, on that bus; the first start
    // shows what it was asked, its main window behind.
    void startOnTheBus(const QStringList& arguments, const QString& shows);
    // A later start of the same user's, on the same bus.
    std::unique_ptr<InstalledProgram> laterStart(const QStringList& arguments) const;
    // The soffice.bin processes of the user's office.
    int officesRunning() const;
    // The processes of the test's installation's program, however started.
    int programsRunning() const;

    // An office that only writes down that it was started.
    QString recordingOffice() const { return program_->path(QStringLiteral("/soffice-anotado")); }
    bool officeWasStarted() const { return QFile::exists(recordingOffice() + QStringLiteral(".inicio")); }

    std::unique_ptr<InstalledProgram> program_;
    std::unique_ptr<PrivateSessionBus> bus_;
};

void ProgramRequestsTest::init()
{
    program_ = std::make_unique<InstalledProgram>();
}

// The bus first: it ends the programs that it started.
void ProgramRequestsTest::cleanup()
{
    bus_.reset();
    program_.reset();
}

void ProgramRequestsTest::joinTheDesktopsBus()
{
    QProcessEnvironment environment = program_->environment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    bus_ = std::make_unique<PrivateSessionBus>(environment);
    QVERIFY2(!bus_->daemon().address().isEmpty(), qPrintable(bus_->daemon().error()));
    QVERIFY(bus_->addInstalledServices(program_->path(QString())));
    program_->setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->daemon().address());
}

void ProgramRequestsTest::startOnTheBus(const QStringList& arguments, const QString& shows)
{
    joinTheDesktopsBus();
    if (QTest::currentTestFailed())
        return;
    program_->setArguments(arguments);
    QVERIFY(program_->start());
    QTRY_VERIFY_WITH_TIMEOUT(program_->window(texts::kMainWindowTitle), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(windowTitled(shows), 60000);
    QTRY_COMPARE(bus_->daemon().ownerOf(kBusName), std::optional<qint64>(program_->pid()));
}

std::unique_ptr<InstalledProgram> ProgramRequestsTest::laterStart(const QStringList& arguments) const
{
    auto later = std::make_unique<InstalledProgram>(*program_);
    later->setArguments(arguments);
    return later;
}

int ProgramRequestsTest::officesRunning() const
{
    const QList<pid_t> office = program_->officeProcessIds();
    return int(std::count_if(office.begin(), office.end(), office::isOfficeItself));
}

int ProgramRequestsTest::programsRunning() const
{
    const QString program = QFileInfo(program_->path(QStringLiteral("/tarbo"))).canonicalFilePath();
    const QList<pid_t> processes = processesOfThisRun();
    return int(std::count_if(processes.begin(), processes.end(),
                             [&](pid_t process) { return isRunning(process) && executableOf(process) == program; }));
}

void ProgramRequestsTest::aCommandLineForATextStartsNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("output"); // its first line
    QTest::addColumn<QString>("error"); // its first line

    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QStringLiteral("Modo de empleo: tarbo [OPCIÓN]... [TEMA]...") << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("tarbo " TARBO_VERSION) << QString();
    QTest::newRow("an unknown option") << QStringList{"--norestore"} << 2 << QString()
                                       << QStringLiteral("tarbo: opción desconocida «--norestore»");
    QTest::newRow("a file outside the installation")
        << QStringList{"../../etc/passwd"} << 2 << QString()
        << QStringLiteral("tarbo: «../../etc/passwd» no es un libro del manual TARBO");
}

// Without a display to show a window on, and with an office that tells
// when it is started: the program prints, ends and has started neither.
void ProgramRequestsTest::aCommandLineForATextStartsNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFile office(recordingOffice());
    QVERIFY(office.open(QIODevice::WriteOnly));
    office.write("#!/bin/sh\ntouch \"$0.inicio\"\nsleep 5\n");
    office.close();
    office.setPermissions(office.permissions() | QFile::ExeOwner);
    program_->setEnvironment(QStringLiteral("TARBO_SOFFICE"), recordingOffice());
    program_->removeEnvironment(QStringLiteral("DISPLAY"));
    program_->setArguments(arguments);

    QVERIFY(program_->start());

    QVERIFY(program_->ended(10000));
    QCOMPARE(program_->exitCode(), exitStatus);
    QCOMPARE(program_->standardOutput().section(QLatin1Char('\n'), 0, 0), output);
    QCOMPARE(program_->standardError().section(QLatin1Char('\n'), 0, 0), error);
    QTest::qWait(500); // time for an office started after all to say so
    QVERIFY(!officeWasStarted());
}

void ProgramRequestsTest::aRequestGoesStraightToWhatWasAsked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("asked"); // the window that shows it

    QTest::newRow("a topic's key") << QStringList{"final111"} << QStringLiteral("TARBO - 1000UNID.xls");
    QTest::newRow("a workbook's name") << QStringList{"1000unid.xls"} << QStringLiteral("TARBO - 1000UNID.xls");
    QTest::newRow("words") << QStringList{"vigas", "acero"} << texts::kFindTitle;
    QTest::newRow("the help") << QStringList{"--ayuda"} << QStringLiteral("Ayuda de TARBO");
}

// No splash and no message come before what was asked, and the main window
// is there with it.
void ProgramRequestsTest::aRequestGoesStraightToWhatWasAsked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, asked);
    program_->setArguments(arguments);
    WindowEvents events;
    QStringList seen;

    QVERIFY(program_->start());

    const auto shown = events.waitUntil(
        [&](const QList<XWindow>& windows) {
            bool found = false;
            for (const XWindow& window : windows) {
                if (!seen.contains(window.title))
                    seen.append(window.title);
                found = found || window.title.startsWith(asked);
            }
            return found;
        },
        90000);
    QVERIFY2(shown, qPrintable(seen.join(QStringLiteral(" | "))));
    QVERIFY2(!seen.contains(QStringLiteral("Form1")), qPrintable(seen.join(QStringLiteral(" | "))));
    QVERIFY2(!seen.contains(texts::kNoCorporateEditionInstalledTitle), qPrintable(seen.join(QStringLiteral(" | "))));
    QTRY_VERIFY_WITH_TIMEOUT(program_->window(texts::kMainWindowTitle), 10000);
    QVERIFY(program_->running());
}

void ProgramRequestsTest::aSecondStartHandsOverAndEnds_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QString>("firstShows");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("asked"); // a window of the first program's that shows for it

    QTest::newRow("a topic") << QStringList{"--ayuda"} << kHelpTitle << QStringList{"final111"} << kUnidades;
    QTest::newRow("a workbook's path") << QStringList{"--ayuda"} << kHelpTitle
                                       << QStringList{"{app}/Excel/1000UNID.xls"} << kUnidades;
    QTest::newRow("words") << QStringList{"--ayuda"} << kHelpTitle << QStringList{"vigas"} << texts::kFindTitle;
    QTest::newRow("Buscar tema") << QStringList{"--ayuda"} << kHelpTitle << QStringList{"--buscar"}
                                 << texts::kFindTitle;
    QTest::newRow("the help") << QStringList{"vigas"} << texts::kFindTitle << QStringList{"--ayuda"} << kHelpTitle;
}

// The second start shows nothing of its own and starts no office: it ends
// with status 0, and the program that runs shows what it was asked.
void ProgramRequestsTest::aSecondStartHandsOverAndEnds()
{
    QFETCH(QStringList, first);
    QFETCH(QString, firstShows);
    QFETCH(QStringList, second);
    QFETCH(QString, asked);
    startOnTheBus(first, firstShows);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(officesRunning(), 1, 30000);
    second.replaceInStrings(QStringLiteral("{app}"), program_->path(QString()));
    const std::unique_ptr<InstalledProgram> later = laterStart(second);
    WindowEvents events;

    QVERIFY(later->start());

    const qint64 running = program_->pid();
    const qint64 handing = later->pid();
    const QList<XWindow> seen = windowsUntil(
        events, [&](const XWindow& w) { return w.owner == running && w.title.startsWith(asked); }, 60000);
    QVERIFY2(titled(seen, asked), qPrintable(titlesOf(seen)));
    QVERIFY2(std::none_of(seen.begin(), seen.end(), [&](const XWindow& w) { return w.owner == handing; }),
             qPrintable(titlesOf(seen)));
    QVERIFY(later->ended(10000));
    QCOMPARE(later->exitCode(), 0);
    QCOMPARE(officesRunning(), 1);
    QVERIFY(program_->running());
}

// A second start from a launcher, with the launch's startup id: the running
// main window takes the keyboard from the help window the user is in, and
// the launcher hears that the launch is over.
void ProgramRequestsTest::theLaunchLetsTheRunningWindowTakeTheKeyboard()
{
    startOnTheBus({QStringLiteral("--ayuda")}, kHelpTitle);
    if (QTest::currentTestFailed())
        return;
    const XWindow help = *windowTitled(kHelpTitle);
    typeKeys(help, {QStringLiteral("shift")}); // the user works in it
    QTRY_COMPARE(focusedWindowId(), help.id);
    const QString startupId = QStringLiteral("lanzador-prueba/tarbo/%1_TIME%2").arg(getpid()).arg(serverTime());
    const std::unique_ptr<InstalledProgram> later = laterStart({});
    later->setEnvironment(QStringLiteral("DESKTOP_STARTUP_ID"), startupId);
    StartupNotices notices;

    QVERIFY(later->start());

    QVERIFY(later->ended(10000));
    QCOMPARE(later->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindowId(), program_->window(texts::kMainWindowTitle)->id, 10000);
    QVERIFY2(notices.waitFor(QStringLiteral("remove: ID=") + startupId, 10000),
             qPrintable(notices.heard().join(" | ")));
}

// Two programs that cannot meet on a bus run side by side, as before.
void ProgramRequestsTest::withoutTheBusASecondStartRunsAlone()
{
    startOnTheBus({QStringLiteral("--buscar")}, texts::kFindTitle);
    if (QTest::currentTestFailed())
        return;
    const std::unique_ptr<InstalledProgram> later = laterStart({QStringLiteral("--buscar")});
    later->removeEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QVERIFY(later->start());

    QTRY_VERIFY_WITH_TIMEOUT(later->window(texts::kMainWindowTitle), 60000);
    QVERIFY(later->window(texts::kFindTitle));
    QVERIFY(program_->window(texts::kMainWindowTitle));
}

// A program that holds the name and answers nothing (here a stand-in,
// stopped): a start waits a second for it, then runs on its own.
void ProgramRequestsTest::aRunningProgramThatDoesNotAnswerIsLeftAfterASecond()
{
    joinTheDesktopsBus();
    if (QTest::currentTestFailed())
        return;
    const FrozenTarbo holder(bus_->daemon());
    QVERIFY(holder.process() > 0);
    program_->setArguments({QStringLiteral("--buscar")});
    QElapsedTimer clock;
    WindowEvents events;

    clock.start();
    QVERIFY(program_->start());

    const qint64 started = program_->pid();
    const QList<XWindow> seen = windowsUntil(
        events, [&](const XWindow& w) { return w.owner == started && w.title == texts::kMainWindowTitle; }, 60000);
    QVERIFY2(titled(seen, texts::kMainWindowTitle), qPrintable(titlesOf(seen)));
    // The bus's timers keep to 5 % of their time.
    QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(program_->window(texts::kFindTitle), 10000);
}

void ProgramRequestsTest::theDesktopStartsTheProgramForItsCall_data()
{
    QTest::addColumn<QStringList>("call"); // gdbus call's method and arguments
    QTest::addColumn<QString>("asked");

    QTest::newRow("Open") << QStringList{"org.freedesktop.Application.Open", "['file://{app}/Excel/1000UNID.xls']",
                                         "{}"}
                          << kUnidades;
    QTest::newRow("Buscar tema") << QStringList{"org.freedesktop.Application.ActivateAction", "buscar-tema",
                                                "[<'vigas'>]", "{}"}
                                 << texts::kFindTitle;
    QTest::newRow("Ayuda") << QStringList{"org.freedesktop.Application.ActivateAction", "ayuda", "@av []", "{}"}
                           << kHelpTitle;
    QTest::newRow("Activate: the plain start")
        << QStringList{"org.freedesktop.Application.Activate", "{}"} << QStringLiteral("Form1");
}

// As a desktop does for the menu entry (D-Bus activation), its search, or
// its actions: the bus starts the program by the service file that the
// install rules make (here for the test's installation), and the program
// does what the call asks, as a command line would.
void ProgramRequestsTest::theDesktopStartsTheProgramForItsCall()
{
    QFETCH(QStringList, call);
    QFETCH(QString, asked);
    joinTheDesktopsBus();
    if (QTest::currentTestFailed())
        return;
    call.replaceInStrings(QStringLiteral("{app}"), program_->path(QString()));
    QProcess desktop;
    desktop.setProcessEnvironment(bus_->daemon().clientEnvironment());
    WindowEvents events;

    desktop.start(QStringLiteral("gdbus"),
                  QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), kBusName,
                              QStringLiteral("--object-path"), QStringLiteral("/example/tarbo/Tarbo"),
                              QStringLiteral("--method")}
                      + call);

    const QList<XWindow> seen = windowsUntil(
        events, [&](const XWindow& w) { return w.title.startsWith(asked); }, 90000);
    QVERIFY2(titled(seen, asked), qPrintable(titlesOf(seen)));
    QVERIFY(desktop.waitForFinished(30000));
    QCOMPARE(desktop.exitCode(), 0);
    const qint64 started = bus_->daemon().ownerOf(kBusName).value_or(0);
    QVERIFY(started > 0);
    if (asked == QStringLiteral("Form1"))
        return;
    QVERIFY2(!titled(seen, QStringLiteral("Form1")), qPrintable(titlesOf(seen)));
    QVERIFY2(!titled(seen, texts::kNoCorporateEditionInstalledTitle), qPrintable(titlesOf(seen)));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindowOf(pid_t(started), texts::kMainWindowTitle), 10000);
}

void ProgramRequestsTest::theDesktopsSearchOpensWhatWasChosen_data()
{
    QTest::addColumn<bool>("running"); // the program, at its main window
    QTest::addColumn<QStringList>("call"); // of the search, through gdbus: its method and arguments
    QTest::addColumn<QString>("asked");

    // GNOME Shell passes the X server's time of the choice.
    const QStringList chosen{kShellSearch + "ActivateResult", "'final111'", "['unid']", "{time}"};
    QTest::newRow("a result chosen in GNOME Shell, the program started for it") << false << chosen << kUnidades;
    QTest::newRow("a result chosen in GNOME Shell, the program running") << true << chosen << kUnidades;
    QTest::newRow("a match run in KRunner, the program started for it")
        << false << QStringList{kRunner + "Run", "'final111'", "''"} << kUnidades;
    QTest::newRow("search more in GNOME Shell, the program running")
        << true << QStringList{kShellSearch + "LaunchSearch", "['vigas']", "{time}"} << texts::kFindTitle;
}

// The desktop's search and the program on one session bus, each started by
// it from its service file, as on a desktop: choosing a topic opens its
// workbook in the program, which the bus starts for it (straight to the
// workbook) or which already runs; "search more" shows Buscar tema with the
// words. One program and one office, whichever way.
void ProgramRequestsTest::theDesktopsSearchOpensWhatWasChosen()
{
    QFETCH(bool, running);
    QFETCH(QStringList, call);
    QFETCH(QString, asked);
    joinTheDesktopsBus();
    if (QTest::currentTestFailed())
        return;
    if (running) {
        QVERIFY(program_->start());
        QVERIFY(reachMainWindow(*program_));
        QTRY_COMPARE(bus_->daemon().ownerOf(kBusName), std::optional<qint64>(program_->pid()));
    }
    QCOMPARE(bus_->daemon().ownerOf(kBusName).has_value(), running);
    call.replaceInStrings(QStringLiteral("{time}"), QString::number(serverTime()));
    WindowEvents events;

    const GdbusReply reply = searchCall(bus_->daemon(), call.first(), call.mid(1));

    QVERIFY2(reply.ok, qPrintable(reply.printed));
    const QList<XWindow> seen = windowsUntil(
        events, [&](const XWindow& w) { return w.title.startsWith(asked); }, 90000);
    QVERIFY2(titled(seen, asked), qPrintable(titlesOf(seen)));
    const qint64 program = bus_->daemon().ownerOf(kBusName).value_or(0);
    if (running) {
        QCOMPARE(program, program_->pid());
    } else {
        QVERIFY(program > 0);
        QVERIFY2(!titled(seen, QStringLiteral("Form1")), qPrintable(titlesOf(seen)));
        QVERIFY2(!titled(seen, texts::kNoCorporateEditionInstalledTitle), qPrintable(titlesOf(seen)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindowOf(pid_t(program), texts::kMainWindowTitle), 10000);
    QCOMPARE(programsRunning(), 1);
    QCOMPARE(officesRunning(), 1);
    if (asked != texts::kFindTitle)
        return;
    // What the field holds, copied from it as a user would.
    const std::optional<XWindow> find = visibleWindowOf(pid_t(program), texts::kFindTitle);
    QVERIFY(find);
    QGuiApplication::clipboard()->setText(QStringLiteral("nada"));
    typeKeys(*find, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("vigas"), 10000);
}

QTEST_MAIN(ProgramRequestsTest)
#include "test_program_requests.moc"
