#include "app/texts.h"

#include "support/installed_program.h"
#include "support/x_desktop.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// The real program on a copy of the sample installation, in real windows,
// with the real office.
class ProgramStartTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void splashThenMessageThenMainWindowInTheCorner();
    void topicCommandFromTheKeyboardOpensItsWorkbookInCalc();
    void salirEndsTheProgramAndTheOfficeItStarted();
    void withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall();

private:
    // From the splash, through the message, to the main window.
    void reachMainWindow();

    std::unique_ptr<InstalledProgram> program_;
};

void ProgramStartTest::init()
{
    const bool withoutPlugin = QTest::currentTestFunction() == QByteArray("withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall");
    program_ = std::make_unique<InstalledProgram>(withoutPlugin ? InstalledProgram::Office::NoPlugin
                                                                : InstalledProgram::Office::Plugin);
    QVERIFY(program_->start());
}

void ProgramStartTest::cleanup()
{
    program_.reset();
}

void ProgramStartTest::reachMainWindow()
{
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("Form1"), 10000);
    QVERIFY(program_->clickSplashAceptar());

    // The message about corporate editions comes while the splash is on screen.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO Ed. Corporativas"), 10000);
    QVERIFY(visibleWindow("Form1"));
    QVERIFY(!visibleWindow(texts::kMainWindowTitle));
    typeKeys(*visibleWindow("TARBO Ed. Corporativas"), {"Return"});

    // Load starts the office before the main window shows.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow(texts::kMainWindowTitle), 60000);
    QTRY_VERIFY(!visibleWindow("Form1"));
    QVERIFY(!visibleWindow("TARBO Ed. Corporativas"));
}

void ProgramStartTest::splashThenMessageThenMainWindowInTheCorner()
{
    reachMainWindow();
    QCOMPARE(visibleWindow(texts::kMainWindowTitle)->geometry.topLeft(), QPoint(0, 0));
    QVERIFY(program_->running());
}

void ProgramStartTest::topicCommandFromTheKeyboardOpensItsWorkbookInCalc()
{
    reachMainWindow();
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls"), 60000);
    // Opened without any question: no other window came up.
    QCOMPARE(visibleWindowTitles().size(), 2);
    QVERIFY(program_->running());
}

void ProgramStartTest::salirEndsTheProgramAndTheOfficeItStarted()
{
    reachMainWindow();
    QVERIFY(program_->officeRunning());
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO - 1000UNID.xls"), 60000);

    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+a", "s"});
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("SALIR"), 10000);
    typeKeys(*visibleWindow("SALIR"), {"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(!program_->running(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->officeRunning(), 15000);
    QVERIFY(visibleWindowTitles().isEmpty());
}

void ProgramStartTest::withoutTheOfficePluginTheProgramRunsAndAbrirSaysHowToInstall()
{
    reachMainWindow();
    QVERIFY(!program_->officeRunning());
    // The index, the first topic from the keyboard, Abrir.
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+i", "b", "Tab", "Right", "Down", "Right", "Down", "Tab", "space"});
    // Abrir's message (its text: test_threaded_link), and still no office.
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindow("TARBO"), 10000);
    QVERIFY(!program_->officeRunning());
    typeKeys(*visibleWindow("TARBO"), {"Return"});
    QTRY_VERIFY(!visibleWindow("TARBO"));

    // A topic command fails without a word.
    typeKeys(*visibleWindow(texts::kMainWindowTitle), {"alt+f", "u"});
    QTest::qWait(2000);
    QCOMPARE(visibleWindowTitles(), QStringList{texts::kMainWindowTitle});
    QVERIFY(program_->running());
}

QTEST_MAIN(ProgramStartTest)
#include "test_program_start.moc"
