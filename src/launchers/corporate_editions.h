#pragma once

#include <QString>

namespace tarbo {

class DesktopShell;

// Where corporate editions are installed, below the application folder, and
// the names they go by.
inline const QString kCorporateFolder = QStringLiteral("/Corporativas");
inline const QString kCorporatePattern = QStringLiteral("Tarbo*.exe");

// Starts the corporate edition listed under the name `entry`, as the desktop
// opens a file; the name is taken exactly as listed. False when nothing could
// be started (the file was removed since the list was read, for instance).
bool startCorporateEdition(DesktopShell& shell, const QString& applicationFolder, const QString& entry);

} // namespace tarbo
