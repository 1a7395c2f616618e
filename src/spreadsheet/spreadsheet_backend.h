#pragma once

// What the office plugin offers the program: the spreadsheet link and the
// life of the application's process. Header-only and Qt Core only, like
// spreadsheet_link.h: the plugin implements it without linking the program.

#include "spreadsheet/spreadsheet_link.h"

#include <QtPlugin>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarbo {

// What a backend asks the desktop: the title of a window on screen that a
// process of the group shows, if any.
using WindowOfProcessGroup = std::function<std::optional<QString>(qint64 processGroup)>;

// Every bound on a wait for the spreadsheet application, each with its
// reason. One table: the backend keeps it for the application's whole life,
// and the link that calls the backend waits by the backend's, so that the
// two never disagree.
struct ApplicationLimits {
    // A call or a start that takes this long begins to ask, on a connection
    // of its own, whether the application still answers, and to look whether
    // it shows its user a window of its own; most are over sooner...
    std::chrono::milliseconds firstCheck{1000};
    // ...asks again this long after each answer...
    std::chrono::milliseconds checkInterval{2000};
    // ...and a question unanswered this long means it is frozen.
    std::chrono::milliseconds unanswered{10000};
    // Until it has answered, completed its first load (which loads its
    // spreadsheet code) and the program's warm-up is over, it is busy with
    // work of its own, slowly on a loaded machine: its start may take this
    // long to answer, a first load this long to wait for its turn, and a
    // question this long to be answered before it counts as frozen.
    std::chrono::milliseconds starting{30000};
    // Leaving the program, the application is kept, ended or killed within
    // this, whatever it is doing: one told to end that is still there then
    // is killed.
    std::chrono::milliseconds leaving{4000};
    // Then the calls still under way have this long to come back, or the
    // program ends without them.
    std::chrono::milliseconds joining{2000};
    // An application started on a profile that one serves already hands its
    // request over and ends: the one that runs answers within this.
    std::chrono::milliseconds handOver{1500};
    // How often a wait looks whether the application shows its user a window
    // of its own: the user answers it in their own time.
    std::chrono::milliseconds windowLook{250};
    // How often the window that waits for a call looks at the time.
    std::chrono::milliseconds tick{100};
    // How long a run of the program waits for another's look at the marks of
    // the runs that share the application; past it, it goes on without.
    std::chrono::milliseconds runsLook{2000};
};

// The stages of the application's life, as the backend that starts it,
// talks to it and ends it sees them. The backend sets each in one place and
// moves only to the stages that may follow.
enum class ApplicationStage {
    // None runs for this program: none started yet, or the last one ended
    // (killed as frozen, crashed, could not start). A call starts one.
    NotRunning,
    // Its process started; it has yet to answer.
    Starting,
    // It answers; its first load has yet to complete.
    Answering,
    // Its first load completed; the program's warm-up is still at work in it.
    WarmingUp,
    // Set up.
    AtWork,
    // The program leaves: none is started any more, and this one is kept,
    // ended or killed within the leaving bound.
    Leaving,
    // Leaving, it was told to end, and the program waits for it to go.
    Ending,
    // Gone as the program left: ended, killed, or none ran.
    Ended,
    // Kept running as the program left: the user's work, other runs, a
    // question of its own to its user.
    Kept,
};

// Whether what the application leaves unanswered gets the starting bound:
// still busy with its own start, or about to be started by the next call.
inline bool stillStarting(ApplicationStage stage)
{
    return stage <= ApplicationStage::WarmingUp;
}

// Every call may block for as long as the application takes. The program
// makes them on threads of its own (ThreadedSpreadsheetLink), never on the
// window's: the link's calls one at a time on one thread, warmUp and
// prepareWorkbook one at a time on another, checkAnswers and leave on
// others, killUnanswering and stage anywhere.
class SpreadsheetBackend : public SpreadsheetLink {
public:
    // The bounds this backend keeps, and the link that calls it waits by.
    virtual ApplicationLimits limits() const { return {}; }
    // Where the application's life stands now. Quick, and never waits for
    // the application.
    virtual ApplicationStage stage() = 0;
    // Starts the application's process, unless it runs already, and returns
    // at once, so that the creations that follow only connect.
    virtual void startEarly() = 0;
    // Connects and makes the application load its spreadsheet code, without
    // showing anything. Between its steps it asks `wanted` whether the user
    // waits for the application meanwhile, and then stops: the warm-up never
    // keeps the user's command waiting for more than the step under way.
    // The application is still starting while it warms up.
    virtual void warmUp(const std::function<bool()>& wanted) = 0;
    // Returns once the application answers a trivial call on a connection of
    // its own, also while another call waits for the user's answer to one of
    // the application's dialogs. Throws SpreadsheetError at once when there is
    // nothing to ask (not started, or gone). A frozen application never
    // answers: the call does not return until its process ends.
    virtual void checkAnswers() = 0;
    // For an application that does not answer: kills at once the process
    // this backend started, unless the user could lose something there (it
    // showed a workbook window, or waits for its user); never one that was
    // running before, and never while the program leaves (leave ends it
    // then). True when it was killed; the next creation starts a fresh one.
    // Does not block.
    virtual bool killUnanswering() = 0;
    // While the application this backend started shows the user a window of
    // its own before it has shown anything else (its document recovery, a
    // question about its profile), that window's title. Calls that need the
    // application wait meanwhile, however long the user takes; they still
    // end on leaving. Quick, and never waits for the application.
    virtual std::optional<QString> windowAwaitingUser() = 0;
    // Tells `gone` whenever a workbook window the application showed the
    // user has gone (the user closed it): the workbook may be wanted ready
    // again. `gone` runs on a thread of the backend's, returns at once and
    // calls nothing of it. A backend that shows nothing tells nothing.
    virtual void tellWhenShownWorkbookGoes(std::function<void()> /*gone*/) {}
    // On leaving the program: ends the application this backend started
    // unless it holds a window or unsaved changes of the user's, or waits for
    // its user in a window of its own; then it is kept running. Returns once
    // it is kept, ended or killed, within the leaving bound whatever the
    // application does, but for a call to an application kept frozen, which
    // never returns. From then on no application is started: a call still
    // under way on another thread fails instead.
    virtual void leave() = 0;
};

// The plugin's entry point.
class SpreadsheetBackendFactory {
public:
    virtual ~SpreadsheetBackendFactory() = default;
    // `windowOf` tells the backend which window the application shows.
    virtual std::unique_ptr<SpreadsheetBackend> makeBackend(const WindowOfProcessGroup& windowOf) = 0;
};

// What the user is told when the spreadsheet application cannot be had.
inline QString spreadsheetNotInstalled()
{
    return QStringLiteral("LibreOffice Calc no está instalado en este equipo. Para instalarlo, escriba en una "
                          "terminal:\nsudo apt install libreoffice-calc");
}

// What a call made while the program ends fails with.
inline QString programEnding()
{
    return QStringLiteral("El programa se está cerrando.");
}

} // namespace tarbo

#define TARBO_SPREADSHEET_BACKEND_IID "example.tarbo.SpreadsheetBackendFactory/3"
Q_DECLARE_INTERFACE(tarbo::SpreadsheetBackendFactory, TARBO_SPREADSHEET_BACKEND_IID)
