// How creating an application object fails when the office cannot serve.
// No office runs here: each case points the backend at a program that is not one.

#include "office/office_backend.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

using namespace tarbo;
using namespace std::chrono_literals;

class OfficeBackendTest : public QObject {
    Q_OBJECT

private slots:
    void createFailsWithTheReason_data();
    void createFailsWithTheReason();
    void afterLeavingNoOfficeIsStarted();
};

void OfficeBackendTest::createFailsWithTheReason_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("answerTimeout");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no office installed") << QString() << 2000 << "LibreOffice Calc no está instalado";
    QTest::newRow("office cannot start") << "/nonexistent/soffice" << 2000 << "No se ha podido iniciar LibreOffice";
    QTest::newRow("office never answers") << "/bin/true" << 2000 << "LibreOffice no ha respondido en 2 segundos";
}

void OfficeBackendTest::createFailsWithTheReason()
{
    QFETCH(QString, program);
    QFETCH(int, answerTimeout);
    QFETCH(QString, reason);
    const std::unique_ptr<SpreadsheetLink> backend = office::makeOfficeBackend({program, std::chrono::milliseconds(answerTimeout)});

    QElapsedTimer clock;
    clock.start();
    try {
        backend->create();
        QFAIL("an application object was created");
    } catch (const SpreadsheetError& error) {
        QVERIFY2(error.message().startsWith(reason), qPrintable(error.message()));
    }
    QVERIFY2(clock.elapsed() < answerTimeout + 3000, qPrintable(QString::number(clock.elapsed())));
}

// Leaving stops every start: a creation still waiting for the office gives
// up, and none after it starts another office that nobody would end.
void OfficeBackendTest::afterLeavingNoOfficeIsStarted()
{
    // An "office" that writes down each start and never answers.
    QTemporaryDir folder;
    QFile office(folder.filePath("soffice"));
    QVERIFY(office.open(QIODevice::WriteOnly));
    office.write("#!/bin/sh\necho >> '" + QFile::encodeName(folder.filePath("starts")) + "'\nexec sleep 60\n");
    office.close();
    office.setPermissions(office.permissions() | QFile::ExeOwner);
    const auto starts = [&] {
        QFile file(folder.filePath("starts"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    const std::unique_ptr<SpreadsheetBackend> backend = office::makeOfficeBackend({office.fileName(), 30s});
    const auto creation = [&] {
        try {
            backend->create();
            return QString();
        } catch (const SpreadsheetError& error) {
            return error.message();
        }
    };

    backend->startEarly();
    std::future<QString> waiting = std::async(std::launch::async, creation);
    QTRY_COMPARE(starts(), 1);
    backend->endOnLeaving();

    QVERIFY(waiting.wait_for(5s) == std::future_status::ready);
    QVERIFY(!waiting.get().isEmpty());
    QCOMPARE(creation(), programEnding());
    QCOMPARE(starts(), 1);
}

QTEST_GUILESS_MAIN(OfficeBackendTest)
#include "test_office_backend.moc"
