// Starts the program many times over as a quick user does, and counts how
// many starts end with the workbook shown:
//
//   soak_start <application folder> <starts>
//
// Each start: the program is launched, Aceptar is clicked within a tenth of
// a second of the splash showing (from at once to 100 ms, spread over the
// starts), a topic's command (Fundamentos, Unidades) is typed six seconds
// later, and the start counts when the topic's workbook shows. The workbook
// is then closed by its close box and the program ended as the desktop
// would (SIGTERM); every office of the home folder is gone before the next
// start (one killed then may offer its recovery at the next). The office's
// look, the home folder (so its profile) and the cores are the caller's
// environment (scripts/soak_start.sh sets them). Where the folder holds no
// corporate edition, the message that says so is answered with Return as
// soon as it shows, as the user of the basic edition does at every start.
// What the office link logged is printed for each start that did not count,
// and for each that counted after an office that ended at its start.

#include "app/texts.h"
#include "app/window_places.h"
#include "office/public/office_processes.h"

#include "support/x_desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

using namespace tarbo;
using test::WindowEvents;
using test::XWindow;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWindowBoundMs = 60000;
constexpr auto kCommandAfterAceptar = std::chrono::seconds(6);
// Aceptar comes within this of the splash showing, spread over the starts:
// the office's start is most fragile some tens of milliseconds in, while it
// looks at the screen's windows.
constexpr int kAceptarWithinMs = 100;
constexpr int kAceptarSteps = 11;
const QString kSplashTitle = QStringLiteral("Form1");
const QString kWorkbookTitle = QStringLiteral("TARBO - 1000UNID.xls");
// The program's message boxes bear its name.
const QString kMessageTitle = QStringLiteral("TARBO");
// What the office link logs, among the program's output.
const QByteArray kOfficeLog = "tarbo.office";
const QByteArray kOfficeEnded = "ended before it answered";

enum class Ending { Workbook, Message, Nothing, NoSplash, NoMainWindow };

const char* describe(Ending ending)
{
    switch (ending) {
    case Ending::Workbook:
        return "the workbook";
    case Ending::Message:
        return "a message";
    case Ending::Nothing:
        return "neither the workbook nor a message within 60 s";
    case Ending::NoSplash:
        return "no splash";
    case Ending::NoMainWindow:
        return "no main window";
    }
    return "?";
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Waits, bounded, until no office of the home folder runs; the rest is
// killed, and said.
void endOffices(const QString& home)
{
    const QDeadlineTimer deadline(15000);
    while (!office::officeProcesses(home).isEmpty() && !deadline.hasExpired())
        QThread::msleep(50);
    for (const pid_t office : office::officeProcesses(home)) {
        std::printf("  (killed an office left running: %d)\n", office);
        kill(office, SIGKILL);
    }
}

struct Start {
    Ending ending = Ending::Nothing;
    double splashToClickMs = 0;
    QByteArray officeLog;
    QStringList windows; // on screen at the end, when not the workbook
};

Start quickStart(const QString& folder, const QString& home, std::chrono::milliseconds aceptarAfter)
{
    Start start;
    WindowEvents events;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(folder + QStringLiteral("/tarbo"), {});
    const auto ended = qScopeGuard([&] {
        program.terminate();
        if (!program.waitForFinished(30000))
            program.kill();
        program.waitForFinished(5000);
        for (const QByteArray& line : program.readAll().split('\n')) {
            if (line.contains(kOfficeLog))
                start.officeLog += line + '\n';
        }
        endOffices(home);
    });
    if (!program.waitForStarted())
        return start;

    // Looked for often: the window manager's news of a window comes before
    // its title.
    std::optional<XWindow> splash;
    const QDeadlineTimer splashBound(kWindowBoundMs);
    while (!(splash = test::visibleWindow(kSplashTitle)) && !splashBound.hasExpired())
        QThread::msleep(5);
    if (!splash) {
        start.ending = Ending::NoSplash;
        return start;
    }
    const Clock::time_point splashSeen = Clock::now();
    std::this_thread::sleep_until(splashSeen + aceptarAfter);
    test::sendClick(splash->geometry.topLeft() + places::kSplashAccept.center());
    const Clock::time_point clicked = Clock::now();
    start.splashToClickMs = msBetween(splashSeen, clicked);

    // Without a corporate edition, the message that says so comes first: the
    // user answers it as soon as it shows.
    const auto next = events.waitUntil(
        [](const QList<XWindow>& windows) {
            return std::any_of(windows.begin(), windows.end(), [](const XWindow& window) {
                return window.title == texts::kMainWindowTitle
                       || window.title == texts::kNoCorporateEditionInstalledTitle;
            });
        },
        kWindowBoundMs);
    if (const auto message = test::visibleWindow(texts::kNoCorporateEditionInstalledTitle); next && message)
        test::typeKeys(*message, {QStringLiteral("Return")});
    const auto main = events.waitShown(texts::kMainWindowTitle, kWindowBoundMs);
    if (!main) {
        start.ending = Ending::NoMainWindow;
        return start;
    }
    std::this_thread::sleep_until(clicked + kCommandAfterAceptar);
    // The menu's item once its popup shows.
    const int before = test::visibleWindowCount();
    test::typeKeys(main->first, {QStringLiteral("alt+f")});
    const QDeadlineTimer popupBound(10000);
    while (test::visibleWindowCount() <= before && !popupBound.hasExpired())
        QThread::msleep(20);
    test::typeKeys({QStringLiteral("u")});

    std::optional<XWindow> shown;
    events.waitUntil(
        [&](const QList<XWindow>& windows) {
            for (const XWindow& window : windows) {
                if (window.title == kWorkbookTitle
                    || (window.title == kMessageTitle && window.owner == program.processId()))
                    shown = window;
            }
            return shown.has_value();
        },
        kWindowBoundMs);
    if (shown)
        start.ending = shown->title == kWorkbookTitle ? Ending::Workbook : Ending::Message;
    if (start.ending != Ending::Workbook) {
        start.windows = test::visibleWindowTitles();
        return start;
    }
    // Closed by its close box, as the user does before leaving: an office
    // that shows a workbook is the user's, and stays when the program ends.
    test::requestClose(*shown);
    events.waitUntil(
        [&](const QList<XWindow>& windows) {
            return std::none_of(windows.begin(), windows.end(),
                                [&](const XWindow& window) { return window.id == shown->id; });
        },
        kWindowBoundMs);
    return start;
}

int soak(const QString& folder, int starts)
{
    const QString home = QDir::homePath();
    int withWorkbook = 0;
    int recovered = 0;
    double slowestClickMs = 0;
    for (int round = 1; round <= starts; ++round) {
        // 70, 30, 100, 60, 20 … ms: each step once in every eleven starts.
        const auto aceptarAfter =
            std::chrono::milliseconds(round * 7 % kAceptarSteps * kAceptarWithinMs / (kAceptarSteps - 1));
        const Start start = quickStart(folder, home, aceptarAfter);
        withWorkbook += start.ending == Ending::Workbook;
        slowestClickMs = std::max(slowestClickMs, start.splashToClickMs);
        if (start.ending != Ending::Workbook) {
            std::printf("start %d: %s (Aceptar %.0f ms after the splash showed; on screen: %s)\n%s", round,
                        describe(start.ending), start.splashToClickMs, qPrintable(start.windows.join(" | ")),
                        start.officeLog.constData());
        } else if (start.officeLog.contains(kOfficeEnded)) {
            ++recovered;
            std::printf("start %d: the workbook, after:\n%s", round, start.officeLog.constData());
        }
        std::fflush(stdout);
    }
    std::printf("%d of %d quick starts ended with the workbook shown, %d of them after an office that ended at its "
                "start; Aceptar at most %.0f ms after the splash showed\n",
                withWorkbook, starts, recovered, slowestClickMs);
    return withWorkbook == starts ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    bool isNumber = false;
    const int starts = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&isNumber) : 0;
    if (!isNumber || starts <= 0) {
        std::fprintf(stderr, "usage: soak_start <application folder> <starts>\n");
        return 2;
    }
    return soak(QString::fromLocal8Bit(argv[1]), starts);
}
