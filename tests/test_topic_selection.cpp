/*
 * Drives a real main window through its index tree and checks what follows a choice: the
 * description panel, the state of the Abrir button, the topic key the window remembers, the nodes'
 * expanded images and the workbook paths made ready. Input goes in through click or simulated
 * keys, and results are read back from the widgets, the window or the fake spreadsheet link. init
 * builds a new window and cleanup destroys it, so no choice carries over from one test to the
 * next.
 */
#include "handbook/catalogue.h"
#include "handbook/descriptions.h"
#include "widgets/topic_tree.h"

#include "support/workbook_opening.h"

#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace tarbo;
using namespace tarbo::test;

// The description panel kept in step with clicks, keys and collapses in the
// index tree of a real main window.
class TopicSelectionTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and around each data row
    // too, so rows also start from a new window.
    void init();
    void cleanup();

    void panelStartsBlank();
    void topicClickShowsItsDescription_data();
    void topicClickShowsItsDescription();
    void themeOrChapterClickOnlySetsItsExpandedImage();
    void collapseBlanksThePanelButKeepsTheKey_data();
    void collapseBlanksThePanelButKeepsTheKey();
    void expandingChangesNothing();
    void keyboardSelectsLikeAClick();
    void theChosenTopicsWorkbookIsMadeReady();
    void comingBackToTheIndexMakesItReadyAgain();

private:
    void click(const QString& key) { clickNode(*f_, key); }
    QString panelText() const { return f_->widget<QTextEdit>("lblinfo")->toPlainText(); }
    bool abrirEnabled() const { return f_->widget("cmdaceptar")->isEnabled(); }
    // Dereferences the result of topicDescription, so key must be that of a topic with a
    // description, not of a theme or chapter.
    QString shownDescription(const QString& key) const { return descriptionForDisplay(*topicDescription(key)); }

    std::unique_ptr<MainWindowFixture> f_;
    // Owned by the window inside f_: usable from the end of init until cleanup, and looked up
    // again for each window.
    KeyedTree* tree_ = nullptr;
};

void TopicSelectionTest::init()
{
    f_ = std::make_unique<MainWindowFixture>();
    f_->choose("mnuEdicion");
    f_->window->show();
    // Waits until the window is really on screen, since showing it is asynchronous and later steps
    // need it to take clicks, keys and activation.
    QVERIFY(QTest::qWaitForWindowExposed(f_->window.get()));
    tree_ = f_->widget<KeyedTree>("TreeView1");
}

void TopicSelectionTest::cleanup()
{
    f_.reset();
}

void TopicSelectionTest::panelStartsBlank()
{
    QVERIFY(panelText().isEmpty());
    QVERIFY(!abrirEnabled());
    QVERIFY(f_->window->selectedTopicKey().isEmpty());
}

void TopicSelectionTest::topicClickShowsItsDescription_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("first topic") << "final111"
                                 << "UNIDADES Y CONVERSIONES";
    QTest::newRow("key out of order") << "final318"
                                      << "ESFUERZOS DE CONTACTO";
    QTest::newRow("longest text") << "final223"
                                  << "ACEROS UNE";
    QTest::newRow("last topic") << "final632"
                                << "CÁLCULO DE SOLDADURAS PLANAS";
}

void TopicSelectionTest::topicClickShowsItsDescription()
{
    QFETCH(QString, key);
    QFETCH(QString, firstLine);
    click(key);
    QCOMPARE(f_->window->selectedTopicKey(), key);
    QCOMPARE(panelText(), shownDescription(key));
    // section takes the text before the first line break, which ties the panel to a literal title;
    // the comparison above uses the same conversion on both sides and could not tell a wrong
    // description by itself.
    QCOMPARE(panelText().section('\n', 0, 0), firstLine);
    QVERIFY2(!panelText().contains('\r'), "a break shows as one line break");
    QVERIFY(abrirEnabled());
    // The enumerator is cast to int because QCOMPARE needs both sides of the same type.
    QCOMPARE(KeyedTree::expandedImage(tree_->node(key)), int(OpenFolderImage));
}

void TopicSelectionTest::themeOrChapterClickOnlySetsItsExpandedImage()
{
    click("final212");
    // Choosing a topic leaves its chapter's expanded image unset; the chapter gets one when it is
    // clicked itself.
    QCOMPARE(KeyedTree::expandedImage(tree_->node("capitulo22")), 0);
    click("capitulo22");
    QCOMPARE(KeyedTree::expandedImage(tree_->node("capitulo22")), int(OpenFolderImage));
    click("tema3");
    QCOMPARE(KeyedTree::expandedImage(tree_->node("tema3")), int(OpenFolderImage));
    QCOMPARE(KeyedTree::expandedImage(tree_->node("tema1")), 0);
    // The last clicks were on a chapter and a theme, yet the earlier topic is still the chosen one
    // and can still be opened.
    QCOMPARE(f_->window->selectedTopicKey(), QString("final212"));
    QCOMPARE(panelText(), shownDescription("final212"));
    QVERIFY(abrirEnabled());
}

void TopicSelectionTest::collapseBlanksThePanelButKeepsTheKey_data()
{
    QTest::addColumn<QString>("collapsed");
    QTest::newRow("the topic's own chapter") << "capitulo31";
    QTest::newRow("the topic's theme") << "tema3";
    QTest::newRow("a chapter of another branch") << "capitulo62";
    QTest::newRow("another theme") << "tema1";
}

void TopicSelectionTest::collapseBlanksThePanelButKeepsTheKey()
{
    QFETCH(QString, collapsed);
    // The node must be open first: collapsing one that is already closed does nothing in Qt, and
    // the panel would not be blanked.
    tree_->node(collapsed)->setExpanded(true);
    click("final313");
    QVERIFY(abrirEnabled());

    tree_->collapseItem(tree_->node(collapsed));
    QVERIFY(panelText().isEmpty());
    QVERIFY(!abrirEnabled());
    // The panel and the button are cleared but the key is not, so an empty panel does not mean
    // that no topic was chosen.
    QCOMPARE(f_->window->selectedTopicKey(), QString("final313"));

    // The key is the same as before, so showing the description again cannot depend on the key
    // having changed.
    click("final313");
    QCOMPARE(panelText(), shownDescription("final313"));
    QVERIFY(abrirEnabled());
}

void TopicSelectionTest::expandingChangesNothing()
{
    click("final522");
    const QString text = panelText();
    tree_->expandItem(tree_->node("tema6"));
    tree_->expandItem(tree_->node("capitulo61"));
    QCOMPARE(panelText(), text);
    QVERIFY(abrirEnabled());
    QCOMPARE(f_->window->selectedTopicKey(), QString("final522"));
}

void TopicSelectionTest::keyboardSelectsLikeAClick()
{
    click("capitulo11"); // the chapter of "1000-Unidades", opened
    tree_->setFocus();
    // If this did not expand the chapter, the next Down would pass over the hidden final111 and
    // land on another node.
    QTest::keyClick(tree_, Qt::Key_Right); // expand it
    QTest::keyClick(tree_, Qt::Key_Down); // onto the topic
    QCOMPARE(tree_->currentItem(), tree_->node("final111"));
    QCOMPARE(f_->window->selectedTopicKey(), QString("final111"));
    QCOMPARE(panelText(), shownDescription("final111"));
    QVERIFY(abrirEnabled());

    QTest::keyClick(tree_, Qt::Key_Down); // onto the next chapter: the panel stays
    QCOMPARE(tree_->currentItem(), tree_->node("capitulo12"));
    QCOMPARE(panelText(), shownDescription("final111"));
    QCOMPARE(KeyedTree::expandedImage(tree_->node("capitulo12")), int(OpenFolderImage));

    // Two steps, from capitulo12 over final111 to capitulo11; Left then collapses that chapter,
    // which blanks the panel as a collapse by mouse does.
    QTest::keyClick(tree_, Qt::Key_Up);
    QTest::keyClick(tree_, Qt::Key_Up); // back to the chapter, then collapse it
    QTest::keyClick(tree_, Qt::Key_Left);
    QVERIFY(panelText().isEmpty());
    QVERIFY(!abrirEnabled());
}

// The topic chosen is the workbook the user is likely to open next: it is
// made ready, from the path that Abrir opens. Themes and chapters have none.
void TopicSelectionTest::theChosenTopicsWorkbookIsMadeReady()
{
    click("tema2");
    click("capitulo22");
    QVERIFY(f_->platform.spreadsheets.prepared.isEmpty());

    click("final212");
    // A chapter clicked after the topic must neither add a path nor replace the topic that Abrir
    // opens.
    click("capitulo22");

    // Copied before Abrir is pressed, so that anything recorded during the opening stays out of
    // the comparison.
    const QStringList prepared = f_->platform.spreadsheets.prepared;
    pressAbrir(*f_);
    QCOMPARE(prepared, openedPaths(f_->platform.spreadsheets.log));
}

// Back in the index (its workbook's window closed, say), the user may open
// it again; not so in another view.
void TopicSelectionTest::comingBackToTheIndexMakesItReadyAgain()
{
    // Takes the activation away with another window and gives it back. Activation arrives through
    // the event loop, hence QTRY_VERIFY, which keeps processing events until the condition holds
    // or time runs out.
    const auto comeBack = [&] {
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        other.close();
        f_->window->activateWindow();
        QTRY_VERIFY(f_->window->isActiveWindow());
    };
    FakeSpreadsheetLink& link = f_->platform.spreadsheets;
    comeBack();
    // With no topic chosen yet, coming back has nothing to make ready.
    QVERIFY(link.prepared.isEmpty());
    click("final111");
    QCOMPARE(link.prepared.size(), 1);

    comeBack();
    // The same path twice: once from the click and once from the return to the window.
    QCOMPARE(link.prepared, QStringList(2, link.prepared.first()));

    // Leaves the index view with the topic chosen earlier; the count staying at 2 shows that a
    // return to the window prepares nothing there.
    f_->choose("mnuCerrar");
    comeBack();
    QCOMPARE(link.prepared.size(), 2);
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TopicSelectionTest)
#include "test_topic_selection.moc"
