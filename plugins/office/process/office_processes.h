#pragma once

// What the office layer itself reads of the processes on this machine.

#include "office/public/office_processes.h"

#include <QProcessEnvironment>

namespace tarbo::office {

// The office's own profile folder for a process environment: one office
// serves each.
QString officeProfileFolder(const QProcessEnvironment& environment);

// The office that a run of the program started (this one or another) and
// that serves this user's profile, while it runs; 0 when none does.
pid_t programsOffice();

} // namespace tarbo::office
