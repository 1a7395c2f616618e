#include "office/life/office_runs.h"

#include "office/process/office_processes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarbo::office {

namespace {

using namespace std::chrono_literals;

// The marks of the runs that use the office of this profile; empty when
// the session has no runtime folder for them.
QString runsFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QByteArray profile =
        QCryptographicHash::hash(QFile::encodeName(officeProfileFolder(QProcessEnvironment::systemEnvironment())),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString folder = runtime + QStringLiteral("/tarbo/") + QString::fromLatin1(profile);
    return QDir().mkpath(folder + QStringLiteral("/usos")) ? folder : QString();
}

// Kept from the office the program starts, whose processes must not hold
// the marks' locks.
int openRecordFile(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

// The marks' own lock, for the moment a run reads or changes them. A run
// never waits long for another: past a bound it goes on without.
class OfficeRuns::Lock {
public:
    Lock(const QString& folder, std::chrono::milliseconds bound)
        : file_(openRecordFile(folder + QStringLiteral("/cerrojo")))
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (file_ >= 0 && ::flock(file_, LOCK_EX | LOCK_NB) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
    }
    ~Lock()
    {
        if (file_ >= 0)
            ::close(file_); // and the lock with it
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int file_;
};

OfficeRuns::OfficeRuns(std::chrono::milliseconds lookBound) : folder_(runsFolder()), lookBound_(lookBound)
{
    if (folder_.isEmpty())
        return;
    const Lock lock(folder_, lookBound_);
    mark_ = openRecordFile(markPath(getpid()));
    if (mark_ >= 0 && ::flock(mark_, LOCK_EX | LOCK_NB) != 0) {
        ::close(mark_);
        mark_ = -1;
    }
}

OfficeRuns::~OfficeRuns()
{
    if (mark_ >= 0)
        leave();
}

bool OfficeRuns::leave()
{
    if (folder_.isEmpty())
        return true;
    const Lock lock(folder_, lookBound_);
    if (mark_ >= 0) {
        QFile::remove(markPath(getpid()));
        ::close(mark_);
        mark_ = -1;
    }
    return !othersMarked();
}

bool OfficeRuns::othersUse() const
{
    if (folder_.isEmpty())
        return false;
    const Lock lock(folder_, lookBound_);
    return othersMarked();
}

// A mark that can be locked belongs to a run that ended without leaving:
// it goes. Under the marks' own lock.
bool OfficeRuns::othersMarked() const
{
    const QDir marks(folder_ + QStringLiteral("/usos"));
    bool othersRun = false;
    for (const QString& name : marks.entryList(QDir::Files)) {
        if (name == QString::number(getpid()))
            continue;
        const int mark = openRecordFile(marks.filePath(name));
        if (mark < 0)
            continue;
        if (::flock(mark, LOCK_EX | LOCK_NB) == 0)
            QFile::remove(marks.filePath(name));
        else
            othersRun = true;
        ::close(mark);
    }
    return othersRun;
}

QString firstLoadsLockFile()
{
    const QString folder = runsFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/primeras-cargas");
}

QString OfficeRuns::markPath(pid_t run) const
{
    return folder_ + QStringLiteral("/usos/%1").arg(run);
}

} // namespace tarbo::office
