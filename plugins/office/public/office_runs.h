#pragma once

// Where the runs of the program that share an office keep what they share.

#include <QString>

namespace tarbo::office {

// The lock file of the office's first loads (FirstLoads) for the runs of
// this user's profile, in their folder; empty where there is none. A run
// that holds it has its first load under way.
QString firstLoadsLockFile();

} // namespace tarbo::office
