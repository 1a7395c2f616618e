#pragma once

#include "platform/spreadsheet_backend.h"

#include <QString>

#include <chrono>
#include <memory>

namespace tarbo {

// soffice on the PATH or in LibreOffice's usual folder; empty when neither
// has it, or when the office lacks its spreadsheet part.
QString defaultOfficeProgram();

// How the link reaches the office.
struct OfficeLaunch {
    QString program = defaultOfficeProgram();
    // How long a starting office may take to answer.
    std::chrono::milliseconds answerTimeout{30000};
};

// LibreOffice Calc behind the spreadsheet link. Every application object it
// creates shares one connection to the office, started by startEarly or on
// the first creation.
std::unique_ptr<SpreadsheetBackend> makeOfficeBackend(const OfficeLaunch& launch = {});

} // namespace tarbo
