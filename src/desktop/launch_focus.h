#pragma once

#include <QString>

#include <optional>

namespace tarbo {

// A launch that asks the running program for a window (a second start, the
// desktop's menu): the window that comes forward for it may take the
// keyboard from the one the user is in, as far as the launch allows. On X11
// the launch's startup id carries the time of the user's click, which the
// window manager weighs against the user's later work; on Wayland the
// activation token is the compositor's leave. Either may be empty.
void takeLaunch(const QString& startupId, const QString& activationToken);

// Tells the desktop that the launch is over, so that the launcher's busy
// feedback ends, whichever window came forward for it.
void endLaunch(const QString& startupId);

// The time of the user's action that an X11 startup id ends with
// ("…_TIME<n>"); nothing where it has none.
std::optional<quint32> launchTime(const QString& startupId);

} // namespace tarbo
