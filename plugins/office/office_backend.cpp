#include "office/office_backend.h"

#include "office/office_application.h"
#include "office/office_connector.h"
#include "office/uno_support.h"

#include <mutex>

namespace tarbo::office {

namespace {

class OfficeBackend : public SpreadsheetBackend {
public:
    explicit OfficeBackend(const OfficeLaunch& launch) : connector_(launch) {}

    std::unique_ptr<SpreadsheetApplication> create() override
    {
        return std::make_unique<OfficeApplication>(connector_.session());
    }

    void startEarly() override { connector_.startOffice(); }

    void warmUp() override { OfficeApplication::warmUp(connector_.session()); }

    // The connection of its own is kept from one check to the next, and
    // made again once its office is gone. A check left waiting on a frozen
    // office may still be under way on another thread.
    void checkAnswers() override
    {
        std::shared_ptr<OfficeSession> session = answeringSession();
        if (!session)
            session = connector_.separateSession();
        if (!session)
            throw SpreadsheetError(kNoAnswer);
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
        if (!process || !process->runs() || process->windowShown())
            return false;
        process->kill();
        return true;
    }

    // An office that is still starting holds nothing yet and is not waited
    // for; one that cannot tell what it holds is judged by what the program
    // showed in it.
    void endOnLeaving() override
    {
        const std::shared_ptr<OfficeProcess> process = connector_.stopStarting();
        if (!process || !process->runs())
            return;
        std::shared_ptr<OfficeSession> session;
        bool inUse = process->windowShown();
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
            session->endOffice(*process);
        else
            process->kill();
    }

private:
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
    std::mutex answeringMutex_;
    std::shared_ptr<OfficeSession> answering_; // checkAnswers' own
};

} // namespace

std::unique_ptr<SpreadsheetBackend> makeOfficeBackend(const OfficeLaunch& launch)
{
    return std::make_unique<OfficeBackend>(launch);
}

} // namespace tarbo::office
