#include "help/help_desktop.h"

#include <QDesktopServices>

namespace tarbo {

void QtHelpDesktop::openExternalLink(const QUrl& link)
{
    QDesktopServices::openUrl(link);
}

} // namespace tarbo
