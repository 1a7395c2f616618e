/*
 * Drives an X display and reports what the test's processes show on it. Keyboard, pointer, focus
 * and sizing go out through runs of xdotool, each a process with five seconds to finish; window
 * lists come from shownWindows(), narrowed to processes that carry this run's mark; what has to be
 * awaited or timed is read over xcb connections. The free functions remember nothing between calls
 * but that mark, so every list is a snapshot that may be stale once returned. StartupNotices and
 * WindowEvents hold a connection for life, because the server sends events only to clients already
 * listening: create them before the action to be observed.
 */
#include "support/x_desktop.h"

#include "desktop/desktop_windows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QScopeGuard>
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
    // Set during static initialisation, so that every child started later inherits it. For process
    // 4242 the entry reads "TARBO_TEST_RUN=4242".
    qputenv("TARBO_TEST_RUN", mark);
    return "TARBO_TEST_RUN=" + mark;
}();

bool belongsToThisTest(quint32 process)
{
    // The test's own process has to be recognised by its number: /proc shows the environment a
    // process was started with, which lacks a variable set afterwards by qputenv.
    if (process == quint32(getpid()))
        return true;
    QFile environment(QStringLiteral("/proc/%1/environ").arg(process));
    // Entries in environ are separated by null bytes and compared whole, so the mark of run 424
    // does not match that of run 4242. Process 0, a process that has ended and one whose
    // environment cannot be read all count as foreign.
    return process != 0 && environment.open(QIODevice::ReadOnly)
           && environment.readAll().split('\0').contains(kRunMark);
}

// What xdotool wrote; nothing when it failed, or did not end in time.
std::optional<QString> xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A program that could not be started ends up here too, as waitForFinished() then returns
    // false.
    if (!process.waitForFinished(5000)) {
        process.kill();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList movedTo(const QPoint& point)
{
    // These are only the opening arguments of an xdotool command line. Callers append a click to
    // them, so that move and click happen in one run with no second process start in between.
    return {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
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
        // The id is written in decimal, which is what toUInt() expects when waitForKeyboard() and
        // requestClose() turn it back into a number.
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
    // The window class decides here, not the title, so that an untitled popup raises the count;
    // chooseFromMenu() relies on that. Windows without a class are left out.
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

void focusWindow(const XWindow& window)
{
    // The outcome of xdotool is dropped, so a return does not prove that the focus moved;
    // waitForKeyboard() is the call that answers that.
    xdotool(QStringList{"windowfocus", "--sync", window.id});
}

namespace {

// The window with the keyboard is `window` or one inside it.
bool holdsKeyboard(xcb_connection_t* server, xcb_window_t window)
{
    xcb_get_input_focus_reply_t* focused = xcb_get_input_focus_reply(server, xcb_get_input_focus(server), nullptr);
    xcb_window_t focus = focused ? focused->focus : xcb_window_t(XCB_NONE);
    free(focused);
    // Climbs from the focused window through its parents until it meets `window`. A parent that is
    // the root becomes XCB_NONE, which ends the climb without a match; the two special focus
    // values are no windows and cannot be asked for a parent.
    while (focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT && focus != window) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(server, xcb_query_tree(server, focus), nullptr);
        // The focused window may vanish between the two requests; the caller's next poll then
        // starts again from the new focus.
        if (!tree)
            return false;
        focus = tree->parent == tree->root ? xcb_window_t(XCB_NONE) : tree->parent;
        free(tree);
    }
    return focus == window;
}

} // namespace

bool waitForKeyboard(const XWindow& window, int boundMs)
{
    bool isNumber = false;
    const xcb_window_t id = window.id.toUInt(&isNumber);
    xcb_connection_t* server = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even when the connection failed, and that one must be
    // released as well, so the guard stands before the error check.
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(server); });
    if (!isNumber || xcb_connection_has_error(server))
        return false;
    const QDeadlineTimer bound(boundMs);
    // Looks before checking the bound, so a bound of 0 still gives one answer.
    while (!holdsKeyboard(server, id)) {
        if (bound.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void typeKeys(const XWindow& window, const QStringList& keys)
{
    focusWindow(window);
    typeKeys(keys);
}

bool chooseFromMenu(const XWindow& window, const QString& menuKey, const QStringList& itemKeys)
{
    // QTRY_VERIFY_WITH_TIMEOUT leaves the enclosing function with a plain return when it fails,
    // which a function returning bool cannot contain; the lambda takes that return, and the item
    // keys are then not typed.
    [&] {
        // Has to be counted before the menu key goes out: with one window on screen, the popup is
        // recognised by the count reaching 2.
        const int before = visibleWindowCount();
        typeKeys(window, {menuKey});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindowCount() > before, 10000);
        typeKeys(itemKeys);
    }();
    // Reads the state of the whole running test, so the answer is also false when an earlier check
    // in it had already failed.
    return !QTest::currentTestFailed();
}

void typeText(const XWindow& window, const QString& text)
{
    focusWindow(window);
    // At 50 ms for each key, the text has to be short enough to be typed within the five seconds
    // xdotool() allows.
    xdotool(QStringList{"type", "--delay", "50", text});
}

void typeKeys(const QStringList& keys)
{
    xdotool(QStringList{"key", "--delay", "150"} + keys);
}

bool clickAt(const QPoint& point, int button)
{
    return xdotool(movedTo(point) + QStringList{"click", QString::number(button)}).has_value();
}

void sendKey(const QString& key)
{
    xdotool({"key", "--delay", "0", key});
}

void sendClick(const QPoint& point)
{
    xdotool(movedTo(point) + QStringList{"click", "--delay", "0", "1"});
}

void pressKeys(const QStringList& keys)
{
    // The pointer moves in a run of its own that has ended before the first key is sent.
    xdotool(movedTo(QPoint(0, 0)));
    typeKeys(keys);
}

bool requestClose(const XWindow& window)
{
    bool isNumber = false;
    const quint32 id = window.id.toUInt(&isNumber);
    // An id that is not a number answers false and no request is sent.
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
namespace {

// A connection of its own that hears the root window's news of one kind.
struct RootListener {
    explicit RootListener(uint32_t mask) : server(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(server)) {
            // The destructor does not run for an object whose constructor throws, so the failed
            // connection is released here.
            xcb_disconnect(server);
            throw std::runtime_error("no X display");
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(server)).data->root;
        xcb_change_window_attributes(server, root, XCB_CW_EVENT_MASK, &mask);
        // xcb only buffers requests; until the flush, the server would not know of the interest
        // and events could be missed.
        xcb_flush(server);
    }
    ~RootListener() { xcb_disconnect(server); }
    RootListener(const RootListener&) = delete;
    RootListener& operator=(const RootListener&) = delete;

    xcb_connection_t* server;
};

} // namespace

QString focusedWindowId()
{
    return xdotool({QStringLiteral("getwindowfocus")}).value_or(QString()).trimmed();
}

// A property changed on a window of the test's own brings the server's time.
quint32 serverTime()
{
    xcb_connection_t* server = xcb_connect(nullptr, nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(server); });
    if (xcb_connection_has_error(server))
        return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(server)).data;
    const xcb_window_t window = xcb_generate_id(server);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(server, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    // Replacing a property with empty data still counts as a change, so the server sends a
    // PropertyNotify stamped with its time. The window is never mapped and nothing appears on
    // screen.
    xcb_change_property(server, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(server);
    quint32 time = 0;
    // Blocks without a time limit until the event comes; a broken connection gives null, ends the
    // loop and leaves the time at 0.
    while (xcb_generic_event_t* event = xcb_wait_for_event(server)) {
        // The top bit of response_type marks events sent by another client, and is masked off to
        // compare the bare type.
        const bool property = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
        if (property)
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        free(event);
        if (property)
            break;
    }
    xcb_destroy_window(server, window);
    return time;
}

// Startup notification messages come to the root window for those that
// listen to its properties, in pieces of twenty bytes, each message's
// pieces from one window of its sender's.
struct StartupNotices::Connection : RootListener {
    Connection() : RootListener(XCB_EVENT_MASK_PROPERTY_CHANGE)
    {
        first = atom("_NET_STARTUP_INFO_BEGIN");
        next = atom("_NET_STARTUP_INFO");
    }

    xcb_atom_t atom(const char* name) const
    {
        // The 0 asks the server to create the atom if it does not exist yet, so listening can
        // begin before any program has sent a notice.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            server, xcb_intern_atom(server, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    xcb_atom_t first;
    xcb_atom_t next;
    QHash<xcb_window_t, QByteArray> pieces; // of the messages under way
};

StartupNotices::StartupNotices() : connection_(std::make_unique<Connection>()) {}

// Defaulted here and not in the header, because unique_ptr can delete a Connection only where that
// type is complete.
StartupNotices::~StartupNotices() = default;

bool StartupNotices::waitFor(const QString& message, int boundMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // Messages kept from earlier calls are searched first, so one that arrived during a wait for
    // another is found at once.
    while (!heard_.contains(message) && std::chrono::steady_clock::now() < until) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_->server);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const auto* piece = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The event type is tested first: the other fields have their meaning only in a client
        // message.
        if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE && piece->format == 8
            && (piece->type == connection_->first || piece->type == connection_->next)) {
            QByteArray& text = connection_->pieces[piece->window];
            // A first piece discards whatever an unfinished message from the same window left
            // behind.
            if (piece->type == connection_->first)
                text.clear();
            const auto* bytes = reinterpret_cast<const char*>(piece->data.data8);
            // A null byte ends the message. One of 45 bytes comes as 20, 20 and 5 with the null;
            // one of exactly 40 needs a third piece that starts with the null, which adds nothing
            // but completes it.
            const qsizetype end = QByteArray(bytes, 20).indexOf('\0');
            text.append(bytes, end < 0 ? 20 : end);
            // take() removes the entry that `text` refers to, so `text` must not be used after
            // this.
            if (end >= 0)
                heard_.append(QString::fromUtf8(connection_->pieces.take(piece->window)));
        }
        free(event);
    }
    return heard_.contains(message);
}

struct WindowEvents::Connection : RootListener {
    Connection() : RootListener(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE) {}

    // Whether any of them is new.
    bool listenTo(const QList<ShownWindow>& windows)
    {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        bool any = false;
        for (const ShownWindow& window : windows) {
            // insert() reports whether the id was new, so each window is subscribed to once and
            // waitUntil() looks again only when there was something to add.
            if (heard.insert(window.id).second) {
                xcb_change_window_attributes(server, window.id, XCB_CW_EVENT_MASK, &mask);
                any = true;
            }
        }
        xcb_flush(server);
        return any;
    }

    std::set<quint32> heard;
};

WindowEvents::WindowEvents() : connection_(std::make_unique<Connection>()) {}

WindowEvents::~WindowEvents() = default;

std::optional<WindowEvents::Clock::time_point> WindowEvents::nextNews(int forMs)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(forMs);
    while (Clock::now() < until) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_->server)) {
            // Stamped before the queue is drained, so that the time spent draining does not count.
            // Emptying the queue lets a burst of events cause one look instead of many.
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
        // Each round looks first and checks the time afterwards, so a condition that already holds
        // is met even with a bound of 0.
        const QList<ShownWindow> shown = mappedTopLevels();
        if (holds(titled(shown)))
            return lookedAt;
        // A window heard from now on may have changed since the look.
        if (connection_->listenTo(shown)) {
            // A title set between the look and the subscription would bring no event, hence a
            // second look straight away, without waiting. The next round finds these windows known
            // and goes on to wait.
            lookedAt = Clock::now();
            continue;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        // Waits for at most 100 ms, or for what is left if that is less, so a change that brought
        // no event is still seen at the next look. The time returned is then that of the look, not
        // of the change.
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
                    // The condition copies the window out of the very look that satisfied it, so
                    // `found` is set whenever waitUntil() returns a time. The title need only
                    // contain the text, unlike in visibleWindow().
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
        // Names in /proc that are not numbers are no processes. The test itself is left out, since
        // belongsToThisTest() would accept it.
        if (isProcess && process != getpid() && belongsToThisTest(quint32(process)))
            found.append(process);
    }
    return found;
}

} // namespace tarbo::test
