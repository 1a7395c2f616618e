#pragma once

#include <QLatin1StringView>
#include <QString>

namespace tarbo {

// The names the desktop knows TARBO and its search by. TARBO is the menu
// entry's id on the session bus; its search is a name of its own, so that
// the bus starts the small search process, not the program.
inline constexpr QLatin1StringView kTarboBusName{TARBO_APP_ID};
inline constexpr QLatin1StringView kTarboInterface{"org.freedesktop.Application"};
inline constexpr QLatin1StringView kSearchBusName{TARBO_APP_ID ".SearchProvider"};
// The icon installed under hicolor, the menu entry's.
inline constexpr QLatin1StringView kIconName{TARBO_APP_ID};
// TARBO's action that shows Buscar tema with the words given.
inline constexpr QLatin1StringView kFindTopicsAction{"buscar-tema"};

// The object path of a bus name, as the desktop derives it for
// org.freedesktop.Application: "/" and the name with "." as "/" and "-" as
// "_".
QString objectPathOf(QLatin1StringView busName);

} // namespace tarbo
