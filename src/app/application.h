#pragma once

#include "desktop/message_boxes.h"
#include "spreadsheet/threaded_spreadsheet_link.h"

namespace tarbo {

// While a command waits for the office, and the office for its user in a
// window of its own, a notice says so over the program's window.
ThreadedSpreadsheetLink::AwaitingUserNotice officeAwaitingUserNotice(MessageBoxes& messages);

// Starts the program on the installation beside the executable. Its command
// line is read first: one that asks only for a text (or is refused) prints
// it and starts nothing. Otherwise the office plugin's spreadsheet
// application is started at once, then the windows carry out what the
// command line asks: the plain start's splash hands over to the main window.
// On every way out the application started here is ended, unless it holds
// the user's work.
int runApplication(int argc, char* argv[]);

} // namespace tarbo
