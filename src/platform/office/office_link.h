#pragma once

#include "platform/spreadsheet_link.h"

#include <QString>

#include <chrono>
#include <memory>

namespace tarbo {

// soffice on the PATH or in LibreOffice's usual folder; empty when neither has it.
QString defaultOfficeProgram();

// How the link reaches the office.
struct OfficeLaunch {
    QString program = defaultOfficeProgram();
    // How long a starting office may take to answer.
    std::chrono::milliseconds answerTimeout{30000};
};

// The link to LibreOffice Calc. Every application object it creates shares
// one connection to the office, started on the first creation.
std::unique_ptr<SpreadsheetLink> makeOfficeLink(const OfficeLaunch& launch = {});

} // namespace tarbo
