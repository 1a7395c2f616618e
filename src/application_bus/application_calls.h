#pragma once

#include "requests/handbook_workbooks.h"
#include "requests/request.h"

#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace tarbo {

// The program on the session bus, as it serves itself there and as a later
// start or the desktop's search calls it: the menu entry's name, the object
// named after it, and the desktop's interface for programs started from
// entries.
QString busName();
QString busObjectPath();
inline const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");

// The object path that the desktop derives from a bus name: "/" and the name
// with "." as "/" and "-" as "_".
QString objectPathOf(const QString& busName);

// The menu entry's actions, as its Actions= and ActivateAction name them.
inline const QString kFindTopicsAction = QStringLiteral("buscar-tema");
inline const QString kHelpAction = QStringLiteral("ayuda");

// The call to the program that serves the name which asks it for a request:
// the plain start is Activate, a workbook is Open with the URI of its
// installed file (every character that a URI may not hold escaped, as
// GLib's callers send it), Buscar tema and the help are the entry's actions.
// The launch goes with it.
QDBusMessage callFor(const Request& request, const DesktopLaunch& launch, const QString& applicationFolder);

// What the calls of the interface ask, checked as the command line is:
// nothing for a call to refuse. Open takes the handbook's workbooks only.
std::optional<QList<Request>> requestsToOpen(const QStringList& uris, const WorkbookFolders& folders);
std::optional<Request> requestOfAction(const QString& action, const QVariantList& parameter);
DesktopLaunch launchOf(const QVariantMap& platformData);

} // namespace tarbo
