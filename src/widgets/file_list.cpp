#include "widgets/file_list.h"

#include "desktop/file_search.h"

namespace tarbo {

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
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

void FileList::refresh()
{
    clear();
    addItems(matchingFiles(folder_, pattern_));
}

} // namespace tarbo
