#include "tools/corporate_editions.h"

#include <QDir>
#include <QFileInfo>

namespace tarbo {

QStringList matchingFiles(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

bool ExisteArchivo(const QString& path)
{
    const QFileInfo wildcardPath(path);
    return !matchingFiles(wildcardPath.path(), wildcardPath.fileName()).isEmpty();
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setPath(const QString& folder)
{
    folder_ = folder;
    refresh();
}

void FileListBox::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    addItems(matchingFiles(folder_, pattern_));
}

} // namespace tarbo
