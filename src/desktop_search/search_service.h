#pragma once

#include "desktop_search/remote_matches.h"
#include "desktop_search/search_answers.h"
#include "desktop_search/tarbo_requests.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <optional>

namespace tarbo {

// The desktop's search of the handbook on the session bus: one object that
// answers GNOME Shell as a search provider and KRunner as a runner. It
// leaves when idle; the bus starts it again for the next search.
//
// The members named as the interfaces' methods are what the generated
// adaptors call.
class SearchService : public QObject {
    Q_OBJECT
public:
    // The workbooks are those of the installation at `applicationFolder`.
    SearchService(const QString& applicationFolder, const QDBusConnection& bus, QObject* parent = nullptr);

    // Puts the object on the bus, then takes the search's name; why not,
    // when the bus refuses either (another process owns the name).
    std::optional<QString> publish();

    // org.gnome.Shell.SearchProvider2
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

    // org.kde.krunner1
    RemoteActions Actions();
    void Run(const QString& matchId, const QString& actionId);
    RemoteMatches Match(const QString& query);

signals:
    // Nothing was asked for a while and TARBO has answered every request:
    // the name is given back, and the process may end.
    void idle();

private:
    void called();
    void leaveIfIdle();
    void openTopic(const QString& id, const DesktopLaunch& launch);

    QDBusConnection bus_;
    SearchAnswers answers_;
    TarboRequests tarbo_;
    QTimer idleTimer_;
};

// The search process: on the session bus until idle. Returns its exit
// status; without a bus, or when the name is taken, it says so on stderr.
int runSearchProvider(int argc, char* argv[]);

} // namespace tarbo
