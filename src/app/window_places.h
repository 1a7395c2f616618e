#pragma once

// Where the parts that start the user's work lie, each in its parent: the
// windows are laid out from here, and the office benchmark aims its clicks
// here.

#include "widgets/twips.h"

#include <QRect>
#include <QSize>

namespace tarbo::places {

// In the splash.
inline constexpr QRect kSplashAccept = twipsRect(5280, 3240, 1095, 375);

// The main window's client area, below the menu bar.
inline constexpr QSize kMainClientSize(px(11820), px(8100));
// In the client area: the box of the topic's description and Abrir.
inline constexpr QRect kTopicPanelBox = twipsRect(3840, 1920, 7815, 5895);
// In that box.
inline constexpr QRect kOpenButton = twipsRect(6600, 5400, 1095, 375);

} // namespace tarbo::places
