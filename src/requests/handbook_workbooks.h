#pragma once

#include <QString>

#include <optional>

namespace tarbo {

// The folders where this user's handbook workbooks lie: the installation's,
// and the one of the user's own copies (UserWorkbooks).
struct WorkbookFolders {
    QString installed;
    QString userCopies; // empty when the session names no data folder
};
WorkbookFolders workbookFolders(const QString& applicationFolder, const QString& userDataFolder);

// The handbook's workbook of a file name in any letter case ("1000unid.xls"),
// a topic's or the index of versions', as its path relative to the
// application folder ("/Excel/1000UNID.xls").
std::optional<QString> handbookWorkbookNamed(const QString& fileName);

// The handbook's workbook that a file is, as its relative path: a file of one
// of the handbook's names, in one of the folders, once every link on the way
// is followed. Nothing for any other file, or for one that does not exist.
std::optional<QString> handbookWorkbookAt(const QString& path, const WorkbookFolders& folders);

} // namespace tarbo
