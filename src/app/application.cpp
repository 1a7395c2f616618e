#include "app/application.h"

#include "app/main_window.h"
#include "app/request_desk.h"
#include "app/services.h"
#include "app/texts.h"
#include "desktop/desktop_windows.h"
#include "desktop/termination_signals.h"
#include "desktop/translations.h"
#include "help/chm_help_viewer.h"
#include "help/help_desktop.h"
#include "presence/session_presence.h"
#include "requests/command_line.h"
#include "spreadsheet/spreadsheet_plugin.h"
#include "spreadsheet/threaded_spreadsheet_link.h"
#include "workbooks/workbook_password.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSessionManager>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace tarbo {

namespace {

// The desktop session's end is the system shutting down for the main window:
// its close handler asks, where the session manager lets the program ask,
// and Cancel cancels the logout as far as the session manager allows.
void closeMainWindowOnSessionEnd(QSessionManager& session, MainWindow* mainWindow)
{
    if (!mainWindow || !mainWindow->isVisible() || !session.allowsInteraction())
        return;
    const bool closed = mainWindow->close();
    session.release();
    if (!closed)
        session.cancel();
}

// The folder of the program itself, known before the application object.
QString programFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// What the desktop's launch of this start lets a window take, read before
// the toolkit takes it: the program serving the name may be the one to show
// what this start asks.
DesktopLaunch launchOfThisStart()
{
    return {qEnvironmentVariable("DESKTOP_STARTUP_ID"), qEnvironmentVariable("XDG_ACTIVATION_TOKEN")};
}

// One program per session: what this start does first, once it has its
// place on the session bus. That is the command line's request, unless it
// was handed to the program that runs already (nothing then: this start has
// nothing more to do). A start by the bus does what the call it was started
// for asks, or the plain start when none came in time.
std::optional<SessionPresence::Call> firstRequest(SessionPresence& presence, const CommandLine& commandLine,
                                                  const DesktopLaunch& launch)
{
    // The toolkit gives this start's own launch to the first window shown.
    SessionPresence::Call first{commandLine.request, {}};
    if (commandLine.forBusCall) {
        if (const std::optional<SessionPresence::Call> call = presence.awaitBusCall())
            first = *call;
    } else {
        presence.claimOrHandOver(commandLine.request, launch);
    }
    if (presence.stage() == SessionPresence::Stage::HandedOver)
        return std::nullopt;
    return first;
}

// The text a command line asks for, or why it is refused.
void print(const CommandLine& commandLine)
{
    std::fputs(commandLine.text.toLocal8Bit().constData(),
               commandLine.outcome == CommandLine::Outcome::Print ? stdout : stderr);
}

} // namespace

// The office's window comes forward too: the program's own windows, shown
// after it, may have covered it.
ThreadedSpreadsheetLink::AwaitingUserNotice officeAwaitingUserNotice(MessageBoxes& messages)
{
    return [&messages](const std::optional<QString>& window) {
        std::optional<Message> notice;
        if (window)
            notice = Message{texts::officeAwaitsUser(*window), texts::kOfficeAwaitsUserTitle, MessageIcon::Information};
        messages.setNotice(QApplication::activeWindow(), notice);
        for (const ShownWindow& shown : window ? shownWindows() : QList<ShownWindow>()) {
            if (shown.title == *window) {
                bringWindowForward(shown.id);
                break;
            }
        }
    };
}

int runApplication(int argc, char* argv[])
{
    // The name gives the user's data folder, where the user's copies of the
    // workbooks that an argument may name lie.
    QCoreApplication::setApplicationName(QStringLiteral("tarbo"));
    const QString applicationFolder = programFolder();
    // A command line that only asks for a text, or that is refused, starts
    // nothing: neither the office nor a window.
    const WorkbookFolders folders = workbookFolders(applicationFolder, userDataFolder());
    const CommandLine commandLine = readCommandLine(argumentsOf(argc, argv), folders);
    if (commandLine.outcome != CommandLine::Outcome::Run) {
        print(commandLine);
        return commandLine.exitStatus();
    }

    // Ended from outside, the program asks nothing: it leaves its event loop,
    // and the way out below ends the office as on every other way. The
    // signals are caught before the office starts, so that none can leave it
    // behind.
    TerminationSignals termination;
    const DesktopLaunch launch = launchOfThisStart();
    QApplication app(argc, argv);
    // The desktop entry gives the windows their icon and their place in the
    // desktop's menu.
    QApplication::setDesktopFileName(QStringLiteral(TARBO_APP_ID));

    // Before an office or a window of its own.
    SessionPresence presence(applicationFolder, folders);
    const std::optional<SessionPresence::Call> first = firstRequest(presence, commandLine, launch);
    if (!first)
        return 0;

    // The office takes longest to be ready: it starts first, while the rest
    // of the program gets ready, and warms up beside it. Where it cannot, the
    // first command says why.
    QtMessageBoxes messages;
    ThreadedSpreadsheetLink spreadsheets(
        loadSpreadsheetBackend(applicationFolder + QStringLiteral("/plugins"), windowOfProcessGroup));
    spreadsheets.setAwaitingUserNotice(officeAwaitingUserNotice(messages));
    spreadsheets.startEarly();

    termination.deliverToEventLoop();
    QObject::connect(&termination, &TerminationSignals::terminationRequested,
                     [](int signalNumber) { leaveEventLoop(128 + signalNumber); });
    installSpanishTranslations(app);

    QtMousePointer pointer;
    QtDesktopServices desktop;
    QtDesktopShell shell;
    QtHelpDesktop helpDesktop;
    ChmHelpViewer help(applicationFolder, helpDesktop);
    const Services services{applicationFolder,
                            messages,
                            pointer,
                            desktop,
                            shell,
                            help,
                            spreadsheets,
                            readWorkbookPasswords(applicationFolder),
                            userDataFolder()};

    auto windows = std::make_unique<RequestDesk>(services);
    QObject::connect(&app, &QGuiApplication::commitDataRequest,
                     [&](QSessionManager& session) { closeMainWindowOnSessionEnd(session, windows->mainWindow()); });
    // A program that is leaving takes no more requests: a later start runs.
    QObject::connect(windows.get(), &RequestDesk::leaving, &presence, &SessionPresence::withdraw);
    windows->carryOut(first->first, first->second);
    presence.deliverTo([&](const Request& request, const DesktopLaunch& later) { windows->carryOut(request, later); });
    const int exitCode = app.exec();

    presence.deliverTo({}); // the windows go
    windows.reset();
    if (!spreadsheets.leave()) {
        // A thread is still inside a call to an office left running with the
        // user's work: the process ends without unwinding under it.
        std::fflush(nullptr);
        _exit(exitCode);
    }
    return exitCode;
}

} // namespace tarbo
