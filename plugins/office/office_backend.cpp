#include "office/office_backend.h"

#include "office/office_application.h"
#include "office/office_connector.h"
#include "office/office_users.h"
#include "office/uno_support.h"

#include <mutex>

namespace tarbo::office {

namespace {

class OfficeBackend : public SpreadsheetBackend {
public:
    explicit OfficeBackend(const OfficeLaunch& launch) : connector_(launch) {}

    std::unique_ptr<SpreadsheetApplication> create() override
    {
        return std::make_unique<OfficeApplication>(session());
    }

    void startEarly() override { connector_.startOffice(); }

    void warmUp(const std::function<bool()>& wanted) override { OfficeApplication::warmUp(session(), wanted); }

    // The connection of its own is kept from one check to the next, and
    // made again once its office is gone. A check left waiting on a frozen
    // office may still be under way on another thread.
    void checkAnswers() override
    {
        std::shared_ptr<OfficeSession> session = answeringSession();
        if (!session)
            session = connector_.separateSession();
        if (!session)
            throw SpreadsheetError(texts::kNoAnswer);
        setAnsweringSession(session);
        try {
            session->checkAnswers();
        } catch (const SpreadsheetError&) {
            setAnsweringSession(nullptr);
            throw;
        }
    }

    bool endUnanswering() override
    {
        const std::shared_ptr<OfficeProcess> process = connector_.process();
        if (!process || !process->runs() || process->mayHoldUserWork() || process->windowAwaitingUser())
            return false;
        process->kill();
        return true;
    }

    std::optional<QString> windowAwaitingUser() override
    {
        const std::shared_ptr<OfficeProcess> process = connector_.process();
        return process ? process->windowAwaitingUser() : std::nullopt;
    }

    // The last run of the program to leave ends the office that a run
    // started, this one or another, unless it holds something of the user's.
    // An office that is still starting holds nothing yet and is not waited
    // for; one that cannot tell what it holds is judged by what this run
    // knows of it, and one that another run started is then left alone.
    void endOnLeaving() override
    {
        const std::shared_ptr<OfficeProcess> started = connector_.stopStarting();
        if (!users_.leave())
            return;
        const bool ownStart = started && started->runs();
        const std::shared_ptr<OfficeProcess> office = ownStart ? started : OfficeProcess::findProgramsOffice();
        // What the office asks its user as it starts (its document recovery)
        // is the user's to answer.
        if (!office || office->windowAwaitingUser())
            return;
        std::shared_ptr<OfficeSession> session;
        bool inUse = !ownStart || office->mayHoldUserWork();
        try {
            session = connector_.separateSession();
            if (session)
                inUse = session->holdsUserWork();
        } catch (const SpreadsheetError&) {
            session.reset();
        }
        if (inUse)
            return;
        if (session)
            session->endOffice(*office);
        else
            office->kill();
    }

private:
    // The shared session. A new connection to an office this run started
    // watches it for the user's documents.
    std::shared_ptr<OfficeSession> session()
    {
        std::shared_ptr<OfficeSession> session = connector_.session();
        const std::lock_guard lock(watchMutex_);
        if (session != watched_) {
            session->watchUserDocuments();
            watched_ = session;
        }
        return session;
    }

    std::shared_ptr<OfficeSession> answeringSession()
    {
        const std::lock_guard lock(answeringMutex_);
        return answering_;
    }
    void setAnsweringSession(std::shared_ptr<OfficeSession> session)
    {
        const std::lock_guard lock(answeringMutex_);
        answering_ = std::move(session);
    }

    OfficeConnector connector_;
    OfficeUsers users_;
    std::mutex watchMutex_;
    std::shared_ptr<OfficeSession> watched_;
    std::mutex answeringMutex_;
    std::shared_ptr<OfficeSession> answering_; // checkAnswers' own
};

} // namespace

std::unique_ptr<SpreadsheetBackend> makeOfficeBackend(const OfficeLaunch& launch)
{
    return std::make_unique<OfficeBackend>(launch);
}

} // namespace tarbo::office
