#pragma once

// The offices of this user's profile that runs of the program started, and
// how they are known. Internal to the office layer.

#include "office/process/office_process.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

#include <unistd.h>

namespace tarbo::office {

// The office's own profile folder for a process environment: one office
// serves each.
QString officeProfileFolder(const QProcessEnvironment& environment);

// The name of the pipe the office answers a run of the program on (this
// one unless told): private to the user and to the run.
QString officePipeName(qint64 programProcess = getpid());

// The argument that has an office answer on a pipe: an office that a run of
// the program started is known by it among its arguments.
QString acceptArgument(const QString& pipeName);

// The office that a run of the program started (this one or another) and
// that serves this user's profile, while it runs; null when none does.
std::shared_ptr<OfficeProcess> findProgramsOffice();

} // namespace tarbo::office
