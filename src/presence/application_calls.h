#pragma once

#include "requests/handbook_workbooks.h"
#include "requests/request.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace tarbo {

// The program on the session bus: the menu entry's name, the object named
// after it, and the desktop's interface for programs started from entries.
QString busName();
QString busObjectPath();
inline const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");

// The menu entry's actions, as its Actions= and ActivateAction name them.
inline const QString kFindTopicsAction = QStringLiteral("buscar-tema");
inline const QString kHelpAction = QStringLiteral("ayuda");

// A call of org.freedesktop.Application.
struct ApplicationCall {
    QString method;
    QVariantList arguments;

    bool operator==(const ApplicationCall&) const = default;
};

// The call that hands a request on to the program that serves the name: the
// plain start is Activate, a workbook is Open with its installed file's URL,
// Buscar tema and the help are the entry's actions. The launch goes with it.
ApplicationCall callFor(const Request& request, const DesktopLaunch& launch, const QString& applicationFolder);

// What the calls of the interface ask, checked as the command line is:
// nothing for a call to refuse. Open takes the handbook's workbooks only.
std::optional<QList<Request>> requestsToOpen(const QStringList& uris, const WorkbookFolders& folders);
std::optional<Request> requestOfAction(const QString& action, const QVariantList& parameter);
DesktopLaunch launchOf(const QVariantMap& platformData);

} // namespace tarbo
