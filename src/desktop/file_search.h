#pragma once

#include <QString>
#include <QStringList>

namespace tarbo {

// Names of the ordinary files (no folders, no hidden files) in a folder that
// match a wildcard pattern. Letter case does not count: installations copied
// from other systems keep upper-case names. Sorted as a file list shows them.
QStringList matchingFiles(const QString& folder, const QString& pattern);

// True when a file search for a wildcard path ("folder/Tarbo*.exe") finds an
// ordinary file. Never fails: any trouble reading the folder is a no.
bool anyFileMatches(const QString& wildcardPath);

} // namespace tarbo
