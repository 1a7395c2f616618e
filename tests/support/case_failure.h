#pragma once

#include <QString>
#include <QTest>

namespace tarbo::test {

// Fails the running case at the test's own line from a helper that cannot
// return from it. The helper then goes on with what it has, and the case's
// later checks fail too: ending the test binary instead would skip its
// other cases and the cleanup that ends the processes they started.
inline void failCase(const QString& why, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    QTest::qFail(qPrintable(why), file, line);
}

} // namespace tarbo::test
