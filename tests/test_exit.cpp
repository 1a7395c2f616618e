/*
 * Drives the main window on fake platform services and checks what happens when the user leaves,
 * either by the Salir menu command or by closing the window. The fakes record spreadsheet calls,
 * messages, beeps and pointer changes; the tests empty the spreadsheet log once the window is up,
 * so that it holds only what leaving does. The farewell is a top-level window of its own, found by
 * object name and not through the fixture. The two ways out differ in order: Salir shows the
 * farewell after the spreadsheet has been told to quit, closing shows it before.
 */
#include "app/texts.h"

#include "support/main_window_fixture.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// Only a visible farewell counts: one that was built but not shown, or that has been hidden, still
// gives null.
QWidget* farewellWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmFinalEsp") && window->isVisible())
            return window;
    }
    return nullptr;
}

// The whole clean-up in call order: both command bars, then quit, then release. The tests compare
// the complete list, so a missing, extra or reordered call fails.
const QStringList kSpreadsheetFarewell{"commandbar=Standard#2", "commandbar=Formatting#2", "quit#2", "release#2"};

} // namespace

// Leaving the program by Salir or by closing the main window.
class ExitTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void cancelledLeavingChangesNothing_data();
    void cancelledLeavingChangesNothing();
    void salirAsksOnceThenSaysFarewell();
    void closingShowsTheFarewellBeforeTheSpreadsheetQuits();
    void failingSpreadsheetDoesNotKeepTheProgram_data();
    void failingSpreadsheetDoesNotKeepTheProgram();

private:
    void leave(MainWindowFixture& f, const QString& how);
};

// Runs after each data row, failed ones included. A farewell left over from one row would be found
// by farewellWindow() in the next and break the check that cancelling shows none. The loop walks a
// copy of the widget list, so deleting a window does not disturb it.
void ExitTest::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmFinalEsp"))
            delete window;
    }
}

void ExitTest::leave(MainWindowFixture& f, const QString& how)
{
    if (how == QLatin1String("salir"))
        f.choose("mnuArchivoSalir");
    else
        f.window->close();
}

void ExitTest::cancelledLeavingChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Salir") << "salir";
    QTest::newRow("close box") << "close";
}

void ExitTest::cancelledLeavingChangesNothing()
{
    QFETCH(QString, how);
    MainWindowFixture f;
    f.choose("mnuEdicion");
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.platform.spreadsheets.log.clear();
    // One Cancel is for leave() and one for the second close() further down, which shows that a
    // refusal is not remembered.
    f.platform.messages.answers = {MessageAnswer::Cancel, MessageAnswer::Cancel};

    leave(f, how);
    QVERIFY(f.window->isVisible());
    QVERIFY(!f.widget("TreeView1")->isHidden());
    QVERIFY(f.platform.spreadsheets.log.isEmpty());
    QCOMPARE(f.platform.desktop.beeps, 0);
    QVERIFY(!farewellWindow());

    // Asked again the next time.
    f.window->close();
    QCOMPARE(f.platform.messages.shown.size(), 2);
    QCOMPARE(f.platform.messages.shown.last(),
             (Message{"¿Realmente desea salir de TARBO?", "SALIR", MessageIcon::None, MessageButtons::OkCancel}));
    QVERIFY(f.window->isVisible());
}

void ExitTest::salirAsksOnceThenSaysFarewell()
{
    MainWindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.platform.spreadsheets.log.clear();
    f.platform.pointer.history.clear();
    // Starts at the value the test rejects, so the check also fails if no quit call ever reaches
    // the callback.
    bool farewellAtQuit = true;
    f.platform.spreadsheets.onCall = [&](const QString& entry) {
        if (entry.startsWith("quit"))
            farewellAtQuit = farewellWindow() != nullptr;
    };

    f.choose("mnuArchivoSalir");
    QCOMPARE(f.platform.messages.shown.size(), 1); // the close that Salir makes asks nothing
    QCOMPARE(f.platform.spreadsheets.log, kSpreadsheetFarewell);
    QVERIFY2(!farewellAtQuit, "Salir shows the farewell after the clean-up");
    QVERIFY(!f.window->spreadsheet());
    QCOMPARE(f.platform.desktop.beeps, 1);
    QVERIFY(farewellWindow());
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.platform.pointer.history, (QStringList{"hourglass", "default"}));

    // The farewell window ends the program when its time is up.
    QCOMPARE(f.platform.desktop.endRequests, 0);
    // The wait is in real time: the farewell's timer runs for 1600 ms, and 5000 ms leaves room for
    // a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(f.platform.desktop.endRequests, 1, 5000);
}

void ExitTest::closingShowsTheFarewellBeforeTheSpreadsheetQuits()
{
    MainWindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.platform.spreadsheets.log.clear();
    bool farewellAtQuit = false;
    f.platform.spreadsheets.onCall = [&](const QString& entry) {
        if (entry.startsWith("quit"))
            farewellAtQuit = farewellWindow() != nullptr;
    };

    QVERIFY(f.window->close());
    QCOMPARE(f.platform.messages.shown.size(), 1);
    QVERIFY(farewellAtQuit);
    QCOMPARE(f.platform.spreadsheets.log, kSpreadsheetFarewell);
    QCOMPARE(f.platform.desktop.beeps, 1);
    QVERIFY(!f.platform.pointer.hourglass);
    QVERIFY(!f.window->isVisible());
}

// A spreadsheet that is gone or refuses a step: the remaining steps still
// run and the program still says farewell.
void ExitTest::failingSpreadsheetDoesNotKeepTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("log");
    // Two ways out times three failures gives six rows. A refused call is still logged, so those
    // rows expect the full list; without an application there is nothing to call and the log stays
    // empty.
    for (const char* how : {"salir", "close"}) {
        QTest::addRow("%s, command bars refused", how) << how << "commandbar=" << kSpreadsheetFarewell;
        QTest::addRow("%s, quit refused", how) << how << "quit" << kSpreadsheetFarewell;
        QTest::addRow("%s, no application", how) << how << "create" << QStringList{};
    }
}

void ExitTest::failingSpreadsheetDoesNotKeepTheProgram()
{
    QFETCH(QString, how);
    QFETCH(QString, failing);
    QFETCH(QStringList, log);

    // The failure has to be planted while the fixture is being built, because the spreadsheet
    // application is created before the log is cleared below; set any later, the "create" row
    // would fail nothing.
    MainWindowFixture f(false, {.prepare = [&](FakePlatform& fakes) { fakes.spreadsheets.failing.insert(failing); }});
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.platform.spreadsheets.log.clear();

    leave(f, how);
    QCOMPARE(f.platform.spreadsheets.log, log);
    QVERIFY(!f.window->spreadsheet());
    QCOMPARE(f.platform.desktop.beeps, 1);
    QVERIFY(farewellWindow());
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.platform.pointer.hourglass);
}

QTEST_MAIN(ExitTest)
#include "test_exit.moc"
