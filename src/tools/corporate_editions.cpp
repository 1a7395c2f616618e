/*
 * Finds files by wildcard and shows them in a list from which one can be started. The existence
 * test and the list box both go through matchingFiles, so they agree on what counts as a match.
 */
#include "tools/corporate_editions.h"

#include "platform/services.h"
#include "tools/desktop_open.h"

#include <QDir>
#include <QFileInfo>

namespace tarbo {

QStringList matchingFiles(const QString& folder, const QString& pattern)
{
    // An empty path would make QDir read the current directory.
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
    // "folder/Tarbo*.exe" splits into the folder "folder" and the pattern "Tarbo*.exe".
    const QFileInfo wildcardPath(path);
    return !matchingFiles(wildcardPath.path(), wildcardPath.fileName()).isEmpty();
}

bool startCorporateEdition(const Services& services, const QString& entry)
{
    return openAsTheDesktopDoes(services.shell, services.dataPath(kCorporateFolder + QLatin1Char('/') + entry));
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

std::optional<QString> FileListBox::selectedEntry() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first()->text();
}

void FileListBox::refresh()
{
    // addItems appends, so the old entries must go first; the selection goes with them.
    clear();
    addItems(matchingFiles(folder_, pattern_));
}

} // namespace tarbo
