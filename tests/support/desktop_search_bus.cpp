#include "support/desktop_search_bus.h"

#include "support/case_failure.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace tarbo::test {

namespace {

const QString kSearchPath = QStringLiteral("/example/tarbo/Tarbo/SearchProvider");
constexpr int kTarboStartMs = 15'000;

void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        failCase(QStringLiteral("cannot write ") + path);
}

} // namespace

// The build's bus configuration, and a folder of services beside it that
// holds TARBO's (the stand-in) when it is installed.
DesktopSearchBus::DesktopSearchBus(Tarbo tarbo)
{
    const QString services = folder_.filePath(QStringLiteral("services"));
    QDir().mkpath(services);
    if (tarbo == Tarbo::Installed) {
        write(services + QStringLiteral("/example.tarbo.Tarbo.service"),
              "[D-BUS Service]\nName=example.tarbo.Tarbo\nExec=" + QFile::encodeName(TARBO_STAND_IN) + "\n");
    }
    const QString configuration = folder_.filePath(QStringLiteral("session.conf"));
    write(configuration, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                         "<busconfig>\n  <include>" TARBO_TEST_SESSION_BUS "</include>\n  <servicedir>"
                             + QFile::encodeName(services) + "</servicedir>\n</busconfig>\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARBO_STAND_IN_RECORD"), folder_.filePath(QStringLiteral("tarbo.jsonl")));
    bus_ = std::make_unique<SessionBusDaemon>(configuration, environment);
    if (bus_->address().isEmpty())
        failCase(bus_->error());
}

DesktopSearchBus::~DesktopSearchBus()
{
    bus_.reset();
    tarbo_.waitForFinished();
}

bool DesktopSearchBus::startTarbo()
{
    tarbo_.setProcessEnvironment(bus_->clientEnvironment());
    tarbo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tarbo_.start(QStringLiteral(TARBO_STAND_IN));
    return QTest::qWaitFor([this] { return bus_->ownerOf(kTarboName).has_value(); }, kTarboStartMs);
}

QList<QJsonObject> DesktopSearchBus::tarboRequests() const
{
    QFile record(folder_.filePath(QStringLiteral("tarbo.jsonl")));
    QList<QJsonObject> requests;
    if (!record.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : record.readAll().split('\n')) {
        if (!line.isEmpty())
            requests.append(QJsonDocument::fromJson(line).object());
    }
    return requests;
}

GdbusReply DesktopSearchBus::search(const QString& method, const QStringList& arguments) const
{
    return gdbusCall(bus_->address(), kSearchName, kSearchPath, method, arguments);
}

QVariantList DesktopSearchBus::answer(const QString& method, const QStringList& arguments) const
{
    const GdbusReply reply = search(method, arguments);
    if (!reply.ok || reply.values.size() != 1) {
        failCase(QStringLiteral("%1 did not answer one value: %2").arg(method, reply.printed));
        return {};
    }
    return reply.values.first().toList();
}

} // namespace tarbo::test
