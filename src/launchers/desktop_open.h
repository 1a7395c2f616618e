#pragma once

#include <QString>

namespace tarbo {

class DesktopShell;

// Opens a file as a double click in the desktop's file manager does: an
// executable file (a program, or a script with the execute bit) is run in its
// own folder; any other file goes to the desktop's default application for
// it. A file that is not there opens nothing. False when nothing was started.
bool openAsTheDesktopDoes(DesktopShell& shell, const QString& path);

} // namespace tarbo
