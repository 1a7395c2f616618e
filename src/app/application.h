#pragma once

namespace tarbo {

class SpreadsheetLink;

// Starts the program on the installation beside the executable: the splash
// window first, which hands over to the main window. Workbooks are shown in
// the spreadsheet application that the link reaches.
int runApplication(int argc, char* argv[], SpreadsheetLink& spreadsheets);

} // namespace tarbo
