#pragma once

#include <QLatin1StringView>

namespace tarbo {

// The names the desktop knows the search by: a bus name of its own, so that
// the bus starts the small search process, not the program; and the icon
// installed under hicolor, the menu entry's.
inline constexpr QLatin1StringView kSearchBusName{TARBO_APP_ID ".SearchProvider"};
inline constexpr QLatin1StringView kIconName{TARBO_APP_ID};

} // namespace tarbo
