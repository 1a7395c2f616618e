#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace tarbo::test {

// The desktop as a user would see it: the top-level windows on the X
// server that this test's own processes show (the program, its office; not
// those of other work on the same display), and the programs running.
struct XWindow {
    QString id;
    QString title;
    QRect geometry;
    pid_t owner; // the process that shows it
};

QList<XWindow> visibleWindows();
// The visible window with exactly this title that `owner` shows.
std::optional<XWindow> visibleWindowOf(pid_t owner, const QString& title);
// How many windows are on screen, titled or not (an open popup menu has no
// title of its own).
int visibleWindowCount();
QStringList visibleWindowTitles();
// The visible window with exactly this title, if there is one.
std::optional<XWindow> visibleWindow(const QString& title);
// Gives a window the keyboard, and returns once it has it (xdotool's
// windowfocus --sync, bounded).
void focusWindow(const XWindow& window);
// Whether the keyboard comes to a window, or to one inside it, within the
// bound: a window the office shows takes it a moment after it shows, with
// the GTK look.
bool waitForKeyboard(const XWindow& window, int boundMs);
// Types keys (xdotool names: "Return", "alt+f", "u") into a window.
void typeKeys(const XWindow& window, const QStringList& keys);
// Opens a menu of a window's menu bar with its key ("alt+f") and, once its
// popup shows, chooses from it ("u"): keys typed before the popup has the
// keyboard would go to the window underneath, on a busy machine. A popup
// that does not show fails the running test and answers false.
[[nodiscard]] bool chooseFromMenu(const XWindow& window, const QString& menuKey, const QStringList& itemKeys);
// Types text into a window, as a user at the keyboard.
void typeText(const XWindow& window, const QString& text);
// Types keys into whatever holds the keyboard (an open popup menu, say).
void typeKeys(const QStringList& keys);
// Clicks a mouse button (1 left, 2 middle, 3 right) at a point of the
// screen; false when the click could not be sent.
bool clickAt(const QPoint& point, int button);
// One key ("Return", "alt+f") into whatever holds the keyboard, and a click
// of the left button at a point, each sent at once and returning as soon as
// it went: none of xdotool's own pauses (between a key's press and release,
// a tenth of a second after a click), for those who time what follows or
// pause as a user of their own.
void sendKey(const QString& key);
void sendClick(const QPoint& point);
// Types keys as a user who has not clicked anywhere first: the pointer is
// moved to the screen's corner, as with no window manager the keyboard would
// otherwise follow it.
void pressKeys(const QStringList& keys);
// Asks a window to close as a window manager does (Alt+F4, the close box):
// WM_DELETE_WINDOW through WM_PROTOCOLS.
bool requestClose(const XWindow& window);
// Sizes a window as a window manager would. The office's GTK look leaves a
// window it loaded hidden at the size of a dot until one does, and the X
// server of the tests has none.
void resizeAsWindowManager(const XWindow& window, const QSize& size);

// The window that holds the keyboard, by its id; empty when none does.
QString focusedWindowId();
// The X server's time now, as its events stamp it.
quint32 serverTime();

// The desktop's startup notification as launchers hear it: the messages
// programs send about launches, from the moment this object is made.
class StartupNotices {
public:
    // Throws std::runtime_error without an X display.
    StartupNotices();
    ~StartupNotices();
    StartupNotices(const StartupNotices&) = delete;
    StartupNotices& operator=(const StartupNotices&) = delete;

    // Waits up to the bound for a message ("remove: ID=…"); every message
    // heard meanwhile is kept.
    bool waitFor(const QString& message, int boundMs);
    const QStringList& heard() const { return heard_; }

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    QStringList heard_;
};

// The X server's news of windows coming and going, for timing what a user
// sees: each change wakes a look at the windows on screen (as
// visibleWindows() has them), stamped with the moment the news came.
class WindowEvents {
public:
    using Clock = std::chrono::steady_clock;
    using Condition = std::function<bool(const QList<XWindow>& shown)>;

    // Throws std::runtime_error without an X display.
    WindowEvents();
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // When `holds` first became true of the windows on screen (now, if it
    // already is); nothing after `boundMs`.
    std::optional<Clock::time_point> waitUntil(const Condition& holds, int boundMs);
    // The first window shown whose title contains `title`, and when.
    std::optional<std::pair<XWindow, Clock::time_point>> waitShown(const QString& title, int boundMs);

private:
    // Waits up to `forMs` for news; its moment, or nothing.
    std::optional<Clock::time_point> nextNews(int forMs);

    struct Connection;
    std::unique_ptr<Connection> connection_;
};

// The processes that this test program started, directly or not, still running.
QList<pid_t> processesOfThisRun();

} // namespace tarbo::test
