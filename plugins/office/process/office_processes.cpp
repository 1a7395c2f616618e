#include "office/public/office_processes.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace tarbo::office {

namespace {

QString pipePrefix()
{
    return QStringLiteral("tarbo-%1-").arg(getuid());
}

// When the process started, in clock ticks since the system's boot.
qulonglong startTime(pid_t process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray fields = stat.readAll();
    // The fields after the name: state is the 3rd of all, start time the 22nd.
    return fields.mid(fields.lastIndexOf(')') + 2).split(' ').value(19).toULongLong();
}

QProcessEnvironment environmentOf(const QString& process)
{
    QProcessEnvironment environment;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(process));
    if (!environ.open(QIODevice::ReadOnly))
        return environment;
    for (const QByteArray& variable : environ.readAll().split('\0')) {
        const qsizetype equals = variable.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(variable.left(equals)),
                               QString::fromLocal8Bit(variable.mid(equals + 1)));
    }
    return environment;
}

} // namespace

QString officeProfileFolder(const QProcessEnvironment& environment)
{
    const QString config = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    return (config.isEmpty() ? environment.value(QStringLiteral("HOME")) + QStringLiteral("/.config") : config)
           + QStringLiteral("/libreoffice");
}

QString officePipeName(qint64 programProcess)
{
    return pipePrefix() + QString::number(programProcess);
}

QString acceptArgument(const QString& pipeName)
{
    return QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipeName);
}

// The office process itself (soffice.bin; the launcher that started it has
// the same arguments) that one of the program's pipes reaches, serving the
// same profile. A start that hands its request over to the office is such a
// process too, for a moment: the oldest one is the office.
std::shared_ptr<OfficeProcess> findProgramsOffice()
{
    const QByteArray accept = "--accept=pipe,name=" + pipePrefix().toUtf8();
    const QString profile = officeProfileFolder(QProcessEnvironment::systemEnvironment());
    pid_t found = 0;
    qulonglong foundSince = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const pid_t process = entry.toInt();
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (process <= 0 || !command.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = command.readAll().split('\0');
        const bool isOffice = arguments.first().endsWith("/soffice.bin")
                              && std::any_of(arguments.begin(), arguments.end(),
                                             [&](const QByteArray& argument) { return argument.startsWith(accept); });
        if (!isOffice || officeProfileFolder(environmentOf(entry)) != profile)
            continue;
        const qulonglong since = startTime(process);
        if (!found || since < foundSince) {
            found = process;
            foundSince = since;
        }
    }
    return found ? OfficeProcess::running(found) : nullptr;
}

} // namespace tarbo::office
