// How creating an application object fails when the office cannot serve.
// No office runs here: each case points the link at a program that is not one.

#include "platform/office/office_link.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace tarbo;

// Calls create() on a fresh link for each data row and expects a SpreadsheetError that starts with
// the row's reason and comes within a time limit set by the row's timeout.
class OfficeLinkTest : public QObject {
    Q_OBJECT

private slots:
    void createFailsWithTheReason_data();
    void createFailsWithTheReason();
};

void OfficeLinkTest::createFailsWithTheReason_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("answerTimeout");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no office installed") << QString() << 2000 << "LibreOffice Calc no está instalado";
    QTest::newRow("office cannot start") << "/nonexistent/soffice" << 2000 << "No se ha podido iniciar LibreOffice";
    // This program starts but exits at once without answering, so the start succeeds and the wait
    // fails. The 2000 ms reappear in the message as 2 seconds: change both together.
    QTest::newRow("office never answers") << "/bin/true" << 2000 << "LibreOffice no ha respondido en 2 segundos";
}

void OfficeLinkTest::createFailsWithTheReason()
{
    QFETCH(QString, program);
    QFETCH(int, answerTimeout);
    QFETCH(QString, reason);
    const std::unique_ptr<SpreadsheetLink> link = makeOfficeBackend({program, std::chrono::milliseconds(answerTimeout)});

    QElapsedTimer clock;
    clock.start();
    try {
        link->create();
        QFAIL("an application object was created");
    } catch (const SpreadsheetError& error) {
        // Only the beginning is compared, so the message may go on with further detail.
        QVERIFY2(error.message().startsWith(reason), qPrintable(error.message()));
    }
    // With 2000 ms the limit is 5000 ms.
    QVERIFY2(clock.elapsed() < answerTimeout + 3000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(OfficeLinkTest)
#include "test_office_link.moc"
