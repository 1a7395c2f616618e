#include "support/x_desktop.h"

#include "desktop/desktop_windows.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include <unistd.h>
#include <xcb/xcb.h>

namespace tarbo::test {

namespace {

// Every process this test program starts, and those they start in turn (the
// program, its office), carry this mark in their environment: on a display
// that other work shares, the windows of this test are those of its own
// processes.
const QByteArray kRunMark = [] {
    const QByteArray mark = QByteArray::number(getpid());
    qputenv("TARBO_TEST_RUN", mark);
    return "TARBO_TEST_RUN=" + mark;
}();

bool belongsToThisTest(quint32 process)
{
    if (process == quint32(getpid()))
        return true;
    QFile environment(QStringLiteral("/proc/%1/environ").arg(process));
    return process != 0 && environment.open(QIODevice::ReadOnly)
           && environment.readAll().split('\0').contains(kRunMark);
}

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(5000))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The windows of this test's processes, as the server has them at the
// moment of asking.
QList<ShownWindow> mappedTopLevels()
{
    return shownWindows([](qint64 process) { return belongsToThisTest(quint32(process)); });
}

} // namespace

namespace {

QList<XWindow> titled(const QList<ShownWindow>& shown)
{
    QList<XWindow> windows;
    for (const ShownWindow& window : shown) {
        if (!window.title.isEmpty())
            windows.append({QString::number(window.id), window.title, window.geometry, pid_t(window.process)});
    }
    return windows;
}

} // namespace

QList<XWindow> visibleWindows()
{
    return titled(mappedTopLevels());
}

int visibleWindowCount()
{
    int count = 0;
    for (const ShownWindow& window : mappedTopLevels())
        count += window.windowClass.isEmpty() ? 0 : 1;
    return count;
}

QStringList visibleWindowTitles()
{
    QStringList titles;
    for (const XWindow& window : visibleWindows())
        titles.append(window.title);
    return titles;
}

std::optional<XWindow> visibleWindow(const QString& title)
{
    for (const XWindow& window : visibleWindows()) {
        if (window.title == title)
            return window;
    }
    return std::nullopt;
}

std::optional<XWindow> visibleWindowOf(pid_t owner, const QString& title)
{
    for (const XWindow& window : visibleWindows()) {
        if (window.owner == owner && window.title == title)
            return window;
    }
    return std::nullopt;
}

void typeKeys(const XWindow& window, const QStringList& keys)
{
    xdotool(QStringList{"windowfocus", "--sync", window.id});
    typeKeys(keys);
}

bool chooseFromMenu(const XWindow& window, const QString& menuKey, const QStringList& itemKeys)
{
    [&] {
        const int before = visibleWindowCount();
        typeKeys(window, {menuKey});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindowCount() > before, 10000);
        typeKeys(itemKeys);
    }();
    return !QTest::currentTestFailed();
}

void typeText(const XWindow& window, const QString& text)
{
    xdotool(QStringList{"windowfocus", "--sync", window.id});
    xdotool(QStringList{"type", "--delay", "50", text});
}

void typeKeys(const QStringList& keys)
{
    xdotool(QStringList{"key", "--delay", "150"} + keys);
}

void clickAt(const QPoint& point, int button)
{
    xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", QString::number(button)});
}

void pressKeys(const QStringList& keys)
{
    xdotool({"mousemove", "0", "0"});
    typeKeys(keys);
}

bool requestClose(const XWindow& window)
{
    bool isNumber = false;
    const quint32 id = window.id.toUInt(&isNumber);
    return isNumber && requestWindowClose(id);
}

void resizeAsWindowManager(const XWindow& window, const QSize& size)
{
    xdotool({"windowsize", "--sync", window.id, QString::number(size.width()), QString::number(size.height())});
}

// Without a window manager, the top-level windows come and go as the root
// window's children; with one, its list of managed windows changes. A title
// set after its window showed is news of that window only: each window on
// screen is listened to as well.
struct WindowEvents::Connection {
    Connection() : server(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(server)) {
            xcb_disconnect(server);
            throw std::runtime_error("no X display");
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(server)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(server, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(server);
    }
    ~Connection() { xcb_disconnect(server); }

    // Whether any of them is new.
    bool listenTo(const QList<ShownWindow>& windows)
    {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        bool any = false;
        for (const ShownWindow& window : windows) {
            if (heard.insert(window.id).second) {
                xcb_change_window_attributes(server, window.id, XCB_CW_EVENT_MASK, &mask);
                any = true;
            }
        }
        xcb_flush(server);
        return any;
    }

    xcb_connection_t* server;
    std::set<quint32> heard;
};

WindowEvents::WindowEvents() : connection_(std::make_unique<Connection>()) {}

WindowEvents::~WindowEvents() = default;

std::optional<WindowEvents::Clock::time_point> WindowEvents::nextNews(int forMs)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(forMs);
    while (Clock::now() < until) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_->server)) {
            const Clock::time_point came = Clock::now();
            free(event);
            while ((event = xcb_poll_for_event(connection_->server))) // news of the same moment
                free(event);
            return came;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

std::optional<WindowEvents::Clock::time_point> WindowEvents::waitUntil(const Condition& holds, int boundMs)
{
    using std::chrono::milliseconds;
    const Clock::time_point until = Clock::now() + milliseconds(boundMs);
    Clock::time_point lookedAt = Clock::now();
    for (;;) {
        const QList<ShownWindow> shown = mappedTopLevels();
        if (holds(titled(shown)))
            return lookedAt;
        // A window heard from now on may have changed since the look.
        if (connection_->listenTo(shown)) {
            lookedAt = Clock::now();
            continue;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        lookedAt = nextNews(int(std::min<long long>(left, 100))).value_or(Clock::now());
    }
}

std::optional<std::pair<XWindow, WindowEvents::Clock::time_point>> WindowEvents::waitShown(const QString& title,
                                                                                           int boundMs)
{
    std::optional<XWindow> found;
    const auto shown = waitUntil(
        [&](const QList<XWindow>& windows) {
            for (const XWindow& window : windows) {
                if (window.title.contains(title)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        boundMs);
    if (!shown)
        return std::nullopt;
    return std::pair(*found, *shown);
}

QList<pid_t> processesOfThisRun()
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t process = entry.toInt(&isProcess);
        if (isProcess && process != getpid() && belongsToThisTest(quint32(process)))
            found.append(process);
    }
    return found;
}

QList<pid_t> officeProcesses(const QString& home)
{
    const QByteArray profileHome = "HOME=" + QFile::encodeName(home);
    const auto isUnderHome = [&](const QByteArray& variable) {
        return variable == profileHome || variable.startsWith(profileHome + '/');
    };
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const pid_t process = entry.toInt(&isProcess);
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!isProcess || !command.open(QIODevice::ReadOnly) || !environment.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> variables = environment.readAll().split('\0');
        const QByteArray line = command.readAll();
        const bool office = line.contains("soffice") || line.contains("oosplash");
        if (office && std::any_of(variables.begin(), variables.end(), isUnderHome))
            found.append(process);
    }
    return found;
}

bool isOfficeItself(pid_t process)
{
    QFile name(QStringLiteral("/proc/%1/comm").arg(process));
    return name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "soffice.bin";
}

} // namespace tarbo::test
