#include "help/contents_tree.h"

#include "help/help_browser.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace tarbo {

namespace {

constexpr int kPagesRole = Qt::UserRole;

QString pageKey(const QUrl& url, bool withAnchor)
{
    const QString path = url.path(QUrl::FullyDecoded).toLower();
    return withAnchor && url.hasFragment() ? path + QLatin1Char('#') + url.fragment(QUrl::FullyDecoded) : path;
}

} // namespace

ContentsTree::ContentsTree(QWidget* parent)
    : QTreeWidget(parent),
      // Made once: the style draws its icons anew each time it is asked.
      bookIcon_(style()->standardIcon(QStyle::SP_DirIcon)),
      pageIcon_(style()->standardIcon(QStyle::SP_FileIcon))
{
    setObjectName(QStringLiteral("treContenido"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showEntry(item, false); });
    // Not on activation: a double click is a click and an activation, and some styles activate on every
    // click, which would open the entry twice.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showEntry(item, true); });
}

void ContentsTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        showEntry(currentItem(), true);
    QTreeWidget::keyPressEvent(event);
}

void ContentsTree::setEntries(const std::vector<SitemapEntry>& entries)
{
    const QSignalBlocker quiet(this);
    clear();
    entryOfPage_.clear();
    addTopLevelItems(makeItems(entries));
}

QList<QTreeWidgetItem*> ContentsTree::makeItems(const std::vector<SitemapEntry>& entries)
{
    // Items are nested before they join the tree, which then takes each level at once.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const SitemapEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(QStringList{entry.name});
        item->setIcon(0, entry.children.empty() ? pageIcon_ : bookIcon_);
        item->setData(0, kPagesRole, entry.pages);
        // A page stands for the first entry that names it; its anchors may have entries of their own.
        for (const QString& shown : entry.pages) {
            const QUrl url = HelpBrowser::pageUrl(shown);
            for (const bool withAnchor : {true, false}) {
                if (const QString key = pageKey(url, withAnchor); !entryOfPage_.contains(key))
                    entryOfPage_.insert(key, item);
            }
        }
        item->addChildren(makeItems(entry.children));
        items.append(item);
    }
    return items;
}

void ContentsTree::showEntry(QTreeWidgetItem* item, bool leavingTheFile)
{
    const QStringList pages = item ? item->data(0, kPagesRole).toStringList() : QStringList();
    if (!pages.isEmpty() && pages.first().startsWith(QLatin1Char('/')) != leavingTheFile)
        emit pageChosen(pages.first());
}

void ContentsTree::followPage(const QUrl& shown)
{
    QTreeWidgetItem* entry = entryOfPage_.value(pageKey(shown, true), entryOfPage_.value(pageKey(shown, false)));
    const QSignalBlocker quiet(this);
    for (QTreeWidgetItem* parent = entry ? entry->parent() : nullptr; parent; parent = parent->parent())
        parent->setExpanded(true);
    setCurrentItem(entry);
    if (entry)
        scrollToItem(entry);
}

} // namespace tarbo
