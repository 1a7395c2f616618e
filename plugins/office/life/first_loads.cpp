#include "office/life/first_loads.h"

#include <QFile>

#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarbo::office {

using namespace std::chrono_literals;

FirstLoads::FirstLoads(QString lockFile) : lockFile_(std::move(lockFile)) {}

FirstLoads::Turn::Turn(FirstLoads& loads)
{
    if (loads.loaded_)
        return;
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    ownTurn_ = std::unique_lock(loads.mutex_, deadline);
    if (loads.loaded_ || loads.lockFile_.isEmpty())
        return;
    // Kept from the office the program may start, which must not hold it.
    fileTurn_ = ::open(QFile::encodeName(loads.lockFile_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fileTurn_ >= 0 && ::flock(fileTurn_, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fileTurn_);
            fileTurn_ = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

FirstLoads::Turn::~Turn()
{
    if (fileTurn_ >= 0)
        ::close(fileTurn_); // and the lock with it
}

} // namespace tarbo::office
