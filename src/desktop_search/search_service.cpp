#include "desktop_search/search_service.h"

#include "application_bus/application_calls.h"
#include "desktop_search/desktop_names.h"
#include "desktop_search/search_log.h"
#include "krunner1_adaptor.h"
#include "search_provider2_adaptor.h"

#include <QCoreApplication>
#include <QDBusError>

#include <cstdio>

Q_LOGGING_CATEGORY(lcSearch, "tarbo.search", QtWarningMsg)

namespace tarbo {

namespace {

// GNOME Shell asks again at each key typed, KRunner too: a pause this long
// ends the search, and the next one starts the process again, which takes
// milliseconds (scripts/bench_search_provider.sh).
constexpr int kIdleMs = 10'000;

} // namespace

SearchService::SearchService(const QString& applicationFolder, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), tarbo_(applicationFolder, bus)
{
    registerRemoteMatchTypes();
    new SearchProvider2Adaptor(this);
    new Krunner1Adaptor(this);
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(kIdleMs);
    connect(&idleTimer_, &QTimer::timeout, this, &SearchService::leaveIfIdle);
    connect(&tarbo_, &TarboRequests::allAnswered, this, &SearchService::called);
}

std::optional<QString> SearchService::publish()
{
    if (!bus_.registerObject(objectPathOf(kSearchBusName), this, QDBusConnection::ExportAdaptors))
        return bus_.lastError().message();
    if (!bus_.registerService(kSearchBusName))
        return QStringLiteral("%1: %2").arg(kSearchBusName, bus_.lastError().message());
    idleTimer_.start();
    return std::nullopt;
}

QStringList SearchService::GetInitialResultSet(const QStringList& terms)
{
    called();
    const QStringList results = answers_.results(terms);
    qCDebug(lcSearch) << "GNOME Shell searched" << terms << "found" << results;
    return results;
}

QStringList SearchService::GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms)
{
    called();
    const QStringList results = answers_.narrowed(previousResults, terms);
    qCDebug(lcSearch) << "GNOME Shell narrowed to" << terms << "found" << results;
    return results;
}

QList<QVariantMap> SearchService::GetResultMetas(const QStringList& identifiers)
{
    called();
    return answers_.metas(identifiers);
}

void SearchService::ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp)
{
    Q_UNUSED(terms)
    called();
    openTopic(identifier, launchAt(timestamp));
}

void SearchService::LaunchSearch(const QStringList& terms, uint timestamp)
{
    called();
    tarbo_.ask({.kind = Request::Kind::FindTopics, .words = terms.join(u' ')}, launchAt(timestamp));
}

RemoteActions SearchService::Actions()
{
    called();
    return {};
}

void SearchService::Run(const QString& matchId, const QString& actionId)
{
    Q_UNUSED(actionId)
    called();
    // KRunner passes no time of the user's choice.
    openTopic(matchId, {});
}

RemoteMatches SearchService::Match(const QString& query)
{
    called();
    const RemoteMatches matches = answers_.matches(query);
    qCDebug(lcSearch) << "KRunner searched" << query << "found" << matches.size();
    return matches;
}

void SearchService::called()
{
    idleTimer_.start();
}

void SearchService::leaveIfIdle()
{
    // A request to TARBO still outstanding keeps the process: its answer
    // restarts the wait.
    if (tarbo_.unanswered() > 0)
        return;
    qCDebug(lcSearch) << "idle: leaving";
    bus_.unregisterService(kSearchBusName);
    emit idle();
}

void SearchService::openTopic(const QString& id, const DesktopLaunch& launch)
{
    const std::optional<Request> request = requestOfResult(id);
    if (!request) {
        qCWarning(lcSearch) << "no topic has the id" << id;
        return;
    }
    tarbo_.ask(*request, launch);
}

int runSearchProvider(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "tarbo-search-provider: no hay bus de sesión: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    SearchService service(QCoreApplication::applicationDirPath(), bus);
    if (const std::optional<QString> why = service.publish()) {
        std::fprintf(stderr, "tarbo-search-provider: no puede ofrecer la búsqueda en el bus: %s\n", qPrintable(*why));
        return 1;
    }
    QObject::connect(&service, &SearchService::idle, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    return application.exec();
}

} // namespace tarbo
