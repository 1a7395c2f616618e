#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tarbo::test {

// A session bus of our own, from a bus configuration that says which
// services it may start. Whatever joins it is ours: on the way out every
// process on it ends, those the bus started included, then the bus.
class SessionBusDaemon {
public:
    // The bus's own environment, which the services it starts inherit.
    explicit SessionBusDaemon(const QString& configuration,
                              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~SessionBusDaemon();
    SessionBusDaemon(const SessionBusDaemon&) = delete;
    SessionBusDaemon& operator=(const SessionBusDaemon&) = delete;

    // Empty when the bus did not start; then error() says why.
    QString address() const { return address_; }
    QString error() const { return error_; }

    // A connection of this process to the bus.
    QDBusConnection connection() const;
    // The process that owns a name on the bus, if any does.
    std::optional<qint64> ownerOf(const QString& name) const;
    // An environment for a process of ours on the bus, as on a desktop.
    QProcessEnvironment clientEnvironment() const;

private:
    void endEveryClient() const;

    QProcess daemon_;
    QString address_;
    QString error_;
    QString connectionName_;
};

// A session bus of a test's own on the tests' bus configuration, which also
// starts the services that the test lays out for it, in place of the
// build's of the same name.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    SessionBusDaemon& daemon() const { return *daemon_; }
    // A service file: the bus runs `command` (a line as a service file's
    // Exec= has it) for a call to `name` that no one holds.
    bool addService(const QString& name, const QString& command) const;
    // The service files that the install rules make (desktop/dbus), for the
    // installation at `applicationFolder`: the program's and its search's,
    // as a desktop's bus has them.
    bool addInstalledServices(const QString& applicationFolder) const;

private:
    QTemporaryDir folder_;
    std::unique_ptr<SessionBusDaemon> daemon_;
};

// A program that holds TARBO's name on a bus and has stopped answering (the
// stand-in for TARBO, stopped once it has the name), as one frozen or held
// in a debugger would be.
class FrozenTarbo {
public:
    explicit FrozenTarbo(const SessionBusDaemon& bus);
    ~FrozenTarbo();
    FrozenTarbo(const FrozenTarbo&) = delete;
    FrozenTarbo& operator=(const FrozenTarbo&) = delete;

    // 0 when it did not take the name.
    qint64 process() const { return holding_ ? standIn_.processId() : 0; }

private:
    QProcess standIn_;
    bool holding_ = false;
};

// Whether a process runs: an ended one that its parent has not yet reaped
// does not (the bus's services are reaped by whatever adopted them).
bool isRunning(qint64 pid);

// The name of the program a process runs, resolved.
QString executableOf(qint64 pid);

} // namespace tarbo::test
