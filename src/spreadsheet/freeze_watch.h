#pragma once

#include "spreadsheet/spreadsheet_backend.h"

#include <chrono>
#include <optional>

namespace tarbo {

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

    explicit FreezeWatch(const ApplicationLimits& limits) : limits_(limits) {}

    // At `now`, for a call posted at `callPosted`, with the last question
    // asked (none yet) and whether the application is still starting.
    Verdict look(Clock::time_point now, Clock::time_point callPosted, const std::optional<Question>& last,
                 bool starting);

private:
    ApplicationLimits limits_;
    Clock::time_point startingSeen_{}; // the last look that found it starting
};

} // namespace tarbo
