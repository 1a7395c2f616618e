/*
 * Decides without touching anything: each function turns facts, or a state and an event, into an
 * answer that its caller must carry out. officeVerdict picks an office's fate together with the
 * reason for it. afterEvent is the table of the office's life: it returns the next state and
 * whether to kill, or nothing when the event is refused, and it leaves the state passed in as it
 * was.
 */
#include "office/public/office_rules.h"

namespace tarbo::office {

AfterEndedStart afterEndedStart(const EndedStart& ended)
{
    const bool unseen = !ended.answered && !ended.showedItsUser && !ended.mayHoldUserWork;
    // One new start at most: with earlierEnds at 1 the end is reported, so an office that ends
    // every time is not started for ever.
    return !ended.killed && unseen && ended.earlierEnds == 0 ? AfterEndedStart::StartAgain : AfterEndedStart::Report;
}

bool isThisRunsToEnd(const OfficeFacts& facts)
{
    return facts.startedBy != OfficeFacts::Starter::NoRun && !facts.otherRunsUseIt;
}

OfficeVerdict officeVerdict(const OfficeFacts& facts)
{
    using enum OfficeFate;
    // This run can vouch only for an office it started itself, so another run's never counts as
    // having shown nothing.
    const bool neverShowedAnything = facts.startedBy == OfficeFacts::Starter::ThisRun && !facts.userWorkSeen;
    if (!isThisRunsToEnd(facts))
        return {Keep, facts.otherRunsUseIt ? "other runs of the program use it" : "no run of the program started it"};
    if (facts.awaitsUser)
        return {Keep, "it asks its user in a window of its own"};
    const char* const answerless = facts.occasion == OfficeFacts::Occasion::Frozen
                                       ? "it does not answer, and never showed anything"
                                       : "it gives no answer, and never showed anything";
    // A missing answer falls through, as does any answer on the Frozen occasion: the fate then
    // hangs on whether anything was shown.
    if (facts.occasion == OfficeFacts::Occasion::Leaving && facts.holdsUserWork)
        return *facts.holdsUserWork ? OfficeVerdict{Keep, "it holds a window or unsaved changes of the user's"}
                                    : OfficeVerdict{End, "it holds nothing of the user's"};
    return neverShowedAnything
               ? OfficeVerdict{Kill, answerless}
               : OfficeVerdict{Keep,
                               "it showed a workbook window or a document of the user's, or another run started it"};
}

namespace {

using Stage = ApplicationStage;
using Kind = LifeEvent::Kind;

bool runs(Stage stage)
{
    // Leaving and Ending do not count, which is how a kill as frozen is refused once the program
    // leaves.
    return stage == Stage::Starting || hasAnswered(stage);
}

// What leaving does with the office, once its fate is known.
LifeChange leavingBy(LifeState state, OfficeFate fate)
{
    switch (fate) {
    case OfficeFate::Keep:
        state.stage = Stage::Kept;
        return {state};
    case OfficeFate::End:
        state.stage = Stage::Ending;
        return {state};
    case OfficeFate::Kill:
        break;
    }
    // Kill goes straight to Ended and asks for the kill, while End only moves to Ending, where the
    // office still has to go.
    state.stage = Stage::Ended;
    return {state, true};
}

} // namespace

std::optional<LifeChange> afterEvent(const LifeState& state, const LifeEvent& event)
{
    const Stage stage = state.stage;
    const bool leaving = stage == Stage::Leaving || stage == Stage::Ending;
    LifeState next = state;
    // Carries along the flags a case has set in next before the call; getting the same stage back
    // still means the event was accepted.
    const auto to = [&](Stage later) {
        next.stage = later;
        return std::optional(LifeChange{next});
    };
    if (isOver(stage))
        return std::nullopt;
    switch (event.kind) {
    case Kind::Started:
        next.answered = false;
        return stage == Stage::NotRunning ? to(Stage::Starting) : std::nullopt;
    case Kind::Answered:
        // Also an office that this run did not start: another run's, which
        // took this run's start over.
        next.answered = true;
        // A later answer moves no other stage: an office at work stays there, and one being left
        // stays Leaving.
        return stage == Stage::Starting || stage == Stage::NotRunning ? to(Stage::Answering) : to(stage);
    case Kind::Loaded:
        // Only from Answering does a load move the stage; in Starting or NotRunning it is refused,
        // so the answer must be noted before the load.
        if (stage == Stage::Answering)
            return to(state.warmingUp ? Stage::WarmingUp : Stage::AtWork);
        return hasAnswered(stage) || leaving ? to(stage) : std::nullopt;
    case Kind::WarmUpBegan:
        // Sets the flag only: the stage WarmingUp comes with the first completed load, and an
        // office already at work stays AtWork.
        next.warmingUp = true;
        return to(stage);
    case Kind::WarmUpOver:
        next.warmingUp = false;
        return to(stage == Stage::WarmingUp ? Stage::AtWork : stage);
    case Kind::Ended:
        // NotRunning allows another start, while Ended is final and releases those who wait for
        // the leaving.
        return leaving ? to(Stage::Ended) : to(Stage::NotRunning);
    case Kind::StartedAgain:
        next.answered = false;
        return hasAnswered(stage) ? to(Stage::Starting) : std::nullopt;
    case Kind::FoundFrozen:
        if (!runs(stage))
            return std::nullopt;
        next.stage = Stage::NotRunning;
        return LifeChange{next, true};
    case Kind::Leaving:
        if (leaving)
            return std::nullopt;
        // Until another fate is named for an office that gives no answer, a bound that passes
        // kills nothing.
        next.unanswered = OfficeFate::Keep;
        return to(Stage::Leaving);
    case Kind::Unanswered:
        if (stage != Stage::Leaving)
            return std::nullopt;
        next.unanswered = event.fate;
        return to(stage);
    case Kind::Decided:
        return stage == Stage::Leaving ? std::optional(leavingBy(state, event.fate)) : std::nullopt;
    case Kind::RefusedToEnd:
        return stage == Stage::Ending ? std::optional(leavingBy(state, OfficeFate::Kill)) : std::nullopt;
    case Kind::LeavingBoundPassed:
        // An office that never answered has no End for a fate; one told to
        // end and still there is killed.
        if (stage == Stage::Leaving)
            return leavingBy(state, state.unanswered == OfficeFate::Keep ? OfficeFate::Keep : OfficeFate::Kill);
        return stage == Stage::Ending ? std::optional(leavingBy(state, OfficeFate::Kill)) : std::nullopt;
    }
    return std::nullopt;
}

bool hasAnswered(ApplicationStage stage)
{
    return stage == Stage::Answering || stage == Stage::WarmingUp || stage == Stage::AtWork;
}

bool loadsTakeTurns(ApplicationStage stage)
{
    // Answering still counts, as no load has completed by then.
    return stage == Stage::NotRunning || stage == Stage::Starting || stage == Stage::Answering;
}

bool isOver(ApplicationStage stage)
{
    return stage == Stage::Ended || stage == Stage::Kept;
}

const char* stageName(ApplicationStage stage)
{
    switch (stage) {
    case Stage::NotRunning:
        return "not running";
    case Stage::Starting:
        return "starting";
    case Stage::Answering:
        return "answering";
    case Stage::WarmingUp:
        return "warming up";
    case Stage::AtWork:
        return "at work";
    case Stage::Leaving:
        return "leaving";
    case Stage::Ending:
        return "ending";
    case Stage::Ended:
        return "ended";
    case Stage::Kept:
        return "kept";
    }
    return "?";
}

} // namespace tarbo::office
