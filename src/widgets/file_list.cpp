/*
 * Shows the files of a folder that match a pattern and signals when the user chooses one. The
 * signal carries no name, so a listener asks selectedEntry() for it.
 */
#include "widgets/file_list.h"

#include "desktop/file_search.h"

#include <QKeyEvent>

namespace tarbo {

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The signal drops the item that the double click reports.
    connect(this, &QListWidget::itemDoubleClicked, this, &FileList::entryChosen);
}

void FileList::setPath(const QString& folder)
{
    folder_ = folder;
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    refresh();
}

std::optional<QString> FileList::selectedEntry() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first()->text();
}

// The list takes the focus with an entry current but none selected yet:
// Enter selects the entry it stands on.
void FileList::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !currentItem()) {
        QListWidget::keyPressEvent(event);
        return;
    }
    // Selecting comes before the signal, or a listener calling selectedEntry() could get nothing
    // or another entry.
    setCurrentItem(currentItem(), QItemSelectionModel::ClearAndSelect);
    emit entryChosen();
}

void FileList::refresh()
{
    // Each change of folder or pattern rereads the list and loses the selection.
    clear();
    addItems(matchingFiles(folder_, pattern_));
}

} // namespace tarbo
