#include "office/office_process.h"

#include "spreadsheet/spreadsheet_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <thread>

#include <signal.h>
#include <unistd.h>

namespace tarbo::office {

using std::chrono::steady_clock;

namespace {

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

} // namespace

QString defaultOfficeProgram()
{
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
    office.setArguments({QStringLiteral("--invisible"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                         QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipeName)});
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
