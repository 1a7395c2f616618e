#pragma once

// When the program ends the office: one rule, from what is known of the
// office at the moment of asking. Internal to the office layer.

#include <optional>

namespace tarbo::office {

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
    std::optional<bool> holdsUserWork;
    // What this run saw there: a workbook window shown, a document of the
    // user's.
    bool userWorkSeen = false;
};

enum class OfficeFate {
    Leave,
    // Asked to end; killed when it refuses or takes too long.
    End,
    // Ended at once, whatever it is doing.
    Kill,
};

// An office that other runs use, or that no run started, is not this run's
// to end: what it holds need not be asked.
bool isThisRunsToEnd(const OfficeFacts& facts);

// The user's work is never lost: an office that may hold some, or that the
// program cannot ask, is left, but one that this run started and that never
// showed anything; and what the office asks its user as it starts is the
// user's to answer.
OfficeFate officeFate(const OfficeFacts& facts);

} // namespace tarbo::office
