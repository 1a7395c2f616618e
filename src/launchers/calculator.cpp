/*
 * Tries the installation's calculator and then the desktop's, one after another, and stops at the
 * first that the shell reports as started.
 */
#include "launchers/calculator.h"

#include "desktop/desktop_shell.h"
#include "desktop/file_search.h"

#include <QDir>
#include <QStandardPaths>

namespace tarbo {

namespace {

const QString kInstalledCalculator = QStringLiteral("CALC.EXE");

bool startInstalledCalculator(DesktopShell& shell, const QString& applicationFolder)
{
    const QDir folder(applicationFolder);
    // Names differing only in letter case may all be present; when one fails to start, the next is
    // tried.
    for (const QString& name : matchingFiles(folder.path(), kInstalledCalculator)) {
        if (shell.startDetached(folder.filePath(name), {}, folder.path()))
            return true;
    }
    return false;
}

bool startDesktopCalculator(DesktopShell& shell)
{
    for (const char* name : kDesktopCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        // findExecutable gives an empty string for a program that is not on the PATH.
        if (!program.isEmpty() && shell.startDetached(program, {}, QString()))
            return true;
    }
    return false;
}

} // namespace

bool startCalculator(DesktopShell& shell, const QString& applicationFolder)
{
    return startInstalledCalculator(shell, applicationFolder) || startDesktopCalculator(shell);
}

} // namespace tarbo
