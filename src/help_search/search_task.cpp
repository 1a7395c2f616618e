/*
 * Builds the index on a low-priority thread, which alone writes index_; the result is read and
 * emitted only after that thread has finished.
 */
#include "help_search/search_task.h"

#include <QThread>

namespace tarbo {

SearchIndexTask::SearchIndexTask(SearchSources sources, QObject* parent) : QObject(parent)
{
    thread_.reset(QThread::create([this, sources = std::move(sources)] {
        index_ = std::make_shared<const HelpSearchIndex>(buildSearchIndex(sources, stop_));
    }));
    connect(thread_.get(), &QThread::finished, this, [this] { emit built(index_); });
    thread_->start(QThread::LowPriority);
}

SearchIndexTask::~SearchIndexTask()
{
    // Must precede the wait, which would otherwise last for the whole build.
    stop_ = true;
    thread_->wait();
}

} // namespace tarbo
