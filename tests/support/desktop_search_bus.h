#pragma once

#include "support/gdbus_call.h"
#include "support/session_bus_daemon.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace tarbo::test {

// The desktop's search and TARBO as the desktop's session bus has them, on
// a private bus: the bus starts the build's search program from its
// service file, and a stand-in plays TARBO, writing down what it is asked.
// The stand-in is either running, or started by the bus when asked, or not
// installed at all.
class DesktopSearchBus {
public:
    enum class Tarbo { Installed, NotInstalled };

    explicit DesktopSearchBus(Tarbo tarbo = Tarbo::Installed);
    // Ends everything on the bus, the stand-in and the search included.
    ~DesktopSearchBus();
    DesktopSearchBus(const DesktopSearchBus&) = delete;
    DesktopSearchBus& operator=(const DesktopSearchBus&) = delete;

    SessionBusDaemon& bus() { return bus_->daemon(); }
    // Starts the stand-in, as a TARBO already running; false when it did not
    // take TARBO's name on the bus.
    bool startTarbo();
    qint64 tarboProcess() const { return tarbo_.processId(); }
    // What the stand-in was asked so far, {"method": …, "arguments": […]}
    // each, in order.
    QList<QJsonObject> tarboRequests() const;

    // A call of the search's object through gdbus.
    GdbusReply search(const QString& method, const QStringList& arguments = {}) const;
    // The one value a call of the search returns, as a list; fails the case
    // when there is none.
    QVariantList answer(const QString& method, const QStringList& arguments = {}) const;

private:
    QTemporaryDir folder_;
    std::unique_ptr<PrivateSessionBus> bus_;
    QProcess tarbo_;
};

inline const QString kSearchName = QStringLiteral("example.tarbo.Tarbo.SearchProvider");
inline const QString kTarboName = QStringLiteral("example.tarbo.Tarbo");
inline const QString kShellSearch = QStringLiteral("org.gnome.Shell.SearchProvider2.");
inline const QString kRunner = QStringLiteral("org.kde.krunner1.");

// A call of the search's object on a bus through gdbus, as the desktop makes
// it: `method` is one of the interfaces' above ("kRunner + Match").
GdbusReply searchCall(const SessionBusDaemon& bus, const QString& method, const QStringList& arguments = {});

} // namespace tarbo::test
