#pragma once

#include "desktop/desktop.h"
#include "desktop/desktop_shell.h"
#include "desktop/message_boxes.h"
#include "desktop/user_folders.h"
#include "help/help_viewer.h"
#include "spreadsheet/spreadsheet_link.h"

#include <QString>

#include <functional>

namespace tarbo {

// What the windows need from outside: where the installation lies and the
// platform's services. Tests hand in fakes.
struct Services {
    QString applicationFolder;
    MessageBoxes& messages;
    MousePointer& pointer;
    DesktopServices& desktop;
    DesktopShell& shell;
    HelpViewer& help;
    SpreadsheetLink& spreadsheets;
    WorkbookPasswords workbookPasswords;
    // Where this user keeps copies of workbooks that the installation cannot
    // take changes to.
    QString userDataFolder = {};
    // The file system's answer; tests answer for it, as root writes anywhere.
    std::function<bool(const QString& folder)> isWritable = folderIsWritable;

    // The application folder followed by a relative path ("/Imagenes/...").
    QString dataPath(const QString& relativePath) const { return applicationFolder + relativePath; }
};

} // namespace tarbo
