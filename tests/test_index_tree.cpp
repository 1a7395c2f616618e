/*
 * Compares the handbook's catalogue with the tree that buildTopicTree() makes from it, then checks
 * workbook names, menu commands, folder images and the reporting of chosen nodes. Each test gets a
 * newly built tree, and most go through catalogue() and look each node up by its key. The counts
 * written here depend on one another: 6 themes, 21 chapters and 58 topics make 85 entries, so a
 * change to the catalogue touches several tests.
 */
#include "handbook/catalogue.h"
#include "handbook/menu_table.h"
#include "widgets/topic_tree.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tarbo;

// The handbook's catalogue and the tree built from it.
class IndexTreeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rootsAreTheSixThemesInOrder();
    void everyEntryHangsUnderItsParent();
    void themesHoldTheirChaptersAndTopics_data();
    void themesHoldTheirChaptersAndTopics();
    void insertionOrderIsNotKeyOrder();
    void captionsKeepTheHandbookNumbering();
    void onlyTopicsHaveWorkbooks_data();
    void onlyTopicsHaveWorkbooks();
    void workbookNamesFollowTheTopicNumber();
    void everyTopicHasAMenuCommandOfItsOwn();
    void buildExpandsAndSelectsNothing();
    void expandedImageShowsOnlyOnceSet();
    void clickAndKeyboardReportEachNodeOnce();

private:
    // Both objects belong to the test: init() makes them and cleanup() deletes them.
    NodeImages* images_ = nullptr;
    KeyedTree* tree_ = nullptr;
};

void IndexTreeTest::init()
{
    images_ = new NodeImages;
    tree_ = new KeyedTree;
    // A fixed size gives the rows room in the viewport, which the test that clicks on them needs.
    tree_->resize(300, 400);
    buildTopicTree(*tree_, *images_);
}

void IndexTreeTest::cleanup()
{
    // The tree goes before the images it was built with.
    delete tree_;
    delete images_;
}

void IndexTreeTest::rootsAreTheSixThemesInOrder()
{
    const QStringList expected{"1-Fundamentos",      "2-Materiales",      "3-Cálculo General",
                               "4-Paneles Sandwich", "5-Diseño Mecánico", "6-Uniones"};
    QStringList roots;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        roots << tree_->topLevelItem(i)->text(0);
    QCOMPARE(roots, expected);
}

void IndexTreeTest::everyEntryHangsUnderItsParent()
{
    int nodes = 0;
    QSet<QString> keys;
    for (const CatalogueEntry& entry : catalogue()) {
        QTreeWidgetItem* node = tree_->node(entry.key);
        // Leaves the test here if the key has no node, before the null pointer is used below.
        QVERIFY2(node, entry.key);
        ++nodes;
        keys.insert(entry.key);
        QCOMPARE(node->text(0), QString::fromUtf8(entry.caption));
        QCOMPARE(KeyedTree::image(node), int(entry.isTopic() ? WorkbookImage : ClosedFolderImage));
        // A node at the top has no parent, which gives an empty key; themes are expected to have
        // an empty parent in the catalogue too.
        const QString parentKey = node->parent() ? KeyedTree::key(node->parent()) : QString();
        QCOMPARE(parentKey, QString::fromUtf8(entry.parent));
        // Keys tell the kind: tema + 1 digit, capitulo + 2, final + 3; a theme
        // has no parent, a chapter hangs under a theme and a topic under a
        // chapter.
        static const QRegularExpression keyShapes[] = {QRegularExpression("^tema\\d$"),
                                                       QRegularExpression("^capitulo\\d\\d$"),
                                                       QRegularExpression("^final\\d{3}$")};
        // The kind serves as an index, so the values of EntryKind must run from 0 in the order
        // theme, chapter, topic, like the patterns.
        QVERIFY2(keyShapes[int(entry.kind)].match(entry.key).hasMatch(), entry.key);
        const CatalogueEntry* parent = findEntry(QString::fromUtf8(entry.parent));
        // Each entry is one kind below its parent, and an entry whose parent is not found must be
        // a theme.
        QCOMPARE(parent ? int(parent->kind) + 1 : int(EntryKind::Theme), int(entry.kind));
    }
    QCOMPARE(nodes, 85);
    // As many different keys as entries, so no key occurs twice.
    QCOMPARE(keys.size(), 85);
}

void IndexTreeTest::themesHoldTheirChaptersAndTopics_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<int>("topics");
    // The columns add up to 21 chapters and 58 topics, the totals that the other tests count on.
    QTest::newRow("tema1") << "tema1" << 3 << 6;
    QTest::newRow("tema2") << "tema2" << 5 << 16;
    QTest::newRow("tema3") << "tema3" << 3 << 12;
    QTest::newRow("tema4") << "tema4" << 3 << 7;
    QTest::newRow("tema5") << "tema5" << 3 << 9;
    QTest::newRow("tema6") << "tema6" << 4 << 8;
}

void IndexTreeTest::themesHoldTheirChaptersAndTopics()
{
    QFETCH(QString, theme);
    QFETCH(int, chapters);
    QFETCH(int, topics);
    QTreeWidgetItem* node = tree_->node(theme);
    QCOMPARE(node->childCount(), chapters);
    int topicCount = 0;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* chapter = node->child(i);
        // A chapter without topics is not allowed, and the topics below it must have no children.
        QVERIFY(chapter->childCount() > 0);
        for (int j = 0; j < chapter->childCount(); ++j) {
            QCOMPARE(KeyedTree::image(chapter->child(j)), int(WorkbookImage));
            QCOMPARE(chapter->child(j)->childCount(), 0);
            ++topicCount;
        }
    }
    QCOMPARE(topicCount, topics);
}

void IndexTreeTest::insertionOrderIsNotKeyOrder()
{
    QTreeWidgetItem* chapter = tree_->node("capitulo31");
    QCOMPARE(chapter->text(0), QString("31-Cálculo Estático"));
    QStringList keys;
    for (int i = 0; i < 3; ++i)
        keys << KeyedTree::key(chapter->child(i));
    // By key, final318 would come last. It stands second because its caption number, 3101, is
    // lower than the 3120 of final312.
    QCOMPARE(keys, (QStringList{"final311", "final318", "final312"}));
    QCOMPARE(chapter->child(1)->text(0), QString("3101-Esfuerzos de Contacto"));
    QCOMPARE(chapter->child(2)->text(0), QString("3120-Concentración de Esfuerzos"));
}

void IndexTreeTest::captionsKeepTheHandbookNumbering()
{
    // The number in a key need not be the one in its caption: capitulo11 is chapter 10 and
    // capitulo25 is chapter 27.
    QCOMPARE(tree_->node("capitulo11")->text(0), QString("10-Unidades"));
    QCOMPARE(tree_->node("capitulo24")->text(0), QString("24-Maderas"));
    QCOMPARE(tree_->node("capitulo25")->text(0), QString("27-Materiales Compuestos"));
    QCOMPARE(tree_->node("capitulo50")->text(0), QString("50-General"));
    // Under every parent the insertion order is also the captions' order.
    for (const CatalogueEntry& entry : catalogue()) {
        QTreeWidgetItem* node = tree_->node(entry.key);
        // Compares the captions as text. The strict "less than" also rules out two equal captions
        // side by side. Only children are compared here; the order of the themes has its own test.
        for (int i = 1; i < node->childCount(); ++i)
            QVERIFY2(node->child(i - 1)->text(0) < node->child(i)->text(0), qPrintable(node->child(i)->text(0)));
    }
}

void IndexTreeTest::onlyTopicsHaveWorkbooks_data()
{
    // An empty workbook column stands for a key that has none.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("workbook");
    QTest::newRow("first topic") << "final111"
                                 << "/Excel/1000UNID.xls";
    QTest::newRow("out-of-order key") << "final318"
                                      << "/Excel/3101ECON.xls";
    QTest::newRow("last topic") << "final632"
                                << "/Excel/6310USPL.xls";
    QTest::newRow("theme") << "tema1" << QString();
    QTest::newRow("chapter") << "capitulo25" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("letter case counts") << "FINAL111" << QString();
    QTest::newRow("unknown") << "final999" << QString();
}

void IndexTreeTest::onlyTopicsHaveWorkbooks()
{
    QFETCH(QString, key);
    QFETCH(QString, workbook);
    // value_or() turns "no workbook" into an empty string, so one comparison serves both kinds of
    // row. The path returned has "/Excel/" in front, unlike the bare file name in the catalogue.
    QCOMPARE(workbookOfKey(key).value_or(QString()), workbook);
}

void IndexTreeTest::workbookNamesFollowTheTopicNumber()
{
    QSet<QString> workbooks;
    for (const CatalogueEntry& entry : catalogue()) {
        if (!entry.isTopic())
            continue;
        const QString caption = QString::fromUtf8(entry.caption);
        const QString workbook = QString::fromUtf8(entry.workbook);
        // Four digits, four capitals and the extension, as in 3101ECON.xls. The digits must be
        // those that begin the topic's caption, here 3101-Esfuerzos de Contacto.
        QVERIFY2(QRegularExpression("^\\d{4}[A-Z]{4}\\.xls$").match(workbook).hasMatch(), entry.workbook);
        QCOMPARE(workbook.left(4), caption.left(4));
        workbooks.insert(workbook);
    }
    // A set drops duplicates, so 58 names for 58 topics means that no two topics share a workbook.
    QCOMPARE(workbooks.size(), 58);
}

// Each topic is opened by one command of the menu bar, a command of its
// own; no theme or chapter is.
void IndexTreeTest::everyTopicHasAMenuCommandOfItsOwn()
{
    QSet<QString> commands;
    for (const CatalogueEntry& entry : catalogue()) {
        const QString command = commandOpeningTopic(QString::fromUtf8(entry.key));
        // True only when exactly one side holds: a topic must have a command, and a theme or
        // chapter must not.
        QVERIFY2(command.isEmpty() != entry.isTopic(), entry.key);
        if (entry.isTopic())
            commands.insert(command);
    }
    // 58 different commands, so no two topics are opened by the same one.
    QCOMPARE(commands.size(), 58);
    QCOMPARE(commandOpeningTopic(QStringLiteral("final318")), QStringLiteral("mnuCEGEcon"));
    QVERIFY(commandOpeningTopic(QStringLiteral("FINAL111")).isEmpty());
    QVERIFY(commandOpeningTopic(QString()).isEmpty());
}

void IndexTreeTest::buildExpandsAndSelectsNothing()
{
    QVERIFY(tree_->selectedItems().isEmpty());
    for (const CatalogueEntry& entry : catalogue()) {
        QVERIFY(!tree_->node(entry.key)->isExpanded());
        // 0 means that no image for the expanded state has been set.
        QCOMPARE(KeyedTree::expandedImage(tree_->node(entry.key)), 0);
    }
}

void IndexTreeTest::expandedImageShowsOnlyOnceSet()
{
    QTreeWidgetItem* theme = tree_->node("tema2");
    // QIcon has no comparison of its own; equal cache keys show that two icons are copies of the
    // same one.
    const qint64 closed = images_->image(ClosedFolderImage).cacheKey();
    const qint64 open = images_->image(OpenFolderImage).cacheKey();
    theme->setExpanded(true);
    // Expanding alone changes nothing: the open folder appears only after setExpandedImage(), and
    // collapsing brings the closed one back.
    QCOMPARE(theme->icon(0).cacheKey(), closed);
    tree_->setExpandedImage(theme, OpenFolderImage);
    QCOMPARE(theme->icon(0).cacheKey(), open);
    theme->setExpanded(false);
    QCOMPARE(theme->icon(0).cacheKey(), closed);
}

void IndexTreeTest::clickAndKeyboardReportEachNodeOnce()
{
    tree_->show();
    // The rows' rectangles are used for clicking, so the tree must be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(tree_));
    QStringList clicked;
    // The whole list is compared after each action, so a node reported twice, once for the click
    // and once for becoming current, would fail the test.
    connect(tree_, &KeyedTree::nodeChosen, this, [&](QTreeWidgetItem* node) { clicked << KeyedTree::key(node); });

    const auto click = [&](const QString& key) {
        const QRect rect = tree_->visualItemRect(tree_->node(key));
        QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, rect.center());
    };
    click("tema1");
    QCOMPARE(clicked, QStringList{"tema1"});
    click("tema1"); // clicking the current node again is a click all the same
    QCOMPARE(clicked, (QStringList{"tema1", "tema1"}));
    // The theme is collapsed, so the next row down is the next theme and not a chapter.
    QTest::keyClick(tree_->viewport(), Qt::Key_Down);
    QCOMPARE(clicked, (QStringList{"tema1", "tema1", "tema2"}));
}

QTEST_MAIN(IndexTreeTest)
#include "test_index_tree.moc"
