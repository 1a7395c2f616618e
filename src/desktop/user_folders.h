#pragma once

#include <QString>

namespace tarbo {

// This user's own data folder for the program (the desktop's application
// data location, "~/.local/share/tarbo"); empty when the session names none.
QString userDataFolder();

// Whether this user may create and replace files in a folder. No for a
// folder that does not exist or lies on a read-only file system.
bool folderIsWritable(const QString& folder);

} // namespace tarbo
