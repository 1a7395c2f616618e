/*
 * Claims the program's name on the session bus or passes a start's request to whoever holds it,
 * then turns incoming bus calls into requests. A start goes through claimOrHandOver() or
 * awaitBusCall(), which leave a stage that tells whether this program serves. Each incoming call
 * is checked in its slot and its requests are queued on the event loop. From there they go to the
 * receiver, or wait in held_ until deliverTo() sets one.
 */
#include "presence/session_presence.h"

#include "application_bus/application_calls.h"

#include "application_adaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

namespace tarbo {

namespace {

// The warning threshold keeps the qCInfo lines below silent until a logging rule turns the
// category on.
Q_LOGGING_CATEGORY(lcPresence, "tarbo.presence", QtWarningMsg)

const char* nameOf(SessionPresence::Stage stage)
{
    using enum SessionPresence::Stage;
    switch (stage) {
    case Unclaimed:
        return "unclaimed";
    case Serving:
        return "serving";
    case HandedOver:
        return "handed over";
    case Alone:
        return "alone";
    case Withdrawn:
        return "withdrawn";
    }
    return "?";
}

} // namespace

SessionPresence::SessionPresence(QString applicationFolder, WorkbookFolders folders, QDBusConnection bus)
    : applicationFolder_(std::move(applicationFolder)), folders_(std::move(folders)), bus_(std::move(bus))
{
    new ApplicationAdaptor(this);
}

SessionPresence::~SessionPresence()
{
    withdraw();
}

void SessionPresence::setStage(Stage stage)
{
    qCInfo(lcPresence) << "stage" << nameOf(stage_) << "->" << nameOf(stage);
    stage_ = stage;
}

// The object first: a call that the bus holds for the name is delivered as
// soon as the name is taken.
bool SessionPresence::claim()
{
    if (!bus_.registerObject(busObjectPath(), this))
        return false;
    if (bus_.registerService(busName()))
        return true;
    // A failed claim leaves nothing registered, so the caller can go on without the name.
    bus_.unregisterObject(busObjectPath());
    return false;
}

SessionPresence::Stage SessionPresence::claimOrHandOver(const Request& request, const DesktopLaunch& launch,
                                                        int answerBoundMs)
{
    if (!bus_.isConnected()) {
        qCInfo(lcPresence) << "no session bus:" << bus_.lastError().message();
        setStage(Stage::Alone);
        return stage_;
    }
    if (claim()) {
        setStage(Stage::Serving);
        return stage_;
    }
    const QDBusMessage call = callFor(request, launch, applicationFolder_);
    const QDBusMessage answer = bus_.call(call, QDBus::Block, answerBoundMs);
    // An error reply, such as the one refuse() sends, and a wait past answerBoundMs both end in
    // the else branch, and this start runs alone.
    if (answer.type() == QDBusMessage::ReplyMessage) {
        qCInfo(lcPresence) << "handed" << call.member() << "to the program holding the name";
        setStage(Stage::HandedOver);
    } else {
        qCInfo(lcPresence) << "the program holding the name did not take" << call.member() << ":" << answer.errorName()
                           << answer.errorMessage();
        setStage(Stage::Alone);
    }
    return stage_;
}

std::optional<SessionPresence::Call> SessionPresence::awaitBusCall(int boundMs)
{
    if (!bus_.isConnected()) {
        setStage(Stage::Alone);
        return std::nullopt;
    }
    if (!claim()) {
        qCInfo(lcPresence) << "started for a call, but another program holds the name";
        setStage(Stage::HandedOver);
        return std::nullopt;
    }
    setStage(Stage::Serving);
    if (held_.isEmpty()) {
        // The bus call and its queued deliver() get to run inside this loop. The first held
        // request ends it, or the timer does.
        QEventLoop loop;
        QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
        awaiting_ = &loop;
        loop.exec();
        // The loop is local, so a later deliver() must not find its address here.
        awaiting_ = nullptr;
    }
    // The stage stays Serving after a wait in vain: the name is kept until withdraw().
    if (held_.isEmpty()) {
        qCInfo(lcPresence) << "no call came within" << boundMs << "ms";
        return std::nullopt;
    }
    // If the call was an Open of three workbooks, the first is returned here and the other two
    // reach the receiver through deliverTo().
    return held_.takeFirst();
}

void SessionPresence::deliverTo(Receiver receiver)
{
    receiver_ = std::move(receiver);
    // The list is emptied before the receiver runs, so nothing that happens inside the receiver
    // can change the list being walked.
    for (const Call& call : std::exchange(held_, {}))
        receiver_(call.first, call.second);
}

void SessionPresence::withdraw()
{
    // Lets the destructor follow an explicit withdraw() without effect. The name goes before the
    // object, the reverse of claim(), so the name does not stand without its object.
    if (stage_ != Stage::Serving)
        return;
    bus_.unregisterService(busName());
    bus_.unregisterObject(busObjectPath());
    setStage(Stage::Withdrawn);
}

void SessionPresence::Activate(const QVariantMap& platformData)
{
    receive({Request{}}, launchOf(platformData));
}

void SessionPresence::Open(const QStringList& uris, const QVariantMap& platformData)
{
    if (const std::optional<QList<Request>> requests = requestsToOpen(uris, folders_))
        receive(*requests, launchOf(platformData));
    else
        refuse(QStringLiteral("No es un libro del manual TARBO: %1").arg(uris.join(QStringLiteral(", "))));
}

void SessionPresence::ActivateAction(const QString& action, const QVariantList& parameter,
                                     const QVariantMap& platformData)
{
    if (const std::optional<Request> request = requestOfAction(action, parameter))
        receive({*request}, launchOf(platformData));
    else
        refuse(QStringLiteral("TARBO no tiene la acción «%1» con esos parámetros").arg(action));
}

void SessionPresence::receive(const QList<Request>& requests, const DesktopLaunch& launch)
{
    for (const Request& request : requests) {
        // One event per request keeps their order. The lambda holds its own copy, since the slot's
        // arguments are gone by the time it runs.
        QMetaObject::invokeMethod(
            this, [this, call = Call{request, launch}] { deliver(call); }, Qt::QueuedConnection);
    }
}

void SessionPresence::deliver(const Call& call)
{
    if (receiver_) {
        receiver_(call.first, call.second);
        return;
    }
    held_.append(call);
    if (awaiting_)
        awaiting_->quit();
}

void SessionPresence::refuse(const QString& reason)
{
    qCInfo(lcPresence) << "refused:" << reason;
    // An error reply needs the context of the current bus call, so refusals are made in the slot
    // itself and not in the queued deliver().
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, reason);
}

} // namespace tarbo
