#include "office/public/office_rules.h"

namespace tarbo::office {

AfterEndedStart afterEndedStart(const EndedStart& ended)
{
    const bool unseen = !ended.answered && !ended.showedItsUser && !ended.mayHoldUserWork;
    return !ended.killed && unseen && ended.earlierEnds == 0 ? AfterEndedStart::StartAgain : AfterEndedStart::Report;
}

bool isThisRunsToEnd(const OfficeFacts& facts)
{
    return facts.startedBy != OfficeFacts::Starter::NoRun && !facts.otherRunsUseIt;
}

OfficeFate officeFate(const OfficeFacts& facts)
{
    const bool neverShowedAnything = facts.startedBy == OfficeFacts::Starter::ThisRun && !facts.userWorkSeen;
    if (!isThisRunsToEnd(facts) || facts.awaitsUser)
        return OfficeFate::Keep;
    if (facts.occasion == OfficeFacts::Occasion::Frozen)
        return neverShowedAnything ? OfficeFate::Kill : OfficeFate::Keep;
    if (facts.holdsUserWork)
        return *facts.holdsUserWork ? OfficeFate::Keep : OfficeFate::End;
    return neverShowedAnything ? OfficeFate::Kill : OfficeFate::Keep;
}

} // namespace tarbo::office
