#pragma once

// The office as it is found on this machine: its program, the pipe a run
// of the program reaches it on, and its processes as /proc shows them. Qt
// Core only.

#include <QList>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

namespace tarbo::office {

// The office program that TARBO_SOFFICE names (an office installed out of
// the usual places, or a stand-in); otherwise soffice on the PATH or in
// LibreOffice's usual folder. Empty when neither has it, or when the office
// lacks its spreadsheet part.
QString defaultOfficeProgram();

// The name of the pipe the office answers a run of the program on (this
// one unless told): private to the user and to the run.
QString officePipeName(qint64 programProcess = getpid());

// The argument that has an office answer on a pipe: an office that a run of
// the program started is known by it among its arguments.
QString acceptArgument(const QString& pipeName);

// The office processes whose user profile lies under `home`: its launcher
// script, the oosplash it becomes, and soffice.bin. (A launcher in the
// middle of becoming oosplash is out of sight for a moment.)
QList<pid_t> officeProcesses(const QString& home);
// Whether a process is the office itself, soffice.bin, not its launcher.
bool isOfficeItself(pid_t process);
// Whether a process runs: one that ended, and that nobody reaped yet, does
// not.
bool processRuns(pid_t process);

} // namespace tarbo::office
