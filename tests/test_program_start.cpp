#include "app/texts.h"
#include "app/twips.h"

#include "support/test_installation.h"
#include "support/x_desktop.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// The real program on the sample installation, in real windows.
class ProgramStartTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void splashThenMessageThenMainWindowInTheCorner();

private:
    QTemporaryDir home_;
    QProcess program_;
};

void ProgramStartTest::cleanup()
{
    program_.kill();
    program_.waitForFinished(5000);
}

void ProgramStartTest::splashThenMessageThenMainWindowInTheCorner()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home_.path());
    program_.setProcessEnvironment(environment);
    program_.start(sampleInstallation() + "/tarbo");
    QVERIFY(program_.waitForStarted());

    // The splash (its caption is never shown) hands over on Aceptar.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("Form1"), 10000);
    const XWindow splash = *visibleWindow("Form1");
    const QPoint aceptar = splash.geometry.topLeft() + twipsRect(5280, 3240, 1095, 375).center();
    QProcess::execute("xdotool", {"mousemove", QString::number(aceptar.x()), QString::number(aceptar.y()), "click", "1"});

    // The message about corporate editions comes while the splash is on screen.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO Ed. Corporativas"), 10000);
    QVERIFY(visibleWindow("Form1"));
    QVERIFY(!visibleWindow(texts::kMainWindowTitle));
    typeKeys(*visibleWindow("TARBO Ed. Corporativas"), {"Return"});

    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(texts::kMainWindowTitle), 60000);
    QCOMPARE(visibleWindow(texts::kMainWindowTitle)->geometry.topLeft(), QPoint(0, 0));
    QTRY_VERIFY(!visibleWindow("Form1"));
    QVERIFY(!visibleWindow("TARBO Ed. Corporativas"));
    QCOMPARE(program_.state(), QProcess::Running);
}

QTEST_MAIN(ProgramStartTest)
#include "test_program_start.moc"
