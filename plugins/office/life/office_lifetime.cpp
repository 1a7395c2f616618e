/*
 * Decides from the known facts whether an office is left running, told to end or killed.
 */
#include "office/public/office_lifetime.h"

namespace tarbo::office {

bool isThisRunsToEnd(const OfficeFacts& facts)
{
    return facts.startedBy != OfficeFacts::Starter::NoRun && !facts.otherRunsUseIt;
}

OfficeFate officeFate(const OfficeFacts& facts)
{
    const bool neverShowedAnything = facts.startedBy == OfficeFacts::Starter::ThisRun && !facts.userWorkSeen;
    if (!isThisRunsToEnd(facts) || facts.awaitsUser)
        return OfficeFate::Leave;
    if (facts.occasion == OfficeFacts::Occasion::Frozen)
        return neverShowedAnything ? OfficeFate::Kill : OfficeFate::Leave;
    if (facts.holdsUserWork)
        return *facts.holdsUserWork ? OfficeFate::Leave : OfficeFate::End;
    // With no answer to go by, only an office this run started, with no user work seen, is killed.
    return neverShowedAnything ? OfficeFate::Kill : OfficeFate::Leave;
}

} // namespace tarbo::office
