/*
 * Keeps the office's stage, and the process behind it, under one mutex, and turns each happening
 * into an event for apply, which asks afterEvent for the next state, kills if told to, stores the
 * state and wakes the waiters. When the program leaves, beginLeaving starts a watching thread,
 * leaveWith names the office to settle, decide settles it by its answer, and waitLeft blocks until
 * it is ended or kept. Should those calls come late, the watch settles it at the bound.
 */
#include "office/life/office_life.h"

#include "office/office_log.h"
#include "office/process/office_process.h"

namespace tarbo::office {

using std::chrono::steady_clock;
using Kind = LifeEvent::Kind;

namespace {

// How often the leaving's watch looks whether the office has gone.
constexpr std::chrono::milliseconds kGoneLook{20};

qint64 idOf(const std::shared_ptr<OfficeProcess>& process)
{
    return process ? process->id() : 0;
}

const char* eventName(Kind kind)
{
    switch (kind) {
    case Kind::Started:
        return "a start";
    case Kind::Answered:
        return "an answer";
    case Kind::Loaded:
        return "a load";
    case Kind::WarmUpBegan:
    case Kind::WarmUpOver:
        return "the warm-up";
    case Kind::Ended:
        return "its end";
    case Kind::StartedAgain:
        return "a start by its launcher";
    case Kind::FoundFrozen:
        return "a kill as frozen";
    case Kind::Leaving:
        return "the program's leaving";
    case Kind::Unanswered:
    case Kind::Decided:
    case Kind::RefusedToEnd:
    case Kind::LeavingBoundPassed:
        return "a leaving's decision";
    }
    return "?";
}

} // namespace

OfficeLife::OfficeLife(const ApplicationLimits& limits) : limits_(limits) {}

OfficeLife::~OfficeLife()
{
    // The watch works on this object's members, so it has to finish first; it exists only once
    // beginLeaving was accepted.
    if (watch_.joinable())
        watch_.join();
}

ApplicationStage OfficeLife::stage() const
{
    const std::lock_guard lock(mutex_);
    return state_.stage;
}

std::shared_ptr<OfficeProcess> OfficeLife::process() const
{
    const std::lock_guard lock(mutex_);
    return process_;
}

bool OfficeLife::answeredSinceStart() const
{
    const std::lock_guard lock(mutex_);
    return state_.answered;
}

bool OfficeLife::leaving() const
{
    const ApplicationStage now = stage();
    // Counts on the enum's order: Leaving and the stages after it must compare above the running
    // ones.
    return now >= ApplicationStage::Leaving;
}

// Under the lock, so that leaving either finds the office or stops its start.
std::shared_ptr<OfficeProcess> OfficeLife::start(const Spawn& spawn)
{
    const std::lock_guard lock(mutex_);
    // An end that nobody reported leaves the stage at, say, AtWork, and Started is accepted from
    // NotRunning alone: without this step the new start would be refused as if the program were
    // leaving.
    if (process_ && !process_->runs())
        apply({Kind::Ended}, QStringLiteral("it ended by itself"));
    // Asked before spawning, and without effect on state_, so a refused start launches nothing.
    if (!afterEvent(state_, {Kind::Started}))
        throw SpreadsheetError(programEnding());
    std::shared_ptr<OfficeProcess> started = spawn();
    process_ = started;
    apply({Kind::Started}, QStringLiteral("started"));
    return started;
}

std::shared_ptr<OfficeProcess> OfficeLife::startRequest(const Spawn& spawn)
{
    const std::lock_guard lock(mutex_);
    if (state_.stage >= ApplicationStage::Leaving)
        throw SpreadsheetError(programEnding());
    // Neither process_ nor the stage changes; the lock is held across the spawn so that leaving
    // cannot begin between the check and the start.
    return spawn();
}

void OfficeLife::answered()
{
    const std::lock_guard lock(mutex_);
    apply({Kind::Answered}, QStringLiteral("it answered"));
}

void OfficeLife::loaded()
{
    const std::lock_guard lock(mutex_);
    apply({Kind::Loaded}, QStringLiteral("its first load completed"));
}

void OfficeLife::ended(const QString& why)
{
    const std::lock_guard lock(mutex_);
    apply({Kind::Ended}, why);
}

void OfficeLife::startedAgainByItsLauncher()
{
    const std::lock_guard lock(mutex_);
    apply({Kind::StartedAgain}, QStringLiteral("its launcher started it again"));
}

OfficeLife::WarmUp::WarmUp(OfficeLife& life) : life_(life)
{
    const std::lock_guard lock(life_.mutex_);
    life_.apply({Kind::WarmUpBegan}, QStringLiteral("the warm-up began"));
}

OfficeLife::WarmUp::~WarmUp()
{
    const std::lock_guard lock(life_.mutex_);
    life_.apply({Kind::WarmUpOver}, QStringLiteral("the warm-up is over"));
}

bool OfficeLife::killUnanswering(const QString& why)
{
    const std::lock_guard lock(mutex_);
    return apply({Kind::FoundFrozen}, why);
}

std::shared_ptr<OfficeProcess> OfficeLife::beginLeaving()
{
    const std::lock_guard lock(mutex_);
    // A second call is refused here and starts no second watch: assigning to a thread that is
    // still joinable would terminate the program.
    if (!apply({Kind::Leaving}, QStringLiteral("the program leaves")))
        return process_;
    if (process_)
        process_->stopWaiting();
    leaving_ = process_;
    watch_ = std::thread([this, deadline = steady_clock::now() + limits_.leaving] { watchLeaving(deadline); });
    return process_;
}

void OfficeLife::leaveWith(std::shared_ptr<OfficeProcess> office, OfficeFate unanswered, const QString& why)
{
    const std::lock_guard lock(mutex_);
    leaving_ = std::move(office);
    // Until this is set, the watch does not take a null or ended leaving_ for the end, as the
    // office to settle may turn out to be another run's.
    leavingKnown_ = true;
    apply({Kind::Unanswered, unanswered}, why);
}

bool OfficeLife::decide(OfficeFate fate, const QString& why)
{
    const std::lock_guard lock(mutex_);
    // Both tests count: Keep and Kill are accepted but leave the caller nothing to tell, and a
    // second End is refused while the stage is already Ending.
    return apply({Kind::Decided, fate}, why) && state_.stage == ApplicationStage::Ending;
}

void OfficeLife::refusedToEnd()
{
    const std::lock_guard lock(mutex_);
    apply({Kind::RefusedToEnd}, QStringLiteral("told to end, it refused"));
}

void OfficeLife::waitLeft()
{
    std::unique_lock lock(mutex_);
    // Needs beginLeaving first: no stage before Leaving leads straight to an ended or kept one.
    changed_.wait(lock, [&] { return isOver(state_.stage); });
}

void OfficeLife::watchLeaving(steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    while (!isOver(state_.stage)) {
        // Looked at before the deadline, so an office found gone at the bound counts as ended and
        // is not killed.
        if (leavingKnown_ && (!leaving_ || !leaving_->runs()))
            apply({Kind::Ended}, leaving_ ? QStringLiteral("it has gone") : QStringLiteral("none runs"));
        else if (steady_clock::now() >= deadline)
            apply({Kind::LeavingBoundPassed},
                  QStringLiteral("still there %1 ms after the program began to leave").arg(limits_.leaving.count()));
        else
            changed_.wait_for(lock, kGoneLook);
    }
}

bool OfficeLife::apply(LifeEvent event, const QString& why)
{
    const std::optional<LifeChange> change = afterEvent(state_, event);
    // Chosen by the stage before the event: from Leaving on it is the office to settle, earlier
    // the one this run started last.
    const std::shared_ptr<OfficeProcess>& office = state_.stage >= ApplicationStage::Leaving ? leaving_ : process_;
    if (!change) {
        qCDebug(officeLog).nospace().noquote() << "the office " << idOf(office) << " stays " << stageName(state_.stage)
                                               << ", refusing " << eventName(event.kind) << ": " << why;
        return false;
    }
    if (change->state.stage != state_.stage)
        qCDebug(officeLog).nospace().noquote() << "the office " << idOf(office) << ": " << stageName(state_.stage)
                                               << " -> " << stageName(change->state.stage) << ": " << why;
    if (change->kill && office) {
        qCDebug(officeLog) << "killed the office" << office->id();
        office->kill();
    }
    state_ = change->state;
    // Also when the stage stays the same: after leaveWith the watch can look at once instead of
    // sleeping out its interval.
    changed_.notify_all();
    return true;
}

} // namespace tarbo::office
