#pragma once

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tarbo {

// One match as KRunner reads it from a runner of its D-Bus plugins.
struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    int type = 0; // KRunner's kind of match: how it ranks the match among other runners'
    double relevance = 0; // 0 to 1, within the same kind
    QVariantMap properties;
};
using RemoteMatches = QList<RemoteMatch>;

// An action KRunner may offer beside a match.
struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};
using RemoteActions = QList<RemoteAction>;

// Makes the types above known to QtDBus; before any object that uses them
// is put on a bus.
void registerRemoteMatchTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action);

} // namespace tarbo

Q_DECLARE_METATYPE(tarbo::RemoteMatch)
Q_DECLARE_METATYPE(tarbo::RemoteAction)
