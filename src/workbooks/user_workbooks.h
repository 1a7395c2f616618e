#pragma once

#include <QString>

#include <functional>

namespace tarbo {

// Where this user opens the installation's workbooks.
//
// An installation whose workbook folder the user can write in (the build
// tree, a private installation) is used in place. One that the user cannot
// (a system installation) is left as it is: the user works on copies in
// their own data folder, under the same relative path, made on first use.
//
// A copy follows the installation until the user changes it. A record beside
// the copies (".copias.ini") keeps the SHA-256 of each copy as it was made,
// which is the installed workbook's at that time. A copy that still matches
// its record is untouched, and gives way to the installed workbook when that
// differs (a corrected workbook reaches everyone). A copy that no longer
// matches, or that has no record, holds the user's work: it is never
// overwritten.
class UserWorkbooks {
public:
    UserWorkbooks(QString applicationFolder, QString userDataFolder,
                  std::function<bool(const QString& folder)> isWritable);

    // The full path to open for a workbook given relative to the application
    // folder ("/Excel/1000UNID.xls"). A workbook missing from the
    // installation, and not copied before, is looked for where it should be,
    // so that the spreadsheet application says it is missing. Throws
    // SpreadsheetError, with the reason for the user, when a copy that is
    // needed cannot be made.
    QString pathToOpen(const QString& relativePath) const;

private:
    QString applicationFolder_;
    QString userDataFolder_;
    std::function<bool(const QString& folder)> isWritable_;
};

} // namespace tarbo
