#pragma once

namespace tarbo {

// Starts the program on the installation beside the executable: the splash
// window first, which hands over to the main window.
int runApplication(int argc, char* argv[]);

} // namespace tarbo
