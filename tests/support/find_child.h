#pragma once

#include "support/case_failure.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <type_traits>

namespace tarbo::test {

// The child of a window with the given objectName. Where there is none, the
// case fails at the caller's line and goes on against an empty stand-in of
// the same type, hidden and owned by the parent, so that the steps after it
// neither crash nor pass.
template <typename T>
T* childNamed(const QObject* parent, const QString& name, const char* file = __builtin_FILE(),
              int line = __builtin_LINE())
{
    static_assert(std::is_default_constructible_v<T>, "no stand-in for this type: use findChild and QVERIFY");
    if (T* found = parent->findChild<T*>(name))
        return found;
    failCase(QStringLiteral("no %1 named %2").arg(QString::fromLatin1(T::staticMetaObject.className()), name), file,
             line);
    auto* standIn = new T;
    if constexpr (std::is_base_of_v<QWidget, T>)
        standIn->setParent(qobject_cast<QWidget*>(const_cast<QObject*>(parent)));
    else
        standIn->setParent(const_cast<QObject*>(parent));
    return standIn;
}

// A timer's time is up, without waiting for it.
inline void fire(QTimer* timer)
{
    QMetaObject::invokeMethod(timer, "timeout");
}

} // namespace tarbo::test
