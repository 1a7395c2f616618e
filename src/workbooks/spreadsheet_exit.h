#pragma once

#include "spreadsheet/spreadsheet_link.h"

#include <memory>

namespace tarbo {

// On leaving the program: the application's "Standard" and "Formatting"
// bars shown again, the application told to quit, the reference released.
// A step that fails (no application, or one that no longer answers) is
// passed over, so that the program can still end. An application still
// being made, its office still starting, is only let go.
void quitSpreadsheet(std::unique_ptr<SpreadsheetApplication>& application);

} // namespace tarbo
