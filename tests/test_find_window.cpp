/*
 * Drives the topic finder with real key and mouse events in a shown main window, then checks what
 * both windows are left with. The fixture is built anew by init() for each test row, and
 * pressCtrlF() stores the finder in find_, through which the typing and reading helpers work.
 * Tests that go to a topic share verifyShowing(), which compares the index view with the state a
 * click leaves. Whether a workbook was opened or a message shown is read from the fixture's
 * spreadsheet log and message list, so those tests need no spreadsheet application.
 */
#include "app/find_window.h"
#include "handbook/catalogue.h"
#include "handbook/descriptions.h"
#include "widgets/topic_tree.h"
#include "workbooks/workbook_texts.h"

#include "support/contrast.h"
#include "support/workbook_opening.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// Finding a topic by typing, in a real main window: Ctrl+F, words, then
// Enter to go to the topic or Ctrl+Enter to open it as well.
class FindWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ctrlFOpensTheWindowReadyForTyping();
    void typingListsTheMatchingTopics();
    void noWordsNoRowsNoMatchOneGreyRow();
    void enterGoesToTheTopicAsAClickDoes_data();
    void enterGoesToTheTopicAsAClickDoes();
    void doubleClickGoesToTheRow();
    void upAndDownKeepTheFocusInTheField();
    void ctrlEnterOpensTheTopicAsAbrirDoes();
    void ctrlEnterSaysWhyTheWorkbookDidNotOpen();
    void escClosesAndCtrlFBringsTheSameWindowBack();
    void afterGoingCtrlFLeadsToTheNextRow();
    void secondaryLinesStandOutInEitherTheme_data();
    void secondaryLinesStandOutInEitherTheme();

private:
    // Comes before type(), press(), field(), list() and rows() in a test: these look inside find_,
    // which is null until this has run.
    FindWindow* pressCtrlF();
    void type(const QString& text) { QTest::keyClicks(field(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(field(), key, modifiers); }
    QLineEdit* field() const { return childNamed<QLineEdit>(find_, "txtBuscar"); }
    QListWidget* list() const { return childNamed<QListWidget>(find_, "lstResultados"); }
    QStringList rows() const;
    void verifyShowing(const QString& key) const;

    std::unique_ptr<MainWindowFixture> f_;
    // Not owned: the finder is a child of the main window, which the fixture holds.
    FindWindow* find_ = nullptr;
};

void FindWindowTest::init()
{
    f_ = std::make_unique<MainWindowFixture>();
    f_->window->show();
    f_->window->activateWindow(); // where no window manager does it
    // Qt skips the test function when a check in init() fails, so a test body starts with the main
    // window active.
    QVERIFY(QTest::qWaitForWindowActive(f_->window.get()));
}

void FindWindowTest::cleanup()
{
    // Forgotten before the fixture goes, so the pointer does not outlive the window it points to.
    find_ = nullptr;
    f_.reset();
}

// Gives null when the main window has no such child, which callers check. A finder that exists but
// does not become active in time only causes a warning, so a test that depends on focus or
// activation checks that itself.
FindWindow* FindWindowTest::pressCtrlF()
{
    QTest::keyClick(f_->window.get(), Qt::Key_F, Qt::ControlModifier);
    find_ = f_->window->findChild<FindWindow*>(QStringLiteral("frmBuscar"));
    if (find_ && !QTest::qWaitFor([this] { return QApplication::activeWindow() == find_; }))
        qWarning("the find window did not become active");
    return find_;
}

QStringList FindWindowTest::rows() const
{
    QStringList texts;
    // Texts come in list order, and a message row counts like a topic row, so comparing the result
    // also settles the order and the absence of further rows.
    for (int i = 0; i < list()->count(); ++i)
        texts.append(list()->item(i)->text());
    return texts;
}

// The index view with the topic current and selected, its branches open,
// its description on show and Abrir ready: what a click on it leaves.
void FindWindowTest::verifyShowing(const QString& key) const
{
    // A failed check in here returns from this function alone: the test is recorded as failed, but
    // the caller goes on to its next line. The key must belong to a node of the tree and to a
    // topic with a description, since both are dereferenced below.
    auto* tree = f_->widget<KeyedTree>("TreeView1");
    QTreeWidgetItem* node = tree->node(key);
    QCOMPARE(f_->window->view(), MainWindow::View::Index);
    QVERIFY(tree->isVisible());
    QCOMPARE(tree->currentItem(), node);
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem*>{node});
    // Begins at the parent: whether the topic's own node is open is left unchecked, and a
    // top-level topic passes straight through.
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        QVERIFY(parent->isExpanded());
    QCOMPARE(f_->window->selectedTopicKey(), key);
    QCOMPARE(f_->widget<QTextEdit>("lblinfo")->toPlainText(), descriptionForDisplay(*topicDescription(key)));
    QVERIFY(f_->widget("lblinfo")->isVisible());
    QVERIFY(f_->widget("cmdaceptar")->isEnabled());
    QCOMPARE(KeyedTree::expandedImage(node), int(OpenFolderImage));
    QVERIFY(f_->action("mnuEdicion")->isEnabled());
    QVERIFY(!f_->action("mnuCorporativas")->isEnabled());
    QVERIFY(f_->action("mnuCerrar")->isEnabled());
    QVERIFY(basica(*f_->window));
    QVERIFY(!corporativa(*f_->window));
}

void FindWindowTest::ctrlFOpensTheWindowReadyForTyping()
{
    QVERIFY(pressCtrlF());
    QVERIFY(find_->isVisible());
    QCOMPARE(find_->windowTitle(), QString("Buscar tema"));
    QVERIFY(!find_->isModal());
    // The attribute is set when a widget is given an icon of its own. Without this check an icon
    // inherited from elsewhere would satisfy the next line.
    QVERIFY(find_->testAttribute(Qt::WA_SetWindowIcon));
    QVERIFY(!find_->windowIcon().isNull());
    // Focus arrives with activation, which the window system may deliver late, hence the retrying
    // comparison.
    QTRY_COMPARE(QApplication::focusWidget(), field());
    QVERIFY(field()->text().isEmpty());
    QCOMPARE(list()->count(), 0);
}

void FindWindowTest::typingListsTheMatchingTopics()
{
    QVERIFY(pressCtrlF());
    type("torn");
    // "6100-Fundamentos" does not hold "torn", so a match is not limited to the caption. The extra
    // parentheses keep the commas of the list from being read as separate macro arguments.
    QCOMPARE(rows(), (QStringList{"5201-Tornillos de Transmisión", "6100-Fundamentos", "6101-Agujeros Pasantes",
                                  "6130-Rosca Métrica ISO"}));
    QCOMPARE(list()->currentRow(), 0);
    // Typing goes on in the same field, which now reads "tornillos"; the thread page drops out.
    type("illos");
    QCOMPARE(rows(), (QStringList{"5201-Tornillos de Transmisión", "6100-Fundamentos", "6101-Agujeros Pasantes"}));
    // A second word narrows the list, so both have to match. Capitals without the accent still
    // find "Transmisión".
    type(" TRANSMISION");
    QCOMPARE(rows(), QStringList{"5201-Tornillos de Transmisión"});
    QCOMPARE(QApplication::focusWidget(), field());
}

void FindWindowTest::noWordsNoRowsNoMatchOneGreyRow()
{
    QVERIFY(pressCtrlF());
    // Blanks alone count as no words. They stay in the field, so the next line makes it "
    // pandeox" and leading blanks must not spoil the search.
    type("   ");
    QCOMPARE(list()->count(), 0);
    type("pandeox");
    QCOMPARE(rows(), QStringList{"Ningún tema coincide"});
    QVERIFY(!list()->item(0)->flags().testFlag(Qt::ItemIsSelectable));
    QVERIFY(!list()->item(0)->flags().testFlag(Qt::ItemIsEnabled));
    QCOMPARE(list()->currentRow(), 0); // a screen reader says it, as it says the first topic found
    // The message row is current but disabled, so neither Enter nor Ctrl+Enter may take it for a
    // topic: the view stays at home and nothing is opened.
    press(Qt::Key_Return);
    press(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f_->window->view(), MainWindow::View::Home);
    QVERIFY(f_->window->selectedTopicKey().isEmpty());
    QVERIFY(openedPaths(f_->platform.spreadsheets.log).isEmpty());

    press(Qt::Key_Backspace); // "pandeo" again
    QCOMPARE(list()->count(), 6);
    QCOMPARE(list()->currentRow(), 0);
    // Clearing from code emits textChanged but not textEdited, so the list has to follow both
    // kinds of change.
    field()->clear();
    QCOMPARE(list()->count(), 0);
}

void FindWindowTest::enterGoesToTheTopicAsAClickDoes_data()
{
    // Menu commands chosen before Ctrl+F; an empty list leaves the window in the home view it
    // starts in.
    QTest::addColumn<QStringList>("before");
    QTest::newRow("from the home view") << QStringList{};
    QTest::newRow("from the corporate-editions view") << QStringList{"mnuCorporativas"};
    QTest::newRow("from the index view, another topic on show") << QStringList{"mnuEdicion"};
}

void FindWindowTest::enterGoesToTheTopicAsAClickDoes()
{
    QFETCH(QStringList, before);
    for (const QString& command : before)
        f_->choose(qPrintable(command));
    // Puts another topic on show first, so the checks afterwards cannot pass on a selection that
    // was there already.
    if (f_->window->view() == MainWindow::View::Index)
        clickNode(*f_, "final523");
    // Copied after the preparation, which may write to the log itself; an equal log at the end
    // then means that going to the topic added nothing.
    const QStringList log = f_->platform.spreadsheets.log;

    QVERIFY(pressCtrlF());
    type("estadistica");
    press(Qt::Key_Return);
    verifyShowing("final122");
    QVERIFY(!f_->widget("File1")->isVisible());
    QCOMPARE(f_->platform.spreadsheets.log, log); // nothing opened
    QVERIFY(!find_->isVisible());
}

void FindWindowTest::doubleClickGoesToTheRow()
{
    QVERIFY(pressCtrlF());
    type("pandeo");
    // Index 2 is neither the row current after typing nor its neighbour, so the click has to move
    // the current row for the test to pass.
    QListWidgetItem* third = list()->item(2);
    QVERIFY(third);
    QCOMPARE(third->text(), QString("3330-Estabilidad de Placas"));
    // The window system sends a click, then the double click.
    const QPoint centre = list()->visualItemRect(third).center();
    // Item rectangles are in viewport coordinates, so the events go to the viewport and not to the
    // list. The single click must only choose the row: the view stays at home and typing can go
    // on.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(f_->window->view(), MainWindow::View::Home);
    QCOMPARE(list()->currentRow(), 2);
    QCOMPARE(QApplication::focusWidget(), field());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, centre);
    verifyShowing("final332");
    QVERIFY(!find_->isVisible());
    QVERIFY(openedPaths(f_->platform.spreadsheets.log).isEmpty());
}

void FindWindowTest::upAndDownKeepTheFocusInTheField()
{
    QVERIFY(pressCtrlF());
    type("torn");
    // "torn" gives rows 0 to 3 with row 0 current, so two steps down lead to row 2.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(list()->currentRow(), 2);
    QCOMPARE(list()->selectedItems(), QList<QListWidgetItem*>{list()->item(2)});
    QCOMPARE(QApplication::focusWidget(), field());
    QCOMPARE(field()->text(), QString("torn"));
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Down);
    QCOMPARE(list()->currentRow(), 3); // stays on the last row
    // Five steps up from row 3 would end on row 2 if the list wrapped round; stopping at the top
    // gives 0.
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Up);
    QCOMPARE(list()->currentRow(), 0); // and on the first
    press(Qt::Key_Down);
    // Qt reports this key apart from Key_Return, so both have to be handled. The current row is 1,
    // "6100-Fundamentos", hence the key below.
    press(Qt::Key_Enter); // the keypad's
    verifyShowing("final611");
}

void FindWindowTest::ctrlEnterOpensTheTopicAsAbrirDoes()
{
    f_->choose("mnuCorporativas");
    QVERIFY(pressCtrlF());
    type("pandeo sandwich");
    QCOMPARE(rows(), (QStringList{"4300-Pandeo Local", "4310-Estabilidad de Columnas", "4330-Estabilidad de Paneles"}));
    press(Qt::Key_Down);
    // Drops what was logged so far, leaving only the calls made by Ctrl+Enter. They are compared
    // whole and in order, so an added call or a changed order fails the test.
    f_->platform.spreadsheets.log.clear();
    press(Qt::Key_Return, Qt::ControlModifier);
    verifyShowing("final432");
    QCOMPARE(f_->platform.spreadsheets.log, inFolder({"visible?#2", "create#3", "release#2", "visible=true#3",
                                                      "caption=TARBO#3", "open=<folder>/Excel/4310ESCS.xls#3"},
                                                     f_->installation.folder()));
    QVERIFY(f_->platform.messages.shown.isEmpty());
    QVERIFY(!find_->isVisible());
}

void FindWindowTest::ctrlEnterSaysWhyTheWorkbookDidNotOpen()
{
    // Set before the finder is used, so that the open call fails. The topic must still be shown,
    // the attempt logged, one message given and the hourglass taken away.
    f_->platform.spreadsheets.failing.insert("open=");
    QVERIFY(pressCtrlF());
    type("hertz");
    press(Qt::Key_Return, Qt::ControlModifier);
    verifyShowing("final318");
    QCOMPARE(openedPaths(f_->platform.spreadsheets.log), QStringList{f_->installation.path("/Excel/3101ECON.xls")});
    QCOMPARE(f_->platform.messages.shown.size(), 1);
    QCOMPARE(f_->platform.messages.shown.first().title, texts::kOpenFailedTitle);
    QVERIFY(!f_->platform.pointer.hourglass);
}

// One find window: Esc hides it, Ctrl+F shows the same one again with what
// was typed ready to be typed over, and brings it forward from the main
// window while it still shows.
void FindWindowTest::escClosesAndCtrlFBringsTheSameWindowBack()
{
    FindWindow* first = pressCtrlF();
    QVERIFY(first);
    type("cables");
    press(Qt::Key_Escape);
    QVERIFY(!first->isVisible());

    // A window-wide shortcut needs its window active, so the main window comes forward before the
    // key is sent again.
    f_->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_->window.get()));
    QCOMPARE(pressCtrlF(), first);
    QVERIFY(first->isVisible());
    // The whole text is selected, so the next letter typed replaces it.
    QCOMPARE(field()->selectedText(), QString("cables"));
    QCOMPARE(rows(), QStringList{"5251-Cables"});

    f_->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_->window.get()));
    QCOMPARE(pressCtrlF(), first);
    QTRY_VERIFY(first->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), field());
    // Counts the finders under the main window, so a second one left hidden would be noticed too.
    QCOMPARE(f_->window->findChildren<FindWindow*>().size(), 1);
}

// The window closes for the topic it went to; shown again it holds the same
// words and rows, on the row chosen.
void FindWindowTest::afterGoingCtrlFLeadsToTheNextRow()
{
    FindWindow* first = pressCtrlF();
    QVERIFY(first);
    type("torn");
    press(Qt::Key_Return);
    verifyShowing("final521");

    f_->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_->window.get()));
    QCOMPARE(pressCtrlF(), first);
    QCOMPARE(field()->selectedText(), QString("torn"));
    QCOMPARE(list()->count(), 4);
    QCOMPARE(list()->currentRow(), 0);
    // The row gone to was 0, so one step down and Enter lead to row 1 without typing again.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    verifyShowing("final611");
    QVERIFY(!first->isVisible());
}

void FindWindowTest::secondaryLinesStandOutInEitherTheme_data()
{
    // Supplies the "dark" column fetched by the test.
    themeTable();
}

// A row shows its caption over two secondary lines (the theme and chapter, the words of the description):
// its lower half holds these alone. The light theme keeps the grey they always had.
void FindWindowTest::secondaryLinesStandOutInEitherTheme()
{
    QFETCH(bool, dark);

    // Set before the finder is asked for, and held in a named local so that it lasts until the
    // function ends.
    const DesktopTheme theme(dark);
    QVERIFY(pressCtrlF());
    type("viga");
    QVERIFY(list()->count() >= 2);
    const QImage shown = list()->viewport()->grab().toImage();
    const QRect row = list()->visualItemRect(list()->item(1)); // the first one is selected
    // The whole row includes the caption, the lower half does not. The secondary lines have to be
    // readable and yet weaker than the caption.
    const MeasuredContrast caption = measuredContrast(shown, row);
    const MeasuredContrast lines = measuredContrast(shown, lowerHalf(row));
    const QColor base = list()->palette().color(QPalette::Base);
    QCOMPARE(lines.ground, base);
    QVERIFY2(lines.ratio >= kBodyTextContrast, qPrintable(described(lines)));
    QVERIFY2(lines.ratio < caption.ratio,
             qPrintable(QStringLiteral("%1, caption %2").arg(lines.ratio).arg(caption.ratio)));
    // Only the light theme has its grey fixed; in the dark one the two ratios above are the rule.
    if (!dark)
        QCOMPARE(lines.ink, QColor(96, 96, 96));

    // The row that says nothing matches is one of them.
    field()->clear();
    type("pandeox");
    QCOMPARE(rows(), QStringList{"Ningún tema coincide"});
    const MeasuredContrast none =
        measuredContrast(list()->viewport()->grab().toImage(), list()->visualItemRect(list()->item(0)));
    QCOMPARE(none.ground, base);
    QVERIFY2(none.ratio >= kBodyTextContrast, qPrintable(described(none)));
    QCOMPARE(none.ink, lines.ink);
}

QTEST_MAIN(FindWindowTest)
#include "test_find_window.moc"
