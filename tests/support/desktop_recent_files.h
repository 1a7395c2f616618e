#pragma once

// The desktop's Recent files in a test's home folder, written and read as
// GLib does.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarbo::test {

// recently-used.xbel in the data folder of the user whose home is `home`.
QString desktopRecentFilesPath(const QString& home);
// The files listed there: local paths, and the URIs of anything else.
QStringList desktopRecentFiles(const QString& home);

// "file:///..." for a local path, as GLib writes it.
QString fileUri(const QString& path);
// One entry as GLib writes it (the office's GTK look rewrites the whole file
// in this form whenever it adds to it): `uri`, last opened `when` by
// `application` with `command`.
QByteArray bookmark(const QString& uri, const QByteArray& mimeType, const QByteArray& application,
                    const QByteArray& command, const QDateTime& when);
// A whole file of such entries.
QByteArray bookmarkFile(const QList<QByteArray>& bookmarks);

} // namespace tarbo::test
