#pragma once

// What the office plugin offers the program: the spreadsheet link and the
// life of the application's process. Header-only and Qt Core only, like
// spreadsheet_link.h: the plugin implements it without linking the program.

#include "spreadsheet/spreadsheet_link.h"

#include <QtPlugin>

#include <functional>
#include <memory>
#include <optional>

namespace tarbo {

// What a backend asks the desktop: the title of a window on screen that a
// process of the group shows, if any.
using WindowOfProcessGroup = std::function<std::optional<QString>(qint64 processGroup)>;

// Every call may block for as long as the application takes. The program
// makes them on threads of its own (ThreadedSpreadsheetLink), never on the
// window's: the link's calls one at a time on one thread, warmUp and
// prepareWorkbook one at a time on another, checkAnswers and leave on
// others, killUnanswering anywhere.
class SpreadsheetBackend : public SpreadsheetLink {
public:
    // Starts the application's process, unless it runs already, and returns
    // at once, so that the creations that follow only connect.
    virtual void startEarly() = 0;
    // Connects and makes the application load its spreadsheet code, without
    // showing anything. Between its steps it asks `wanted` whether the user
    // waits for the application meanwhile, and then stops: the warm-up never
    // keeps the user's command waiting for more than the step under way.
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
    // running before. True when it was killed; the next creation starts a
    // fresh one. Does not block.
    virtual bool killUnanswering() = 0;
    // While the application this backend started shows the user a window of
    // its own before it has shown anything else (its document recovery, a
    // question about its profile), that window's title. Calls that need the
    // application wait meanwhile, however long the user takes; they still
    // end on leaving. Quick, and never waits for the application.
    virtual std::optional<QString> windowAwaitingUser() = 0;
    // Whether the application this backend started has loaded a workbook
    // (the warm-up's, or the user's) since it started. Its first load also
    // loads its spreadsheet code, slowly on a busy machine: until then it is
    // still starting. Quick, and never waits for the application. A backend
    // that loads nothing has nothing to load first.
    virtual bool hasLoadedAWorkbook() { return true; }
    // Tells `gone` whenever a workbook window the application showed the
    // user has gone (the user closed it): the workbook may be wanted ready
    // again. `gone` runs on a thread of the backend's, returns at once and
    // calls nothing of it. A backend that shows nothing tells nothing.
    virtual void tellWhenShownWorkbookGoes(std::function<void()> /*gone*/) {}
    // On leaving the program: ends the application this backend started
    // unless it holds a window or unsaved changes of the user's, or waits for
    // its user in a window of its own; then it is kept running. Blocks while
    // the application takes to answer. From then on no application is
    // started: a call still under way on another thread fails instead.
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

#define TARBO_SPREADSHEET_BACKEND_IID "example.tarbo.SpreadsheetBackendFactory/2"
Q_DECLARE_INTERFACE(tarbo::SpreadsheetBackendFactory, TARBO_SPREADSHEET_BACKEND_IID)
