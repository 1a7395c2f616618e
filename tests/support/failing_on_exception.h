#pragma once

#include "spreadsheet/spreadsheet_link.h"

#include <QtTest>

#include <exception>

namespace tarbo::test {

// Runs a test's body. An exception it lets out (a call to the office that
// failed where it should work) fails the test with its message: Qt Test
// would end the whole test program instead, and with it the later cases
// and the cleanup that ends the office they started.
template <typename Body>
void failingOnException(Body&& body, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    try {
        body();
    } catch (const SpreadsheetError& error) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected SpreadsheetError: ") + error.message()), file, line);
    } catch (const std::exception& error) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected exception: ") + QString::fromLocal8Bit(error.what())), file,
                     line);
    } catch (...) {
        QTest::qFail("unexpected exception", file, line);
    }
}

} // namespace tarbo::test
