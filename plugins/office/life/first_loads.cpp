/*
 * Lets document loads go one at a time while the office's stage calls for it, first among this
 * run's threads through a timed mutex, then among runs through a lock on a shared file. Waiting is
 * bounded: a load that gets no turn by the deadline goes ahead without it.
 */
#include "office/life/first_loads.h"

#include "office/life/office_life.h"
#include "office/office_log.h"

#include <QFile>

#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarbo::office {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

FirstLoads::FirstLoads(QString lockFile, const OfficeLife& life) : lockFile_(std::move(lockFile)), life_(life) {}

bool FirstLoads::takeTurns() const
{
    return loadsTakeTurns(life_.stage());
}

FirstLoads::Turn::Turn(FirstLoads& loads)
{
    if (!loads.takeTurns())
        return;
    const auto asked = steady_clock::now();
    // Both waits share this one deadline, so together they take no longer than the starting limit.
    const auto deadline = asked + loads.life_.limits().starting;
    const auto waited = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - asked);
    };
    ownTurn_ = std::unique_lock(loads.mutex_, deadline);
    if (!ownTurn_)
        qCDebug(officeLog) << "a first load goes on without its turn among this run's loads after" << waited().count()
                           << "ms: the load before it is stuck";
    // The stage may have moved on during the wait for the mutex, and then the file lock is not
    // needed.
    if (!loads.takeTurns() || loads.lockFile_.isEmpty())
        return;
    // Kept from the office the program may start, which must not hold it.
    fileTurn_ = ::open(QFile::encodeName(loads.lockFile_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Polled without blocking, since flock itself takes no timeout. A file that cannot be opened
    // skips the loop, and the load goes on without this lock.
    while (fileTurn_ >= 0 && ::flock(fileTurn_, LOCK_EX | LOCK_NB) != 0) {
        if (steady_clock::now() >= deadline) {
            qCDebug(officeLog) << "a first load goes on without its turn among the runs after" << waited().count()
                               << "ms: another run's first load is stuck";
            ::close(fileTurn_);
            fileTurn_ = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (waited() >= 10ms)
        qCDebug(officeLog) << "a first load took its turn after" << waited().count() << "ms";
}

FirstLoads::Turn::~Turn()
{
    if (fileTurn_ >= 0)
        ::close(fileTurn_); // and the lock with it
}

} // namespace tarbo::office
