#pragma once

// The rules of the office's life, each a pure decision from what is known
// of the office at the moment of asking: whether an office that ended at
// its start is started once more, when the program ends it, and which
// stage follows which.

#include "spreadsheet/spreadsheet_backend.h"

#include <optional>

namespace tarbo::office {

struct EndedStart {
    // This program ended it (it did not answer in time, or the program
    // leaves): that is no accident of the office's.
    bool killed = false;
    // It answered the program once, or showed its user a window of its own
    // (its document recovery), or the user had a document there: its end
    // was seen, or could lose something.
    bool answered = false;
    bool showedItsUser = false;
    bool mayHoldUserWork = false;
    // How many offices of the same start had ended so before this one.
    int earlierEnds = 0;
};

enum class AfterEndedStart { StartAgain, Report };

// Seen with LibreOffice 7.4 choosing its look itself (no SAL_USE_VCLPLUGIN,
// on a desktop that its variables do not name): before it loads its look, it
// reads the name of each of the screen's top windows on an X connection
// whose errors end it, and a window that goes away meanwhile ends it with
// BadWindow (X_GetProperty), before its pipe ever answered. The program's
// splash giving way at a quick Aceptar is such a window, as is any other
// program's: nothing outside the office can keep it from happening, and the
// next start goes well. Such an office held nothing and showed nothing:
// starting it once more costs the user only the moment its death took. A
// second end is no accident (no display, a broken installation), and the
// user is told.
AfterEndedStart afterEndedStart(const EndedStart& ended);

// When the program ends the office.
struct OfficeFacts {
    // Leaving the program (Salir, a close request, the desktop session's
    // end, a signal), or a call that found the office frozen. Salir and a
    // close request have closed the program's own workbooks before (the
    // office asked about their unsaved changes); a signal leaves them as
    // they are, to the office's answer below.
    enum class Occasion { Leaving, Frozen };
    // Who started the office: this run, another run of the program (that
    // left), or no run (the user's own, which took the program's request).
    enum class Starter { ThisRun, AnotherRun, NoRun };

    Occasion occasion;
    Starter startedBy;
    // Other runs of the program still use the office.
    bool otherRunsUseIt = false;
    // It shows its user a window of its own as it starts (its document
    // recovery): that is the user's to answer.
    bool awaitsUser = false;
    // The office's own answer, whether it holds a window or unsaved changes
    // of the user's; nothing when it does not answer.
    std::optional<bool> holdsUserWork = std::nullopt;
    // What this run saw there: a workbook window shown, a document of the
    // user's.
    bool userWorkSeen = false;
};

enum class OfficeFate {
    // Kept running, as it is.
    Keep,
    // Asked to end; killed when it refuses or takes too long.
    End,
    // Ended at once, whatever it is doing.
    Kill,
};

// An office that other runs use, or that no run started, is not this run's
// to end: what it holds need not be asked.
bool isThisRunsToEnd(const OfficeFacts& facts);

// The user's work is never lost: an office that may hold some, or that the
// program cannot ask, is kept, but one that this run started and that never
// showed anything; and what the office asks its user as it starts is the
// user's to answer. With the fact that decided it, for the log.
struct OfficeVerdict {
    OfficeFate fate;
    const char* why;
};
OfficeVerdict officeVerdict(const OfficeFacts& facts);

// The office's life as its owner keeps it: its stage, and what the stages
// to come depend on.
struct LifeState {
    ApplicationStage stage = ApplicationStage::NotRunning;
    // The program's warm-up is at work in it: until it is over, the office
    // is still starting.
    bool warmingUp = false;
    // It answered the program since its last start, though it may have
    // ended or been killed since: its end is no failed start.
    bool answered = false;
    // Leaving: what becomes of it should it not answer by the leaving bound.
    OfficeFate unanswered = OfficeFate::Keep;
};

// What happens to the office, as its owner learns it.
struct LifeEvent {
    enum class Kind {
        Started, // its process was started
        Answered, // it answered on the program's pipe
        Loaded, // a load through the program's connection completed
        WarmUpBegan,
        WarmUpOver,
        Ended, // its process ended, of itself or killed
        StartedAgain, // its launcher started it again after a crash
        FoundFrozen, // a call found it frozen, and the rule says kill it
        Leaving, // the program leaves
        Unanswered, // leaving: `fate` becomes it should it not answer
        Decided, // leaving: `fate` becomes it, on its answer
        RefusedToEnd, // leaving: told to end, it refused
        LeavingBoundPassed,
    };
    Kind kind;
    OfficeFate fate = OfficeFate::Keep;
};

struct LifeChange {
    LifeState state;
    // The office is killed now, whatever it is doing.
    bool kill = false;
};

// The office's life after `event`: once started, it answers, loads its
// first workbook (warming up meanwhile, if the program's warm-up is at
// work) and is at work; it may end, or be killed as frozen, and be started
// anew. Once the program leaves, no office is started, none is killed as
// frozen, and it is kept, killed, or told to end and waited for, within the
// leaving bound: at the bound one told to end is killed, one that never
// answered meets its fate without an answer. Nothing when the event cannot
// happen now.
std::optional<LifeChange> afterEvent(const LifeState& state, const LifeEvent& event);

// Whether it has answered the program since it started.
bool hasAnswered(ApplicationStage stage);
// Whether the program's loads take turns: none has completed yet.
bool loadsTakeTurns(ApplicationStage stage);
// Whether the program is done with it: ended, or kept as it left.
bool isOver(ApplicationStage stage);
// For the log.
const char* stageName(ApplicationStage stage);

} // namespace tarbo::office
