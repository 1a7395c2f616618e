#pragma once

#include "desktop/desktop.h"
#include "spreadsheet/spreadsheet_link.h"
#include "workbooks/user_workbooks.h"

#include <memory>

namespace tarbo {

// What opening a workbook takes from outside: the link that makes
// application objects, the program's pointer, where this user's workbooks
// are opened from, and their passwords.
struct OpeningServices {
    SpreadsheetLink& spreadsheets;
    MousePointer& pointer;
    UserWorkbooks workbooks;
    WorkbookPasswords passwords;
};

// The one sequence that opens a workbook in the spreadsheet application:
// hourglass; a new application object unless the one held is showing; made
// visible and titled; the workbook opened with the workbook passwords (from
// the user's own copy where the installation is read-only);
// the default pointer again.
class OpenProcedure {
public:
    OpenProcedure(OpeningServices services, std::unique_ptr<SpreadsheetApplication>& application);

    // Stops at the first failing step and throws its SpreadsheetError, with a
    // message for the user: the workbook it could not open, and why. The
    // pointer is back to the default either way.
    void open(const QString& relativePath);
    // Skips every failing step without a word and goes on with the next;
    // but an application that could not start at all stops it, with its
    // SpreadsheetError.
    void openTolerating(const QString& relativePath);
    // Has the workbook made ready beside the program's work, as the one the
    // user is likely to open next, so that opening it then only shows it.
    // Nothing the user sees: a copy that cannot be made is left to the
    // opening, which tells why.
    void prepare(const QString& relativePath);

private:
    enum class OnFailure { Stop, Skip };
    void run(const QString& relativePath, OnFailure onFailure);
    void ensureShowingApplication(const QString& relativePath, OnFailure onFailure);
    bool applicationShowing(const QString& relativePath, OnFailure onFailure);

    OpeningServices services_;
    std::unique_ptr<SpreadsheetApplication>& application_;
};

} // namespace tarbo
