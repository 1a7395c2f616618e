/*
 * Lists the files of a folder that match a wildcard, leaving filtering and sorting to QDir.
 */
#include "desktop/file_search.h"

#include <QDir>
#include <QFileInfo>

namespace tarbo {

QStringList matchingFiles(const QString& folder, const QString& pattern)
{
    // QDir reads an empty path as the current folder, whose files would be listed instead.
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

bool anyFileMatches(const QString& wildcardPath)
{
    const QFileInfo path(wildcardPath);
    return !matchingFiles(path.path(), path.fileName()).isEmpty();
}

} // namespace tarbo
