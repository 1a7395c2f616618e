#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarbo::test {

// The top-level windows on the X server, as a user would see them.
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

} // namespace tarbo::test
