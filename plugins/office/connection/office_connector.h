#pragma once

// Finding the office on this program's pipe and connecting to it, starting
// it when none answers.

#include "office/connection/office_session.h"
#include "office/life/office_life.h"
#include "office/process/office_process.h"
#include "office/public/office_backend.h"
#include "office/public/office_connector.h"

#include <QString>

#include <chrono>
#include <memory>
#include <mutex>

namespace tarbo::office {

// Keeps the session for the next call as long as the office answers. Safe to
// use from several threads.
class OfficeConnector {
public:
    // `pipeName`: where the office answers; this run's own pipe unless told.
    explicit OfficeConnector(OfficeLaunch launch, QString pipeName = officePipeName());

    // Starts the office unless this program's runs already; returns at once.
    void startOffice();
    // The shared session, connecting (and starting the office) when needed.
    std::shared_ptr<OfficeSession> session();
    // A connection of its own to the office that answers now; null when
    // none answers (none started, still starting, or gone).
    std::shared_ptr<OfficeSession> separateSession();
    // The office's life: its stage, the office this program started last.
    // Leaving it, no office is started from now on, and a connection under
    // way gives up.
    OfficeLife& life() const { return *life_; }

private:
    // `asked`: when the caller asked for the session.
    std::shared_ptr<OfficeSession> connect(std::chrono::steady_clock::time_point asked);
    std::shared_ptr<OfficeSession> sessionOn(const css::uno::Reference<css::uno::XComponentContext>& context) const;
    std::shared_ptr<OfficeProcess> startProcess();
    // A start that only hands the program's pipe to the office that serves
    // the profile.
    std::shared_ptr<OfficeProcess> startRequest() const;

    const OfficeLaunch launch_;
    const QString pipeName_;
    // Shared with the sessions, which may outlive the connector.
    const std::shared_ptr<OfficeLife> life_;
    std::mutex sessionMutex_;
    std::shared_ptr<OfficeSession> session_;
};

} // namespace tarbo::office
