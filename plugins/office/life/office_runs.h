#pragma once

// The runs of the program that use one office.

#include "office/public/office_runs.h"

#include <QString>

#include <chrono>

#include <sys/types.h>

namespace tarbo::office {

// One office serves every run of the program of one user profile: the
// run that started it may leave while another still uses it. Each run
// keeps a mark in the user's runtime folder, one folder per profile, held
// locked for as long as the run lives (the system drops the lock of a run
// that ended in any way). So a run can tell whether it is the last.
// Where no mark can be kept, each run counts as the last.
class OfficeRuns {
public:
    // Joins the runs that use the office of this user's profile; a look at
    // their marks waits at most `lookBound` for another run's.
    explicit OfficeRuns(std::chrono::milliseconds lookBound);
    ~OfficeRuns();
    OfficeRuns(const OfficeRuns&) = delete;
    OfficeRuns& operator=(const OfficeRuns&) = delete;

    // Drops this run's mark; true when no other run uses the office.
    bool leave();
    // Whether another run uses the office now.
    bool othersUse() const;

private:
    class Lock;

    bool othersMarked() const;
    QString markPath(pid_t run) const;

    QString folder_;
    std::chrono::milliseconds lookBound_;
    int mark_ = -1;
};

} // namespace tarbo::office
