#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QTreeWidget>

namespace tarbo {

// Indexes into the tree's image list: a theme or chapter shows a closed
// folder, and an open one once clicked; a topic shows a workbook.
enum TreeImage { ClosedFolderImage = 1, OpenFolderImage = 2, WorkbookImage = 3 };

// The three node pictures of the index, addressed from 1.
class NodeImages : public QObject {
    Q_OBJECT
public:
    explicit NodeImages(QObject* parent = nullptr);
    QIcon image(int index) const;

private:
    QList<QIcon> images_;
};

// A tree of keyed nodes, each with an image and an optional expanded image
// taken from NodeImages. nodeChosen comes for a click on a node and for a
// node made current from the keyboard; nodeCollapsed when the user collapses one.
class KeyedTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit KeyedTree(QWidget* parent = nullptr);

    void setImages(const NodeImages* images);
    // Adds a root node when parentKey is empty, else the parent's last child.
    QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text, int image);
    QTreeWidgetItem* node(const QString& key) const;

    static QString key(const QTreeWidgetItem* node);
    static int image(const QTreeWidgetItem* node);
    static int expandedImage(const QTreeWidgetItem* node); // 0 when none was set
    void setExpandedImage(QTreeWidgetItem* node, int image);

signals:
    void nodeChosen(QTreeWidgetItem* node);
    void nodeCollapsed(QTreeWidgetItem* node);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showImage(QTreeWidgetItem* node) const;
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void onItemClicked(QTreeWidgetItem* item);

    const NodeImages* images_ = nullptr;
    QHash<QString, QTreeWidgetItem*> nodes_;
    bool pressMadeCurrent_ = false;
    bool userMovingCurrent_ = false;
};

// Fills the tree with the catalogue, every entry in order.
void buildTopicTree(KeyedTree& tree, const NodeImages& images);

} // namespace tarbo
