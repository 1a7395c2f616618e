#pragma once

// LibreOffice Calc behind the spreadsheet link, as the plugin gives it to
// the program; tests and tools make one of their own here.

#include "office/public/office_processes.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <QString>

#include <memory>

namespace tarbo::office {

// How the program reaches the office.
struct OfficeLaunch {
    QString program = defaultOfficeProgram();
    // The bounds of the office's life, for the backend and its link alike.
    ApplicationLimits limits;
    // Which window the office's processes show; none where nobody can tell.
    WindowOfProcessGroup windowOf;
};

// Every application object it creates shares one connection to the office,
// started by startEarly or on the first creation.
std::unique_ptr<SpreadsheetBackend> makeOfficeBackend(const OfficeLaunch& launch = {});

} // namespace tarbo::office
