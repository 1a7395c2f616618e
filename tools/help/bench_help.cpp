// Times the help window against peers measured in the same run, on a large
// help file:
// - opening it, beside chmlib's own reading of every object;
// - building Buscar's index of its words, alone and as the window has it
//   built off its own thread, with the longest the window's thread waits
//   meanwhile;
// - one query, beside a naive search that decodes and folds every page for
//   each query.
//
//   bench_help <application folder holding TARBO.chm>
//
// Not a test: scripts/bench_help.sh makes the file and runs it.

#include "help/chm_help_viewer.h"
#include "help/help_desktop.h"
#include "help/help_texts.h"
#include "help_file/chm_archive.h"
#include "help_file/code_pages.h"
#include "help_file/help_file.h"
#include "help_file/html_text.h"
#include "help_search/search_index_builder.h"

#include "bench_support.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <chm_lib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tarbo;
using namespace tarbo::bench;

namespace {

constexpr int kRounds = 7;
constexpr int kQueryRounds = 15;
// The rows a results list shows at once, each with its excerpt.
constexpr int kRowsShown = 12;

const char* const kQueries[] = {
    "flexion", "Cálculo", "PERFILES tolerancias", "\"flexión de vigas\"", "materi*", "seccion 3", "xyz",
};

struct Reading {
    int objects = 0;
    long long bytes = 0;
};

int readObject(chmFile* file, chmUnitInfo* unit, void* context)
{
    auto* reading = static_cast<Reading*>(context);
    std::vector<unsigned char> data(unit->length);
    if (unit->length > 0)
        reading->bytes += chm_retrieve_object(file, unit, data.data(), 0, static_cast<LONGINT64>(unit->length));
    ++reading->objects;
    return CHM_ENUMERATOR_CONTINUE;
}

// chmlib alone, as its own tools use it: open, list and read every object.
Reading readEverything(const QByteArray& path)
{
    Reading reading;
    chmFile* file = chm_open(path.constData());
    if (!file)
        qFatal("chmlib cannot open %s", path.constData());
    chm_enumerate(file, CHM_ENUMERATE_ALL, readObject, &reading);
    chm_close(file);
    return reading;
}

int countEntries(const QTreeWidget* tree)
{
    int entries = 0;
    for (QTreeWidgetItemIterator item(const_cast<QTreeWidget*>(tree)); *item; ++item)
        ++entries;
    return entries;
}

// The peer: every page kept as the bytes the file holds, and for each query
// decoded, read, folded and searched afresh, term by term.
class NaiveSearch {
public:
    NaiveSearch(const HelpSearchIndex& index, HelpFile& file) : encoding_(file.encoding())
    {
        for (int page = 0; page < index.pageCount(); ++page)
            pages_.push_back({index.path(page), file.read(index.path(page)).value_or(QByteArray())});
    }

    QStringList find(const QString& typed) const
    {
        const HelpQuery query(typed);
        if (query.isEmpty())
            return {};
        struct Found {
            QString path;
            int inTitle;
            int hits;
        };
        std::vector<Found> found;
        for (const auto& [path, bytes] : pages_) {
            const PageText page = readPageText(decodeHelpText(bytes, encoding_));
            const QString title = spaced(page.title);
            const QString text = spaced(page.text);
            Found hit{path, 0, 0};
            bool all = true;
            for (const HelpQuery::Term& term : query.terms()) {
                const QString wanted = QLatin1Char(' ') + term.words.join(QLatin1Char(' '))
                                       + (term.lastIsPrefix ? QString() : QStringLiteral(" "));
                const int inTitle = title.count(wanted);
                const int inText = text.count(wanted);
                hit.inTitle += inTitle > 0;
                hit.hits += inTitle + inText;
                all = all && inTitle + inText > 0;
            }
            if (all)
                found.push_back(hit);
        }
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.inTitle != b.inTitle ? a.inTitle > b.inTitle : a.hits > b.hits;
        });
        QStringList paths;
        for (const Found& hit : found)
            paths.append(hit.path);
        return paths;
    }

private:
    // Folded, with a space in place of everything between words, and around.
    static QString spaced(const QString& text)
    {
        QString form = folded(text);
        for (QChar& c : form) {
            if (!c.isLetterOrNumber())
                c = QLatin1Char(' ');
        }
        return QLatin1Char(' ') + form.simplified() + QLatin1Char(' ');
    }

    QByteArray encoding_;
    std::vector<std::pair<QString, QByteArray>> pages_;
};

QStringList pathsOf(const HelpSearchIndex& index, const std::vector<HelpSearchResult>& results)
{
    QStringList paths;
    for (const HelpSearchResult& result : results)
        paths.append(index.path(result.page));
    return paths;
}

struct WindowSearch {
    double firstResults; // from showing Buscar with a query typed to its results
    double longestWait; // of the window's thread meanwhile
};

// Buscar as a user meets it: the tab shown with a query typed at once, the
// index built on its own thread. A timer on the window's thread ticks every
// millisecond meanwhile; the longest gap between ticks is the longest the
// window would not answer.
WindowSearch searchInTheWindow(const QString& folder, HelpDesktop& desktop)
{
    ChmHelpViewer help(folder, desktop);
    help.showHelp(nullptr, QStringLiteral("TARBO.chm"));
    QApplication::processEvents();
    QWidget* window = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        window = shown->objectName() == QLatin1String("frmAyuda") ? shown : window;
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabNavegacion"));
    auto* field = window->findChild<QLineEdit*>(QStringLiteral("txtBuscarTexto"));
    const QAbstractItemModel* rows = window->findChild<QListView*>(QStringLiteral("lstResultadosAyuda"))->model();

    QElapsedTimer sinceTick;
    double longestWait = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticks.start(1);
    sinceTick.start();
    QElapsedTimer clock;
    clock.start();
    tabs->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("fraBuscar")));
    field->setText(QStringLiteral("flexion vigas"));
    while (rows->rowCount() == 0 || rows->index(0, 0).data().toString() == help_texts::kPreparingSearch)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return {clock.nsecsElapsed() / 1e6, longestWait};
}

// One query as the user waits for it: the pages found and ranked, and the
// excerpts of the rows shown.
std::vector<HelpSearchResult> query(const HelpSearchIndex& index, const QString& typed)
{
    const HelpQuery query(typed);
    std::vector<HelpSearchResult> results = index.find(query);
    for (std::size_t row = 0; row < results.size() && row < kRowsShown; ++row)
        index.excerpt(results[row].page, query);
    return results;
}

// The help window and Buscar on the TARBO.chm in `folder`.
int timeTheHelp(const QString& folder)
{
    // The help window's settings go to a folder of the benchmark's own.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const QString helpPath = folder + QStringLiteral("/TARBO.chm");
    const QByteArray path = QFile::encodeName(helpPath);

    QtHelpDesktop desktop;
    Reading reading;
    std::vector<double> peer, viewer;
    int entries = 0;
    for (int round = 0; round < kRounds; ++round) {
        peer.push_back(milliseconds([&] { reading = readEverything(path); }));
        ChmHelpViewer help(folder, desktop);
        viewer.push_back(milliseconds([&] {
            help.showHelp(nullptr, QStringLiteral("TARBO.chm"));
            QApplication::processEvents();
        }));
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treContenido")))
                entries = countEntries(tree);
        }
    }
    std::printf("help file: %lld KiB uncompressed in %d objects listed by chmlib; contents tree of %d entries\n",
                reading.bytes / 1024, reading.objects, entries);
    std::printf("chmlib alone, open + list + read every object:        median %7.1f ms, worst %7.1f ms\n", median(peer),
                worst(peer));
    std::printf("help window, showHelp to default topic with contents: median %7.1f ms, worst %7.1f ms\n",
                median(viewer), worst(viewer));

    HelpFile file(helpPath);
    const SearchSources sources = searchSourcesOf(file);
    const std::atomic<bool> stop = false;
    std::vector<double> builds;
    HelpSearchIndex index;
    for (int round = 0; round < kRounds; ++round)
        builds.push_back(milliseconds([&] { index = buildSearchIndex(sources, stop); }));
    std::printf("\nBuscar's index: %d pages (chmlib lists %d objects)\n", index.pageCount(), reading.objects);
    std::printf("index built (target 300 ms):                          median %7.1f ms, worst %7.1f ms\n",
                median(builds), worst(builds));
    std::vector<double> firstResults, waits;
    for (int round = 0; round < kRounds; ++round) {
        const WindowSearch search = searchInTheWindow(folder, desktop);
        firstResults.push_back(search.firstResults);
        waits.push_back(search.longestWait);
    }
    std::printf("in the window, Buscar shown to its first results:     median %7.1f ms, worst %7.1f ms\n",
                median(firstResults), worst(firstResults));
    std::printf("  the window's thread meanwhile, longest wait:        median %7.1f ms, worst %7.1f ms\n",
                median(waits), worst(waits));

    const NaiveSearch naive(index, file);
    std::vector<double> ours, theirs;
    for (const char* typed : kQueries) {
        const QString text = QString::fromUtf8(typed);
        std::vector<double> times, naiveTimes;
        std::vector<HelpSearchResult> results;
        QStringList naiveFound;
        for (int round = 0; round < kQueryRounds; ++round)
            times.push_back(milliseconds([&] { results = query(index, text); }));
        for (int round = 0; round < 3; ++round)
            naiveTimes.push_back(milliseconds([&] { naiveFound = naive.find(text); }));
        if (pathsOf(index, results) != naiveFound)
            qFatal("the index and the naive search disagree on %s", typed);
        std::printf("  %-24s %4zu pages: index %7.2f ms, naive %8.1f ms\n", typed, results.size(), median(times),
                    median(naiveTimes));
        ours.insert(ours.end(), times.begin(), times.end());
        theirs.insert(theirs.end(), naiveTimes.begin(), naiveTimes.end());
    }
    std::printf("one query (target median 20 ms), pages ranked + excerpts of %d rows:\n", kRowsShown);
    std::printf("  index:                                              median %7.2f ms, worst %7.2f ms\n", median(ours),
                worst(ours));
    std::printf("  naive, decoding and folding every page:             median %7.1f ms, worst %7.1f ms\n",
                median(theirs), worst(theirs));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return runOnFolder<QApplication>(argc, argv, "bench_help <application folder holding TARBO.chm>", timeTheHelp);
}
