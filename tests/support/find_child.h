#pragma once

#include <QMetaObject>
#include <QtGlobal>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tarbo::test {

// The child of a window with the given objectName; a test cannot go on
// without it.
template <typename T>
T* childNamed(const QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// A timer's time is up, without waiting for it.
inline void fire(QTimer* timer)
{
    QMetaObject::invokeMethod(timer, "timeout");
}

} // namespace tarbo::test
