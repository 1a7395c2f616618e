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

} // namespace

// The build's bus configuration, with TARBO's service (the stand-in) when
// it is installed.
DesktopSearchBus::DesktopSearchBus(Tarbo tarbo)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Must be set before the bus is made from this environment; tarboRequests() reads the same
    // file.
    environment.insert(QStringLiteral("TARBO_STAND_IN_RECORD"), folder_.filePath(QStringLiteral("tarbo.jsonl")));
    bus_ = std::make_unique<PrivateSessionBus>(environment);
    if (bus_->daemon().address().isEmpty())
        failCase(bus_->daemon().error());
    if (tarbo == Tarbo::Installed && !bus_->addService(kTarboName, QStringLiteral(TARBO_STAND_IN)))
        failCase(QStringLiteral("cannot lay out TARBO's service"));
}

DesktopSearchBus::~DesktopSearchBus()
{
    bus_.reset();
    tarbo_.waitForFinished();
}

bool DesktopSearchBus::startTarbo()
{
    tarbo_.setProcessEnvironment(bus_->daemon().clientEnvironment());
    tarbo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tarbo_.start(QStringLiteral(TARBO_STAND_IN));
    // Waits for the name to have an owner, because a started process may not have taken it yet.
    return QTest::qWaitFor([this] { return bus_->daemon().ownerOf(kTarboName).has_value(); }, kTarboStartMs);
}

QList<QJsonObject> DesktopSearchBus::tarboRequests() const
{
    QFile record(folder_.filePath(QStringLiteral("tarbo.jsonl")));
    QList<QJsonObject> requests;
    if (!record.open(QIODevice::ReadOnly))
        return requests;
    for (const QByteArray& line : record.readAll().split('\n')) {
        // The text after the last line break is an empty piece, which is no request.
        if (!line.isEmpty())
            requests.append(QJsonDocument::fromJson(line).object());
    }
    return requests;
}

GdbusReply DesktopSearchBus::search(const QString& method, const QStringList& arguments) const
{
    return searchCall(bus_->daemon(), method, arguments);
}

QVariantList DesktopSearchBus::answer(const QString& method, const QStringList& arguments) const
{
    const GdbusReply reply = search(method, arguments);
    // On failure the caller gets an empty list, which only the failed case tells apart from an
    // empty answer.
    if (!reply.ok || reply.values.size() != 1) {
        failCase(QStringLiteral("%1 did not answer one value: %2").arg(method, reply.printed));
        return {};
    }
    return reply.values.first().toList();
}

GdbusReply searchCall(const SessionBusDaemon& bus, const QString& method, const QStringList& arguments)
{
    return gdbusCall(bus.address(), kSearchName, kSearchPath, method, arguments);
}

} // namespace tarbo::test
