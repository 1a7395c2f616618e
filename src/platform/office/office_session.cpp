#include "platform/office/office_session.h"

#include "platform/office/uno_support.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/task/InteractionHandler.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <chrono>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace tarbo {

QString defaultOfficeProgram()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty())
        return onPath;
    const QFileInfo usual(QStringLiteral(TARBO_OFFICE_PROGRAM "/soffice"));
    return usual.isExecutable() ? usual.filePath() : QString();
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

bool processRuns(pid_t process)
{
    if (process <= 0 || kill(process, 0) != 0)
        return false;
    // An ended process that nobody reaped yet still answers kill().
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype afterName = fields.lastIndexOf(')');
    return afterName < 0 || fields.mid(afterName + 2, 1) != "Z";
}

} // namespace

OfficeSession::OfficeSession(Reference<uno::XComponentContext> context, pid_t officeProcess)
    : context_(std::move(context)), officeProcess_(officeProcess)
{
    desktop_ = guarded(kNoAnswer, [&] { return frame::Desktop::create(context_); });
}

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

bool OfficeSession::officeProcessRuns() const
{
    return processRuns(officeProcess_);
}

bool OfficeSession::holdsDocuments() const
{
    const Reference<container::XEnumeration> components = desktop_->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        if (Reference<frame::XModel>(components->nextElement(), uno::UNO_QUERY).is())
            return true;
    }
    return false;
}

void OfficeSession::endOfficeIfIdle()
{
    if (!officeProcessRuns())
        return;
    const bool idle = guarded(kNoAnswer, [&] { return !holdsDocuments(); });
    if (!idle)
        return;
    try {
        desktop_->terminate();
    } catch (const lang::DisposedException&) {
        // The office ended before it could say so.
    } catch (const uno::Exception&) {
        throw SpreadsheetError(QStringLiteral("No se ha podido cerrar LibreOffice."));
    }
    const auto deadline = steady_clock::now() + std::chrono::seconds(10);
    while (officeProcessRuns() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

OfficeConnector::OfficeConnector(OfficeLaunch launch) : launch_(std::move(launch)) {}

std::shared_ptr<OfficeSession> OfficeConnector::session()
{
    if (session_) {
        try {
            session_->checkAnswers();
            return session_;
        } catch (const SpreadsheetError&) {
            session_.reset(); // killed or crashed: start a new one
        }
    }
    session_ = connect();
    return session_;
}

std::shared_ptr<OfficeSession> OfficeConnector::connect()
{
    if (const Reference<uno::XComponentContext> running = resolveOffice(); running.is())
        return std::make_shared<OfficeSession>(running, 0);

    const pid_t started = startOffice();
    const auto deadline = steady_clock::now() + launch_.answerTimeout;
    for (;;) {
        if (const Reference<uno::XComponentContext> answered = resolveOffice(); answered.is())
            return std::make_shared<OfficeSession>(answered, started);
        if (steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(launch_.answerTimeout).count();
    throw SpreadsheetError(QStringLiteral("LibreOffice no ha respondido en %1 segundos.").arg(seconds));
}

pid_t OfficeConnector::startOffice() const
{
    if (launch_.program.isEmpty())
        throw SpreadsheetError(QStringLiteral("LibreOffice no está instalado en este equipo."));
    QProcess office;
    office.setProgram(launch_.program);
    office.setArguments({QStringLiteral("--invisible"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                         QStringLiteral("--accept=pipe,name=%1;urp;").arg(officePipeName())});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("URE_BOOTSTRAP"));
    office.setProcessEnvironment(environment);
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    qint64 process = 0;
    if (!office.startDetached(&process))
        throw SpreadsheetError(QStringLiteral("No se ha podido iniciar LibreOffice (%1).").arg(launch_.program));
    return static_cast<pid_t>(process);
}

} // namespace tarbo::office
