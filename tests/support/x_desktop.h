#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace tarbo::test {

// The desktop as a user would see it: the top-level windows on the X
// server, and the programs running.
struct XWindow {
    QString id;
    QString title;
    QRect geometry;
};

QList<XWindow> visibleWindows();
QStringList visibleWindowTitles();
// The visible window with exactly this title, if there is one.
std::optional<XWindow> visibleWindow(const QString& title);
// Types keys (xdotool names: "Return", "alt+f", "u") into a window.
void typeKeys(const XWindow& window, const QStringList& keys);
// Presses keys wherever the keyboard is, as a user who does not click first.
// The pointer is moved to the screen's corner first: with no window manager
// the keyboard would otherwise follow the pointer.
void pressKeys(const QStringList& keys);
// Asks a window to close as a window manager does (Alt+F4, the close box):
// WM_DELETE_WINDOW through WM_PROTOCOLS.
bool requestClose(const XWindow& window);

// The office processes whose user profile lies under `home`.
QList<pid_t> officeProcesses(const QString& home);

} // namespace tarbo::test
