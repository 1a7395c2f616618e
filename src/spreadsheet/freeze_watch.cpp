#include "spreadsheet/freeze_watch.h"

#include <algorithm>

namespace tarbo {

namespace {

// The bound, once a question has waited that long.
std::optional<std::chrono::milliseconds> unansweredFor(FreezeWatch::Clock::duration waited,
                                                       std::chrono::milliseconds bound)
{
    return waited >= bound ? std::optional(bound) : std::nullopt;
}

} // namespace

FreezeWatch::Verdict FreezeWatch::look(Clock::time_point now, Clock::time_point callPosted,
                                       const std::optional<Question>& last, bool starting)
{
    if (now - callPosted < limits_.firstCheck)
        return {};
    if (last && !last->over) {
        // Once the start is over, a question it held up gets the usual time
        // from then on.
        if (starting) {
            startingSeen_ = now;
            return {.frozenFor = unansweredFor(now - last->asked, limits_.starting)};
        }
        return {.frozenFor = unansweredFor(now - std::max(last->asked, startingSeen_), limits_.unanswered)};
    }
    return {.ask = !last || now - *last->over >= limits_.checkInterval, .frozenFor = std::nullopt};
}

} // namespace tarbo
