#pragma once

// LibreOffice Calc behind the spreadsheet link, as the plugin gives it to
// the program; tests and tools make one of their own here.

#include "office/public/office_backend.h"
#include "office/public/office_processes.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <QString>

#include <chrono>
#include <memory>

namespace tarbo::office {

// How the program reaches the office.
struct OfficeLaunch {
    QString program = defaultOfficeProgram();
    // How long a starting office may take to answer, not counting the time
    // it waits for its user in a window of its own.
    std::chrono::milliseconds answerTimeout{30000};
    // Which window the office's processes show; none where nobody can tell.
    WindowOfProcessGroup windowOf;
};

// How long an office that has not answered may take to end once told to.
inline constexpr std::chrono::seconds kEndingBound{5};
// An office started on a profile that an office serves already hands its
// request over and ends: the office that runs then answers at once.
inline constexpr std::chrono::milliseconds kHandOverBound{1500};
// How often a wait looks whether the office still shows its user a window.
inline constexpr std::chrono::milliseconds kWindowLookInterval{250};
// Every application object it creates shares one connection to the office,
// started by startEarly or on the first creation.
std::unique_ptr<SpreadsheetBackend> makeOfficeBackend(const OfficeLaunch& launch = {});

} // namespace tarbo::office
