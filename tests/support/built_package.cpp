/*
 * Runs outside commands to their end within a time limit, and uses that to unpack the single
 * Debian package found in the build's package folder.
 */
#include "support/built_package.h"

#include <QDir>
#include <QProcess>

namespace tarbo::test {

std::optional<QString> runToEnd(const QString& command, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(command, arguments);
    // This is also false when the command could not start, so that case takes this branch too.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to go, since QProcess warns when it is destroyed with its
        // process still running.
        process.waitForFinished();
        qWarning("%s did not end within %d ms", qPrintable(command), timeoutMs);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s failed:\n%s%s", qPrintable(command), qPrintable(arguments.join(' ')),
                 process.readAllStandardOutput().constData(), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString builtPackage()
{
    const QDir folder(QStringLiteral(TARBO_TEST_PACKAGE_DIR));
    // The underscore matters: "tarbo_1.0_amd64.deb" matches, "tarbo-dbgsym_1.0_amd64.deb" does
    // not.
    const QStringList packages = folder.entryList({QStringLiteral("tarbo_*.deb")}, QDir::Files);
    if (packages.size() != 1) {
        qWarning("%s holds %lld packages of the program: %s", TARBO_TEST_PACKAGE_DIR, qsizetype(packages.size()),
                 qPrintable(packages.join(' ')));
        return {};
    }
    return folder.filePath(packages.first());
}

bool unpackPackage(const QString& package, const QString& root)
{
    return runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root}).has_value();
}

} // namespace tarbo::test
