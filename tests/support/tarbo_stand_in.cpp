// Stands in for TARBO on the session bus: it owns TARBO's name and object
// and writes each call of org.freedesktop.Application it gets as a line of
// JSON, {"method": …, "arguments": […]}, to the file that
// TARBO_STAND_IN_RECORD names. It does nothing else, and runs until ended.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// What arrives inside a variant, as JSON can hold it.
QJsonValue plain(const QVariant& value)
{
    // A D-Bus variant can hold another variant, so this unwraps by recursion until a plain value
    // is left.
    if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    // Lists and maps are walked item by item because their items may be wrapped variants, which
    // the general conversion at the end would not unwrap.
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QJsonArray items;
        for (const QVariant& item : value.toList())
            items.append(plain(item));
        return items;
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        QJsonObject entries;
        const QVariantMap map = value.toMap();
        for (auto entry = map.begin(); entry != map.end(); ++entry)
            entries.insert(entry.key(), plain(entry.value()));
        return entries;
    }
    return QJsonValue::fromVariant(value);
}

// Qt exports the public slots as the interface's methods, so their names and parameter types are
// the D-Bus signatures that callers must match. Each slot passes its arguments on to write() in
// the order received.
class ApplicationStandIn : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    ApplicationStandIn(QObject* object, const QString& record) : QDBusAbstractAdaptor(object), record_(record) {}

public slots:
    void Activate(const QVariantMap& platformData) { write(QStringLiteral("Activate"), {platformData}); }
    void Open(const QStringList& uris, const QVariantMap& platformData)
    {
        write(QStringLiteral("Open"), {uris, platformData});
    }
    void ActivateAction(const QString& name, const QVariantList& parameter, const QVariantMap& platformData)
    {
        write(QStringLiteral("ActivateAction"), {name, parameter, platformData});
    }

private:
    void write(const QString& method, const QVariantList& arguments)
    {
        // One entry per D-Bus argument, so the list of URIs stays a single nested array. Activate
        // with an empty map is recorded as {"arguments":[{}],"method":"Activate"}.
        QJsonArray values;
        for (const QVariant& argument : arguments)
            values.append(plain(argument));
        // The file is opened and closed for each call, so a test can read the line while this
        // program still runs. If it cannot be opened, the call is answered but not recorded.
        QFile file(record_);
        if (file.open(QIODevice::Append))
            file.write(
                QJsonDocument(QJsonObject{{"method", method}, {"arguments", values}}).toJson(QJsonDocument::Compact)
                + '\n');
    }

    QString record_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QObject object;
    // The adaptor belongs to object, which deletes it.
    new ApplicationStandIn(&object, qEnvironmentVariable("TARBO_STAND_IN_RECORD"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so whoever waits for the name finds the object
    // ready to answer. A name that cannot be had ends the program with status 1.
    if (!bus.registerObject(QStringLiteral("/example/tarbo/Tarbo"), &object, QDBusConnection::ExportAdaptors)
        || !bus.registerService(QStringLiteral("example.tarbo.Tarbo"))) {
        std::fprintf(stderr, "tarbo_stand_in: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return application.exec();
}

#include "tarbo_stand_in.moc"
