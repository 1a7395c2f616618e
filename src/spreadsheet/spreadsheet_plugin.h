#pragma once

#include "spreadsheet/spreadsheet_backend.h"

#include <QString>

#include <memory>

namespace tarbo {

// The spreadsheet application's backend from the office plugin in
// `pluginFolder`. When the plugin is missing or cannot be loaded (the office
// or its runtime is not installed), a backend whose every creation fails
// telling the user how to install it: the program goes on without.
// `windowOf` tells the backend which window the application shows.
std::unique_ptr<SpreadsheetBackend> loadSpreadsheetBackend(const QString& pluginFolder,
                                                           const WindowOfProcessGroup& windowOf);

} // namespace tarbo
