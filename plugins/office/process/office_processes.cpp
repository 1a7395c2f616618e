#include "office/process/office_processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

namespace tarbo::office {

namespace {

QString pipePrefix()
{
    return QStringLiteral("tarbo-%1-").arg(getuid());
}

// One of the files /proc keeps for a process; empty when it has gone.
QByteArray procFile(pid_t process, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(process).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of a process's status line after its name, which may hold
// spaces: its state first (the line's third field), its start time at 19
// (the 22nd). Empty when it cannot be read.
QList<QByteArray> statusFields(pid_t process)
{
    const QByteArray stat = procFile(process, "stat");
    const qsizetype afterName = stat.lastIndexOf(')');
    return afterName < 0 ? QList<QByteArray>() : stat.mid(afterName + 2).split(' ');
}

QList<QByteArray> argumentsOf(pid_t process)
{
    return procFile(process, "cmdline").split('\0');
}

QList<QByteArray> environmentOf(pid_t process)
{
    return procFile(process, "environ").split('\0');
}

QProcessEnvironment processEnvironment(pid_t process)
{
    QProcessEnvironment environment;
    for (const QByteArray& variable : environmentOf(process)) {
        const qsizetype equals = variable.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(variable.left(equals)),
                               QString::fromLocal8Bit(variable.mid(equals + 1)));
    }
    return environment;
}

QList<pid_t> everyProcess()
{
    QList<pid_t> processes;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (const pid_t process = entry.toInt(); process > 0)
            processes.append(process);
    }
    return processes;
}

// When the process started, in clock ticks since the system's boot.
qulonglong startTime(pid_t process)
{
    return statusFields(process).value(19).toULongLong();
}

} // namespace

QString defaultOfficeProgram()
{
    if (const QString chosen = qEnvironmentVariable("TARBO_SOFFICE"); !chosen.isEmpty())
        return chosen;
    QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty() && QFileInfo(QStringLiteral(TARBO_OFFICE_PROGRAM "/soffice")).isExecutable())
        program = QStringLiteral(TARBO_OFFICE_PROGRAM "/soffice");
    // The office without its spreadsheet part cannot show a workbook.
    const QDir programFolder = QFileInfo(program).canonicalPath();
    return !program.isEmpty() && programFolder.exists(QStringLiteral("libsclo.so")) ? program : QString();
}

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
pid_t programsOffice()
{
    const QByteArray accept = "--accept=pipe,name=" + pipePrefix().toUtf8();
    const QString profile = officeProfileFolder(QProcessEnvironment::systemEnvironment());
    pid_t found = 0;
    qulonglong foundSince = 0;
    for (const pid_t process : everyProcess()) {
        const QList<QByteArray> arguments = argumentsOf(process);
        const bool isOffice = arguments.first().endsWith("/soffice.bin")
                              && std::any_of(arguments.begin(), arguments.end(),
                                             [&](const QByteArray& argument) { return argument.startsWith(accept); });
        if (!isOffice || officeProfileFolder(processEnvironment(process)) != profile)
            continue;
        const qulonglong since = startTime(process);
        if (!found || since < foundSince) {
            found = process;
            foundSince = since;
        }
    }
    return found;
}

QList<pid_t> officeProcesses(const QString& home)
{
    const QByteArray profileHome = "HOME=" + QFile::encodeName(home);
    const auto isUnderHome = [&](const QByteArray& variable) {
        return variable == profileHome || variable.startsWith(profileHome + '/');
    };
    QList<pid_t> found;
    for (const pid_t process : everyProcess()) {
        const QByteArray line = procFile(process, "cmdline");
        const bool office = line.contains("soffice") || line.contains("oosplash");
        if (office && std::ranges::any_of(environmentOf(process), isUnderHome))
            found.append(process);
    }
    return found;
}

bool isOfficeItself(pid_t process)
{
    return procFile(process, "comm").trimmed() == "soffice.bin";
}

bool processRuns(pid_t process)
{
    if (process <= 0 || ::kill(process, 0) != 0)
        return false;
    const QList<QByteArray> fields = statusFields(process);
    return fields.isEmpty() || fields.first() != "Z";
}

} // namespace tarbo::office
