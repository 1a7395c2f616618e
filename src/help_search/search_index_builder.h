#pragma once

#include "help_search/search_index.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>

namespace tarbo {

class HelpFile;

// What a help file's search index is read from: the file itself, and what its contents and index say.
struct SearchSources {
    QString helpPath;
    QString helpFileName;
    QByteArray encoding; // of the pages that declare none
    // The pages the file names: its default topic, then those of its contents and index, in their order.
    QStringList namedPages;
    // The name each of those pages has in the contents or index (key: its path in lower case), for the
    // pages without a title of their own.
    QHash<QString, QString> entryNames;
};

SearchSources searchSourcesOf(const HelpFile& file);

// Reads every page of the file that chmlib lists, that the contents or index name, or that a link of
// another page leads to (chmlib does not list every page of some files), decodes each in its code page and
// indexes its words. It reads through a reader of its own, so it may run on any thread while the window
// reads the same file. A page that cannot be read is left out; a reader brought down by a page is started
// anew for the next ones, a few times at most. When `stop` is set it ends early, with the pages read so
// far.
HelpSearchIndex buildSearchIndex(const SearchSources& sources, const std::atomic<bool>& stop);

} // namespace tarbo
