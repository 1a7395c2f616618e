#pragma once

// The windows that programs show on the desktop, as the X server has them
// (an X11 desktop, and X11 programs on a Wayland one). Where no X server can
// be reached, there are none to see.

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace tarbo {

struct ShownWindow {
    quint32 id;
    QString title;
    QByteArray windowClass;
    QRect geometry; // on the screen
    qint64 process; // the process that shows it, as the window says; 0 if it does not
};

// The top-level windows on screen at the moment of asking: those a window
// manager manages, or without one the root window's children; mapped ones
// only, of the processes that `ofProcess` accepts when it is given. A window
// that goes away meanwhile is passed over.
QList<ShownWindow> shownWindows(const std::function<bool(qint64 process)>& ofProcess = {});

// The title of a titled window on screen that a process of the group shows.
std::optional<QString> windowOfProcessGroup(qint64 processGroup);

// Brings a window of another program to the front, with the keyboard, as a
// window list does. False when it could not be asked.
bool bringWindowForward(quint32 id);

// Tells the desktop's launchers that the launch of a startup id is over
// (the startup notification's "remove"). False when it could not be told.
bool announceLaunchEnded(const QString& startupId);

// Asks a window to close as a window manager does (Alt+F4, the close box):
// WM_DELETE_WINDOW through WM_PROTOCOLS. False when it could not be asked.
bool requestWindowClose(quint32 id);

} // namespace tarbo
