/*
 * Runs a private dbus-daemon for a test from a configuration written into a temporary folder, and
 * answers questions about the names and processes on it. The constructor lays out the folder,
 * starts the daemon and reads its address from standard output; connection() and ownerOf() then
 * depend on that address. Processes are tied to the daemon by their parent in /proc, which is also
 * how the destructor finds what to kill.
 */
#include "support/session_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>

#include <signal.h>

namespace tarbo::test {

namespace {

// Both %1 markers become the temporary folder: the socket is made there, and services/ below it is
// the one service folder named, so services installed on the system are not offered.
const char kConfiguration[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The parent of a process, from its /proc/<pid>/stat ("pid (name) state ppid ...").
qint64 parentOf(qint64 process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The name may itself hold spaces or brackets, so the split starts after the last ')'. For
    // "812 (my prog) S 77 ..." the fields are "S", "77", ..., and field 1 gives 77.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

} // namespace

PrivateSessionBus::PrivateSessionBus(const QProcessEnvironment& environment)
{
    QDir().mkpath(dir_.path() + QStringLiteral("/services"));
    QFile configuration(dir_.path() + QStringLiteral("/session.conf"));
    if (!configuration.open(QIODevice::WriteOnly))
        return;
    configuration.write(QString::fromLatin1(kConfiguration).arg(dir_.path()).toUtf8());
    configuration.close();
    daemon_.setProcessEnvironment(environment);
    // Without forking, the daemon stays the process that daemon_ knows, so processId() and kill()
    // reach it.
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                                  QStringLiteral("--config-file=") + configuration.fileName()});
    if (daemon_.waitForStarted(10000) && daemon_.waitForReadyRead(10000))
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The children must be listed while the daemon lives: once it ends they get another parent and
    // can no longer be found.
    for (const qint64 service : servicesStarted())
        kill(static_cast<pid_t>(service), SIGKILL);
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

void PrivateSessionBus::addService(const QString& name, const QString& command) const
{
    QFile service(dir_.path() + QStringLiteral("/services/") + name + QStringLiteral(".service"));
    if (service.open(QIODevice::WriteOnly))
        service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, command).toUtf8());
}

bool PrivateSessionBus::addServiceFile(const QString& path) const
{
    return QFile::copy(path, dir_.path() + QStringLiteral("/services/") + QFileInfo(path).fileName());
}

QDBusConnection PrivateSessionBus::connection(const QString& connectionName) const
{
    return QDBusConnection::connectToBus(address_, connectionName);
}

qint64 PrivateSessionBus::ownerOf(const QString& name) const
{
    // Qt keeps connections by name for the whole process, so this one is dropped after each call;
    // left open, it would be handed out again even for another bus.
    QDBusConnection bus = connection(QStringLiteral("tarbo-test-owner"));
    const QDBusReply<uint> owner = bus.interface()->servicePid(name);
    QDBusConnection::disconnectFromBus(QStringLiteral("tarbo-test-owner"));
    return owner.isValid() ? owner.value() : 0;
}

QList<qint64> PrivateSessionBus::servicesStarted() const
{
    QList<qint64> started;
    const qint64 daemon = daemon_.processId();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 process = entry.toLongLong(&isProcess);
        // A daemon that is not running has process id 0, and parentOf() also gives 0 for a process
        // it cannot read; the check on daemon keeps those from matching.
        if (isProcess && daemon > 0 && parentOf(process) == daemon)
            started.append(process);
    }
    return started;
}

} // namespace tarbo::test
