/*
 * Turns requests into D-Bus method calls, and the arguments of such calls back into requests. On
 * the way out callFor picks the method and attaches the launch's identifiers as platform data; on
 * the way in requestsToOpen and requestOfAction check the arguments, and launchOf reads the
 * identifiers back. Both directions share the same key and action names, and nothing here sends a
 * message or keeps state.
 */
#include "application_bus/application_calls.h"

#include <QDBusVariant>
#include <QUrl>

namespace tarbo {

namespace {

const QString kStartupIdKey = QStringLiteral("desktop-startup-id");
const QString kActivationTokenKey = QStringLiteral("activation-token");

QVariantMap platformDataOf(const DesktopLaunch& launch)
{
    // An empty identifier gets no key at all; launchOf reads a missing key back as an empty
    // string.
    QVariantMap data;
    if (!launch.startupId.isEmpty())
        data.insert(kStartupIdKey, launch.startupId);
    if (!launch.activationToken.isEmpty())
        data.insert(kActivationTokenKey, launch.activationToken);
    return data;
}

// A value of a variant as the bus gives it: as it is, or wrapped once more.
QVariant unwrapped(const QVariant& value)
{
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

QString textOf(const QVariant& value)
{
    // A value of another type counts as absent and is not converted: the number 5 gives an empty
    // string, not "5".
    const QVariant bare = unwrapped(value);
    return bare.typeId() == QMetaType::QString ? bare.toString() : QString();
}

QDBusMessage call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(busName(), busObjectPath(), kApplicationInterface, method);
    message.setArguments(arguments);
    return message;
}

} // namespace

QString busName()
{
    return QStringLiteral(TARBO_APP_ID);
}

QString busObjectPath()
{
    return objectPathOf(busName());
}

QString objectPathOf(const QString& busName)
{
    // For example, "org.example.My-App" becomes "/org/example/My_App".
    QString path = QLatin1Char('/') + busName;
    return path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
}

QDBusMessage callFor(const Request& request, const DesktopLaunch& launch, const QString& applicationFolder)
{
    const QVariantMap platformData = platformDataOf(launch);
    switch (request.kind) {
    case Request::Kind::OpenWorkbook:
        // Folder and workbook are joined without a separator, so the slash between them must come
        // from one of the two. A space in the path is sent as %20.
        return call(
            QStringLiteral("Open"),
            {QStringList{QUrl::fromLocalFile(applicationFolder + request.workbook).toString(QUrl::FullyEncoded)},
             platformData});
    case Request::Kind::FindTopics:
        // The action's parameter is a list of none or one: empty words send an empty list, which
        // requestOfAction turns back into a search without words.
        return call(
            QStringLiteral("ActivateAction"),
            {kFindTopicsAction, request.words.isEmpty() ? QVariantList{} : QVariantList{request.words}, platformData});
    case Request::Kind::ShowHelp:
        return call(QStringLiteral("ActivateAction"), {kHelpAction, QVariantList{}, platformData});
    case Request::Kind::Start:
        break;
    }
    return call(QStringLiteral("Activate"), {platformData});
}

std::optional<QList<Request>> requestsToOpen(const QStringList& uris, const WorkbookFolders& folders)
{
    QList<Request> requests;
    for (const QString& uri : uris) {
        const QUrl url(uri);
        const std::optional<QString> workbook =
            url.isLocalFile() ? handbookWorkbookAt(url.toLocalFile(), folders) : std::nullopt;
        // One URI that is not a local file or not a handbook workbook refuses the whole call,
        // including those already accepted.
        if (!workbook)
            return std::nullopt;
        requests.append({.kind = Request::Kind::OpenWorkbook, .workbook = *workbook});
    }
    if (requests.isEmpty())
        return std::nullopt;
    return requests;
}

std::optional<Request> requestOfAction(const QString& action, const QVariantList& parameter)
{
    if (action == kHelpAction && parameter.isEmpty())
        return Request{.kind = Request::Kind::ShowHelp};
    // Help with a parameter also ends here, since its name is not the search action's.
    if (action != kFindTopicsAction || parameter.size() > 1)
        return std::nullopt;
    if (parameter.isEmpty())
        return Request{.kind = Request::Kind::FindTopics};
    const QVariant words = unwrapped(parameter.first());
    if (words.typeId() != QMetaType::QString)
        return std::nullopt;
    return Request{.kind = Request::Kind::FindTopics, .words = words.toString()};
}

DesktopLaunch launchOf(const QVariantMap& platformData)
{
    return {textOf(platformData.value(kStartupIdKey)), textOf(platformData.value(kActivationTokenKey))};
}

} // namespace tarbo
