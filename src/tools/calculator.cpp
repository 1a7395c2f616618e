/*
 * Starts a calculator, trying the application folder first and the programs found on the search
 * path after it. A failed start moves on to the next candidate, and false means that none could be
 * started.
 */
#include "tools/calculator.h"

#include "platform/services.h"
#include "tools/corporate_editions.h"

#include <QDir>
#include <QStandardPaths>

namespace tarbo {

namespace {

const QString kInstalledCalculator = QStringLiteral("CALC.EXE");

bool startInstalledCalculator(const Services& services)
{
    const QDir folder(services.applicationFolder);
    // The name serves as a pattern matched without regard to case, so "calc.exe" is found too.
    for (const QString& name : matchingFiles(folder.path(), kInstalledCalculator)) {
        if (services.shell.startDetached(folder.filePath(name), {}, folder.path()))
            return true;
    }
    return false;
}

bool startDesktopCalculator(const Services& services)
{
    for (const char* name : kDesktopCalculators) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty() && services.shell.startDetached(program, {}, QString()))
            return true;
    }
    return false;
}

} // namespace

bool startCalculator(const Services& services)
{
    return startInstalledCalculator(services) || startDesktopCalculator(services);
}

} // namespace tarbo
