#include "office/connection/office_connector.h"

#include "office/office_log.h"
#include "office/office_texts.h"
#include "office/public/office_backend.h"
#include "office/public/office_processes.h"
#include "office/public/office_rules.h"
#include "office/public/uno_border.h"
#include "office/uno/guarded.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <chrono>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;
using std::chrono::steady_clock;

namespace {

constexpr int kDroppedConnectionAttempts = 3;

qint64 msSince(steady_clock::time_point from, steady_clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// The UNO runtime of this process, bootstrapped once from the office's own
// installation (the libraries the program links come from there too).
Reference<uno::XComponentContext> localContext()
{
    static const Reference<uno::XComponentContext> context = [] {
        // The bridge writes to the office's pipe: an office that died must
        // fail the call, not end this program with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        if (!qEnvironmentVariableIsSet("URE_BOOTSTRAP"))
            qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" TARBO_OFFICE_PROGRAM "/fundamentalrc");
        return guarded(texts::kCannotPrepareConnection,
                       [] { return cppu::defaultBootstrap_InitialComponentContext(); });
    }();
    return context;
}

} // namespace

// The office's context when an office answers on the pipe, nothing
// otherwise. Each call makes a connection of its own. A pipe that nobody
// listens on refuses it; one that takes it and drops it at once (an office
// that died or is ending, and, seen on a busy machine, now and then one that
// answers) is asked again, a few times, before that too means no answer.
Reference<uno::XComponentContext> connectToOffice(const QString& pipeName)
{
    const Reference<uno::XComponentContext> local = localContext();
    const OUString url = "uno:pipe,name=" + toOUString(pipeName) + ";urp;StarOffice.ComponentContext";
    for (int attempt = 1;; ++attempt) {
        try {
            return {bridge::UnoUrlResolver::create(local)->resolve(url), uno::UNO_QUERY_THROW};
        } catch (const connection::NoConnectException&) {
            return {};
        } catch (const uno::Exception&) {
            if (attempt == kDroppedConnectionAttempts)
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

OfficeConnector::OfficeConnector(OfficeLaunch launch, QString pipeName)
    : launch_(std::move(launch)), pipeName_(std::move(pipeName)), life_(std::make_shared<OfficeLife>(launch_.limits))
{
}

void OfficeConnector::startOffice()
{
    const std::shared_ptr<OfficeProcess> current = life_->process();
    if (!current || !current->runs())
        startProcess();
}

std::shared_ptr<OfficeProcess> OfficeConnector::startProcess()
{
    if (launch_.program.isEmpty())
        throw SpreadsheetError(spreadsheetNotInstalled());
    return life_->start(
        [&] { return OfficeProcess::start(launch_.program, pipeName_, launch_.windowOf, launch_.limits.windowLook); });
}

std::shared_ptr<OfficeProcess> OfficeConnector::startRequest() const
{
    return life_->startRequest(
        [&] { return OfficeProcess::start(launch_.program, pipeName_, {}, launch_.limits.windowLook); });
}

std::shared_ptr<OfficeSession> OfficeConnector::session()
{
    const auto asked = steady_clock::now();
    const std::lock_guard lock(sessionMutex_);
    if (session_) {
        try {
            session_->checkConnected();
            return session_;
        } catch (const SpreadsheetError&) {
            session_.reset(); // killed or crashed: start a new one
        }
    }
    session_ = connect(asked);
    return session_;
}

std::shared_ptr<OfficeSession> OfficeConnector::separateSession()
{
    const Reference<uno::XComponentContext> answered = connectToOffice(pipeName_);
    return answered.is() ? sessionOn(answered) : nullptr;
}

std::shared_ptr<OfficeSession> OfficeConnector::sessionOn(const Reference<uno::XComponentContext>& context) const
{
    // An office that answers while the started process has ended took over
    // the start: it was running before, and is not this program's.
    std::shared_ptr<OfficeProcess> started = life_->process();
    if (!started || !started->runs())
        started = nullptr;
    life_->answered();
    return std::make_shared<OfficeSession>(context, started, life_);
}

namespace {

// Why a start ended without an answer.
SpreadsheetError startFailure(const OfficeProcess& started)
{
    if (started.killed())
        return SpreadsheetError(texts::kNoAnswer);
    return SpreadsheetError(texts::officeEndedAtStart(started.lastOutput()), SpreadsheetError::Kind::CannotStart);
}

// An office ended without answering: killed, or handed over to an office
// running before, which then answers within moments; or, saying why if it
// said anything, it could not start. One that ended with an error did not
// hand over.
bool startFailed(const OfficeProcess& started, steady_clock::time_point now, std::chrono::milliseconds handOver)
{
    const std::optional<steady_clock::time_point> endedAt = started.endedAt();
    return started.killed() || (endedAt && (started.exitStatus() != 0 || now - *endedAt >= handOver));
}

// Whether the office this program started, which ended before it answered,
// is started once more (afterEndedStart); said in the log either way.
bool startsAgain(const OfficeProcess& ended, bool answered, bool showedItsUser, int earlierEnds,
                 steady_clock::time_point now)
{
    const bool again = afterEndedStart({.killed = ended.killed(),
                                        .answered = answered,
                                        .showedItsUser = showedItsUser,
                                        .mayHoldUserWork = ended.ledger().mayHoldUserWork(),
                                        .earlierEnds = earlierEnds})
                       == AfterEndedStart::StartAgain;
    qCDebug(officeLog).nospace() << "the office " << ended.id() << " ended before it answered (exit status "
                                 << ended.exitStatus().value_or(-1) << ") " << msSince(ended.startedAt(), now)
                                 << " ms after its start; " << (again ? "starting it once more" : "telling the user")
                                 << "; its last lines: " << ended.lastOutput();
    return again;
}

} // namespace

std::shared_ptr<OfficeSession> OfficeConnector::connect(steady_clock::time_point asked)
{
    if (life_->leaving())
        throw SpreadsheetError(programEnding());
    const ApplicationLimits& limits = launch_.limits;
    // Read before asking: a question on another thread (checkAnswers) may
    // meanwhile find the office just started answering, which is no reason
    // to start another. One killed as frozen answered once: not a failed
    // start, but one to replace.
    std::shared_ptr<OfficeProcess> started = life_->process();
    const bool answeredBefore = started && life_->answeredSinceStart();
    if (const Reference<uno::XComponentContext> running = connectToOffice(pipeName_); running.is())
        return sessionOn(running);

    // A start that this call waited for, and that failed meanwhile, is its
    // answer too; a later call tries again.
    if (started && !answeredBefore && started->endedAt() >= asked
        && startFailed(*started, steady_clock::now(), limits.handOver))
        throw startFailure(*started);
    // The process whose end without an answer means that the office could
    // not start: the office's own, or a request that hands the pipe to the
    // office its launcher started again.
    std::shared_ptr<OfficeProcess> request = started;
    if (!started || !started->runs()) {
        started = request = startProcess();
    } else if (answeredBefore) {
        life_->startedAgainByItsLauncher();
        started->ledger().forget();
        request = startRequest();
    }
    const auto giveUp = [&](const SpreadsheetError& failure) {
        if (request != started)
            request->kill();
        return failure;
    };
    // The start's bound does not count the time the office waits for its
    // user in a window of its own.
    // A start that answers at once needs no look at the desktop.
    auto waitingFrom = request->startedAt();
    auto nextWindowLook = waitingFrom + limits.firstCheck;
    bool showedItsUser = false;
    int ends = 0;
    for (;;) {
        if (const Reference<uno::XComponentContext> answered = connectToOffice(pipeName_); answered.is()) {
            qCDebug(officeLog) << "the office answered" << msSince(request->startedAt(), steady_clock::now())
                               << "ms after its start";
            return sessionOn(answered);
        }
        const auto now = steady_clock::now();
        if (life_->leaving())
            throw giveUp(SpreadsheetError(programEnding()));
        if (startFailed(*request, now, limits.handOver)) {
            if (request != started)
                throw startFailure(*request);
            const bool again = startsAgain(*request, life_->answeredSinceStart(), showedItsUser, ends++, now);
            life_->ended(QStringLiteral("it ended before it answered"));
            if (!again)
                throw startFailure(*request);
            // The same start: its bound still counts from its beginning.
            started = request = startProcess();
            nextWindowLook = now + limits.firstCheck;
            continue;
        }
        if (now >= nextWindowLook) {
            if (started->windowAwaitingUser()) {
                waitingFrom = now;
                showedItsUser = true;
            }
            nextWindowLook = now + limits.windowLook;
        }
        if (now - waitingFrom >= limits.starting)
            break;
        // Asking an office that is not there yet costs next to nothing: often,
        // so as to find it as soon as it answers.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits.starting).count();
    qCDebug(officeLog) << "the office" << request->id() << "did not answer within" << seconds
                       << "s of its start; telling the user";
    throw giveUp(SpreadsheetError(texts::officeDidNotAnswer(seconds)));
}

} // namespace tarbo::office
