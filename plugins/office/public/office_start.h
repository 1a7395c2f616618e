#pragma once

// Whether an office that ended before it ever answered is started once
// more, within the same start: one rule, from what is known of the ended
// office. Internal to the office layer.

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

} // namespace tarbo::office
