// Times the program as its user sees it, beside the office's own work on the
// same protected workbooks, on one X display with a window manager: from the
// click or the key (or the office's call, or its start) to the window being
// drawn, or shown where it says so.
//
//   bench_office <application folder> <slow office> <profiles folder>
//                [gtk3|gen] [a word of the scenarios' names]
//
// The office's own work is what a user gets who opens the workbook in the
// office itself: a visible load given the password alone, in an office of
// its own. Beside it, the same office's load hidden then shown, the
// program's way, to see where the time goes.
//
// The folder is a copy of the installation with a corporate edition, so that
// no message stands between Aceptar and the main window. The slow office is a
// stand-in that waits about five seconds and then starts the real one; the
// program is pointed at it through TARBO_SOFFICE, as the tests do
// (scripts/bench_office.sh makes both). Each of four cases runs everything:
// the office in its GTK 3 look and in its plain X11 one, each on a profile
// that has had its first day (kept in the profiles folder, made by an untimed
// run the first time) and on a profile's first start (a new profile for every
// office started cold).

#include "app/texts.h"
#include "app/window_places.h"
#include "desktop/desktop_windows.h"
#include "handbook/catalogue.h"
#include "handbook/menu_table.h"
#include "office/public/office_processes.h"
#include "office/public/uno_border.h"
#include "workbooks/workbook_password.h"

#include "bench_support.h"
#include "support/office_probe.h"
#include "support/x_desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using namespace tarbo;
using namespace tarbo::bench;
using test::OfficeProbe;
using test::WindowEvents;
using test::XWindow;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 7;
constexpr int kColdRounds = 3;
constexpr int kWindowBoundMs = 60000;
const QString kSplashTitle = QStringLiteral("Form1");
const QString kWorkbook = QStringLiteral("1000UNID.xls");
// The bench's own, so that benches on other displays keep to theirs.
const QString kPeerPipe = QStringLiteral("tarbo-bench-office-%1").arg(getpid());
// How long the farewell window shows before the program ends.
constexpr double kFarewellMs = 1600;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

class LoadHung : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A connection of the bench's own to the X display.
class XConnection {
public:
    XConnection() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            fail("no X display");
    }
    ~XConnection() { XCloseDisplay(display_); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    ::Display* get() const { return display_; }

private:
    ::Display* display_;
};

// The pointer and the keyboard, through the tests' own input. Each moment
// returned is taken just before its event is sent, not once it has gone:
// the few milliseconds that sending takes (xdotool's own start) then count
// against the program, never for it, and a program that answers while the
// sender is still ending is not timed from after its answer.
class Input {
public:
    Clock::time_point click(QPoint at)
    {
        const Clock::time_point sent = Clock::now();
        test::sendClick(at);
        return sent;
    }
    // As the window manager's window list does.
    void raise(const XWindow& window) { bringWindowForward(window.id.toUInt()); }
    // Types `keys` into a window (xdotool's names, "alt+f"); when the
    // last was sent, as above. `pausedMs`, if given, gets the time spent
    // between the keys, the user's own.
    Clock::time_point type(const XWindow& window, const QStringList& keys, double* pausedMs = nullptr)
    {
        raise(window);
        test::focusWindow(window);
        if (!test::waitForKeyboard(window, 5000))
            fail(QStringLiteral("the keyboard does not come to %1").arg(window.title));
        const Clock::time_point first = press(keys.first());
        Clock::time_point last = first;
        for (const QString& key : keys.sliced(1)) {
            QThread::msleep(30); // a menu opens before its item is chosen
            last = press(key);
        }
        if (pausedMs)
            *pausedMs = msBetween(first, last);
        return last;
    }

private:
    static Clock::time_point press(const QString& key)
    {
        const Clock::time_point sent = Clock::now();
        test::sendKey(key);
        return sent;
    }
};

// The keys that choose a command of the menu bar: Alt and the letter of its
// menu, then down and right through the submenus to it, and Return.
QStringList menuKeys(const QString& commandName)
{
    const std::span<const MenuRow> table = menuTable();
    std::size_t row = 0;
    while (row < table.size() && table[row].objectName() != commandName)
        ++row;
    if (row == table.size())
        fail(QStringLiteral("no command %1").arg(commandName));
    std::vector<std::size_t> path{row};
    for (std::size_t i = row; i-- > 0;) {
        if (table[i].depth < table[path.back()].depth)
            path.push_back(i);
    }
    std::reverse(path.begin(), path.end());
    const QString menu = QString::fromUtf8(table[path[0]].caption);
    QStringList keys{QStringLiteral("alt+") + menu.at(menu.indexOf(u'&') + 1).toLower()};
    for (std::size_t level = 1; level < path.size(); ++level) {
        int place = 0;
        for (std::size_t i = path[level - 1] + 1; i < path[level]; ++i)
            place += table[i].depth == table[path[level]].depth && !table[i].isSeparator();
        for (int down = 0; down < place; ++down)
            keys << QStringLiteral("Down");
        keys << (level + 1 < path.size() ? QStringLiteral("Right") : QStringLiteral("Return"));
    }
    return keys;
}

// The folder of the bench's profiles, each in a home of its own.
QString profilesFolder;
// The scenarios to run: those whose names contain this.
QString onlyScenarios;

// The processes of the offices of the bench's profiles.
QList<pid_t> offices()
{
    return office::officeProcesses(profilesFolder);
}

// Every office of the bench's profile ended. The one on `pipe` is asked to
// end and given time, as many workbooks take a while to close; one is
// killed only if it will not go, as it would then offer a recovery at its
// next start.
void endOffices(const QString& pipe = {})
{
    if (!pipe.isEmpty() && !offices().isEmpty()) {
        try {
            OfficeProbe(pipe, 2000).endOffice();
        } catch (const std::runtime_error&) { // gone meanwhile
        }
    }
    for (int look = 0; look < 600 && !offices().isEmpty(); ++look)
        QThread::msleep(50);
    for (const pid_t office : offices()) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(office));
        command.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "  (killed an office that would not end: %s)\n",
                     command.readAll().replace('\0', ' ').constData());
        kill(office, SIGKILL);
    }
}

// The office on `pipe` killed at once: it cannot be asked to end while a
// call holds it.
void killOffice(const QString& pipe)
{
    for (const pid_t office : offices()) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(office));
        if (command.open(QIODevice::ReadOnly) && command.readAll().contains(pipe.toLocal8Bit()))
            kill(office, SIGKILL);
    }
}

double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        fail("no /proc status");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    fail("no VmRSS");
}

// Where a window is now: a window manager places a window after it showed.
XWindow placed(const XWindow& window)
{
    for (const XWindow& shown : test::visibleWindows()) {
        if (shown.id == window.id)
            return shown;
    }
    fail(QStringLiteral("the window %1 is gone").arg(window.title));
}

// A window counts as drawn once it has held still this long on screen;
// it is looked at this often meanwhile.
constexpr auto kHeldStill = std::chrono::milliseconds(500);
constexpr auto kDrawingLook = std::chrono::milliseconds(20);

// What the bench waits on: a window shown, drawn, or gone.
class Screen {
public:
    // When a window that showed at `shown` last changed on screen before it
    // held still: when its user sees it whole, its bars and its sheet drawn.
    // The office shows a window before it has drawn it: a visible load's
    // soonest, before the load is over.
    Clock::time_point drawn(const XWindow& window, Clock::time_point shown)
    {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kWindowBoundMs);
        Clock::time_point changed = shown;
        std::optional<std::size_t> last;
        while (Clock::now() - changed < kHeldStill && Clock::now() < until) {
            const std::size_t now = pixelsOf(window.geometry);
            if (now != last) {
                last = now;
                changed = Clock::now();
            }
            std::this_thread::sleep_for(kDrawingLook);
        }
        return changed;
    }

    std::pair<XWindow, Clock::time_point> shown(const QString& title)
    {
        const auto seen = shownUnless(title, [] { return false; });
        if (!seen)
            fail(QStringLiteral("no window titled %1 among: %2").arg(title, test::visibleWindowTitles().join(", ")));
        return *seen;
    }
    // The first window shown whose title contains `title`, and when; nothing
    // once `givenUp` says so.
    std::optional<std::pair<XWindow, Clock::time_point>> shownUnless(const QString& title,
                                                                     const std::function<bool()>& givenUp)
    {
        std::optional<XWindow> found;
        const auto seen = events_.waitUntil(
            [&](const QList<XWindow>& windows) {
                const auto shown = std::find_if(windows.begin(), windows.end(),
                                                [&](const XWindow& window) { return window.title.contains(title); });
                if (shown != windows.end())
                    found = *shown;
                return found || givenUp();
            },
            kWindowBoundMs);
        if (!seen || !found)
            return std::nullopt;
        return std::pair(*found, *seen);
    }
    Clock::time_point gone(const std::function<bool(const XWindow&)>& which)
    {
        const auto went = events_.waitUntil(
            [&](const QList<XWindow>& windows) { return std::none_of(windows.begin(), windows.end(), which); },
            kWindowBoundMs);
        if (!went)
            fail("a window stays");
        return *went;
    }
    Clock::time_point titledGone(const QString& title)
    {
        return gone([&](const XWindow& window) { return window.title.contains(title); });
    }

private:
    // What the screen shows within `area`, as a hash of its pixels.
    std::size_t pixelsOf(const QRect& area)
    {
        const QRect onScreen = area.intersected(QRect(0, 0, DisplayWidth(display_, DefaultScreen(display_)),
                                                      DisplayHeight(display_, DefaultScreen(display_))));
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), onScreen.x(), onScreen.y(), onScreen.width(),
                                  onScreen.height(), AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const std::size_t hash = std::hash<std::string_view>{}(
            std::string_view(image->data, std::size_t(image->bytes_per_line) * std::size_t(image->height)));
        XDestroyImage(image);
        return hash;
    }

    WindowEvents events_;
    XConnection connection_;
    ::Display* display_ = connection_.get();
};

// The cores of a machine with two, to which a run may be pinned.
const QString kTwoCores = QStringLiteral("0,1");

// `program` with its arguments, pinned to `cores` when given (and so is
// every process it starts).
void startOn(QProcess& process, const QString& program, const QStringList& arguments, const QString& cores)
{
    if (cores.isEmpty())
        process.start(program, arguments);
    else
        process.start(QStringLiteral("taskset"), QStringList{"-c", cores, program} + arguments);
}

// The office started as a user would, with no window of its own, accepting
// the bench's calls; ended when done with.
class PeerOffice {
public:
    explicit PeerOffice(const QString& cores = {})
    {
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        startOn(process_, office::defaultOfficeProgram(),
                {"--nodefault", "--nologo", office::acceptArgument(kPeerPipe)}, cores);
        if (!process_.waitForStarted())
            fail("the office does not start");
        probe_.emplace(kPeerPipe, kWindowBoundMs);
    }
    ~PeerOffice()
    {
        probe_->endOffice();
        process_.waitForFinished(15000);
        endOffices(kPeerPipe);
    }
    const OfficeProbe& probe() const { return *probe_; }

private:
    QProcess process_;
    std::optional<OfficeProbe> probe_;
};

// The program on the application folder, ended in order when done with.
class Program {
public:
    explicit Program(const QString& folder, const QString& office = {}, const QString& cores = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!office.isEmpty())
            environment.insert(QStringLiteral("TARBO_SOFFICE"), office);
        process_.setProcessEnvironment(environment);
        started_ = Clock::now();
        startOn(process_, folder + QStringLiteral("/tarbo"), {}, cores);
        if (!process_.waitForStarted())
            fail("the program does not start");
        pid_ = process_.processId();
    }
    ~Program()
    {
        process_.terminate();
        if (!process_.waitForFinished(15000))
            process_.kill();
        endOffices(office::officePipeName(pid_));
    }

    qint64 pid() const { return pid_; }
    // When the program ended, having been asked to.
    Clock::time_point ended()
    {
        if (!process_.waitForFinished(kWindowBoundMs))
            fail("the program does not end");
        return Clock::now();
    }
    Clock::time_point started() const { return started_; }
    // Aceptar on the splash once `afterStartMs` have passed since the start:
    // the main window, and how long it took to show.
    std::pair<XWindow, double> handOver(Screen& screen, Input& input, int afterStartMs)
    {
        const XWindow splash = screen.shown(kSplashTitle).first;
        std::this_thread::sleep_until(started_ + std::chrono::milliseconds(afterStartMs));
        const Clock::time_point clicked =
            input.click(placed(splash).geometry.topLeft() + places::kSplashAccept.center());
        const auto [main, shown] = screen.shown(texts::kMainWindowTitle);
        return {main, msBetween(clicked, shown)};
    }
    // The office the program started, on the program's own pipe.
    OfficeProbe office() const { return OfficeProbe(office::officePipeName(pid()), kWindowBoundMs); }

private:
    Clock::time_point started_;
    QProcess process_;
    qint64 pid_ = 0;
};

// Where Abrir lies on the screen, in a main window with its menu bar.
QPoint abrirOn(const XWindow& main)
{
    const QRect window = placed(main).geometry;
    const int menuBar = window.height() - places::kMainClientSize.height();
    return window.topLeft() + QPoint(0, menuBar) + places::kTopicPanelBox.topLeft() + places::kOpenButton.center();
}

// The times of one series of workbooks opened one after another, each left
// open: the program's, and the office's own loads of the same workbooks in
// the same order, as its user gets them and as the program loads them.
struct Series {
    std::vector<double> program;
    std::vector<double> own;
    std::vector<double> programsWay;
    // To the window shown, before it is drawn.
    std::vector<double> programShown;
    std::vector<double> ownShown;
};

// The time from a command to its window shown, and to it drawn.
struct Opening {
    XWindow window;
    double shown;
    double drawn;
};

constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

struct Figures {
    double aceptarSlowOffice = kNotMeasured;
    double aceptar = kNotMeasured;
    double memory = kNotMeasured;
    double mainGoneAfterSalir = kNotMeasured;
    double farewellOverstay = kNotMeasured;
    double firstAbrir = kNotMeasured;
    std::vector<double> laterAbrir;
    std::vector<double> ownLoad;
    Series rightAfterChoosing;
    Series topics;
    Series topicsOnTwoCores;
    std::vector<double> coldPath;
    std::vector<double> ownColdLoad;
    // The office's own loads that hung, left out.
    int hungLoads = 0;
};

// The office's look, and whether its profile has had its first day.
struct Case {
    const char* name;
    const char* look; // SAL_USE_VCLPLUGIN
    bool firstStart;
};

constexpr Case kCases[] = {
    {"GTK 3, used profile", "gtk3", false},
    {"GTK 3, first start", "gtk3", true},
    {"plain, used profile", "gen", false},
    {"plain, first start", "gen", true},
};

// How many topics are chosen in turn, each opened right after.
constexpr std::size_t kTopicsChosen = 10;
constexpr auto kAbrirAfterChoosing = std::chrono::milliseconds(200);

// The topics of the index, in its order.
std::vector<const CatalogueEntry*> topics()
{
    std::vector<const CatalogueEntry*> found;
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.isTopic())
            found.push_back(&entry);
    }
    return found;
}

// The keys that go down the index tree from the entry at `from` (in the
// catalogue's order, which is the tree's) to the one at `to`, opening each
// theme and chapter on the way.
QStringList treeKeys(std::size_t from, std::size_t to)
{
    QStringList keys;
    for (std::size_t entry = from + 1; entry <= to; ++entry) {
        keys << QStringLiteral("Down");
        if (!catalogue()[entry].isTopic())
            keys << QStringLiteral("Right");
    }
    return keys;
}

std::size_t placeInCatalogue(const CatalogueEntry* entry)
{
    return std::size_t(entry - catalogue().data());
}

class Bench {
public:
    Bench(QString folder, QString slowOffice, const Case& which, QString home)
        : folder_(std::move(folder)),
          slowOffice_(std::move(slowOffice)),
          case_(which),
          home_(std::move(home)),
          passwords_(readWorkbookPasswords(folder_))
    {
        if (!passwords_.toOpen)
            fail("no workbook password in tarbo.ini");
        copyWorkbooks();
        qputenv("SAL_USE_VCLPLUGIN", case_.look);
        if (case_.firstStart)
            QDir(home_).removeRecursively();
        useHome(home_);
    }

    void runAll()
    {
        const std::pair<const char*, std::function<void()>> scenarios[] = {
            {"Aceptar with a slow office", [this] { aceptarWithASlowOffice(); }},
            {"Salir while the office starts", [this] { salirWhileTheOfficeStarts(); }},
            {"Abrir beside the office's own load", [this] { abrirBesideTheOfficesOwnLoad(); }},
            {"Abrir right after choosing", [this] { abrirRightAfterChoosing(); }},
            {"The 58 topics, one after another", [this] { topicsOneAfterAnother(figures_.topics, {}); }},
            {"The 58 topics on two cores", [this] { topicsOneAfterAnother(figures_.topicsOnTwoCores, kTwoCores); }},
            {"The cold path", [this] { coldPath(); }},
        };
        for (const auto& [name, scenario] : scenarios) {
            if (!QString::fromLatin1(name).contains(onlyScenarios, Qt::CaseInsensitive))
                continue;
            std::fprintf(stderr, "  %s...\n", name);
            scenario();
        }
    }

    const Figures& figures() const { return figures_; }

private:
    // Before an office starts cold: on a first start, a profile never used,
    // in a home of its own.
    void coldOffice()
    {
        endOffices();
        if (std::exchange(officeKilled_, false))
            forgetRecovery();
        if (case_.firstStart)
            useHome(home_ + QStringLiteral("/start-%1").arg(++coldStarts_));
    }
    static void useHome(const QString& home)
    {
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
    }

    // Aceptar 2 s after start, with an office that is still starting.
    void aceptarWithASlowOffice()
    {
        coldOffice();
        Program program(folder_, slowOffice_);
        figures_.aceptarSlowOffice = program.handOver(screen_, input_, 2000).second;
    }

    // Aceptar at once, Salir 0.5 s after the main window showed, while the
    // office starts; its question answered with Return. The main window goes
    // at once; the farewell window, which shows in its place, and the
    // program, after its time.
    void salirWhileTheOfficeStarts()
    {
        coldOffice();
        Program program(folder_);
        const XWindow main = program.handOver(screen_, input_, 0).first;
        QThread::msleep(500);
        input_.type(main, menuKeys(QStringLiteral("mnuArchivoSalir")));
        const XWindow question = screen_.shown(texts::kConfirmExitTitle).first;
        const Clock::time_point confirmed = input_.type(question, {QStringLiteral("Return")});
        figures_.mainGoneAfterSalir =
            msBetween(confirmed, screen_.gone([&](const XWindow& window) { return window.id == main.id; }));
        figures_.farewellOverstay = msBetween(confirmed, program.ended()) - kFarewellMs;
    }

    // The window titled `title` once shown and drawn, timed from `from`.
    Opening openedAfter(Clock::time_point from, const QString& title)
    {
        const auto [window, shown] = screen_.shown(title);
        return {window, msBetween(from, shown), msBetween(from, screen_.drawn(window, shown))};
    }
    // The office's own load, timed from the call. It runs on a thread of its
    // own meanwhile: a window that shows before the call returns is timed
    // when it shows. A visible load from outside may wait without end in the
    // GTK look (seen here: for the clipboard's owner, as its view comes up);
    // its office is then killed, which ends the call, and LoadHung thrown.
    Opening ownLoadOpened(const QString& title, const std::function<void()>& load)
    {
        QString failure;
        std::atomic<bool> failed = false;
        std::atomic<bool> over = false;
        const Clock::time_point from = Clock::now();
        std::thread loading([&] {
            try {
                load();
            } catch (const css::uno::Exception& error) {
                failure = QStringLiteral("the office failed: ") + office::toQString(error.Message);
                failed = true;
            } catch (const std::exception& error) {
                failure = QString::fromLocal8Bit(error.what());
                failed = true;
            }
            over = true;
        });
        const auto shown = screen_.shownUnless(title, [&] { return bool(failed); });
        const Clock::time_point drawn = shown ? screen_.drawn(shown->first, shown->second) : Clock::now();
        // A call that does not return hangs, though its window may have shown.
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kWindowBoundMs);
        while (!over && Clock::now() < until)
            QThread::msleep(10);
        const bool hung = !over;
        if (hung)
            killOffice(kPeerPipe);
        loading.join();
        if (hung)
            throw LoadHung(QStringLiteral("the office's own load of %1 does not end").arg(title).toStdString());
        if (!shown)
            fail(failed ? failure : QStringLiteral("the office's own load of %1 shows no window").arg(title));
        return {shown->first, msBetween(from, shown->second), msBetween(from, drawn)};
    }
    // Closes the window as its user does, with its close box.
    double closedAfter(const Opening& opened, const QString& title)
    {
        requestWindowClose(opened.window.id.toUInt());
        screen_.titledGone(title);
        QThread::msleep(500); // the user's hand goes back to the button
        return opened.drawn;
    }

    // Aceptar 2 s after start; the first topic chosen in the index and Abrir
    // 3 s after the main window showed; then Abrir again. Beside it, the
    // office's own load of the same workbook, in an office of its own, as
    // long after it answered.
    void abrirBesideTheOfficesOwnLoad()
    {
        coldOffice();
        {
            Program program(folder_);
            const auto [main, aceptar] = program.handOver(screen_, input_, 2000);
            figures_.aceptar = aceptar;
            const Clock::time_point mainShown = Clock::now();
            QThread::msleep(1500);
            figures_.memory = residentMegabytes(program.pid());

            input_.type(main, QStringList{"alt+i", "b", "Right"} + treeKeys(0, placeInCatalogue(topics().front())));
            std::this_thread::sleep_until(mainShown + std::chrono::seconds(3));
            const QString title = QStringLiteral("TARBO - ") + kWorkbook;
            const auto abrirOnce = [&] {
                input_.raise(main);
                return closedAfter(openedAfter(input_.click(abrirOn(main)), title), title);
            };
            figures_.firstAbrir = abrirOnce();
            for (int round = 0; round < kRounds; ++round)
                figures_.laterAbrir.push_back(abrirOnce());
        }
        ownLoadsInTurn(kRounds, {}, [&](const OfficeProbe& office, std::size_t) {
            figures_.ownLoad.push_back(closedAfter(
                ownLoadOpened(kWorkbook, [&] { office.openAsUser(workbook(kWorkbook), *passwords_.toOpen); }),
                kWorkbook));
        });
    }

    // The first topics chosen in the index one after another, Abrir pressed
    // 0.2 s after each, each workbook left open, once the office has
    // answered and 3 s more have passed.
    void abrirRightAfterChoosing()
    {
        const std::vector<const CatalogueEntry*> all = topics();
        const std::vector<const CatalogueEntry*> chosen(all.begin(), all.begin() + kTopicsChosen);
        coldOffice();
        {
            Program program(folder_);
            const XWindow main = program.handOver(screen_, input_, 0).first;
            program.office();
            QThread::msleep(3000);
            QStringList keys{"alt+i", "b", "Right"};
            std::size_t at = 0; // the first theme, where the index opens
            for (const CatalogueEntry* topic : chosen) {
                keys << treeKeys(at, placeInCatalogue(topic));
                at = placeInCatalogue(topic);
                std::this_thread::sleep_until(input_.type(main, keys) + kAbrirAfterChoosing);
                keys.clear();
                noteProgramOpening(figures_.rightAfterChoosing,
                                   openedAfter(input_.click(abrirOn(main)),
                                               QStringLiteral("TARBO - ") + QString::fromUtf8(topic->workbook)));
            }
        }
        ownLoads(chosen, figures_.rightAfterChoosing, {});
    }

    // The 58 topics from their menu commands, one after another, each left
    // open, once the office has answered and 3 s more have passed; on the
    // given cores, the program's office and the office's own alike.
    void topicsOneAfterAnother(Series& series, const QString& cores)
    {
        coldOffice();
        {
            Program program(folder_, {}, cores);
            const XWindow main = program.handOver(screen_, input_, 0).first;
            program.office();
            QThread::msleep(3000);
            for (const CatalogueEntry* topic : topics()) {
                noteProgramOpening(
                    series, openedAfter(input_.type(main, menuKeys(commandOpeningTopic(QString::fromUtf8(topic->key)))),
                                        QStringLiteral("TARBO - ") + QString::fromUtf8(topic->workbook)));
            }
        }
        ownLoads(topics(), series, cores);
    }

    // A workbook window the program opened, left open: it comes forward
    // before the user goes back.
    void noteProgramOpening(Series& series, const Opening& opened)
    {
        series.program.push_back(opened.drawn);
        series.programShown.push_back(opened.shown);
        test::waitForKeyboard(opened.window, 1000);
    }

    // The office's own loads of the topics' workbooks in their order, each
    // left open, in an office of its own, 3 s after it answered: as its user
    // gets them, then as the program loads them.
    void ownLoads(const std::vector<const CatalogueEntry*>& chosen, Series& series, const QString& cores)
    {
        const std::pair<std::vector<double>*, void (OfficeProbe::*)(const QString&, const QString&) const> ways[] = {
            {&series.own, &OfficeProbe::openAsUser},
            {&series.programsWay, &OfficeProbe::loadHiddenThenShow},
        };
        for (const auto& [times, load] : ways) {
            ownLoadsInTurn(chosen.size(), cores,
                           [&, times = times, load = load](const OfficeProbe& office, std::size_t which) {
                               const QString file = QString::fromUtf8(chosen[which]->workbook);
                               const Opening opened =
                                   ownLoadOpened(file, [&] { (office.*load)(workbook(file), *passwords_.toOpen); });
                               times->push_back(opened.drawn);
                               if (times == &series.own)
                                   series.ownShown.push_back(opened.shown);
                           });
        }
    }

    // Each of `count` loads of the office's own, in an office of its own on
    // `cores`, 3 s after it answered. One that hangs is left out and
    // counted; the rest go on in a new office, as the one it hung in is
    // killed.
    void ownLoadsInTurn(std::size_t count, const QString& cores,
                        const std::function<void(const OfficeProbe&, std::size_t)>& load)
    {
        coldOffice();
        std::optional<PeerOffice> peer(std::in_place, cores);
        QThread::msleep(3000);
        for (std::size_t each = 0; each < count; ++each) {
            try {
                load(peer->probe(), each);
            } catch (const LoadHung& hang) {
                noteHung(hang);
                peer.reset();
                coldOffice();
                peer.emplace(cores);
                QThread::msleep(3000);
            }
        }
    }
    void noteHung(const LoadHung& hang)
    {
        std::fprintf(stderr, "  (%s; its office was killed)\n", hang.what());
        ++figures_.hungLoads;
        officeKilled_ = true;
    }
    // A killed office leaves its profile a recovery to offer, which would
    // stand before every later start on it: the bench's own profile forgets
    // it, as nothing there was changed.
    static void forgetRecovery()
    {
        QFile settings(QFile::decodeName(qgetenv("HOME"))
                       + QStringLiteral("/.config/libreoffice/4/user/registrymodifications.xcu"));
        if (!settings.open(QIODevice::ReadOnly))
            return;
        QList<QByteArray> lines = settings.readAll().split('\n');
        settings.close();
        lines.removeIf([](const QByteArray& line) { return line.contains("/org.openoffice.Office.Recovery/"); });
        if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            settings.write(lines.join('\n'));
    }

    // A user who clicks at once, with no office running: launch, Aceptar as
    // soon as the splash shows, Unidades as soon as the main window shows, its
    // window shown; less the user's own time between the keys that choose it.
    // Beside it, the office's own cold load of the workbook, from its start.
    void coldPath()
    {
        for (int round = 0; round < kColdRounds; ++round) {
            coldOffice();
            {
                Program program(folder_);
                const XWindow main = program.handOver(screen_, input_, 0).first;
                double typing = 0;
                input_.type(main, menuKeys(QStringLiteral("mnuUnidades")), &typing);
                figures_.coldPath.push_back(openedAfter(program.started(), QStringLiteral("TARBO - ") + kWorkbook).drawn
                                            - typing);
            }
            coldOffice();
            const Clock::time_point started = Clock::now();
            const PeerOffice peer;
            const Clock::time_point answered = Clock::now();
            try {
                const double load = ownLoadOpened(kWorkbook, [&] {
                                        peer.probe().openAsUser(workbook(kWorkbook), *passwords_.toOpen);
                                    }).drawn;
                figures_.ownColdLoad.push_back(msBetween(started, answered) + load);
            } catch (const LoadHung& hang) {
                noteHung(hang);
            }
        }
    }

    // The office's own loads take copies of the installation's workbooks:
    // the program may hold one of these ready, and a second document from
    // the same file would meet its lock.
    QString workbook(const QString& file) const { return ownCopies_.filePath(file); }
    void copyWorkbooks() const
    {
        const QDir installed(folder_ + QStringLiteral("/Excel"));
        for (const QString& file : installed.entryList(QDir::Files)) {
            if (!QFile::copy(installed.filePath(file), workbook(file)))
                fail(QStringLiteral("cannot copy %1").arg(file));
        }
    }

    QString folder_;
    QString slowOffice_;
    Case case_;
    QString home_;
    int coldStarts_ = 0;
    bool officeKilled_ = false;
    WorkbookPasswords passwords_;
    QTemporaryDir ownCopies_;
    Screen screen_;
    Input input_;
    Figures figures_;
};

std::vector<double> firstTen(const std::vector<double>& times)
{
    return {times.begin(), times.begin() + std::min<std::size_t>(10, times.size())};
}

std::vector<double> lastTen(const std::vector<double>& times)
{
    return {times.end() - std::min<std::size_t>(10, times.size()), times.end()};
}

// A figure as printed, and the number its target bounds: a time, a size, or
// the program's time over the office's own.
struct Figure {
    QString text;
    double bounded;
};

// A figure that was not measured (its scenario left out) is "-".
Figure measured(double value, const QString& unit, int decimals)
{
    return {std::isnan(value) ? QStringLiteral("-") : QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(unit),
            value};
}

Figure ms(double value)
{
    return measured(value, QStringLiteral("ms"), 0);
}

// The program's time beside the office's own, and their ratio.
Figure against(double program, double own)
{
    const double ratio = program / own;
    return {std::isnan(ratio)
                ? QStringLiteral("-")
                : QStringLiteral("%1/%2 %3x").arg(program, 0, 'f', 0).arg(own, 0, 'f', 0).arg(ratio, 0, 'f', 2),
            ratio};
}

// One row of the table: a figure in each case, and its target; none for a
// figure shown only to see where the time goes.
struct Row {
    QString what;
    std::optional<double> target;
    const char* targetText;
    std::function<Figure(const Figures&)> figure;
};

// The rows of a series of workbooks opened one after another.
std::vector<Row> seriesRows(const QString& what, Series Figures::*series)
{
    return {
        {what + ", first ten / the office's own (medians)", 1.0, "<= 1.0",
         [=](const Figures& f) {
             return against(median(firstTen((f.*series).program)), median(firstTen((f.*series).own)));
         }},
        {what + ", last ten / the office's own (medians)", 1.0, "<= 1.0",
         [=](const Figures& f) {
             return against(median(lastTen((f.*series).program)), median(lastTen((f.*series).own)));
         }},
        {what + ", worst / the office's own worst", 1.5, "<= 1.5",
         [=](const Figures& f) { return against(worst((f.*series).program), worst((f.*series).own)); }},
        {what + ": the office hidden then shown (the program's way) / its own", std::nullopt, "",
         [=](const Figures& f) { return against(median((f.*series).programsWay), median((f.*series).own)); }},
        {what + ", to the window shown, not yet drawn / the office's own (medians)", std::nullopt, "",
         [=](const Figures& f) { return against(median((f.*series).programShown), median((f.*series).ownShown)); }},
    };
}

// Prints the table, each figure that misses its target marked; false when
// any does.
bool print(const std::vector<Case>& cases, const std::vector<Figures>& figures)
{
    std::vector<Row> rows = {
        {"Aceptar 2 s after start -> main window, office ~5 s late", 300, "<= 300 ms",
         [](const Figures& f) { return ms(f.aceptarSlowOffice); }},
        {"Aceptar 2 s after start -> main window", 300, "<= 300 ms", [](const Figures& f) { return ms(f.aceptar); }},
        {"Salir while the office starts: confirmed -> main window gone", 500, "<= 500 ms",
         [](const Figures& f) { return ms(f.mainGoneAfterSalir); }},
        {"  confirmed -> the program ended, less the farewell's 1.6 s", 500, "<= 500 ms",
         [](const Figures& f) { return ms(f.farewellOverstay); }},
        {"Resident memory in the home view", 50, "<= 50 MB",
         [](const Figures& f) { return measured(f.memory, QStringLiteral("MB"), 1); }},
        {"First Abrir 3 s after the main window / later Abrir", std::nullopt, "",
         [](const Figures& f) { return against(f.firstAbrir, median(f.laterAbrir)); }},
        {"Abrir on the topic made ready / the office's own load (medians of 7)", 0.5, "<= 0.5",
         [](const Figures& f) { return against(median(f.laterAbrir), median(f.ownLoad)); }},
    };
    // Ten topics: the median of all ten, the worst of all ten.
    const std::vector<Row> afterChoosing = seriesRows("Abrir 0.2 s after choosing", &Figures::rightAfterChoosing);
    rows.push_back(afterChoosing[0]);
    rows.back().what = "Abrir 0.2 s after choosing, ten topics / the office's own (medians)";
    rows.insert(rows.end(), afterChoosing.begin() + 2, afterChoosing.end());
    for (const auto& [what, series] :
         {std::pair{"58 topics", &Figures::topics}, std::pair{"58 topics on two cores", &Figures::topicsOnTwoCores}}) {
        const std::vector<Row> more = seriesRows(QString::fromLatin1(what), series);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    rows.push_back({"Cold path: launch, Aceptar, Unidades -> window / office's cold load", 1.0, "<= 1.0",
                    [](const Figures& f) { return against(median(f.coldPath), median(f.ownColdLoad)); }});
    rows.push_back({"The office's own loads that hung, killed and left out", std::nullopt, "", [](const Figures& f) {
                        return Figure{QString::number(f.hungLoads), double(f.hungLoads)};
                    }});

    std::printf("%-84s", "");
    for (const Case& which : cases)
        std::printf(" %-21s", which.name);
    std::printf(" target\n");
    QStringList misses;
    for (const Row& row : rows) {
        std::printf("%-84s", qPrintable(row.what));
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const Figure figure = row.figure(figures[i]);
            const bool missed = row.target && figure.bounded > *row.target;
            std::printf(" %-21s", qPrintable(figure.text + (missed ? QStringLiteral(" MISS") : QString())));
            if (missed)
                misses << QStringLiteral("%1 (%2)").arg(row.what.trimmed(), QString::fromUtf8(cases[i].name));
        }
        std::printf(" %s\n", row.targetText);
    }
    std::printf("(the office's own: its visible load with the password alone, in an office of its own;\n"
                " the cold path: medians of %d rounds, less the pauses between the keys that choose Unidades)\n",
                kColdRounds);
    if (figures.empty())
        std::printf("No case ran to its end.\n");
    else if (misses.isEmpty())
        std::printf("Every figure meets its target.\n");
    else
        std::printf("%lld figures miss their targets:\n  %s\n", qlonglong(misses.size()),
                    qPrintable(misses.join(QStringLiteral("\n  "))));
    return misses.isEmpty();
}

} // namespace

// The figures of one case, after an untimed run of everything the first
// time on a profile that is to have had its first day. A case that fails
// leaves those it measured.
void runCase(const Case& which, const QString& folder, const QString& slowOffice, std::vector<Figures>& figures)
{
    const QString home = profilesFolder + QStringLiteral("/") + QString::fromLatin1(which.look)
                         + (which.firstStart ? QStringLiteral("-new") : QStringLiteral("-used"));
    const QString firstDayHad = home + QStringLiteral("/first-day-had");
    if (!which.firstStart && !QFileInfo::exists(firstDayHad)) {
        std::fprintf(stderr, "%s: the profile's first day, untimed...\n", which.name);
        Bench(folder, slowOffice, which, home).runAll();
        QFile(firstDayHad).open(QIODevice::WriteOnly);
    }
    std::fprintf(stderr, "%s...\n", which.name);
    Bench bench(folder, slowOffice, which, home);
    try {
        bench.runAll();
    } catch (...) {
        figures.push_back(bench.figures());
        throw;
    }
    figures.push_back(bench.figures());
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().sliced(1);
    if (arguments.size() < 3 || arguments.size() > 5) {
        std::fprintf(stderr, "usage: bench_office <application folder> <slow office> <profiles folder> [gtk3|gen] "
                             "[a word of the scenarios' names]\n");
        return 2;
    }
    QString onlyLook;
    for (const QString& argument : arguments.sliced(3)) {
        if (argument == QLatin1String("gtk3") || argument == QLatin1String("gen"))
            onlyLook = argument;
        else
            onlyScenarios = argument;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString slowOffice = QString::fromLocal8Bit(argv[2]);
    profilesFolder = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    std::vector<Case> cases;
    std::copy_if(std::begin(kCases), std::end(kCases), std::back_inserter(cases),
                 [&](const Case& which) { return onlyLook.isEmpty() || onlyLook == QLatin1String(which.look); });
    // A case that fails leaves its figures and those of the cases before it.
    std::vector<Figures> figures;
    const auto failed = [&](const QString& why) {
        std::fprintf(stderr, "bench_office: %s\n", qPrintable(why));
        endOffices();
        cases.resize(figures.size());
        print(cases, figures);
        return 1;
    };
    try {
        for (const Case& which : cases)
            runCase(which, folder, slowOffice, figures);
    } catch (const std::exception& error) {
        return failed(QString::fromLocal8Bit(error.what()));
    } catch (const css::uno::Exception& error) {
        return failed(QStringLiteral("the office failed: ") + office::toQString(error.Message));
    }
    print(cases, figures);
    return 0;
}
