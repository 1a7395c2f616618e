/*
 * Builds the tree of topics from the catalogue, with nodes found by key and icons that follow
 * whether a node is open. Keys and image numbers are stored in the items themselves, while a map
 * leads from key to item. Mouse and keyboard handlers work together so that a node the user moves
 * to or clicks is reported through nodeChosen once, and a move made by the program is not
 * reported.
 */
#include "widgets/topic_tree.h"

#include "handbook/catalogue.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyle>

namespace tarbo {

namespace {

enum NodeRole { KeyRole = Qt::UserRole, ImageRole, ExpandedImageRole };

} // namespace

NodeImages::NodeImages(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ImageList1"));
    const QStyle* style = QApplication::style();
    images_ = {
        QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirClosedIcon)),
        QIcon::fromTheme(QStringLiteral("folder-open"), style->standardIcon(QStyle::SP_DirOpenIcon)),
        QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"), style->standardIcon(QStyle::SP_FileIcon)),
    };
}

QIcon NodeImages::image(int index) const
{
    // Image numbers count from 1: 1 gives the closed folder and 3 the spreadsheet, while 0 or 4
    // gives an empty icon.
    return index >= 1 && index <= images_.size() ? images_.at(index - 1) : QIcon();
}

KeyedTree::KeyedTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    // Long captions scroll sideways instead of being cut short.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::currentItemChanged, this, &KeyedTree::onCurrentItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, &KeyedTree::onItemClicked);
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        showImage(item);
        emit nodeCollapsed(item);
    });
    connect(this, &QTreeWidget::itemExpanded, this, &KeyedTree::showImage);
}

void KeyedTree::setImages(const NodeImages* images)
{
    // Only the pointer is kept, so the images must outlive their use here. Nodes already in the
    // tree are not redrawn.
    images_ = images;
}

QTreeWidgetItem* KeyedTree::addNode(const QString& parentKey, const QString& key, const QString& text, int image)
{
    // A parent is looked up among the nodes added so far, so it must be added before its children.
    auto* item = parentKey.isEmpty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(nodes_.value(parentKey));
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setData(0, ImageRole, image);
    nodes_.insert(key, item);
    showImage(item);
    return item;
}

QTreeWidgetItem* KeyedTree::node(const QString& key) const
{
    return nodes_.value(key);
}

QString KeyedTree::key(const QTreeWidgetItem* node)
{
    return node->data(0, KeyRole).toString();
}

int KeyedTree::image(const QTreeWidgetItem* node)
{
    return node->data(0, ImageRole).toInt();
}

int KeyedTree::expandedImage(const QTreeWidgetItem* node)
{
    return node->data(0, ExpandedImageRole).toInt();
}

void KeyedTree::setExpandedImage(QTreeWidgetItem* node, int image)
{
    node->setData(0, ExpandedImageRole, image);
    showImage(node);
}

void KeyedTree::showImage(QTreeWidgetItem* node) const
{
    if (!images_)
        return;
    // An expanded image that was never set reads as 0, and the node then keeps its ordinary image
    // when open.
    const int shown = node->isExpanded() && expandedImage(node) != 0 ? expandedImage(node) : image(node);
    node->setIcon(0, images_->image(shown));
}

// A press that moves the current node reports it as clicked at once; the
// click that follows on release must not report it again.
void KeyedTree::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* before = currentItem();
    {
        // The flag holds only while the base class handles the press, which is when
        // currentItemChanged fires.
        const QScopedValueRollback userMoving(userMovingCurrent_, true);
        QTreeWidget::mousePressEvent(event);
    }
    // With A current, a press on B reports B at once and sets this, so the click on release is
    // skipped. A second press on B leaves it false, and that click reports B again.
    pressMadeCurrent_ = currentItem() != before;
}

void KeyedTree::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback userMoving(userMovingCurrent_, true);
    QTreeWidget::keyPressEvent(event);
}

// Only the user's own moves count as clicks: the view also makes a node
// current by itself, for instance the first one when it takes the focus.
void KeyedTree::onCurrentItemChanged(QTreeWidgetItem* current)
{
    if (current && userMovingCurrent_)
        emit nodeChosen(current);
}

void KeyedTree::onItemClicked(QTreeWidgetItem* item)
{
    if (pressMadeCurrent_) {
        // Cleared once used, so that it swallows a single click.
        pressMadeCurrent_ = false;
        return;
    }
    emit nodeChosen(item);
}

void buildTopicTree(KeyedTree& tree, const NodeImages& images)
{
    // The images come first because addNode sets each icon as it adds the node.
    tree.setImages(&images);
    for (const CatalogueEntry& entry : catalogue()) {
        tree.addNode(QString::fromUtf8(entry.parent), QString::fromUtf8(entry.key), QString::fromUtf8(entry.caption),
                     entry.isTopic() ? WorkbookImage : ClosedFolderImage);
    }
}

} // namespace tarbo
