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

// The office processes whose user profile lies under `home`.
QList<pid_t> officeProcesses(const QString& home);

} // namespace tarbo::test
