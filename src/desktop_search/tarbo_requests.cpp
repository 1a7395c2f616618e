#include "desktop_search/tarbo_requests.h"

#include "desktop_search/desktop_names.h"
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

TarboRequests::TarboRequests(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {}

void TarboRequests::openWorkbook(const QUrl& workbook, const QVariantMap& platformData)
{
    send(QStringLiteral("Open"), {QStringList{workbook.toString(QUrl::FullyEncoded)}, platformData});
}

void TarboRequests::findTopics(const QString& words, const QVariantMap& platformData)
{
    send(QStringLiteral("ActivateAction"), {QString(kFindTopicsAction), QVariantList{words}, platformData});
}

void TarboRequests::send(const QString& method, const QVariantList& arguments)
{
    QDBusMessage request =
        QDBusMessage::createMethodCall(kTarboBusName, objectPathOf(kTarboBusName), kTarboInterface, method);
    request.setArguments(arguments);
    qCDebug(lcSearch) << "asking TARBO:" << method << arguments;
    ++unanswered_;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(request, kAnswerMs), this);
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

QVariantMap platformDataAt(uint timestamp)
{
    if (timestamp == 0)
        return {};
    // The form toolkits read the time from: "_TIME" and the time, last.
    const QString startupId =
        QStringLiteral("tarbo-search-provider-%1_TIME%2").arg(QCoreApplication::applicationPid()).arg(timestamp);
    return {{QStringLiteral("desktop-startup-id"), startupId}};
}

} // namespace tarbo
