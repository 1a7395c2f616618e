#pragma once

#include <chrono>
#include <optional>

namespace tarbo {

// How long the window waits for the spreadsheet application.
struct SpreadsheetWaits {
    // A call that takes this long starts asking, on another connection,
    // whether the application still answers...
    std::chrono::milliseconds firstCheck{1000};
    // ...again this long after each answer...
    std::chrono::milliseconds checkInterval{2000};
    // ...and a question unanswered this long means it is frozen.
    std::chrono::milliseconds unanswered{10000};
    // How long leaving the program waits for the application to end.
    std::chrono::milliseconds leaving{4000};
    // While the application starts (until it has answered once and loaded
    // its first workbook, and while it warms up) it is busy with work of its
    // own, slowly on a loaded machine: a question may go unanswered this long
    // before it counts as frozen.
    std::chrono::milliseconds starting{30000};
};

// Tells a frozen application from a busy one while a call waits for it, by
// the times of the questions asked meanwhile on another connection whether
// it still answers. An application that waits for its user (its save
// question, a lock held by someone else) still answers them; a frozen one
// leaves a question unanswered.
class FreezeWatch {
public:
    using Clock = std::chrono::steady_clock;

    // The last question asked: when, and when it was over (answered or
    // failed), if it is.
    struct Question {
        Clock::time_point asked;
        std::optional<Clock::time_point> over;
    };
    struct Verdict {
        // Time to ask the question again.
        bool ask = false;
        // Frozen: the bound that the unanswered question passed.
        std::optional<std::chrono::milliseconds> frozenFor;
    };

    explicit FreezeWatch(const SpreadsheetWaits& waits) : waits_(waits) {}

    // At `now`, for a call posted at `callPosted`, with the last question
    // asked (none yet) and whether the application is still starting.
    Verdict look(Clock::time_point now, Clock::time_point callPosted, const std::optional<Question>& last,
                 bool starting);

private:
    SpreadsheetWaits waits_;
    Clock::time_point startingSeen_{}; // the last look that found it starting
};

} // namespace tarbo
