/*
 * Serves the program's spreadsheet requests by joining the connection to the office, the office's
 * life and the record of the runs using it. Work on workbooks goes through session(), which sets
 * up a new connection before handing it out, while checkAnswers and leave ask over separate ones.
 * Whether an office is killed when frozen, or what becomes of it on leaving, is decided by
 * officeVerdict from facts gathered here. leave signs this run off and drops the ready workbook,
 * so it belongs last.
 */
#include "office/public/office_backend.h"

#include "office/connection/office_connector.h"
#include "office/life/office_runs.h"
#include "office/office_log.h"
#include "office/office_texts.h"
#include "office/process/office_processes.h"
#include "office/public/office_rules.h"
#include "office/public/recent_files_sweeper.h"
#include "office/public/uno_border.h"
#include "office/workbooks/office_application.h"
#include "office/workbooks/ready_workbook.h"
#include "office/workbooks/warm_up.h"

#include <QFileInfo>

#include <mutex>

namespace tarbo::office {

namespace {

class OfficeBackend : public SpreadsheetBackend {
public:
    explicit OfficeBackend(const OfficeLaunch& launch) : connector_(launch), runs_(launch.limits.runsLook) {}

    ApplicationLimits limits() const override { return connector_.life().limits(); }
    ApplicationStage stage() override { return connector_.life().stage(); }

    std::unique_ptr<SpreadsheetApplication> create() override
    {
        // The application shares ready_ with prepareWorkbook, so both work on the same prepared
        // workbook.
        return std::make_unique<OfficeApplication>(session(), ready_);
    }

    void startEarly() override { connector_.startOffice(); }

    void warmUp(const std::function<bool()>& wanted) override
    {
        // Must exist before session() is called, so that connecting counts as warming up too; it
        // ends with the scope, also when a step throws.
        const OfficeLife::WarmUp warming(connector_.life());
        warmUpOffice(session(), wanted);
    }

    void tellWhenShownWorkbookGoes(std::function<void()> gone) override { ready_->tellWhenShownGoes(std::move(gone)); }

    void prepareWorkbook(const QString& path, const WorkbookPasswords& passwords) override
    {
        const QFileInfo info(path);
        // A missing or unreadable file is passed over silently, before session() could start an
        // office for it.
        if (info.isFile() && info.isReadable())
            ready_->prepare(*session(), info.canonicalFilePath(), passwords);
    }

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
            // Forgotten on failure, so that the next check connects anew instead of asking a dead
            // connection.
            setAnsweringSession(nullptr);
            throw;
        }
    }

    bool killUnanswering() override
    {
        const std::shared_ptr<OfficeProcess> process = connector_.life().process();
        if (!process || !process->runs())
            return false;
        // These facts come from the process and the runs, not from a call to the office, which
        // would not answer now.
        const OfficeVerdict verdict = officeVerdict({.occasion = OfficeFacts::Occasion::Frozen,
                                                     .startedBy = OfficeFacts::Starter::ThisRun,
                                                     .otherRunsUseIt = runs_.othersUse(),
                                                     .awaitsUser = process->windowAwaitingUser().has_value(),
                                                     .userWorkSeen = process->ledger().mayHoldUserWork()});
        const QString why = QStringLiteral("frozen: ") + QString::fromLatin1(verdict.why);
        // Any fate but Kill leaves the office running, and the caller gets false just as when
        // there was no office to kill.
        if (verdict.fate != OfficeFate::Kill) {
            qCDebug(officeLog).noquote() << "kept the office" << process->id() << "running," << why;
            return false;
        }
        return connector_.life().killUnanswering(why);
    }

    std::optional<QString> windowAwaitingUser() override
    {
        const std::shared_ptr<OfficeProcess> process = connector_.life().process();
        return process ? process->windowAwaitingUser() : std::nullopt;
    }

    // The office that a run started (this one or another) is ended by the
    // last run to leave, as the lifetime rule says, within the leaving
    // bound: the office's life watches over that.
    void leave() override
    {
        OfficeLife& life = connector_.life();
        const std::shared_ptr<OfficeProcess> started = life.beginLeaving();
        const bool othersUseIt = !runs_.leave();
        const bool ownStart = started && started->runs();
        // Another run's office is looked for only when this run has none running. If
        // programsOffice() gives 4321, that process is taken as AnotherRun's; if it gives 0,
        // office stays null and the starter is NoRun.
        const pid_t found = ownStart ? 0 : programsOffice();
        const std::shared_ptr<OfficeProcess> office = ownStart ? started
                                                      : found  ? OfficeProcess::running(found)
                                                               : nullptr;
        OfficeFacts facts{.occasion = OfficeFacts::Occasion::Leaving,
                          .startedBy = ownStart ? OfficeFacts::Starter::ThisRun
                                       : office ? OfficeFacts::Starter::AnotherRun
                                                : OfficeFacts::Starter::NoRun,
                          .otherRunsUseIt = othersUseIt};
        // office is used unchecked inside, so the rule must not hold for NoRun, the case where it
        // is null.
        if (isThisRunsToEnd(facts)) {
            facts.awaitsUser = office->windowAwaitingUser().has_value();
            facts.userWorkSeen = office->ledger().mayHoldUserWork();
        }
        const OfficeVerdict unanswered = officeVerdict(facts);
        // The verdict for a silent office is handed over before anything is asked of it, so a
        // question that hangs below already has its outcome settled.
        life.leaveWith(office, unanswered.fate,
                       QStringLiteral("should it not answer: ") + QString::fromLatin1(unanswered.why));
        ready_->drop();
        std::shared_ptr<OfficeSession> session;
        // A failure here leaves session null, which settleLeaving receives like an office that did
        // not answer.
        try {
            if (isThisRunsToEnd(facts))
                session = connector_.separateSession();
        } catch (const SpreadsheetError&) { // gone meanwhile: no answer
        }
        settleLeaving(life, session, facts, [](const OfficeSession& asked) { return asked.holdsUserWork(); });
    }

private:
    // The shared session. A new connection keeps track of the office's
    // documents, and of the user's in an office this run started, and
    // keeps the program's out of the desktop's Recent files.
    std::shared_ptr<OfficeSession> session()
    {
        std::shared_ptr<OfficeSession> session = connector_.session();
        const std::lock_guard lock(watchMutex_);
        // Set up once per connection, under the lock, so a second caller waits until the setup is
        // done. watched_ is assigned last: if a step throws, the next call tries again.
        if (session != watched_) {
            session->keepOwnDocumentsOutOfRecentFiles(recentFiles_);
            session->watchDocuments();
            watched_ = session;
        }
        return session;
    }

    std::shared_ptr<OfficeSession> answeringSession()
    {
        // The lock covers only the copying of the pointer, never a question to the office, so a
        // frozen check blocks no other thread. The copy keeps the session alive if it is replaced
        // meanwhile.
        const std::lock_guard lock(answeringMutex_);
        return answering_;
    }
    void setAnsweringSession(std::shared_ptr<OfficeSession> session)
    {
        const std::lock_guard lock(answeringMutex_);
        answering_ = std::move(session);
    }

    OfficeConnector connector_;
    OfficeRuns runs_;
    const std::shared_ptr<ReadyWorkbook> ready_ = std::make_shared<ReadyWorkbook>();
    const std::shared_ptr<RecentFilesSweeper> recentFiles_ = std::make_shared<RecentFilesSweeper>();
    std::mutex watchMutex_;
    // Holding the session, not just its address, keeps a later one from being mistaken for it.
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
