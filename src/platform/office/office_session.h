#pragma once

// The connection to a running office, shared by every application object of
// one link. Internal to the office layer.

#include "platform/office/office_link.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <memory>
#include <sys/types.h>

namespace tarbo::office {

class OfficeSession {
public:
    // `officeProcess` is the office this program started, 0 when it found one.
    OfficeSession(css::uno::Reference<css::uno::XComponentContext> context, pid_t officeProcess);

    const css::uno::Reference<css::uno::XComponentContext>& context() const { return context_; }
    const css::uno::Reference<css::frame::XDesktop2>& desktop() const { return desktop_; }

    // Throws SpreadsheetError when the office no longer answers.
    void checkAnswers() const;
    // The office's own dialogs, for every question the program does not answer.
    css::uno::Reference<css::task::XInteractionHandler> officeInteractionHandler();

    // Ends the office when this program started it and it holds no document,
    // and waits (bounded) for its process to be gone.
    void endOfficeIfIdle();

private:
    bool officeProcessRuns() const;
    bool holdsDocuments() const;

    css::uno::Reference<css::uno::XComponentContext> context_;
    css::uno::Reference<css::frame::XDesktop2> desktop_;
    css::uno::Reference<css::task::XInteractionHandler> officeHandler_;
    pid_t officeProcess_;
};

// Finds the office, starting it when none answers, and keeps the session for
// the next creation as long as the office answers.
class OfficeConnector {
public:
    explicit OfficeConnector(OfficeLaunch launch);

    std::shared_ptr<OfficeSession> session();

private:
    std::shared_ptr<OfficeSession> connect();
    pid_t startOffice() const;

    OfficeLaunch launch_;
    std::shared_ptr<OfficeSession> session_;
};

// The name of the pipe the office answers this program on: private to the
// user and to this run.
QString officePipeName();

} // namespace tarbo::office
