#pragma once

#include "requests/handbook_workbooks.h"
#include "requests/request.h"

#include <QStringList>

namespace tarbo {

// What the program's command line asks: to run and carry out a request, or
// only to print a text (--help, --version, or why the line is refused) and
// end with an exit status.
struct CommandLine {
    enum class Outcome { Run, Print, Refuse };
    Outcome outcome = Outcome::Run;
    // Run: what to do.
    Request request = {};
    // Run: started by the session bus to take a call that the bus holds for
    // the program; the call, not the command line, says what to do.
    bool forBusCall = false;
    // Print: the text for the standard output; Refuse: the message for the
    // standard error.
    QString text = {};

    int exitStatus() const { return outcome == Outcome::Refuse ? 2 : 0; }
};

// Reads the program's arguments (the program's name first). A topic's key,
// or the file name or path of one of the handbook's workbooks, opens that
// workbook; other words are looked for in Buscar tema. No argument leads to
// any file but the handbook's own workbooks, and none goes on to another
// program. The toolkit's own options (-platform, -display, -session...) are
// let through to it.
CommandLine readCommandLine(const QStringList& arguments, const WorkbookFolders& folders);

// The usage that --help prints.
QString commandLineUsage();

} // namespace tarbo
