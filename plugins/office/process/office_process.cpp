#include "office/process/office_process.h"

#include "office/office_texts.h"
#include "office/process/office_processes.h"
#include "spreadsheet/spreadsheet_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarbo::office {

using std::chrono::steady_clock;

namespace {

// This program's environment, but for the UNO runtime's bootstrap, which is
// this program's own.
QList<QByteArray> officeEnvironment()
{
    QList<QByteArray> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (!QByteArray(*variable).startsWith("URE_BOOTSTRAP="))
            environment.append(*variable);
    }
    return environment;
}

// Runs a program in a session (and so a process group) of its own, away from
// a terminal's signals meant for this program, with nothing of this
// program's but `output` for what it prints. Its id, or 0 when it could not
// be run.
pid_t spawnInSessionOfItsOwn(const QList<QByteArray>& arguments, const QList<QByteArray>& environment, int output)
{
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const QByteArray& variable : environment)
        envp.push_back(const_cast<char*>(variable.constData()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The UNO runtime ignores SIGPIPE in this program; the office decides
    // for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t ignoredHere;
    sigemptyset(&ignoredHere);
    sigaddset(&ignoredHere, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &ignoredHere);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t process = 0;
    const int error = posix_spawnp(&process, argv.front(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? process : 0;
}

// The last lines of a file that grows at its end, without its empty ones.
QString lastLines(int file, int count)
{
    struct stat status {};
    if (file < 0 || fstat(file, &status) != 0)
        return {};
    constexpr off_t kTail = 4096;
    const off_t from = std::max<off_t>(0, status.st_size - kTail);
    QByteArray tail(static_cast<qsizetype>(status.st_size - from), '\0');
    const ssize_t read = pread(file, tail.data(), tail.size(), from);
    tail.truncate(std::max<ssize_t>(read, 0));
    QStringList lines = QString::fromLocal8Bit(tail).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(QLatin1Char('\n'));
}

} // namespace

std::shared_ptr<OfficeProcess> OfficeProcess::start(const QString& program, const QString& pipeName,
                                                    WindowOfProcessGroup windowOf, std::chrono::milliseconds windowLook)
{
    // No Start Center, no splash: nothing of the office shows until the
    // program opens a workbook, but what the office itself must ask its user
    // as it starts. Not --invisible, which would also swallow whatever the
    // user opens on the same profile meanwhile; not --norestore, which would
    // turn off the recovery of the user's documents for the whole office.
    const QList<QByteArray> arguments{QFile::encodeName(program), "--nodefault", "--nologo",
                                      acceptArgument(pipeName).toLocal8Bit()};
    // What the office prints goes into a file of memory that this program
    // reads should the office not start, and that ends with the office.
    const int output = memfd_create("tarbo-office-output", MFD_CLOEXEC);
    if (output < 0)
        throw SpreadsheetError(texts::cannotRunOffice(program), SpreadsheetError::Kind::CannotStart);
    const pid_t process = spawnInSessionOfItsOwn(arguments, officeEnvironment(), output);
    if (process <= 0) {
        close(output);
        throw SpreadsheetError(texts::cannotRunOffice(program), SpreadsheetError::Kind::CannotStart);
    }
    return std::shared_ptr<OfficeProcess>(new OfficeProcess(process, process, output, std::move(windowOf), windowLook));
}

OfficeProcess::OfficeProcess(pid_t process, pid_t group, int output, WindowOfProcessGroup windowOf,
                             std::chrono::milliseconds windowLook)
    : process_(process),
      group_(group),
      output_(output),
      windowOf_(std::move(windowOf)),
      windowLook_(windowLook),
      startedAt_(steady_clock::now())
{
}

// A child of this program that has not ended yet is reaped whenever it
// ends, so that it leaves no zombie behind.
OfficeProcess::~OfficeProcess()
{
    if (output_ < 0)
        return;
    close(output_);
    if (!reaped())
        std::thread([process = process_] { waitpid(process, nullptr, 0); }).detach();
}

bool OfficeProcess::reaped() const
{
    const std::lock_guard lock(endingMutex_);
    if (ending_)
        return true;
    int status = 0;
    if (waitpid(process_, &status, WNOHANG) != process_)
        return false;
    ending_ = Ending{steady_clock::now(), WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status)};
    return true;
}

bool OfficeProcess::runs() const
{
    // Another run's office is not this program's child.
    if (output_ >= 0 && reaped())
        return false;
    return processRuns(process_);
}

std::optional<steady_clock::time_point> OfficeProcess::endedAt() const
{
    if (output_ < 0 || !reaped())
        return std::nullopt;
    const std::lock_guard lock(endingMutex_);
    return ending_->at;
}

std::optional<int> OfficeProcess::exitStatus() const
{
    if (output_ < 0 || !reaped())
        return std::nullopt;
    const std::lock_guard lock(endingMutex_);
    return ending_->status;
}

std::shared_ptr<OfficeProcess> OfficeProcess::running(pid_t process)
{
    return std::shared_ptr<OfficeProcess>(new OfficeProcess(process, getpgid(process)));
}

std::optional<QString> OfficeProcess::windowAwaitingUser() const
{
    if (!windowOf_ || ledger_.mayHoldUserWork() || !runs())
        return std::nullopt;
    return windowOf_(group_);
}

// The user answers the office's window in their own time.
void OfficeProcess::waitWhileAwaitingUser(const std::function<void()>& look) const
{
    while (windowAwaitingUser()) {
        if (waitingStopped_)
            throw SpreadsheetError(programEnding());
        if (look)
            look();
        std::this_thread::sleep_for(windowLook_);
    }
}

QString OfficeProcess::lastOutput() const
{
    constexpr int kLines = 6;
    return lastLines(output_, kLines);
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

} // namespace tarbo::office
