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

void quitSpreadsheet(std::unique_ptr<SpreadsheetApplication>& application)
{
    if (application) {
        passingOverFailure([&] { application->showCommandBar(QStringLiteral("Standard")); });
        passingOverFailure([&] { application->showCommandBar(QStringLiteral("Formatting")); });
        passingOverFailure([&] { application->quit(); });
    }
    application.reset();
}

} // namespace tarbo
