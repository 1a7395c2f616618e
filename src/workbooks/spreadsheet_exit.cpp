#include "workbooks/spreadsheet_exit.h"

#include <functional>

namespace tarbo {

namespace {

void passingOverFailure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const SpreadsheetError&) {
    }
}

} // namespace

// One still being made holds nothing of the program's: leaving does not wait
// for the office's start, which the link's own leaving ends.
void quitSpreadsheet(std::unique_ptr<SpreadsheetApplication>& application)
{
    if (application && application->isMade()) {
        passingOverFailure([&] { application->showCommandBar(QStringLiteral("Standard")); });
        passingOverFailure([&] { application->showCommandBar(QStringLiteral("Formatting")); });
        passingOverFailure([&] { application->quit(); });
    }
    application.reset();
}

} // namespace tarbo
