/*
 * Runs a dbus-daemon for tests and clears away the processes that joined it. SessionBusDaemon
 * starts the daemon, keeps its address and, on destruction, asks the bus for its clients and ends
 * them before the daemon itself. PrivateSessionBus writes a configuration and service files into a
 * temporary folder and owns such a daemon, while FrozenTarbo puts a stopped process on a given
 * bus. They share isRunning(), which reads a process's state from /proc.
 */
#include "support/session_bus_daemon.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <csignal>

namespace tarbo::test {

namespace {

constexpr int kStartMs = 10'000;
constexpr int kEndMs = 5'000;

// Asks the process to end and kills it if it still runs after kEndMs, so one stubborn client can
// hold up the destructor for about five seconds.
void end(qint64 pid)
{
    ::kill(pid_t(pid), SIGCONT); // a process a test stopped cannot end otherwise
    ::kill(pid_t(pid), SIGTERM);
    QDeadlineTimer deadline(kEndMs);
    // Polls /proc because the process need not be a child of this one, and only a parent can wait
    // for a process.
    while (isRunning(pid) && !deadline.hasExpired())
        QThread::msleep(10);
    if (isRunning(pid))
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace

// The object's own address makes the connection name unique among living buses, since Qt keeps
// connections by name for the whole process.
SessionBusDaemon::SessionBusDaemon(const QString& configuration, const QProcessEnvironment& environment)
    : connectionName_(QStringLiteral("private-session-bus-%1").arg(quintptr(this)))
{
    daemon_.setProcessEnvironment(environment);
    // Standard error stays apart so that a warning cannot be taken for the address line, and can
    // be quoted in error_.
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configuration,
                                                  QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(kStartMs)) {
        error_ = QStringLiteral("dbus-daemon did not start: ") + daemon_.errorString();
        return;
    }
    QDeadlineTimer deadline(kStartMs);
    // Waits in short steps for a whole line, as the address may arrive in pieces. A daemon that
    // exits, over a bad configuration for instance, ends the loop early instead of using up the
    // full time.
    while (!daemon_.canReadLine() && daemon_.state() == QProcess::Running && !deadline.hasExpired())
        daemon_.waitForReadyRead(100);
    if (!daemon_.canReadLine()) {
        error_ =
            QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(daemon_.readAllStandardError());
        return;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

// The order matters: the clients can be listed only while the bus answers, over the connection
// that is dropped next, and the daemon goes last. Without an address there is no bus to ask, so
// that step is skipped.
SessionBusDaemon::~SessionBusDaemon()
{
    if (!address_.isEmpty())
        endEveryClient();
    QDBusConnection::disconnectFromBus(connectionName_);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(kEndMs))
            daemon_.kill();
        daemon_.waitForFinished(kEndMs);
    }
}

QDBusConnection SessionBusDaemon::connection() const
{
    // Later calls get the same connection back, because Qt returns the existing one for a name it
    // already knows.
    return QDBusConnection::connectToBus(address_, connectionName_);
}

std::optional<qint64> SessionBusDaemon::ownerOf(const QString& name) const
{
    const QDBusReply<uint> pid = connection().interface()->servicePid(name);
    if (!pid.isValid())
        return std::nullopt;
    return qint64(pid.value());
}

QProcessEnvironment SessionBusDaemon::clientEnvironment() const
{
    // Starts from the daemon's environment, so a client launched by the test sees the same HOME
    // and other settings as a service launched by the bus.
    QProcessEnvironment environment = daemon_.processEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return environment;
}

void SessionBusDaemon::endEveryClient() const
{
    const QDBusReply<QStringList> names = connection().interface()->registeredServiceNames();
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& name : names.value()) {
        // Each connection has a unique name such as ":1.4", whatever other names it owns, so these
        // alone reach every client. A process with several connections turns up again, but by then
        // it has usually gone and ownerOf() gives nothing.
        if (!name.startsWith(u':'))
            continue;
        const std::optional<qint64> pid = ownerOf(name);
        // This process is on the list too, through connection(), and must not end itself.
        if (pid && *pid != self && *pid != daemon_.processId())
            end(*pid);
    }
}

PrivateSessionBus::PrivateSessionBus(const QProcessEnvironment& environment)
{
    const QString services = folder_.filePath(QStringLiteral("services"));
    QDir().mkpath(services);
    QFile configuration(folder_.filePath(QStringLiteral("session.conf")));
    if (configuration.open(QIODevice::WriteOnly)) {
        // The first folder that holds a service is the one the bus starts
        // it from: the test's own first.
        configuration.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig>\n  <servicedir>"
                            + QFile::encodeName(services)
                            + "</servicedir>\n  <include>" TARBO_TEST_SESSION_BUS "</include>\n</busconfig>\n");
        // Closing writes out what is still buffered, before the daemon reads the file.
        configuration.close();
    }
    // The member order in the class matters here: daemon_ is declared after folder_ and so
    // destroyed first, which keeps the folder in place until the bus has ended.
    daemon_ = std::make_unique<SessionBusDaemon>(configuration.fileName(), environment);
}

bool PrivateSessionBus::addService(const QString& name, const QString& command) const
{
    QFile service(folder_.filePath(QStringLiteral("services/") + name + QStringLiteral(".service")));
    const QByteArray contents = QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, command).toUtf8();
    return service.open(QIODevice::WriteOnly) && service.write(contents) == contents.size();
}

bool PrivateSessionBus::addInstalledServices(const QString& applicationFolder) const
{
    const QDir rules(QStringLiteral(TARBO_SOURCE_DIR "/desktop/dbus"));
    const QStringList templates = rules.entryList({QStringLiteral("*.service.in")}, QDir::Files);
    for (const QString& name : templates) {
        QFile rule(rules.filePath(name));
        if (!rule.open(QIODevice::ReadOnly))
            return false;
        const QByteArray contents =
            rule.readAll().replace("@TARBO_APPLICATION_FOLDER@", QFile::encodeName(applicationFolder));
        // Dropping the last three characters takes off ".in": "name.service.in" is written as
        // "name.service".
        QFile service(folder_.filePath(QStringLiteral("services/") + name.chopped(3)));
        if (!service.open(QIODevice::WriteOnly) || service.write(contents) != contents.size())
            return false;
    }
    // Finding no templates counts as failure, so a moved or empty folder does not pass for a
    // successful installation.
    return !templates.isEmpty();
}

FrozenTarbo::FrozenTarbo(const SessionBusDaemon& bus)
{
    standIn_.setProcessEnvironment(bus.clientEnvironment());
    standIn_.start(QStringLiteral(TARBO_STAND_IN));
    // Compares the owner's process id, not just whether the name is held, so another holder of the
    // name does not count.
    holding_ = QTest::qWaitFor(
        [&] { return bus.ownerOf(QStringLiteral("example.tarbo.Tarbo")) == standIn_.processId(); }, kStartMs);
    // Stopped only once it holds the name, since a stopped process could not ask for it. The bus
    // keeps the name for it, as its connection stays open.
    if (holding_)
        ::kill(pid_t(standIn_.processId()), SIGSTOP);
}

FrozenTarbo::~FrozenTarbo()
{
    // Kills at once because a stopped process would not act on a polite request to terminate until
    // it was continued.
    standIn_.kill();
    standIn_.waitForFinished(kEndMs);
}

bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the name may hold spaces, so read after its ')'.
    const QByteArray line = stat.readAll();
    // Takes the one state character: for "812 (my prog) Z 1 ..." that is "Z", a process that has
    // ended but is not yet reaped.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

QString executableOf(qint64 pid)
{
    // Gives an empty string when the process is gone or its program file no longer exists.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).canonicalFilePath();
}

} // namespace tarbo::test
