#pragma once

// The office's first loads, one at a time.

#include <QString>

#include <mutex>

namespace tarbo::office {

class OfficeLife;

// The office in its plain look sets up its colours on its first load, and
// it locks up for good when another load meets it there (two runs of the
// program starting together, or the warm-up beside the user's first
// workbook). So until one load has completed (the office's stage says so),
// the loads of this run take turns: with each other through a mutex, and
// with the first loads of the other runs of this profile through a file
// lock. Afterwards they go as they come, as the office is set up by then.
class FirstLoads {
public:
    // `lockFile` is shared by the runs of one profile; empty where there is
    // no room for it, and this run's loads take turns among themselves only.
    FirstLoads(QString lockFile, const OfficeLife& life);

    // A turn at loading, held for as long as it lives; nothing to hold once
    // a load has completed. A holder that keeps it past the starting bound
    // is stuck, and the load goes on without it.
    class Turn {
    public:
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        friend class FirstLoads;
        explicit Turn(FirstLoads& loads);

        std::unique_lock<std::timed_mutex> ownTurn_;
        int fileTurn_ = -1;
    };

    Turn turn() { return Turn(*this); }

private:
    bool takeTurns() const;

    QString lockFile_;
    const OfficeLife& life_;
    std::timed_mutex mutex_;
};

} // namespace tarbo::office
