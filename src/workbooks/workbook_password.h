#pragma once

#include "spreadsheet/spreadsheet_link.h"

#include <QString>

namespace tarbo {

// The workbook password of the installation, read from the read-only
// settings file "tarbo.ini" in the application folder (group "Libros", key
// "Contrasena"), used both to open and to modify. Without the setting both
// are empty and the spreadsheet application asks the user.
WorkbookPasswords readWorkbookPasswords(const QString& applicationFolder);

} // namespace tarbo
