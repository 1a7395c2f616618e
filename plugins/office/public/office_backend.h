#pragma once

#include "office/process/office_process.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <memory>

namespace tarbo::office {

// LibreOffice Calc behind the spreadsheet link. Every application object it
// creates shares one connection to the office, started by startEarly or on
// the first creation.
std::unique_ptr<SpreadsheetBackend> makeOfficeBackend(const OfficeLaunch& launch = {});

} // namespace tarbo::office
