#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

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

// Whether a process runs: an ended one that its parent has not yet reaped
// does not (the bus's services are reaped by whatever adopted them).
bool isRunning(qint64 pid);

// The name of the program a process runs, resolved.
QString executableOf(qint64 pid);

} // namespace tarbo::test
