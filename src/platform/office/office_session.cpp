#include "platform/office/office_session.h"

#include "platform/office/uno_support.h"
#include "platform/spreadsheet_backend.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/task/InteractionHandler.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace tarbo {

QString defaultOfficeProgram()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty() && QFileInfo(QStringLiteral(TARBO_OFFICE_PROGRAM "/soffice")).isExecutable())
        program = QStringLiteral(TARBO_OFFICE_PROGRAM "/soffice");
    // The office without its spreadsheet part cannot show a workbook.
    const QDir programFolder = QFileInfo(program).canonicalPath();
    return !program.isEmpty() && programFolder.exists(QStringLiteral("libsclo.so")) ? program : QString();
}

} // namespace tarbo

namespace tarbo::office {

using namespace css;
using css::uno::Reference;
using std::chrono::steady_clock;

OUString fileUrl(const QString& path)
{
    return toOUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

QString officePipeName()
{
    return QStringLiteral("tarbo-%1-%2").arg(getuid()).arg(getpid());
}

namespace {

// How long an office that has not answered may take to end once told to.
constexpr std::chrono::seconds kEndingBound{5};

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
// otherwise. A pipe left by an office that died, or one that is ending,
// fails in other ways than refusing the connection: all mean no answer yet.
// Each call makes a connection of its own.
Reference<uno::XComponentContext> resolveOffice()
{
    const Reference<uno::XComponentContext> local = localContext();
    const OUString url = "uno:pipe,name=" + toOUString(officePipeName()) + ";urp;StarOffice.ComponentContext";
    try {
        return {bridge::UnoUrlResolver::create(local)->resolve(url), uno::UNO_QUERY_THROW};
    } catch (const uno::Exception&) {
        return {};
    }
}

// Every document model the office holds. One that is closed meanwhile (the
// warm-up's, say) is passed over.
void forEachDocument(const Reference<frame::XDesktop2>& desktop, const std::function<void(const Reference<frame::XModel>&)>& visit)
{
    const Reference<container::XEnumeration> components = desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        try {
            const Reference<frame::XModel> model(components->nextElement(), uno::UNO_QUERY);
            if (model.is())
                visit(model);
        } catch (const lang::DisposedException&) {
        } catch (const container::NoSuchElementException&) {
        }
    }
}

bool isModified(const Reference<frame::XModel>& model)
{
    const Reference<util::XModifiable> modifiable(model, uno::UNO_QUERY);
    return modifiable.is() && modifiable->isModified();
}

bool isShown(const Reference<frame::XModel>& model)
{
    const Reference<frame::XController> controller = model->getCurrentController();
    if (!controller.is() || !controller->getFrame().is())
        return false;
    const Reference<awt::XWindow2> window(controller->getFrame()->getContainerWindow(), uno::UNO_QUERY);
    return window.is() && window->isVisible();
}

} // namespace

OfficeSession::OfficeSession(Reference<uno::XComponentContext> context, std::shared_ptr<OfficeProcess> process)
    : context_(std::move(context)), process_(std::move(process))
{
    desktop_ = guarded(kNoAnswer, [&] { return frame::Desktop::create(context_); });
}

void OfficeSession::checkConnected() const
{
    guarded(kNoAnswer, [&] { context_->getServiceManager(); });
}

// Seen on LibreOffice 7.4: while the office shows a modal dialog of its own
// (its save question, Text Import, Document in Use), this call on another
// connection is answered at once (within 25 ms), though it needs the
// office's main lock; a stopped office answers nothing on any connection.
void OfficeSession::checkAnswers() const
{
    guarded(kNoAnswer, [&] { desktop_->getFrames()->getCount(); });
}

Reference<task::XInteractionHandler> OfficeSession::officeInteractionHandler()
{
    if (!officeHandler_.is())
        officeHandler_ = guarded(kNoAnswer, [&] {
            return Reference<task::XInteractionHandler>(task::InteractionHandler::createWithParent(context_, nullptr).get());
        });
    return officeHandler_;
}

void OfficeSession::noteWindowShown() const
{
    if (process_)
        process_->noteWindowShown();
}

std::shared_ptr<OfficeProcess> OfficeSession::ownProcess() const
{
    return process_ && process_->runs() ? process_ : nullptr;
}

bool OfficeSession::holdsDocuments() const
{
    bool any = false;
    forEachDocument(desktop_, [&](const Reference<frame::XModel>&) { any = true; });
    return any;
}

bool OfficeSession::holdsUserWork() const
{
    bool inUse = false;
    guarded(kNoAnswer, [&] {
        forEachDocument(desktop_, [&](const Reference<frame::XModel>& model) {
            inUse = inUse || isModified(model) || isShown(model);
        });
    });
    return inUse;
}

void OfficeSession::endOffice(OfficeProcess& process)
{
    bool terminated = true;
    try {
        terminated = desktop_->terminate();
    } catch (const lang::DisposedException&) {
        // The office ended before it could say so.
    } catch (const uno::Exception&) {
        terminated = false;
    }
    if (!terminated || !process.waitGone(kEndingBound))
        process.kill();
}

void OfficeSession::endOfficeIfIdle()
{
    const std::shared_ptr<OfficeProcess> process = ownProcess();
    if (process && !guarded(kNoAnswer, [&] { return holdsDocuments(); }))
        endOffice(*process);
}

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
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(launch_.answerTimeout).count();
    throw SpreadsheetError(QStringLiteral("LibreOffice no ha respondido en %1 segundos.").arg(seconds));
}

} // namespace tarbo::office
