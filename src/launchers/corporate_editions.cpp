/*
 * Builds the edition's path and leaves the opening, and its result, to openAsTheDesktopDoes;
 * kCorporateFolder brings its own leading slash.
 */
#include "launchers/corporate_editions.h"

#include "launchers/desktop_open.h"

namespace tarbo {

bool startCorporateEdition(DesktopShell& shell, const QString& applicationFolder, const QString& entry)
{
    return openAsTheDesktopDoes(shell, applicationFolder + kCorporateFolder + QLatin1Char('/') + entry);
}

} // namespace tarbo
