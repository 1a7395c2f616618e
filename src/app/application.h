#pragma once

namespace tarbo {

// Starts the program on the installation beside the executable: the office
// plugin's spreadsheet application is started at once, then the splash
// window, which hands over to the main window. On every way out the
// application started here is ended, unless it holds the user's work.
int runApplication(int argc, char* argv[]);

} // namespace tarbo
