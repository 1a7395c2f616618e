/*
 * Grants an ended office one new start if it was not killed, went unseen and had no earlier ends.
 */
#include "office/public/office_start.h"

namespace tarbo::office {

AfterEndedStart afterEndedStart(const EndedStart& ended)
{
    const bool unseen = !ended.answered && !ended.showedItsUser && !ended.mayHoldUserWork;
    return !ended.killed && unseen && ended.earlierEnds == 0 ? AfterEndedStart::StartAgain : AfterEndedStart::Report;
}

} // namespace tarbo::office
