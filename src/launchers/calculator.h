#pragma once

#include <QString>

#include <array>

namespace tarbo {

class DesktopShell;

// The desktops' own calculators, tried in this order when the installation's
// cannot be started. Each is looked for on the PATH.
inline constexpr std::array<const char*, 6> kDesktopCalculators{
    "gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc",
};

// Starts a calculator that runs on its own: the installation's CALC.EXE
// (whatever the letter case of its name), or else the first desktop
// calculator installed. False when none could be started.
bool startCalculator(DesktopShell& shell, const QString& applicationFolder);

} // namespace tarbo
