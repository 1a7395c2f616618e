#pragma once

// A connection to a running office, and the connector that starts the office
// and connects to it. Internal to the office layer.

#include "platform/office/office_link.h"
#include "platform/office/office_process.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <memory>
#include <mutex>

namespace tarbo::office {

class OfficeSession {
public:
    // `process` is the office this program started, null when the office
    // that answered was running before.
    OfficeSession(css::uno::Reference<css::uno::XComponentContext> context, std::shared_ptr<OfficeProcess> process);

    const css::uno::Reference<css::uno::XComponentContext>& context() const { return context_; }
    const css::uno::Reference<css::frame::XDesktop2>& desktop() const { return desktop_; }

    // Throws SpreadsheetError when the connection is gone. Answered by the
    // office's connection alone: it does not wait while the office is busy.
    void checkConnected() const;
    // Throws SpreadsheetError when the office does not answer; waits while
    // the office is busy in its own work.
    void checkAnswers() const;
    // The office's own dialogs, for every question the program does not answer.
    css::uno::Reference<css::task::XInteractionHandler> officeInteractionHandler();
    // The program shows a window of this office.
    void noteWindowShown() const;

    // Ends the office when this program started it and it holds no document,
    // and waits (bounded) for its process to be gone.
    void endOfficeIfIdle();
    // Whether the office holds a window or unsaved changes of the user's;
    // hidden, unchanged documents do not count. Throws SpreadsheetError when
    // the office does not tell.
    bool holdsUserWork() const;
    // Tells the office to end and waits, bounded, for its process to be gone;
    // an office that refuses, or takes too long, is killed. Only for an
    // office that holds nothing the user could lose.
    void endOffice(OfficeProcess& process);

private:
    // The office this program started, while it runs.
    std::shared_ptr<OfficeProcess> ownProcess() const;
    bool holdsDocuments() const;

    css::uno::Reference<css::uno::XComponentContext> context_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    css::uno::Reference<css::task::XInteractionHandler> officeHandler_;
    std::shared_ptr<OfficeProcess> process_;
};

// Finds the office on this program's pipe, starting it when none answers,
// and keeps the session for the next call as long as the office answers.
// Safe to use from several threads.
class OfficeConnector {
public:
    explicit OfficeConnector(OfficeLaunch launch);

    // Starts the office unless this program's runs already; returns at once.
    void startOffice();
    // The shared session, connecting (and starting the office) when needed.
    std::shared_ptr<OfficeSession> session();
    // A connection of its own to the office that answers now; null when
    // none answers (none started, still starting, or gone).
    std::shared_ptr<OfficeSession> separateSession();
    // The office this program started last, null if none.
    std::shared_ptr<OfficeProcess> process() const;
    // On leaving: no office is started from now on, and a connection under
    // way gives up. The office this program started last, null if none.
    std::shared_ptr<OfficeProcess> stopStarting();

private:
    std::shared_ptr<OfficeSession> connect();
    std::shared_ptr<OfficeSession> sessionOn(const css::uno::Reference<css::uno::XComponentContext>& context) const;
    std::shared_ptr<OfficeProcess> startProcess();
    bool startsStopped() const;

    const OfficeLaunch launch_;
    std::mutex sessionMutex_;
    std::shared_ptr<OfficeSession> session_;
    mutable std::mutex processMutex_;
    std::shared_ptr<OfficeProcess> process_;
    bool startsStopped_ = false;
};

// The name of the pipe the office answers this program on: private to the
// user and to this run.
QString officePipeName();

} // namespace tarbo::office
