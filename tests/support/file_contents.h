#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tarbo::test {

// A file's bytes; nothing when it cannot be read, which the comparisons
// that use it then show.
inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tarbo::test
