/*
 * Checks how a workbook is opened, first by running the open procedure alone and then by driving
 * the main window through its Abrir button and its menu. Both go over a fake spreadsheet link that
 * logs its calls, with "#n" for the application object concerned, and the tests compare that log
 * with an expected list. Rows write the installation's folder as <folder>, which inFolder fills in
 * before comparing. Failures are injected by naming a step in the link's failing set. Tests that
 * compare a whole log clear what the setup wrote before they act.
 */
#include "app/main_window.h"
#include "widgets/menu_bar.h"
#include "workbooks/open_procedure.h"

#include "support/fake_platform.h"
#include "support/main_window_fixture.h"
#include "support/workbook_opening.h"

#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

// Spaces and accents: the path must reach the spreadsheet exactly as joined.
const QString kFolder = QStringLiteral("/home/usuario/Mis programas/TARBO Básica");

// The held application, hidden or not known to show, is replaced by a new
// one that opens the workbook.
const QStringList kReplacesTheHeld{"hourglass",
                                   "visible?#1",
                                   "create#2",
                                   "release#1",
                                   "visible=true#2",
                                   "caption=TARBO#2",
                                   "open=<folder>/Excel/1000UNID.xls#2",
                                   "default"};
// Begins with a slash because it is appended directly to a folder's path.
const QString kUnidades = QStringLiteral("/Excel/1000UNID.xls");

// Writes the pointer's changes into the spreadsheet log, so that one list
// shows where the hourglass starts and ends among the spreadsheet calls.
class TimelinePointer : public MousePointer {
public:
    // Keeps a reference to the log, not a copy, so the log must outlive the pointer.
    explicit TimelinePointer(QStringList& log) : log_(log) {}
    void setHourglass() override
    {
        hourglass_ = true;
        log_.append(QStringLiteral("hourglass"));
    }
    void setDefault() override
    {
        hourglass_ = false;
        log_.append(QStringLiteral("default"));
    }
    bool isHourglass() const override { return hourglass_; }

private:
    QStringList& log_;
    bool hourglass_ = false;
};

// The open procedure on its own, over the fake link; application object 1
// is held, hidden, unless the fixture starts with nothing.
struct ProcedureFixture {
    // The application made here takes number 1, so a replacement is "#2" in the expected lists,
    // while with nothing held the first one created is "#1". Clearing the log keeps this setup
    // call out of the comparison.
    explicit ProcedureFixture(bool holdingOne = true)
    {
        if (holdingOne) {
            held = platform.spreadsheets.create();
            platform.spreadsheets.log.clear();
        }
    }
    // Makes a new procedure for each opening. What carries over between two runs is the held
    // application, which the procedure replaces or empties through the reference it is given.
    void run(bool tolerant)
    {
        OpenProcedure procedure(
            {platform.spreadsheets, pointer, UserWorkbooks(kFolder, {}, folderIsWritable), passwords}, held);
        // The plain form throws at the failing step. The tolerant one goes on, except when an
        // application cannot start at all.
        tolerant ? procedure.openTolerating(kUnidades) : procedure.open(kUnidades);
    }
    const QStringList& log() const { return platform.spreadsheets.log; }

    // The order of these members matters. The pointer refers to the log inside platform, so
    // platform comes first, and held comes last so that it is destroyed while the platform it came
    // from still exists.
    FakePlatform platform{kFolder};
    TimelinePointer pointer{platform.spreadsheets.log};
    // Read when run is called, so a test may set them after building the fixture.
    WorkbookPasswords passwords;
    std::unique_ptr<SpreadsheetApplication> held;
};

// A topic as the main window offers it: a node of the index and a command.
struct Topic {
    // The two must lead to the same workbook, since tests run both ways against one expected path:
    // final111 and mnuUnidades both open 1000UNID.xls.
    const char* key;
    const char* command;
};

// The two ways to open a topic's workbook, as the rows of a table.
void addWaysToOpen()
{
    // The column's name and type must match the QFETCH in the tests that use these rows.
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Abrir") << false;
    QTest::newRow("menu command") << true;
}

// Only acts and checks nothing. The callers choose mnuEdicion first, which brings up the index
// whose nodes are clicked here.
void openTopic(const MainWindowFixture& f, const Topic& topic, bool fromMenu)
{
    if (fromMenu) {
        f.choose(topic.command);
    } else {
        // The click comes first because Abrir opens the topic last clicked.
        clickNode(f, QString::fromUtf8(topic.key));
        pressAbrir(f);
    }
}

} // namespace

class OpenProcedureTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first and then runs its partner once for each row.
    // The tests down to the passwords use the procedure alone.
    void stepsComeInOrder_data();
    void stepsComeInOrder();
    void tolerantFormSkipsFailingSteps_data();
    void tolerantFormSkipsFailingSteps();
    void anApplicationThatCannotStartIsToldByBothForms_data();
    void anApplicationThatCannotStartIsToldByBothForms();
    void passwordsReachTheWorkbookUnchanged_data();
    void passwordsReachTheWorkbookUnchanged();

    // From here on the tests go through the main window, whose pointer keeps a history of its own,
    // so the expected link logs hold no hourglass entries.
    void applicationIsReusedOnlyWhileShowing_data();
    void applicationIsReusedOnlyWhileShowing();
    void deadApplicationIsReplaced_data();
    void deadApplicationIsReplaced();
    void abrirWithoutTopicDoesNothing_data();
    void abrirWithoutTopicDoesNothing();
    void abrirOpensTheLastTopicClicked();
    void abrirReportsTheFailedStep_data();
    void abrirReportsTheFailedStep();

    void readOnlyInstallationOpensTheUsersCopy_data();
    void readOnlyInstallationOpensTheUsersCopy();
    void failedCopyIsToldByAbrirOnly_data();
    void failedCopyIsToldByAbrirOnly();
    void anApplicationThatCannotStartIsToldEitherWay_data();
    void anApplicationThatCannotStartIsToldEitherWay();
};

// Gives six rows, three situations for each form. With no step failing, both forms must produce
// the same list.
void OpenProcedureTest::stepsComeInOrder_data()
{
    QTest::addColumn<bool>("tolerant");
    QTest::addColumn<bool>("holding");
    QTest::addColumn<bool>("showing");
    QTest::addColumn<QStringList>("expected");

    for (const bool tolerant : {false, true}) {
        const char* form = tolerant ? "tolerant" : "plain";
        // Here #1 answers that it is not showing, so #2 is created and only then is #1 released.
        // That order is what leaves an application to fall back on when the creation fails.
        QTest::addRow("%s, held application hidden", form) << tolerant << true << false << kReplacesTheHeld;
        QTest::addRow("%s, held application showing", form)
            << tolerant << true << true
            << QStringList{
                   "hourglass", "visible?#1", "visible=true#1", "caption=TARBO#1", "open=<folder>/Excel/1000UNID.xls#1",
                   "default"};
        // With nothing held there is no object to ask, so the list has no "visible?" entry and no
        // release.
        QTest::addRow("%s, nothing held", form)
            << tolerant << false << false
            << QStringList{
                   "hourglass", "create#1", "visible=true#1", "caption=TARBO#1", "open=<folder>/Excel/1000UNID.xls#1",
                   "default"};
    }
}

// Compares the complete list, so an extra call or a swapped pair fails as much as a missing one.
// The hourglass must be the first entry and the default pointer the last.
void OpenProcedureTest::stepsComeInOrder()
{
    QFETCH(bool, tolerant);
    QFETCH(bool, holding);
    QFETCH(bool, showing);
    QFETCH(QStringList, expected);

    ProcedureFixture p(holding);
    p.platform.spreadsheets.visibleAnswer = showing;
    p.run(tolerant);
    QCOMPARE(p.log(), inFolder(expected, kFolder));
    QVERIFY(p.platform.messages.shown.isEmpty());
}

// Each step failing in turn: the steps after it still run, on whatever
// application is held, and the pointer comes back in every case.
void OpenProcedureTest::tolerantFormSkipsFailingSteps_data()
{
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<bool>("holding");
    QTest::addColumn<bool>("showing");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("keepsHeld");

    // The steps carried out on the old application when it is kept. A failing step still appears
    // here, because the fake logs these calls even when they fail.
    const QStringList onHeld{"visible=true#1", "caption=TARBO#1", "open=<folder>/Excel/1000UNID.xls#1", "default"};
    // A failed question counts as not showing: although showing is true, #1 is replaced just as a
    // hidden one would be.
    QTest::newRow("reuse test") << QStringList{"visible?"} << true << true << kReplacesTheHeld << false;
    // The creation fails, so the remaining steps run on #1 although it is hidden, and it stays
    // held.
    QTest::newRow("creation") << QStringList{"create"} << true << false
                              << QStringList{"hourglass", "visible?#1", "create failed"} + onHeld << true;
    // Here everything fails after the hourglass, yet the list is the same as in the row above: the
    // failures do not shorten it.
    QTest::newRow("dead application, no new one")
        << QStringList{"visible?", "create", "visible=", "caption=", "open="} << true << true
        << QStringList{"hourglass", "visible?#1", "create failed"} + onHeld << true;
    // Without any application the three later steps have nothing to act on and are left out. The
    // held pointer is null before and after, which counts as kept.
    QTest::newRow("nothing held, no new one")
        << QStringList{"create"} << false << false << QStringList{"hourglass", "create failed", "default"} << true;
    // One row for each of the three steps on a reused application. The expected list is the same
    // in all three, since the failed call is logged and the next ones follow.
    for (const char* step : {"visible=", "caption=", "open="}) {
        QTest::newRow(step) << QStringList{step} << true << true << QStringList{"hourglass", "visible?#1"} + onHeld
                            << true;
    }
}

// The failures here are of the ordinary kind. Those marked CannotStart behave differently and have
// their own test below.
void OpenProcedureTest::tolerantFormSkipsFailingSteps()
{
    QFETCH(QStringList, failing);
    QFETCH(bool, holding);
    QFETCH(bool, showing);
    QFETCH(QStringList, expected);
    QFETCH(bool, keepsHeld);

    ProcedureFixture p(holding);
    p.platform.spreadsheets.visibleAnswer = showing;
    p.platform.spreadsheets.failing = QSet<QString>(failing.begin(), failing.end());
    // Kept only to compare addresses, never to be followed, as the object may be gone afterwards.
    // A replacement cannot share its address, because the new one is created before the old one is
    // released.
    const SpreadsheetApplication* before = p.held.get();
    QVERIFY_THROWS_NO_EXCEPTION(p.run(true));
    QCOMPARE(p.log(), inFolder(expected, kFolder));
    QVERIFY(!p.pointer.isHourglass());
    // The procedure shows no message itself. It throws or stays silent, and telling the user is
    // left to its caller.
    QVERIFY(p.platform.messages.shown.isEmpty());
    QCOMPARE(p.held.get() == before, keepsHeld);
}

// An application that could not start at all stops both forms, with its
// reason, and is not held: the next opening starts one afresh.
void OpenProcedureTest::anApplicationThatCannotStartIsToldByBothForms_data()
{
    QTest::addColumn<bool>("tolerant");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("expected");

    // Both forms share the same list, as this kind of failure is the one the tolerant form does
    // not skip.
    for (const bool tolerant : {false, true}) {
        const char* form = tolerant ? "tolerant" : "plain";
        // The object made beside the window at start, whose making failed.
        QTest::addRow("%s, the held application's start", form)
            << tolerant << "visible?" << QStringList{"hourglass", "visible?#1", "release#1", "default"};
        // The held application is hidden, so the procedure tries to create another and stops
        // there. Nothing was released before the failure, so #1 stays held.
        QTest::addRow("%s, a new application's start", form)
            << tolerant << "create" << QStringList{"hourglass", "visible?#1", "create failed", "default"};
    }
}

// Runs a failing opening and then a good one on the same fixture, to show that the failure leaves
// nothing behind that blocks the next attempt.
void OpenProcedureTest::anApplicationThatCannotStartIsToldByBothForms()
{
    QFETCH(bool, tolerant);
    QFETCH(QString, failing);
    QFETCH(QStringList, expected);

    ProcedureFixture p;
    p.platform.spreadsheets.failing.insert(failing);
    // This is what separates the test from the tolerant one above: with an ordinary failure of
    // "visible?" a new application would be created, with this kind the procedure ends.
    p.platform.spreadsheets.failureKind = SpreadsheetError::Kind::CannotStart;
    try {
        p.run(tolerant);
        QFAIL("the procedure went on");
    } catch (const SpreadsheetError& error) {
        QVERIFY(error.cannotStart());
        // The reason ends with the name of the failing step, so it also proves which failure was
        // passed on.
        QCOMPARE(error.message(), "No se ha podido abrir el libro 1000UNID.xls.\n\nfallo simulado: " + failing);
    }
    QCOMPARE(p.log(), expected);
    QVERIFY(!p.pointer.isHourglass());
    // Only a failure of the held application empties the holder. When "create" fails, #1 is still
    // there.
    QCOMPARE(p.held == nullptr, failing == QLatin1String("visible?"));

    // The next opening tries again.
    p.platform.spreadsheets.failing.clear();
    // Without clearing, entries of the failed run would still stand in the log examined below.
    p.platform.spreadsheets.log.clear();
    p.run(tolerant);
    // Both rows arrive at #2 by different ways: either nothing is held and one is created
    // directly, or the hidden #1 is asked first and then replaced. The failed creation used up no
    // number.
    QVERIFY2(p.log().contains("create#2"), qPrintable(p.log().join(' ')));
}

// The row with two different passwords is the one that would show them swapped; with one password
// for both, a swap would go unseen.
void OpenProcedureTest::passwordsReachTheWorkbookUnchanged_data()
{
    QTest::addColumn<bool>("tolerant");
    QTest::addColumn<QString>("toOpen");
    QTest::addColumn<QString>("toModify");

    for (const bool tolerant : {false, true}) {
        const char* form = tolerant ? "tolerant" : "plain";
        QTest::addRow("%s, one password for both", form) << tolerant << "prueba-123"
                                                         << "prueba-123";
        QTest::addRow("%s, two passwords", form) << tolerant << "prueba-123"
                                                 << "prueba-456";
    }
}

void OpenProcedureTest::passwordsReachTheWorkbookUnchanged()
{
    QFETCH(bool, tolerant);
    QFETCH(QString, toOpen);
    QFETCH(QString, toModify);

    ProcedureFixture p;
    p.passwords = {toOpen, toModify};
    p.run(tolerant);
    // Checked before first(), which must not be called on an empty list.
    QCOMPARE(p.platform.spreadsheets.openedWith.size(), 1);
    const WorkbookPasswords& passed = p.platform.spreadsheets.openedWith.first();
    // The fields are optional, so the comparison also requires each password to be present, not
    // merely equal in text.
    QCOMPARE(passed.toOpen, std::optional<QString>(toOpen));
    QCOMPARE(passed.toModify, std::optional<QString>(toModify));
}

// After start the window holds a hidden application (object 2 of the load),
// so the first opening makes a new one; while its window shows it is reused;
// once the user has closed it the next opening makes another.
void OpenProcedureTest::applicationIsReusedOnlyWhileShowing_data()
{
    addWaysToOpen();
}

// Three openings in one window, each depending on the application left by the one before, so their
// order cannot be changed.
void OpenProcedureTest::applicationIsReusedOnlyWhileShowing()
{
    QFETCH(bool, fromMenu);

    MainWindowFixture f;
    f.choose("mnuEdicion");
    FakeSpreadsheetLink& link = f.platform.spreadsheets;
    // Cleared once, before the first opening, so that the history checked at the end covers all
    // three.
    f.platform.pointer.history.clear();
    // The showing argument is the answer the fake gives when asked, standing for whether the user
    // still has the window open. The log is returned as a copy, so the next call may clear it.
    const auto openWith = [&](const Topic& topic, bool showing) {
        link.log.clear();
        link.visibleAnswer = showing;
        openTopic(f, topic, fromMenu);
        return link.log;
    };

    QCOMPARE(openWith({"final111", "mnuUnidades"}, false),
             inFolder({"visible?#2", "create#3", "release#2", "visible=true#3", "caption=TARBO#3",
                       "open=<folder>/Excel/1000UNID.xls#3"},
                      f.installation.folder()));
    // Object 3 now shows, so there is no creation or release, and the second workbook opens in the
    // same application.
    QCOMPARE(openWith({"final122", "mnuGEst"}, true),
             inFolder({"visible?#3", "visible=true#3", "caption=TARBO#3", "open=<folder>/Excel/1110ESTA.xls#3"},
                      f.installation.folder()));
    // The answer is no again, as after the user closes the window, so #3 gives way to #4.
    QCOMPARE(openWith({"final331", "mnuEGEsCol"}, false),
             inFolder({"visible?#3", "create#4", "release#3", "visible=true#4", "caption=TARBO#4",
                       "open=<folder>/Excel/3310ESCO.xls#4"},
                      f.installation.folder()));
    // Three openings give three pairs. Two equal entries in a row would mean that an opening began
    // before the pointer had come back, or that it was set twice.
    QCOMPARE(f.platform.pointer.history,
             (QStringList{"hourglass", "default", "hourglass", "default", "hourglass", "default"}));
    QVERIFY(f.platform.messages.shown.isEmpty());
}

// An application that no longer answers is replaced, on both paths, even
// where a live one would have been reused.
void OpenProcedureTest::deadApplicationIsReplaced_data()
{
    addWaysToOpen();
}

// Runs the same check from Abrir and from the menu. Both expect the full replacement of #2 by #3.
void OpenProcedureTest::deadApplicationIsReplaced()
{
    QFETCH(bool, fromMenu);

    MainWindowFixture f;
    f.choose("mnuEdicion");
    FakeSpreadsheetLink& link = f.platform.spreadsheets;
    // The answer would be yes, but the question itself fails, and the failure has to win.
    link.visibleAnswer = true;
    link.failing.insert("visible?");
    link.log.clear();
    openTopic(f, {"final111", "mnuUnidades"}, fromMenu);
    QCOMPARE(link.log, inFolder({"visible?#2", "create#3", "release#2", "visible=true#3", "caption=TARBO#3",
                                 "open=<folder>/Excel/1000UNID.xls#3"},
                                f.installation.folder()));
    // Even Abrir, which reports failed steps, says nothing here: a failed question is settled by
    // the replacement and the workbook opens.
    QVERIFY(f.platform.messages.shown.isEmpty());
    QVERIFY(!f.platform.pointer.hourglass);
}

void OpenProcedureTest::abrirWithoutTopicDoesNothing_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("clicked");
    QTest::newRow("home view, nothing clicked") << QStringList{} << QStringList{};
    // Themes and chapters are nodes of the index but have no workbook, so clicking them selects no
    // topic.
    QTest::newRow("index view, a theme and a chapter clicked")
        << QStringList{"mnuEdicion"} << QStringList{"tema1", "capitulo12"};
}

// The signal is emitted directly because click() does nothing on a disabled button. This way the
// connected code runs, and must find by itself that there is no topic.
void OpenProcedureTest::abrirWithoutTopicDoesNothing()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, clicked);

    MainWindowFixture f;
    for (const QString& command : commands)
        f.choose(qPrintable(command));
    for (const QString& key : clicked)
        clickNode(f, key);
    // The load and the clicks may have written entries already. Both lists are emptied so that
    // what follows belongs to the button alone.
    f.platform.spreadsheets.log.clear();
    f.platform.pointer.history.clear();
    const WindowState before = stateOf(f);

    // Abrir is disabled here; what it is wired to must stay quiet.
    emit f.widget<QPushButton>("cmdaceptar")->clicked();
    QVERIFY(f.platform.spreadsheets.log.isEmpty());
    QVERIFY(f.platform.pointer.history.isEmpty());
    QVERIFY(f.platform.messages.shown.isEmpty());
    QVERIFY(f.window->selectedTopicKey().isEmpty());
    QVERIFY(stateOf(f) == before);
}

// Clicks a topic, then a theme and a chapter. The later clicks must not displace the topic, so the
// workbook opened is that of final122.
void OpenProcedureTest::abrirOpensTheLastTopicClicked()
{
    MainWindowFixture f;
    f.choose("mnuEdicion");
    for (const char* key : {"final122", "tema3", "capitulo31"})
        clickNode(f, key);
    pressAbrir(f);
    QCOMPARE(openedPaths(f.platform.spreadsheets.log), QStringList{f.installation.path("/Excel/1110ESTA.xls")});
}

// Abrir stops at the failing step and says what went wrong; the window stays
// as it was and the pointer is back to the default before the message shows.
void OpenProcedureTest::abrirReportsTheFailedStep_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("expected");

    // The start of the rows in which the creation succeeds: the hidden #2 of the load has been
    // replaced by #3 before the failing step comes.
    const QStringList created{"visible?#2", "create#3", "release#2"};
    // With no new application made, #2 is not released, so the list stops short of the release.
    QTest::newRow("create") << "create" << QStringList{"visible?#2", "create failed"};
    // In this row and the next two the list ends with the failing call itself, as the plain form
    // goes no further. There is no row for "visible?", because an ordinary failure there leads to
    // a replacement and not to a message.
    QTest::newRow("visible=") << "visible=" << created + QStringList{"visible=true#3"};
    QTest::newRow("caption=") << "caption=" << created + QStringList{"visible=true#3", "caption=TARBO#3"};
    QTest::newRow("open=") << "open="
                           << created
                                  + QStringList{"visible=true#3", "caption=TARBO#3",
                                                "open=<folder>/Excel/1000UNID.xls#3"};
}

// The topic is clicked before the state is taken, so the comparison at the end also requires that
// a failed opening leaves the selection alone.
void OpenProcedureTest::abrirReportsTheFailedStep()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, expected);

    MainWindowFixture f;
    f.choose("mnuEdicion");
    clickNode(f, "final111");
    const WindowState before = stateOf(f);
    const SpreadsheetApplication* heldBefore = f.window->spreadsheet();
    FakeSpreadsheetLink& link = f.platform.spreadsheets;
    link.failing.insert(failing);
    link.log.clear();
    // Starts as true so that the check below fails if the message never appears and the callback
    // never runs.
    bool hourglassWhileShown = true;
    // The pointer has to be sampled while the message is up. Looking only afterwards could not
    // tell whether it was restored before or after it.
    f.platform.messages.whileShown = [&](const Message&) { hourglassWhileShown = f.platform.pointer.hourglass; };

    pressAbrir(f);
    QCOMPARE(link.log, inFolder(expected, f.installation.folder()));
    QCOMPARE(f.platform.messages.shown.size(), 1);
    const Message& message = f.platform.messages.shown.first();
    // Whatever the step, the sentence names the workbook once, and the step's
    // reason follows.
    QCOMPARE(message.text, "No se ha podido abrir el libro 1000UNID.xls.\n\nfallo simulado: " + failing);
    QCOMPARE(message.title, QString("TARBO"));
    QCOMPARE(message.icon, MessageIcon::Information);
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QVERIFY(!hourglassWhileShown);
    QVERIFY(!f.platform.pointer.hourglass);
    QVERIFY(stateOf(f) == before);
    // Only a failed creation keeps the earlier application. In the other rows #3 has already taken
    // its place when the step fails.
    if (failing == QLatin1String("create"))
        QCOMPARE(f.window->spreadsheet(), heldBefore);
}

// Where the installation cannot be written, every way of opening a workbook
// opens the user's own copy of it, made on the way.
void OpenProcedureTest::readOnlyInstallationOpensTheUsersCopy_data()
{
    QTest::addColumn<QString>("command"); // empty: Abrir on the topic
    QTest::addColumn<QString>("workbook");
    QTest::newRow("Abrir") << QString() << kUnidades;
    QTest::newRow("topic command") << "mnuUnidades" << kUnidades;
    // A command that belongs to no topic of the index, to show that the copy is not tied to
    // opening topics.
    QTest::newRow("versions index") << QStringLiteral("mnuIndiceVersiones") << QStringLiteral("/Excel/0000INDI.xls");
}

// The user's folder starts empty, so the workbook found in it at the end can only come from this
// opening.
void OpenProcedureTest::readOnlyInstallationOpensTheUsersCopy()
{
    QFETCH(QString, command);
    QFETCH(QString, workbook);

    MainWindowFixture f;
    // Puts the workbook into the installation, as the copy needs a source.
    f.installation.addFile(workbook);
    QTemporaryDir user;
    f.platform.services.userDataFolder = user.path();
    // Answers no for any folder, which stands for a read-only installation without touching real
    // permissions. It is set after the window is built, so the answer must be read when a workbook
    // is opened.
    f.platform.services.isWritable = [](const QString&) { return false; };
    f.choose("mnuEdicion");
    if (command.isEmpty()) {
        clickNode(f, "final111");
        pressAbrir(f);
    } else {
        f.choose(qPrintable(command));
    }
    // Compares the whole list of opened paths: exactly one opening, of the copy and not of the
    // original.
    QCOMPARE(openedPaths(f.platform.spreadsheets.log), QStringList{user.path() + workbook});
    QVERIFY(QFileInfo::exists(user.path() + workbook));
    QVERIFY(f.platform.messages.shown.isEmpty());
}

// A copy that cannot be made: Abrir says so, naming the workbook; the menu's
// command skips the opening without a word. Neither asks the spreadsheet to
// open anything.
void OpenProcedureTest::failedCopyIsToldByAbrirOnly_data()
{
    addWaysToOpen();
}

// The workbook itself exists, so the only thing that can fail is making the folder for the copy.
void OpenProcedureTest::failedCopyIsToldByAbrirOnly()
{
    QFETCH(bool, fromMenu);

    MainWindowFixture f;
    f.installation.addFile(kUnidades);
    // A data folder under a plain file cannot be made, not even by root.
    f.installation.addFile(QStringLiteral("/plain-file"));
    f.platform.services.userDataFolder = f.installation.path(QStringLiteral("/plain-file/tarbo"));
    f.platform.services.isWritable = [](const QString&) { return false; };
    f.choose("mnuEdicion");
    f.platform.spreadsheets.log.clear();

    openTopic(f, {"final111", "mnuUnidades"}, fromMenu);
    // The application may have been prepared by then, so the check is on opened paths alone and
    // not on an empty log.
    QVERIFY(openedPaths(f.platform.spreadsheets.log).isEmpty());
    QVERIFY(!f.platform.pointer.hourglass);
    // The menu uses the tolerant form, for which a failed copy is one more step to skip. The
    // checks after this block are for Abrir only.
    if (fromMenu) {
        QVERIFY(f.platform.messages.shown.isEmpty());
        return;
    }
    QCOMPARE(f.platform.messages.shown.size(), 1);
    const Message& message = f.platform.messages.shown.first();
    // The folder named is the one that was to be created, including its Excel part:
    // plain-file/tarbo/Excel under the installation.
    QCOMPARE(message.text, QStringLiteral("No se ha podido abrir el libro 1000UNID.xls.\n\nLa instalación es de solo "
                                          "lectura y no se ha podido copiar en %1: no se ha podido crear la carpeta.")
                               .arg(f.installation.path(QStringLiteral("/plain-file/tarbo/Excel"))));
    QCOMPARE(message.title, QString("TARBO"));
}

void OpenProcedureTest::anApplicationThatCannotStartIsToldEitherWay_data()
{
    addWaysToOpen();
}

// The exception to the menu's silence: even there, the user is told when no application can start.
void OpenProcedureTest::anApplicationThatCannotStartIsToldEitherWay()
{
    QFETCH(bool, fromMenu);

    MainWindowFixture f;
    f.choose("mnuEdicion");
    FakeSpreadsheetLink& link = f.platform.spreadsheets;
    // Both steps are set to fail, yet the message below gives "visible?" as the reason: the
    // procedure ends at the held application and does not try to create another.
    link.failing = {QStringLiteral("visible?"), QStringLiteral("create")};
    link.failureKind = SpreadsheetError::Kind::CannotStart;

    openTopic(f, {"final111", "mnuUnidades"}, fromMenu);
    QVERIFY(openedPaths(link.log).isEmpty());
    // One message, whichever way was taken; a second would mean that the failure was reported at
    // two levels.
    QCOMPARE(f.platform.messages.shown.size(), 1);
    const Message& message = f.platform.messages.shown.first();
    QCOMPARE(message.text, QStringLiteral("No se ha podido abrir el libro 1000UNID.xls.\n\nfallo simulado: visible?"));
    QCOMPARE(message.title, QString("TARBO"));
    QVERIFY(!f.platform.pointer.hourglass);
}

// The main window is made of widgets, so this main creates the full GUI application.
QTEST_MAIN(OpenProcedureTest)
#include "test_open_procedure.moc"
