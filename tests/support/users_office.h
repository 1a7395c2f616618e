#pragma once

// What the user does with LibreOffice while the program runs: a spreadsheet
// of their own, opened as a double click in the file manager would, or a new
// one; and what the office keeps to recover the user's work after a crash.

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tarbo::test {

// Writes a small spreadsheet of the user's (it opens with no question) into
// `folder`; its path.
QString writeUsersSpreadsheet(const QString& folder);
// The title of its window in the office.
QString usersSpreadsheetTitle();

// Runs `soffice <path>` in the user's environment (whose HOME decides the
// office profile, and so the office that takes the request). False when
// it could not be run.
bool openAsTheUser(const QString& path,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
// Runs `soffice --calc`, as LibreOffice Calc from the desktop's menu: a new
// spreadsheet, without a file.
bool newSpreadsheetAsTheUser(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Gives the office's profile under `home` its first start, as on a user's
// first day with LibreOffice: the one-time work it does then (which may
// start the office again) is over before a test's office starts there.
// False when it did not end within a minute.
bool giveProfileItsFirstDay(const QString& home);

// The documents that the office of the profile under `home` will offer to
// recover at its next start, by their titles ("1000UNID.xls", "Untitled 1"),
// each with the copy the office saved of it (empty until it has saved one).
QMap<QString, QString> recoveryList(const QString& home);

// The files in the office's own Recent Documents of the profile under
// `home`, as it has saved them (it saves its settings by and by, and at its
// end): local paths, and the URIs of anything else.
QStringList officeRecentDocuments(const QString& home);

} // namespace tarbo::test
