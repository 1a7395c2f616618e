/*
 * Looks at the file on disk at each call to choose between running it and handing it to the
 * desktop.
 */
#include "launchers/desktop_open.h"

#include "desktop/desktop_shell.h"

#include <QFileInfo>

namespace tarbo {

bool openAsTheDesktopDoes(DesktopShell& shell, const QString& path)
{
    const QFileInfo file(path);
    // Must come before the execute test, which folders usually pass too.
    if (!file.isFile())
        return false;
    if (file.isExecutable())
        return shell.startDetached(path, {}, file.absolutePath());
    return shell.openWithDesktop(path);
}

} // namespace tarbo
