#pragma once

#include "help_search/search_index_builder.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace tarbo {

// Builds a help file's search index on a thread of its own, so that the window never waits for it. Ending
// the task stops the build and waits for its thread, which a reader that no longer answers holds up for a
// few seconds at most.
class SearchIndexTask : public QObject {
    Q_OBJECT
public:
    explicit SearchIndexTask(SearchSources sources, QObject* parent = nullptr);
    ~SearchIndexTask() override;

signals:
    // On the thread of the task's owner.
    void built(std::shared_ptr<const HelpSearchIndex> index);

private:
    std::atomic<bool> stop_ = false;
    std::shared_ptr<const HelpSearchIndex> index_;
    std::unique_ptr<QThread> thread_;
};

} // namespace tarbo
