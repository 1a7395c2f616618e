/*
 * Runs the main window over fake platform services and checks what it shows, says and asks of the
 * spreadsheet application. A test builds a Fixture, chooses menu commands by object name, then
 * reads the widgets, the recorded messages or the recorded spreadsheet log. Calls made while the
 * window loads happen inside the Fixture constructor, so failures and hooks must be handed over
 * through its prepare option, before the window exists. stateOf condenses a view into a ViewState,
 * which the table of views compares as one value.
 */
#include "app/main_window.h"
#include "app/texts.h"
#include "handbook/descriptions.h"
#include "launchers/corporate_editions.h"
#include "widgets/file_list.h"
#include "widgets/topic_tree.h"

#include "support/main_window_fixture.h"
#include "support/window_checks.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

namespace {

using Fixture = MainWindowFixture;

// What a view shows, as the tests compare it.
struct ViewState {
    // The tables fill these by position, so a new or moved member means changing stateOf, toString
    // and the constants together. The first two pairs hold shown and enabled separately, since a
    // hidden control can stay enabled.
    bool tree, treeEnabled, files, filesEnabled, panel, picture;
    bool edicion, corporativas, cerrar, basica, corporativa;
    bool operator==(const ViewState&) const = default;
};

ViewState stateOf(const Fixture& f)
{
    // isHidden reports a child's own hidden flag, so this works before the window is on screen,
    // when isVisible would be false for all its children.
    const auto shown = [&](const char* name) { return !f.widget(name)->isHidden(); };
    return {shown("TreeView1"),
            f.widget("TreeView1")->isEnabled(),
            shown("File1"),
            f.widget("File1")->isEnabled(),
            shown("picinfo") && shown("frainfo") && shown("lblinfo") && shown("cmdaceptar"),
            shown("imgfondo"),
            f.action("mnuEdicion")->isEnabled(),
            f.action("mnuCorporativas")->isEnabled(),
            f.action("mnuCerrar")->isEnabled(),
            basica(*f.window),
            corporativa(*f.window)};
}

} // namespace

Q_DECLARE_METATYPE(ViewState)

char* toString(const ViewState& s)
{
    // Qt Test frees such text with delete[], so it must be a qstrdup copy: the buffer behind
    // qPrintable dies with the statement. Booleans print as 1 or 0, so the home view with an
    // edition reads "tree 0/0 files 0/0 panel 0 picture 1 | menus 1 1 0 | basica 1 corporativa 1".
    return qstrdup(qPrintable(
        QStringLiteral("tree %1/%2 files %3/%4 panel %5 picture %6 | menus %7 %8 %9 | basica %10 corporativa %11")
            .arg(s.tree)
            .arg(s.treeEnabled)
            .arg(s.files)
            .arg(s.filesEnabled)
            .arg(s.panel)
            .arg(s.picture)
            .arg(s.edicion)
            .arg(s.corporativas)
            .arg(s.cerrar)
            .arg(s.basica)
            .arg(s.corporativa)));
}

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void viewsFollowTheIndiceCommands_data();
    void viewsFollowTheIndiceCommands();
    void noEditionMessageComesOnceBeforeThePreparation();
    void emptyEditionListKeepsEverything();
    void editionInstalledAfterStartIsOfferedByCerrar();
    void editionListShowsTheEditions();
    void preparationPreStartsThenReplacesTheSpreadsheet();
    void loadGoesOnWithoutASpreadsheet_data();
    void loadGoesOnWithoutASpreadsheet();
    void loadGoesOnWithoutPictures_data();
    void loadGoesOnWithoutPictures();
    void windowIsLaidOutInTheTopLeftCorner();
    void indexViewComesBackAsItWasLeft();
};

// Home, index and corporate-editions views, reached by the Indice commands.
// A command whose menu item is disabled cannot be chosen, and the row stops
// there.
void MainWindowTest::viewsFollowTheIndiceCommands_data()
{
    QTest::addColumn<bool>("withEdition");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<ViewState>("expected");

    //                        tree   en     files  en     panel  pict   Edic   Corp   Cerr   bas    corp
    const ViewState homeWithEdition{false, false, false, false, false, true, true, true, false, true, true};
    const ViewState homeWithout{false, false, false, false, false, true, true, false, false, true, false};
    // The index disables mnuCorporativas and the editions view disables mnuEdicion, so going from
    // one to the other means passing through mnuCerrar.
    const ViewState index{true, true, false, false, true, false, true, false, true, true, false};
    const ViewState editions{false, false, true, true, false, true, false, true, true, false, true};
    // Home is not one fixed state: Cerrar leaves off what the view before it took away. From the
    // index corporativa stays false, from the editions list basica does, while both menu commands
    // are enabled again.
    ViewState homeFromIndexWithEdition = homeWithEdition;
    homeFromIndexWithEdition.corporativa = false;
    ViewState homeFromEditions = homeWithEdition;
    homeFromEditions.basica = false;
    homeFromEditions.filesEnabled = true; // Cerrar hides the list without disabling it

    QTest::newRow("start, edition found") << true << QStringList{} << homeWithEdition;
    QTest::newRow("start, none found") << false << QStringList{} << homeWithout;
    QTest::newRow("home -> index") << true << QStringList{"mnuEdicion"} << index;
    QTest::newRow("home -> index, none found") << false << QStringList{"mnuEdicion"} << index;
    QTest::newRow("index -> index again") << true << QStringList{"mnuEdicion", "mnuEdicion"} << index;
    QTest::newRow("home -> editions") << true << QStringList{"mnuCorporativas"} << editions;
    QTest::newRow("editions -> editions again")
        << true << QStringList{"mnuCorporativas", "mnuCorporativas"} << editions;
    QTest::newRow("index -> home") << true << QStringList{"mnuEdicion", "mnuCerrar"} << homeFromIndexWithEdition;
    QTest::newRow("index -> home, none found") << false << QStringList{"mnuEdicion", "mnuCerrar"} << homeWithout;
    QTest::newRow("editions -> home") << true << QStringList{"mnuCorporativas", "mnuCerrar"} << homeFromEditions;
    // Passes through a home view with basica false and the file list enabled; the index must set
    // them back to true and disabled.
    QTest::newRow("editions -> home -> index")
        << true << QStringList{"mnuCorporativas", "mnuCerrar", "mnuEdicion"} << index;
    QTest::newRow("index -> home -> editions")
        << true << QStringList{"mnuEdicion", "mnuCerrar", "mnuCorporativas"} << editions;
}

void MainWindowTest::viewsFollowTheIndiceCommands()
{
    QFETCH(bool, withEdition);
    QFETCH(QStringList, commands);
    QFETCH(ViewState, expected);

    Fixture f(withEdition);
    for (const QString& command : commands) {
        QAction* item = f.action(qPrintable(command));
        // trigger() on a disabled action does nothing, so without this check a wrong row would
        // surface later as an unexplained state mismatch.
        QVERIFY2(item->isEnabled(), qPrintable(command + " is disabled"));
        item->trigger();
    }
    QCOMPARE(stateOf(f), expected);
    // Indice's other commands and the header never change.
    QVERIFY(f.action("mnuIndiceVersiones")->isEnabled());
    for (const char* label : {"lblTarbo", "lblr", "lbledicion", "lblwww", "lblpro", "Image2"})
        QVERIFY2(!f.widget(label)->isHidden(), label);
}

void MainWindowTest::noEditionMessageComesOnceBeforeThePreparation()
{
    QStringList spreadsheetCallsWhileShown;
    // The message appears while the window is being built, so the hook has to be in place before
    // that. It copies the log at the moment the message is up; reading the log afterwards could
    // not tell which came first.
    const auto watch = [&](FakePlatform& fakes) {
        fakes.messages.whileShown = [&, log = &fakes.spreadsheets.log](const Message&) {
            spreadsheetCallsWhileShown = *log;
        };
    };
    Fixture f(false, {.prepare = watch});

    QCOMPARE(f.platform.messages.shown,
             (QList<Message>{{"No tiene ninguna Edición Corporativa instalada en el ordenador.",
                              "TARBO Ed. Corporativas", MessageIcon::Information, MessageButtons::Ok}}));
    // An empty copy says something about the order because the check above has shown that one
    // message did appear.
    QVERIFY2(spreadsheetCallsWhileShown.isEmpty(), "the message comes before the office is called");

    Fixture withEdition(true);
    QVERIFY(withEdition.platform.messages.shown.isEmpty());
}

void MainWindowTest::emptyEditionListKeepsEverything()
{
    // An edition found at start and removed before the list is shown again:
    // the list is read at creation, so Cerrar from the index view re-reads it.
    Fixture f(true);
    QFile::remove(f.installation.path("/Corporativas/TarboEmpresa.exe"));
    f.choose("mnuEdicion");
    f.choose("mnuCerrar");
    QVERIFY(!f.action("mnuCorporativas")->isEnabled());

    // With no edition at all, the command is disabled: its signal alone reaches the window.
    Fixture none(false);
    const ViewState before = stateOf(none);
    emit none.action("mnuCorporativas")->triggered();
    // One message comes from the start without an edition and one from the command.
    QCOMPARE(none.platform.messages.shown.size(), 2);
    QCOMPARE(none.platform.messages.shown.last(),
             (Message{"No existe ninguna edición corporativa instalada en el ordenador.", "Corporativas",
                      MessageIcon::Information, MessageButtons::Ok}));
    QCOMPARE(stateOf(none), before);
}

void MainWindowTest::editionInstalledAfterStartIsOfferedByCerrar()
{
    Fixture f(false);
    // Goes to the index first because Cerrar is disabled in the home view, and Cerrar is what
    // reads the folder again: the file added in between brings listCount to 1 and enables
    // mnuCorporativas.
    f.choose("mnuEdicion");
    f.installation.addFile("/Corporativas/Tarbo.exe");
    f.choose("mnuCerrar");
    QVERIFY(f.action("mnuCorporativas")->isEnabled());
    f.choose("mnuCorporativas");
    QCOMPARE(f.platform.messages.shown.size(), 1); // only the one at start
    auto* list = f.widget<FileList>("File1");
    QVERIFY(!list->isHidden());
    QCOMPARE(list->listCount(), 1);
    QCOMPARE(list->item(0)->text(), QString("Tarbo.exe"));
}

void MainWindowTest::editionListShowsTheEditions()
{
    Fixture f(true);
    f.installation.addFile("/Corporativas/TarboNaval.exe");
    auto* list = f.widget<FileList>("File1");
    // Read at creation: the edition added later is not listed.
    QCOMPARE(list->path(), f.installation.path("/Corporativas"));
    QCOMPARE(list->pattern(), QString("Tarbo*.exe"));
    QCOMPARE(list->listCount(), 1);
    f.choose("mnuCorporativas");
    QCOMPARE(list->item(0)->text(), QString("TarboEmpresa.exe"));
}

// The window does not wait for the application it starts: no hourglass.
void MainWindowTest::preparationPreStartsThenReplacesTheSpreadsheet()
{
    Fixture f(true);
    // The number after # tells which application a call went to. The second is created before the
    // first is released, so the window ends up holding application 2.
    QCOMPARE(f.platform.spreadsheets.log,
             (QStringList{"create#1", "visible=false#1", "caption=TARBO#1", "create#2", "release#1"}));
    QVERIFY(f.platform.pointer.history.isEmpty());
    QVERIFY(f.window->spreadsheet());
}

void MainWindowTest::loadGoesOnWithoutASpreadsheet_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("holdsOne");
    // Both attempts fail, the pre-start and the replacement, so the log has two entries and the
    // window holds nothing.
    QTest::newRow("no application at all") << "create" << QStringList{"create failed", "create failed"} << false;
    // The log records a call even when it fails. A refused Visible skips the caption, yet the
    // replacement is still created and application 1 released.
    QTest::newRow("pre-start refuses Visible")
        << "visible=" << QStringList{"create#1", "visible=false#1", "create#2", "release#1"} << true;
    QTest::newRow("pre-start refuses Caption")
        << "caption=" << QStringList{"create#1", "visible=false#1", "caption=TARBO#1", "create#2", "release#1"} << true;
}

void MainWindowTest::loadGoesOnWithoutASpreadsheet()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, log);
    QFETCH(bool, holdsOne);

    Fixture f(false, {.prepare = [&](FakePlatform& fakes) { fakes.spreadsheets.failing.insert(failing); }});
    QCOMPARE(f.platform.spreadsheets.log, log);
    QCOMPARE(f.window->spreadsheet() != nullptr, holdsOne);
    QVERIFY(!f.platform.pointer.hourglass);
    // Six top-level nodes show that the tree was filled in spite of the failure.
    QCOMPARE(f.widget<KeyedTree>("TreeView1")->topLevelItemCount(), 6);
}

void MainWindowTest::loadGoesOnWithoutPictures_data()
{
    spoiledPicturesTable();
}

void MainWindowTest::loadGoesOnWithoutPictures()
{
    QFETCH(Pictures, pictures);
    // A picture that cannot be used must leave its place empty, not stop the load; the button's
    // cursor falls back to the plain arrow.
    Fixture spoiled(false, {.pictures = pictures});
    QVERIFY(spoiled.window->windowIcon().isNull());
    QVERIFY(spoiled.widget<QLabel>("imgfondo")->pixmap().isNull());
    QCOMPARE(spoiled.widget("cmdaceptar")->cursor().shape(), Qt::ArrowCursor);

    // The counterpart with good pictures: without it the null checks above would also pass if
    // pictures were never loaded at all.
    Fixture f(true);
    QVERIFY(!f.window->windowIcon().isNull());
    QVERIFY(!f.widget<QLabel>("imgfondo")->pixmap().isNull());
    QCOMPARE(f.widget("cmdaceptar")->cursor().shape(), Qt::BitmapCursor);
}

void MainWindowTest::windowIsLaidOutInTheTopLeftCorner()
{
    Fixture f(true);
    QCOMPARE(f.window->pos(), QPoint(0, 0));
    QCOMPARE(f.window->objectName(), QString("frmInicioEsp"));
    QCOMPARE(f.window->windowTitle(), QString("TARBO - Manual de Diseño y Cálculo Estructural"));
    // The whole window fits an 800 x 600 screen with room for a title bar.
    QVERIFY(f.window->width() <= 800);
    // 570 leaves 30 of the 600 pixels for the title bar, which height() does not count.
    QVERIFY(f.window->height() <= 570);
    // The tree ends at x = 8 + 233 = 241, 15 pixels short of the picture at 256. The picture ends
    // at x = 256 + 520 = 776 and y = 128 + 393 = 521, inside the limits above.
    QCOMPARE(f.widget("TreeView1")->geometry(), QRect(8, 128, 233, 273));
    QCOMPARE(f.widget("imgfondo")->geometry(), QRect(256, 128, 520, 393));
    QCOMPARE(f.widget("cmdaceptar")->geometry(), QRect(440, 360, 73, 25));
    QCOMPARE(f.widget("lblinfo")->toolTip(), QString("Descripción"));
    QCOMPARE(f.widget<QPushButton>("cmdaceptar")->text(), QString("Abrir"));
    QCOMPARE(f.widget<QPushButton>("cmdaceptar")->toolTip(), QString("Entrar"));
}

void MainWindowTest::indexViewComesBackAsItWasLeft()
{
    Fixture f(true);
    f.choose("mnuEdicion");
    auto* tree = f.widget<KeyedTree>("TreeView1");
    tree->node("tema1")->setExpanded(true);
    tree->node("capitulo12")->setExpanded(true);
    tree->setCurrentItem(tree->node("final122"));
    emit tree->nodeChosen(tree->node("final122"));
    const QString text = f.widget<QTextEdit>("lblinfo")->toPlainText();
    // An empty text would let the comparison after the return pass without proving anything.
    QVERIFY(!text.isEmpty());

    f.choose("mnuCerrar");
    f.choose("mnuEdicion");
    // The view must be hidden and shown again, not reset: expansion, current node, description and
    // selected key all have to survive the trip home.
    QVERIFY(tree->node("capitulo12")->isExpanded());
    QCOMPARE(tree->currentItem(), tree->node("final122"));
    QCOMPARE(f.widget<QTextEdit>("lblinfo")->toPlainText(), text);
    QVERIFY(f.widget("cmdaceptar")->isEnabled());
    QCOMPARE(f.window->selectedTopicKey(), QString("final122"));
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
