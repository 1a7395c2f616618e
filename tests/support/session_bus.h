#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>

namespace tarbo::test {

// A session bus of the test's own: a bus daemon with a configuration of its
// own, which starts the services the test gives it (with the environment
// given here) and no others. The daemon, and whatever it started, end with
// this object.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start.
    QString address() const { return address_; }
    // A service file: the bus runs `command` (a line as a service file's
    // Exec= has it) for a call to `name` that no one holds.
    void addService(const QString& name, const QString& command) const;
    // A service file as an installation lays it out.
    bool addServiceFile(const QString& path) const;
    // A connection of the test's own.
    QDBusConnection connection(const QString& connectionName) const;
    // The process that holds a name; 0 when none does.
    qint64 ownerOf(const QString& name) const;
    // The processes that the daemon started, still running.
    QList<qint64> servicesStarted() const;

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

} // namespace tarbo::test
