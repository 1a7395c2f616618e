#include "office/office_connector.h"

#include "office/uno_support.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <chrono>
#include <optional>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace tarbo::office {

using namespace css;
using css::uno::Reference;
using std::chrono::steady_clock;

namespace {

constexpr int kDroppedConnectionAttempts = 3;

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
        return guarded(QStringLiteral("No se ha podido preparar la conexión con LibreOffice."),
                       [] { return cppu::defaultBootstrap_InitialComponentContext(); });
    }();
    return context;
}

// The office's context when an office answers on the pipe, nothing
// otherwise. Each call makes a connection of its own. A pipe that nobody
// listens on refuses it; one that takes it and drops it at once (an office
// that died or is ending, and, seen on a busy machine, now and then one that
// answers) is asked again, a few times, before that too means no answer.
Reference<uno::XComponentContext> resolveOffice()
{
    const Reference<uno::XComponentContext> local = localContext();
    const OUString url = "uno:pipe,name=" + toOUString(officePipeName()) + ";urp;StarOffice.ComponentContext";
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

} // namespace

OfficeConnector::OfficeConnector(OfficeLaunch launch) : launch_(std::move(launch)) {}

void OfficeConnector::startOffice()
{
    const std::shared_ptr<OfficeProcess> current = process();
    if (!current || !current->runs())
        startProcess();
}

// Under the lock, so that leaving either finds the office or stops its start.
std::shared_ptr<OfficeProcess> OfficeConnector::startProcess()
{
    if (launch_.program.isEmpty())
        throw SpreadsheetError(spreadsheetNotInstalled());
    const std::lock_guard lock(processMutex_);
    if (startsStopped_)
        throw SpreadsheetError(programEnding());
    process_ = OfficeProcess::start(launch_.program, officePipeName());
    return process_;
}

std::shared_ptr<OfficeProcess> OfficeConnector::process() const
{
    const std::lock_guard lock(processMutex_);
    return process_;
}

bool OfficeConnector::startsStopped() const
{
    const std::lock_guard lock(processMutex_);
    return startsStopped_;
}

std::shared_ptr<OfficeProcess> OfficeConnector::stopStarting()
{
    const std::lock_guard lock(processMutex_);
    startsStopped_ = true;
    return process_;
}

std::shared_ptr<OfficeSession> OfficeConnector::session()
{
    const std::lock_guard lock(sessionMutex_);
    if (session_) {
        try {
            session_->checkConnected();
            return session_;
        } catch (const SpreadsheetError&) {
            session_.reset(); // killed or crashed: start a new one
        }
    }
    session_ = connect();
    return session_;
}

std::shared_ptr<OfficeSession> OfficeConnector::separateSession()
{
    const Reference<uno::XComponentContext> answered = resolveOffice();
    return answered.is() ? sessionOn(answered) : nullptr;
}

std::shared_ptr<OfficeSession> OfficeConnector::sessionOn(const Reference<uno::XComponentContext>& context) const
{
    // An office that answers while the started process has ended took over
    // the start: it was running before, and is not this program's.
    std::shared_ptr<OfficeProcess> started = process();
    if (!started || !started->runs())
        started = nullptr;
    else
        started->noteAnswered();
    return std::make_shared<OfficeSession>(context, started);
}

std::shared_ptr<OfficeSession> OfficeConnector::connect()
{
    // Read before asking: a question on another thread (checkAnswers) may
    // meanwhile find the office just started answering, which is no reason
    // to start another.
    std::shared_ptr<OfficeProcess> started = process();
    const bool answeredBefore = started && started->answered();
    if (const Reference<uno::XComponentContext> running = resolveOffice(); running.is())
        return sessionOn(running);

    if (!started || !started->runs() || answeredBefore)
        started = startProcess();
    const auto deadline = started->startedAt() + launch_.answerTimeout;
    std::optional<steady_clock::time_point> endedAt;
    for (;;) {
        if (const Reference<uno::XComponentContext> answered = resolveOffice(); answered.is())
            return sessionOn(answered);
        const auto now = steady_clock::now();
        if (now >= deadline)
            break;
        if (startsStopped())
            throw SpreadsheetError(programEnding());
        if (started->killed())
            throw SpreadsheetError(kNoAnswer);
        // Ended without answering: killed, or handed over to an office
        // running before, which then answers within moments.
        if (!started->runs() && now - endedAt.value_or(now) >= kEndingBound)
            throw SpreadsheetError(QStringLiteral("LibreOffice se ha cerrado antes de responder."));
        if (!started->runs() && !endedAt)
            endedAt = now;
        // Asking an office that is not there yet costs next to nothing: often,
        // so as to find it as soon as it answers.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(launch_.answerTimeout).count();
    throw SpreadsheetError(QStringLiteral("LibreOffice no ha respondido en %1 segundos.").arg(seconds));
}

} // namespace tarbo::office
