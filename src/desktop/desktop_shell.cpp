#include "desktop/desktop_shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tarbo {

// Qt forks twice and starts a new session for the program, so it is never a
// child of ours: nothing is left to reap, and it outlives us.
bool QtDesktopShell::startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}

bool QtDesktopShell::openWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarbo
