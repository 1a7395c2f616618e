#include "desktop_search/tarbo_requests.h"

#include "application_bus/application_calls.h"
#include "desktop_search/search_log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tarbo {

namespace {

// Longer than the bus's own 25 s for starting a service, so that a TARBO
// the bus starts for the request has all of them.
constexpr int kAnswerMs = 30'000;

} // namespace

TarboRequests::TarboRequests(const QString& applicationFolder, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), applicationFolder_(applicationFolder), bus_(bus)
{
}

void TarboRequests::ask(const Request& request, const DesktopLaunch& launch)
{
    const QDBusMessage call = callFor(request, launch, applicationFolder_);
    const QString method = call.member();
    qCDebug(lcSearch) << "asking TARBO:" << method << call.arguments();
    ++unanswered_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* watcher) {
        watcher->deleteLater();
        const QDBusPendingReply<> reply = *watcher;
        if (reply.isError())
            qCWarning(lcSearch) << "TARBO did not take" << method << reply.error().name() << reply.error().message();
        else
            qCDebug(lcSearch) << "TARBO took" << method;
        if (--unanswered_ == 0)
            emit allAnswered();
    });
}

DesktopLaunch launchAt(uint timestamp)
{
    if (timestamp == 0)
        return {};
    // The form toolkits read the time from: "_TIME" and the time, last.
    return {
        .startupId =
            QStringLiteral("tarbo-search-provider-%1_TIME%2").arg(QCoreApplication::applicationPid()).arg(timestamp)};
}

} // namespace tarbo
