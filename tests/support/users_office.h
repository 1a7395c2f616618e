#pragma once

// What the user does with LibreOffice while the program runs: a spreadsheet
// of their own, opened as a double click in the file manager would.

#include <QProcessEnvironment>
#include <QString>

namespace tarbo::test {

// Writes a small spreadsheet of the user's (it opens with no question) into
// `folder`; its path.
QString writeUsersSpreadsheet(const QString& folder);
// The title of its window in the office.
QString usersSpreadsheetTitle();

// Runs `soffice <path>` in the user's environment (whose HOME decides the
// office profile, and so the office that takes the request). False when
// it could not be run.
bool openAsTheUser(const QString& path, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace tarbo::test
