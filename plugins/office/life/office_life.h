#pragma once

// The one owner of the office's life: its stage, the office this run
// started, and its end as the program leaves.

#include "office/public/office_rules.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tarbo::office {

class OfficeProcess;

// Every change of the office's stage happens here, by afterEvent, and goes
// to the log (tarbo.office) with its reason; an event that cannot happen
// in the stage (a start once the program leaves, a kill of a frozen office
// while it leaves) changes nothing. Safe to use from any thread.
class OfficeLife {
public:
    explicit OfficeLife(const ApplicationLimits& limits);
    ~OfficeLife();
    OfficeLife(const OfficeLife&) = delete;
    OfficeLife& operator=(const OfficeLife&) = delete;

    const ApplicationLimits& limits() const { return limits_; }
    ApplicationStage stage() const;
    // The office this run started last, null if none.
    std::shared_ptr<OfficeProcess> process() const;
    // Whether that office answered since it started (LifeState::answered).
    bool answeredSinceStart() const;
    bool leaving() const;

    using Spawn = std::function<std::shared_ptr<OfficeProcess>()>;
    // Starts the office by `spawn`, unless the program leaves (it then throws
    // SpreadsheetError): from now on it is the one this run uses. One used
    // before that has ended meanwhile has ended for the stage first.
    std::shared_ptr<OfficeProcess> start(const Spawn& spawn);
    // Starts a process that only hands the program's pipe over to the office
    // that serves the profile, unless the program leaves: not the office.
    std::shared_ptr<OfficeProcess> startRequest(const Spawn& spawn);
    void answered();
    void loaded();
    // The office this run uses has ended, for `why`.
    void ended(const QString& why);
    // Its launcher started it again after a crash, and it knows nothing of
    // the program.
    void startedAgainByItsLauncher();
    // The program's warm-up is at work in the office for as long as this
    // lives.
    class WarmUp {
    public:
        explicit WarmUp(OfficeLife& life);
        ~WarmUp();
        WarmUp(const WarmUp&) = delete;
        WarmUp& operator=(const WarmUp&) = delete;

    private:
        OfficeLife& life_;
    };
    // Kills the office as frozen, for `why`, unless the program leaves;
    // true when it did.
    bool killUnanswering(const QString& why);

    // The program leaves: no office is started from now on, and the office
    // is kept, ended or killed by the leaving bound from now, whatever it
    // does. The office this run started last, null if none.
    std::shared_ptr<OfficeProcess> beginLeaving();
    // Leaving: the office to end (this run's, or that of another run that
    // this one is the last to leave; null if none), and what becomes of it
    // should it not answer by the bound, for `why`.
    void leaveWith(std::shared_ptr<OfficeProcess> office, OfficeFate unanswered, const QString& why);
    // Leaving, on the office's answer: kept, killed, or (End) to be told to
    // end by the caller, then waited for; `why` goes to the log. True when
    // the caller is to tell it.
    bool decide(OfficeFate fate, const QString& why);
    // Leaving: told to end, it refused.
    void refusedToEnd();
    // Returns once the office is kept or gone: by the leaving bound.
    void waitLeft();

private:
    // The one place the state changes; under the lock.
    bool apply(LifeEvent event, const QString& why);
    // Until the office is kept or gone: it may end, and at the bound it is
    // settled.
    void watchLeaving(std::chrono::steady_clock::time_point deadline);

    const ApplicationLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    LifeState state_;
    std::shared_ptr<OfficeProcess> process_; // this run's last
    std::shared_ptr<OfficeProcess> leaving_; // the one to end as the program leaves
    bool leavingKnown_ = false;
    std::thread watch_;
};

} // namespace tarbo::office
