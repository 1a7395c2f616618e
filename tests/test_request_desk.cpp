/*
 * Sends requests to a RequestDesk at successive moments of a run: before a window shows, during
 * the splash, during the message about editions, with the main window up and after it has closed.
 * Every test builds a fresh Desk, a fake world with the desk on top, and acts on it through
 * carryOut(). The outcome is read back from the visible top-level windows and from what the fake
 * platform has recorded of messages, help and spreadsheets. A hook on the fake message lets a test
 * look, or ask again, while the message is up.
 */
#include "app/request_desk.h"
#include "app/texts.h"

#include "support/window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

using Kind = Request::Kind;

const Request kUnidades{.kind = Kind::OpenWorkbook, .workbook = QStringLiteral("/Excel/1000UNID.xls")};
const Request kVigas{.kind = Kind::FindTopics, .words = QStringLiteral("vigas")};
const Request kHelp{.kind = Kind::ShowHelp};

// The desk in an installation with no corporate edition: the plain start
// says so.
struct Desk : FakeWorld {
    // The fake world is the base, so it is built before the desk that takes its services and is
    // destroyed after it.
    Desk() : desk(platform.services) {}

    QWidget* splash() const { return visibleTopLevel("frmEntrada"); }
    QWidget* findWindow() const { return visibleTopLevel("frmBuscar"); }
    QString findField() const { return childNamed<QLineEdit>(findWindow(), "txtBuscar")->text(); }
    int findRows() const { return childNamed<QListWidget>(findWindow(), "lstResultados")->count(); }
    bool mainWindowShows() const { return desk.mainWindow() && desk.mainWindow()->isVisible(); }
    // Searches the record of messages shown, so it stays true after the message has gone.
    bool editionsMessageShown() const
    {
        return std::any_of(platform.messages.shown.begin(), platform.messages.shown.end(),
                           [](const Message& m) { return m.title == texts::kNoCorporateEditionInstalledTitle; });
    }
    // Takes the log entries that begin with open=, swaps the installation's folder for a fixed
    // mark and cuts a final # and number, so an entry ending in 1000UNID.xls#2 reads 1000UNID.xls.
    // filter() returns a new list, so the log itself stays whole.
    QStringList opened() const
    {
        return platform.spreadsheets.log.filter(QRegularExpression(QStringLiteral("^open=")))
            .replaceInStrings(installation.folder(), QStringLiteral("<app>"))
            .replaceInStrings(QRegularExpression(QStringLiteral("#\\d+$")), QString());
    }
    // A window that is hidden but not yet deleted counts as absent; null when none matches.
    static QWidget* visibleTopLevel(const char* name)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String(name) && window->isVisible())
                return window;
        }
        return nullptr;
    }

    RequestDesk desk;
};

} // namespace

class RequestDeskTest : public QObject {
    Q_OBJECT
private slots:
    void theFirstRequestDecidesTheStart_data();
    void theFirstRequestDecidesTheStart();
    void aRequestDuringTheSplashHandsOverAtOnce();
    void requestsDuringTheEditionsMessageWaitForTheMainWindow();
    void laterRequestsGoToTheMainWindow();
    void noRequestIsTakenOnceTheUserLeaves();
};

void RequestDeskTest::theFirstRequestDecidesTheStart_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<bool>("plain"); // the splash, then the message
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("found"); // the words Buscar tema shows; none when it does not show
    QTest::addColumn<QStringList>("help");

    QTest::newRow("plain") << Request{} << true << QStringList{} << QString() << QStringList{};
    QTest::newRow("a workbook") << kUnidades << false << QStringList{"open=<app>/Excel/1000UNID.xls"} << QString()
                                << QStringList{};
    QTest::newRow("words") << kVigas << false << QStringList{} << QStringLiteral("vigas") << QStringList{};
    QTest::newRow("the help") << kHelp << false << QStringList{} << QString() << QStringList{"TARBO.chm"};
}

void RequestDeskTest::theFirstRequestDecidesTheStart()
{
    QFETCH(Request, request);
    QFETCH(bool, plain);
    QFETCH(QStringList, opened);
    QFETCH(QString, found);
    QFETCH(QStringList, help);
    Desk d;

    d.desk.carryOut(request);

    QCOMPARE(d.splash() != nullptr, plain);
    QCOMPARE(d.mainWindowShows(), !plain);
    if (plain) {
        QVERIFY(!d.editionsMessageShown()); // not before the hand-over
        d.desk.carryOut(Request{}); // the start's own, as a second plain start asks
        QVERIFY(d.editionsMessageShown());
        // The splash may outlast the call, so its going is awaited with the event loop running.
        QTRY_VERIFY(!d.splash());
        QVERIFY(d.mainWindowShows());
    } else {
        QVERIFY(!d.editionsMessageShown());
    }
    QCOMPARE(d.opened(), opened);
    // Without the window there is no field to read, and the empty string stands in, equal to the
    // empty column of the rows without words.
    QCOMPARE(d.findWindow() ? d.findField() : QString(), found);
    // Rows in the list show that the words were searched for, not just written into the field.
    if (!found.isEmpty())
        QVERIFY(d.findRows() > 0);
    QCOMPARE(d.platform.help.shown, help);
}

// A request made while the splash waits does not wait for its fifteen
// seconds: the splash hands over, as Aceptar does, with the message of the
// plain start; then the request is carried out in the main window.
void RequestDeskTest::aRequestDuringTheSplashHandsOverAtOnce()
{
    Desk d;
    d.desk.carryOut(Request{});
    // Starts with a text that cannot match, so the test also fails if the message never appears.
    QStringList openedDuringMessage{QStringLiteral("not shown")};
    d.platform.messages.whileShown = [&](const Message&) { openedDuringMessage = d.opened(); };

    d.desk.carryOut(kUnidades);

    QCOMPARE(openedDuringMessage, QStringList{});
    QVERIFY(d.mainWindowShows());
    QCOMPARE(d.opened(), QStringList{"open=<app>/Excel/1000UNID.xls"});
    QTRY_VERIFY(!d.splash());
}

void RequestDeskTest::requestsDuringTheEditionsMessageWaitForTheMainWindow()
{
    Desk d;
    d.desk.carryOut(Request{});
    // Starts true for the same reason: if the hook never runs, the check below fails.
    bool findWindowDuringMessage = true;
    d.platform.messages.whileShown = [&](const Message&) {
        d.desk.carryOut(kVigas);
        d.desk.carryOut(kHelp);
        findWindowDuringMessage = d.findWindow() != nullptr;
    };

    d.desk.carryOut(Request{});

    QVERIFY(!findWindowDuringMessage);
    QVERIFY(d.mainWindowShows());
    QVERIFY(d.findWindow());
    // Two requests came in during the message; the field and the help page show that both were
    // kept, not just the last.
    QCOMPARE(d.findField(), QStringLiteral("vigas"));
    QCOMPARE(d.platform.help.shown, QStringList{"TARBO.chm"});
}

// Once the main window shows, each request is carried out there at once, and
// the plain one brings it forward, out of the task bar too.
void RequestDeskTest::laterRequestsGoToTheMainWindow()
{
    Desk d;
    d.desk.carryOut(kVigas);
    MainWindow* main = d.desk.mainWindow();
    QVERIFY(main);
    main->showMinimized();
    QTRY_VERIFY(main->isMinimized());

    d.desk.carryOut(Request{});
    QVERIFY(!main->isMinimized());
    // The same pointer as before: the plain request reuses the window and does not build a second
    // one.
    QCOMPARE(d.desk.mainWindow(), main);

    d.desk.carryOut(kUnidades);
    // The find window is still open from the first request, so its field goes from vigas to
    // placas.
    d.desk.carryOut({.kind = Kind::FindTopics, .words = QStringLiteral("placas")});
    QCOMPARE(d.opened(), QStringList{"open=<app>/Excel/1000UNID.xls"});
    QCOMPARE(d.findField(), QStringLiteral("placas"));
    d.desk.carryOut({.kind = Kind::FindTopics});
    QCOMPARE(d.findField(), QStringLiteral("placas")); // no words: as it was left
    QCOMPARE(d.platform.messages.shown, QList<Message>{});
}

void RequestDeskTest::noRequestIsTakenOnceTheUserLeaves()
{
    Desk d;
    d.desk.carryOut(kVigas);
    // The spy has to be in place before the window closes, or the signal would be missed.
    QSignalSpy leaving(&d.desk, &RequestDesk::leaving);
    QVERIFY(d.desk.takesRequests());

    QVERIFY(d.desk.mainWindow()->close()); // answered Aceptar

    QCOMPARE(leaving.size(), 1);
    QVERIFY(!d.desk.takesRequests());
    d.desk.carryOut(kUnidades);
    // The late request is dropped: nothing reaches the spreadsheets, even though the desk object
    // still exists.
    QCOMPARE(d.opened(), QStringList{});
}

// The windows are real widgets, so the test needs the QApplication that this macro creates.
QTEST_MAIN(RequestDeskTest)
#include "test_request_desk.moc"
