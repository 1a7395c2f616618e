#include "app/texts.h"

#include "support/installed_program.h"
#include "support/x_desktop.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// The real program asked for something by its command line, on a copy of
// the sample installation, in real windows, with the real office.
class ProgramRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aCommandLineForATextStartsNothing_data();
    void aCommandLineForATextStartsNothing();
    void aRequestGoesStraightToWhatWasAsked_data();
    void aRequestGoesStraightToWhatWasAsked();

private:
    // An office that only writes down that it was started.
    QString recordingOffice() const { return program_->path(QStringLiteral("/soffice-anotado")); }
    bool officeWasStarted() const { return QFile::exists(recordingOffice() + QStringLiteral(".inicio")); }

    std::unique_ptr<InstalledProgram> program_;
};

void ProgramRequestsTest::init()
{
    program_ = std::make_unique<InstalledProgram>();
}

void ProgramRequestsTest::cleanup()
{
    program_.reset();
}

void ProgramRequestsTest::aCommandLineForATextStartsNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("output"); // its first line
    QTest::addColumn<QString>("error"); // its first line

    QTest::newRow("--help") << QStringList{"--help"} << 0 << QStringLiteral("Uso: tarbo [OPCIÓN]... [TEMA]...")
                            << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("tarbo " TARBO_VERSION) << QString();
    QTest::newRow("an unknown option") << QStringList{"--norestore"} << 2 << QString()
                                       << QStringLiteral("tarbo: opción desconocida «--norestore»");
    QTest::newRow("a file outside the installation")
        << QStringList{"../../etc/passwd"} << 2 << QString()
        << QStringLiteral("tarbo: «../../etc/passwd» no es un libro del manual TARBO");
}

// Without a display to show a window on, and with an office that tells
// when it is started: the program prints, ends and has started neither.
void ProgramRequestsTest::aCommandLineForATextStartsNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QFile office(recordingOffice());
    QVERIFY(office.open(QIODevice::WriteOnly));
    office.write("#!/bin/sh\ntouch \"$0.inicio\"\nsleep 5\n");
    office.close();
    office.setPermissions(office.permissions() | QFile::ExeOwner);
    program_->setEnvironment(QStringLiteral("TARBO_SOFFICE"), recordingOffice());
    program_->removeEnvironment(QStringLiteral("DISPLAY"));
    program_->setArguments(arguments);

    QVERIFY(program_->start());

    QVERIFY(program_->ended(10000));
    QCOMPARE(program_->exitCode(), exitStatus);
    QCOMPARE(program_->standardOutput().section(QLatin1Char('\n'), 0, 0), output);
    QCOMPARE(program_->standardError().section(QLatin1Char('\n'), 0, 0), error);
    QTest::qWait(500); // time for an office started after all to say so
    QVERIFY(!officeWasStarted());
}

void ProgramRequestsTest::aRequestGoesStraightToWhatWasAsked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("asked"); // the window that shows it

    QTest::newRow("a topic's key") << QStringList{"final111"} << QStringLiteral("TARBO - 1000UNID.xls");
    QTest::newRow("a workbook's name") << QStringList{"1000unid.xls"} << QStringLiteral("TARBO - 1000UNID.xls");
    QTest::newRow("words") << QStringList{"vigas", "acero"} << texts::kFindTitle;
    QTest::newRow("the help") << QStringList{"--ayuda"} << QStringLiteral("Ayuda de TARBO");
}

// No splash and no message come before what was asked, and the main window
// is there with it.
void ProgramRequestsTest::aRequestGoesStraightToWhatWasAsked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, asked);
    program_->setArguments(arguments);
    WindowEvents events;
    QStringList seen;

    QVERIFY(program_->start());

    const auto shown = events.waitUntil(
        [&](const QList<XWindow>& windows) {
            bool found = false;
            for (const XWindow& window : windows) {
                if (!seen.contains(window.title))
                    seen.append(window.title);
                found = found || window.title.startsWith(asked);
            }
            return found;
        },
        90000);
    QVERIFY2(shown, qPrintable(seen.join(QStringLiteral(" | "))));
    QVERIFY2(!seen.contains(QStringLiteral("Form1")), qPrintable(seen.join(QStringLiteral(" | "))));
    QVERIFY2(!seen.contains(texts::kNoCorporateEditionInstalledTitle), qPrintable(seen.join(QStringLiteral(" | "))));
    QTRY_VERIFY_WITH_TIMEOUT(program_->window(texts::kMainWindowTitle), 10000);
    QVERIFY(program_->running());
}

QTEST_MAIN(ProgramRequestsTest)
#include "test_program_requests.moc"
