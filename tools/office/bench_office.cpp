// Times the program as its user sees it, beside the office's own work on the
// same protected workbooks, on one X display: from the click or the key (or
// the office's call, or its start) to the window being shown.
//
//   bench_office <application folder> <slow office> <profiles folder>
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
#include "office/office_process.h"
#include "office/running_offices.h"
#include "office/uno_support.h"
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
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>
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
const QString kPeerPipe = QStringLiteral("tarbo-bench-office");
// How long the farewell window shows before the program ends.
constexpr double kFarewellMs = 1600;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The pointer and the keyboard, as the devices would send them: the moment
// returned is when the last event has reached the X server.
class Input {
public:
    Input() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            fail("no X display");
    }
    ~Input() { XCloseDisplay(display_); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    Clock::time_point click(QPoint at)
    {
        XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        return Clock::now();
    }
    // As the window manager's window list does.
    void raise(const XWindow& window) { bringWindowForward(window.id.toUInt()); }
    // Types `keys` into a window (X key names, "alt+" for Alt); when the
    // last went. `pausedMs`, if given, gets the time spent between the keys,
    // the user's own.
    Clock::time_point type(const XWindow& window, const QStringList& keys, double* pausedMs = nullptr)
    {
        raise(window);
        XSetInputFocus(display_, window.id.toULong(), RevertToParent, CurrentTime);
        XSync(display_, False);
        if (!waitForKeyboard(window, 5000))
            fail(QStringLiteral("the keyboard does not come to %1").arg(window.title));
        const Clock::time_point first = tap(keys.first());
        Clock::time_point last = first;
        for (const QString& key : keys.sliced(1)) {
            QThread::msleep(30); // a menu opens before its item is chosen
            last = tap(key);
        }
        if (pausedMs)
            *pausedMs = msBetween(first, last);
        return last;
    }

    // Waits for a window to hold the keyboard: one the office shows takes
    // it a moment after it shows, with the GTK look.
    bool waitForKeyboard(const XWindow& window, int boundMs)
    {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(boundMs);
        while (!holdsKeyboard(window.id.toULong())) {
            if (Clock::now() >= until)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

private:
    // The window with the keyboard is `window` or one inside it.
    bool holdsKeyboard(::Window window)
    {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        while (focus != 0 && focus != PointerRoot && focus != window) {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, focus, &root, &parent, &children, &count))
                return false;
            XFree(children);
            focus = parent == root ? 0 : parent;
        }
        return focus == window;
    }

    // One key, by its name ("Return", "u") or with Alt ("alt+f").
    Clock::time_point tap(const QString& key)
    {
        const bool alt = key.startsWith(QLatin1String("alt+"));
        const QByteArray name = (alt ? key.mid(4) : key).toLatin1();
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.constData()));
        const KeyCode altCode = XKeysymToKeycode(display_, XK_Alt_L);
        if (alt)
            XTestFakeKeyEvent(display_, altCode, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (alt)
            XTestFakeKeyEvent(display_, altCode, False, CurrentTime);
        XSync(display_, False);
        return Clock::now();
    }

    ::Display* display_;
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

// The processes of the offices of the bench's profiles.
QList<pid_t> offices()
{
    return test::officeProcesses(profilesFolder);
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

// What the bench waits on: a window shown, or gone.
class Screen {
public:
    std::pair<XWindow, Clock::time_point> shown(const QString& title)
    {
        const auto seen = events_.waitShown(title, kWindowBoundMs);
        if (!seen)
            fail(QStringLiteral("no window titled %1 among: %2").arg(title, test::visibleWindowTitles().join(", ")));
        return *seen;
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
    WindowEvents events_;
};

// The office started as a user would, with no window of its own, accepting
// the bench's calls; ended when done with.
class PeerOffice {
public:
    PeerOffice()
    {
        process_.setProgram(office::defaultOfficeProgram());
        process_.setArguments({"--nodefault", "--nologo", office::acceptArgument(kPeerPipe)});
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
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
    explicit Program(const QString& folder, const QString& office = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!office.isEmpty())
            environment.insert(QStringLiteral("TARBO_SOFFICE"), office);
        process_.setProcessEnvironment(environment);
        started_ = Clock::now();
        process_.start(folder + QStringLiteral("/tarbo"), {});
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

struct Figures {
    double aceptarSlowOffice = 0;
    double aceptar = 0;
    double memory = 0;
    double mainGoneAfterSalir = 0;
    double farewellOverstay = 0;
    double firstAbrir = 0;
    std::vector<double> laterAbrir;
    std::vector<double> ownLoad;
    std::vector<double> topics;
    std::vector<double> ownTopics;
    std::vector<double> coldPath;
    std::vector<double> ownColdLoad;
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
        const std::pair<const char*, void (Bench::*)()> scenarios[] = {
            {"Aceptar with a slow office", &Bench::aceptarWithASlowOffice},
            {"Salir while the office starts", &Bench::salirWhileTheOfficeStarts},
            {"Abrir beside the office's own load", &Bench::abrirBesideTheOfficesOwnLoad},
            {"The 58 topics, one after another", &Bench::topicsOneAfterAnother},
            {"The cold path", &Bench::coldPath},
        };
        for (const auto& [name, scenario] : scenarios) {
            std::fprintf(stderr, "  %s...\n", name);
            (this->*scenario)();
        }
    }

    const Figures& figures() const { return figures_; }

private:
    // Before an office starts cold: on a first start, a profile never used,
    // in a home of its own.
    void coldOffice()
    {
        endOffices();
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

    // Aceptar 2 s after start; the first topic chosen in the index and Abrir
    // 3 s after the main window showed; then Abrir again, beside the office's
    // own load of the same workbook.
    void abrirBesideTheOfficesOwnLoad()
    {
        coldOffice();
        Program program(folder_);
        const auto [main, aceptar] = program.handOver(screen_, input_, 2000);
        figures_.aceptar = aceptar;
        const Clock::time_point mainShown = Clock::now();
        QThread::msleep(1500);
        figures_.memory = residentMegabytes(program.pid());

        input_.type(main, {"alt+i", "b", "Right", "Down", "Right", "Down"});
        std::this_thread::sleep_until(mainShown + std::chrono::seconds(3));

        const OfficeProbe office = program.office();
        const QString file = workbook(kWorkbook);
        // Each window closed as its user closes it, with its close box.
        const auto untilShown = [&](const std::function<Clock::time_point()>& trigger) {
            const Clock::time_point from = trigger();
            const auto [window, shown] = screen_.shown(kWorkbook);
            const double time = msBetween(from, shown);
            requestWindowClose(window.id.toUInt());
            screen_.titledGone(kWorkbook);
            QThread::msleep(500); // the user's hand goes back to the button
            return time;
        };
        const auto abrirOnce = [&] {
            input_.raise(main);
            return untilShown([&] { return input_.click(abrirOn(main)); });
        };
        figures_.firstAbrir = abrirOnce();
        for (int round = 0; round < kRounds; ++round) {
            figures_.laterAbrir.push_back(abrirOnce());
            figures_.ownLoad.push_back(untilShown([&] {
                const Clock::time_point from = Clock::now();
                office.loadWithPassword(file, *passwords_.toOpen);
                return from;
            }));
        }
    }

    // The 58 topics from their menu commands, one after another, each left
    // open, once the office has answered and 3 s more have passed; then the
    // office's own load of the same workbooks, in the same order, in an
    // office of its own, as long after it answered.
    void topicsOneAfterAnother()
    {
        coldOffice();
        {
            Program program(folder_);
            const XWindow main = program.handOver(screen_, input_, 0).first;
            const OfficeProbe office = program.office();
            QThread::msleep(3000);
            for (const CatalogueEntry& topic : catalogue()) {
                if (!topic.isTopic())
                    continue;
                const Clock::time_point chosen =
                    input_.type(main, menuKeys(commandOpeningTopic(QString::fromUtf8(topic.key))));
                const auto [window, shown] =
                    screen_.shown(QStringLiteral("TARBO - ") + QString::fromUtf8(topic.workbook));
                figures_.topics.push_back(msBetween(chosen, shown));
                input_.waitForKeyboard(window, 1000); // as it comes forward, before the user goes back
            }
        }
        coldOffice();
        const PeerOffice peer;
        QThread::msleep(3000);
        for (const CatalogueEntry& topic : catalogue()) {
            if (!topic.isTopic())
                continue;
            const Clock::time_point from = Clock::now();
            peer.probe().loadWithPassword(workbook(QString::fromUtf8(topic.workbook)), *passwords_.toOpen);
            figures_.ownTopics.push_back(msBetween(from, screen_.shown(QString::fromUtf8(topic.workbook)).second));
        }
    }

    // A user who clicks at once, with no office running: launch, Aceptar as
    // soon as the splash shows, Unidades as soon as the main window shows, its
    // window shown; less the user's own time between the keys that choose it. Beside it, the office's own cold load of the workbook,
    // from its start.
    void coldPath()
    {
        for (int round = 0; round < kColdRounds; ++round) {
            coldOffice();
            {
                Program program(folder_);
                const XWindow main = program.handOver(screen_, input_, 0).first;
                double typing = 0;
                input_.type(main, menuKeys(QStringLiteral("mnuUnidades")), &typing);
                const auto shown = screen_.shown(QStringLiteral("TARBO - ") + kWorkbook);
                figures_.coldPath.push_back(msBetween(program.started(), shown.second) - typing);
            }
            coldOffice();
            const Clock::time_point started = Clock::now();
            const PeerOffice peer;
            peer.probe().loadWithPassword(workbook(kWorkbook), *passwords_.toOpen);
            figures_.ownColdLoad.push_back(msBetween(started, screen_.shown(kWorkbook).second));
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

// One row of the table: a figure in each case, and its target.
struct Row {
    const char* what;
    const char* target;
    std::function<QString(const Figures&)> value;
};

QString ms(double value)
{
    return QStringLiteral("%1 ms").arg(value, 0, 'f', 0);
}

// The program's time beside the office's own, and their ratio.
QString against(double program, double own)
{
    return QStringLiteral("%1/%2 %3x").arg(program, 0, 'f', 0).arg(own, 0, 'f', 0).arg(program / own, 0, 'f', 2);
}

void print(const std::vector<Case>& cases, const std::vector<Figures>& figures)
{
    const std::vector<Row> rows = {
        {"Aceptar 2 s after start -> main window, office ~5 s late", "<= 300 ms",
         [](const Figures& f) { return ms(f.aceptarSlowOffice); }},
        {"Aceptar 2 s after start -> main window", "<= 300 ms", [](const Figures& f) { return ms(f.aceptar); }},
        {"Salir while the office starts: confirmed -> main window gone", "<= 500 ms",
         [](const Figures& f) { return ms(f.mainGoneAfterSalir); }},
        {"  confirmed -> the program ended, less the farewell's 1.6 s", "<= 500 ms",
         [](const Figures& f) { return ms(f.farewellOverstay); }},
        {"Resident memory in the home view", "<= 50 MB",
         [](const Figures& f) { return QStringLiteral("%1 MB").arg(f.memory, 0, 'f', 1); }},
        {"First Abrir 3 s after the main window / later Abrir", "",
         [](const Figures& f) { return against(f.firstAbrir, median(f.laterAbrir)); }},
        {"Later Abrir / the office's own load (medians of 7)", "<= 1.0",
         [](const Figures& f) { return against(median(f.laterAbrir), median(f.ownLoad)); }},
        {"58 topics, first ten / the office's own (medians)", "<= 1.0",
         [](const Figures& f) { return against(median(firstTen(f.topics)), median(firstTen(f.ownTopics))); }},
        {"58 topics, last ten / the office's own (medians)", "<= 1.0",
         [](const Figures& f) { return against(median(lastTen(f.topics)), median(lastTen(f.ownTopics))); }},
        {"58 topics, worst / the office's own worst", "<= 1.5",
         [](const Figures& f) { return against(worst(f.topics), worst(f.ownTopics)); }},
        {"Cold path: launch, Aceptar, Unidades -> window / office's cold load", "<= 1.05",
         [](const Figures& f) { return against(median(f.coldPath), median(f.ownColdLoad)); }},
    };
    std::printf("%-66s", "");
    for (const Case& which : cases)
        std::printf(" %-21s", which.name);
    std::printf(" target\n");
    for (const Row& row : rows) {
        std::printf("%-66s", row.what);
        for (const Figures& f : figures)
            std::printf(" %-21s", qPrintable(row.value(f)));
        std::printf(" %s\n", row.target);
    }
    std::printf("(the cold path: medians of %d rounds, less the pauses between the keys that choose Unidades)\n",
                kColdRounds);
}

} // namespace

// The figures of one case, after an untimed run of everything the first
// time on a profile that is to have had its first day.
Figures runCase(const Case& which, const QString& folder, const QString& slowOffice)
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
    bench.runAll();
    return bench.figures();
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench_office <application folder> <slow office> <profiles folder> [gtk3|gen]\n");
        return 2;
    }
    const QByteArray onlyLook = argc == 5 ? QByteArray(argv[4]) : QByteArray();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString slowOffice = QString::fromLocal8Bit(argv[2]);
    profilesFolder = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    std::vector<Case> cases;
    std::copy_if(std::begin(kCases), std::end(kCases), std::back_inserter(cases),
                 [&](const Case& which) { return onlyLook.isEmpty() || onlyLook == which.look; });
    // A case that fails leaves the figures of those before it.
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
            figures.push_back(runCase(which, folder, slowOffice));
    } catch (const std::exception& error) {
        return failed(QString::fromLocal8Bit(error.what()));
    } catch (const css::uno::Exception& error) {
        return failed(QStringLiteral("the office failed: ") + office::toQString(error.Message));
    }
    print(cases, figures);
    return 0;
}
