#include "office/office_process.h"

#include "spreadsheet/spreadsheet_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace tarbo::office {

using std::chrono::steady_clock;

namespace {

QString pipePrefix()
{
    return QStringLiteral("tarbo-%1-").arg(getuid());
}

QString acceptArgument(const QString& pipeName)
{
    return QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipeName);
}

bool processRuns(pid_t process)
{
    if (process <= 0 || ::kill(process, 0) != 0)
        return false;
    // An ended process that nobody reaped yet still answers kill().
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype afterName = fields.lastIndexOf(')');
    return afterName < 0 || fields.mid(afterName + 2, 1) != "Z";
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

std::shared_ptr<OfficeProcess> OfficeProcess::start(const QString& program, const QString& pipeName)
{
    QProcess office;
    office.setProgram(program);
    // No Start Center, no splash, no documents of an earlier session: nothing
    // shows until the program opens a workbook. Not --invisible, which would
    // also swallow whatever the user opens on the same profile meanwhile.
    office.setArguments({QStringLiteral("--nodefault"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                         acceptArgument(pipeName)});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("URE_BOOTSTRAP"));
    office.setProcessEnvironment(environment);
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    // Detached, the office runs in a session and process group of its own:
    // a terminal's signals meant for this program do not reach it.
    qint64 process = 0;
    if (!office.startDetached(&process))
        throw SpreadsheetError(QStringLiteral("No se ha podido iniciar LibreOffice (%1).").arg(program));
    const pid_t group = getpgid(static_cast<pid_t>(process));
    return std::shared_ptr<OfficeProcess>(new OfficeProcess(static_cast<pid_t>(process), group));
}

QString officePipeName()
{
    return pipePrefix() + QString::number(getpid());
}

QString officeProfileFolder(const QProcessEnvironment& environment)
{
    const QString config = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    return (config.isEmpty() ? environment.value(QStringLiteral("HOME")) + QStringLiteral("/.config") : config)
           + QStringLiteral("/libreoffice");
}

// The office process itself (soffice.bin; the launcher that started it has
// the same arguments) that one of the program's pipes reaches, serving the
// same profile. A start that hands its request over to the office is such a
// process too, for a moment: the oldest one is the office.
std::shared_ptr<OfficeProcess> OfficeProcess::findProgramsOffice()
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
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!isOffice || !environ.open(QIODevice::ReadOnly))
            continue;
        QProcessEnvironment environment;
        for (const QByteArray& variable : environ.readAll().split('\0')) {
            const qsizetype equals = variable.indexOf('=');
            if (equals > 0)
                environment.insert(QString::fromLocal8Bit(variable.left(equals)), QString::fromLocal8Bit(variable.mid(equals + 1)));
        }
        const qulonglong since = startTime(process);
        if (officeProfileFolder(environment) == profile && (!found || since < foundSince)) {
            found = process;
            foundSince = since;
        }
    }
    return found ? std::shared_ptr<OfficeProcess>(new OfficeProcess(found, getpgid(found))) : nullptr;
}

void OfficeProcess::noteOwnDocument(const QString& path)
{
    const std::lock_guard lock(documentsMutex_);
    ownDocuments_.insert(path);
}

bool OfficeProcess::isOwnDocument(const QString& path) const
{
    const std::lock_guard lock(documentsMutex_);
    return ownDocuments_.contains(path);
}

OfficeProcess::OfficeProcess(pid_t process, pid_t group)
    : process_(process), group_(group), startedAt_(steady_clock::now())
{
}

bool OfficeProcess::runs() const
{
    return processRuns(process_);
}

void OfficeProcess::kill()
{
    killed_ = true;
    // The group is checked to be still the office's: its number is not
    // reused while any of its processes lives.
    if (group_ > 1 && runs() && getpgid(process_) == group_)
        ::kill(-group_, SIGKILL);
    else if (runs())
        ::kill(process_, SIGKILL);
}

bool OfficeProcess::waitGone(std::chrono::milliseconds bound) const
{
    const auto deadline = steady_clock::now() + bound;
    while (runs()) {
        if (steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace tarbo::office
