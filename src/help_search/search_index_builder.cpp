#include "help_search/search_index_builder.h"

#include "help_file/chm_archive.h"
#include "help_file/code_pages.h"
#include "help_file/help_file.h"
#include "help_file/html_text.h"
#include "help_file/links.h"

#include <QSet>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tarbo {

namespace {

// A file whose pages bring its reader down again and again is damaged throughout: its other pages are not
// worth the wait.
constexpr int kMostReaderRestarts = 3;
// Pages asked of the reader at once: it decompresses the next while this thread reads the last.
constexpr qsizetype kPagesAskedAtOnce = 16;

bool isPage(const QString& path)
{
    return path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

// The pages to read, each once whatever the case of its letters, in the order they were met.
class PageQueue {
public:
    void add(const QString& page)
    {
        const QString path = withoutAnchor(page);
        if (path.startsWith(QLatin1Char('/')) && isPage(path) && !seen_.contains(path.toLower())) {
            seen_.insert(path.toLower());
            pages_.append(path);
        }
    }
    qsizetype size() const { return pages_.size(); }
    QStringList mid(qsizetype from, qsizetype count) const { return pages_.mid(from, count); }

private:
    QStringList pages_;
    QSet<QString> seen_;
};

void addEntries(const std::vector<SitemapEntry>& entries, SearchSources& sources)
{
    for (const SitemapEntry& entry : entries) {
        for (const QString& page : entry.pages) {
            sources.namedPages.append(page);
            const QString key = withoutAnchor(page).toLower();
            if (!sources.entryNames.contains(key))
                sources.entryNames.insert(key, entry.name);
        }
        addEntries(entry.children, sources);
    }
}

QString fileNameOf(const QString& objectPath)
{
    return objectPath.mid(objectPath.lastIndexOf(QLatin1Char('/')) + 1);
}

// Indexes pages on a thread of its own while the pages after them are read: reading and indexing each take
// about half the time. The index is whole once the indexer is finished.
class Indexer {
public:
    explicit Indexer(HelpSearchIndex& index)
        : thread_([this, &index] {
              while (std::optional<Page> page = take())
                  index.addPage(page->path, page->title, page->text);
          })
    {
    }
    ~Indexer() { finish(); }
    Indexer(const Indexer&) = delete;
    Indexer& operator=(const Indexer&) = delete;

    void add(QString path, QString title, QString text)
    {
        const std::lock_guard lock(mutex_);
        pages_.push_back({std::move(path), std::move(title), std::move(text)});
        added_.notify_one();
    }

    void finish()
    {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        added_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

private:
    struct Page {
        QString path;
        QString title;
        QString text;
    };

    std::optional<Page> take()
    {
        std::unique_lock lock(mutex_);
        added_.wait(lock, [this] { return finished_ || !pages_.empty(); });
        if (pages_.empty())
            return std::nullopt;
        Page page = std::move(pages_.front());
        pages_.pop_front();
        return page;
    }

    std::mutex mutex_;
    std::condition_variable added_;
    std::deque<Page> pages_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace

SearchSources searchSourcesOf(const HelpFile& file)
{
    SearchSources sources{file.path(), file.fileName(), file.encoding(), {file.defaultTopic()}, {}};
    addEntries(file.contents(), sources);
    addEntries(file.keywords(), sources);
    return sources;
}

HelpSearchIndex buildSearchIndex(const SearchSources& sources, const std::atomic<bool>& stop)
{
    HelpSearchIndex index;
    auto archive = std::make_unique<ChmArchive>(sources.helpPath);
    if (archive->status() != ChmArchive::Status::Open)
        return index;
    PageQueue queue;
    for (const QString& page : sources.namedPages)
        queue.add(page);
    for (const QString& stored : archive->files())
        queue.add(stored);

    Indexer indexer(index);
    const auto addPage = [&](const QString& path, const QByteArray& bytes) {
        PageText page = readPageText(decodeHelpText(bytes, sources.encoding));
        for (const QString& link : page.links) {
            const LinkTarget target = resolveLink(link, path, sources.helpFileName);
            if (target.kind == LinkTarget::Kind::Page)
                queue.add(target.page);
        }
        QString title =
            !page.title.isEmpty() ? std::move(page.title) : sources.entryNames.value(path.toLower(), fileNameOf(path));
        indexer.add(path, std::move(title), std::move(page.text));
    };

    int restarts = 0;
    for (qsizetype next = 0; next < queue.size() && !stop;) {
        const QStringList batch = queue.mid(next, kPagesAskedAtOnce);
        next += archive->readEach(batch, [&](qsizetype i, std::optional<QByteArray> bytes) {
            if (bytes)
                addPage(batch[i], *bytes);
            return !stop;
        });
        if (archive->status() == ChmArchive::Status::Open)
            continue;
        // The page that brought the reader down is left out.
        ++next;
        if (++restarts > kMostReaderRestarts)
            break;
        archive = std::make_unique<ChmArchive>(sources.helpPath);
        if (archive->status() != ChmArchive::Status::Open)
            break;
    }
    indexer.finish();
    return index;
}

} // namespace tarbo
