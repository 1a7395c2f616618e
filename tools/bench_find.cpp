// Times finding a topic by typing, keystroke by keystroke, beside a naive
// search that folds every text afresh at each keystroke, in one run.
//
//   bench_find <application folder>
//
// For each query the words are typed one character at a time; each
// keystroke is timed as a search alone (ours and the naive one, which must
// find the same topics in the same order) and as the whole keystroke in the
// find window: the list refilled, laid out and painted (offscreen).

#include "app/find_window.h"
#include "app/services.h"
#include "desktop/message_boxes.h"
#include "handbook/topic_search.h"
#include "help/chm_help_viewer.h"
#include "help/help_desktop.h"

#include "bench_support.h"
#include "naive_topic_search.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tarbo;
using namespace tarbo::bench;

namespace {

constexpr int kSearchRounds = 200;
constexpr int kWindowRounds = 15;
constexpr double kFrameMs = 1000.0 / 60;

// The median of a few rounds of one keystroke, each from the state that
// `before` sets up.
double keystroke(
    int rounds, const std::function<void()>& work, const std::function<void()>& before = [] {})
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        before();
        times.push_back(microseconds(work));
    }
    return median(times);
}

// No spreadsheet behind the window: the bench never opens a workbook.
class NoSpreadsheets : public SpreadsheetLink {
public:
    std::unique_ptr<SpreadsheetApplication> create() override { throw SpreadsheetError(QStringLiteral("sin hoja")); }
};

struct Figures {
    std::vector<double> ours;
    std::vector<double> naive;
    std::vector<double> window;
};

void print(const char* label, int keystrokes, const Figures& figures)
{
    std::printf("%-22s %4d %9.1f %9.1f %9.1f %9.1f %9.2f %9.2f\n", label, keystrokes, median(figures.ours),
                worst(figures.ours), median(figures.naive), worst(figures.naive), median(figures.window) / 1e3,
                worst(figures.window) / 1e3);
}

// The search and Buscar tema's window on the installation in `folder`.
int timeFinding(const QString& folder)
{
    std::vector<double> builds;
    for (int i = 0; i < 20; ++i)
        builds.push_back(microseconds([] { const TopicSearch search; }));
    std::printf("Building the search once (folding the whole index): %.0f µs (median of 20)\n\n", median(builds));

    const TopicSearch search;
    const NaiveSearch naive;

    QtMessageBoxes messages;
    QtMousePointer pointer;
    QtDesktopServices desktop;
    QtDesktopShell shell;
    QtHelpDesktop helpDesktop;
    ChmHelpViewer help(folder, helpDesktop);
    NoSpreadsheets spreadsheets;
    const Services services{folder, messages, pointer, desktop, shell, help, spreadsheets, {}};
    FindWindow window(services);
    window.bringForward();
    QApplication::processEvents();
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));

    // Once untimed: the fonts and glyphs that the first rows need are loaded
    // once for the program's life.
    for (const char* query : kQueries) {
        field->setText(QString::fromUtf8(query).left(1));
        QApplication::processEvents();
    }

    std::printf("Per keystroke: search alone in µs (ours, naive peer), whole keystroke in the window in ms\n");
    std::printf("%-22s %4s %9s %9s %9s %9s %9s %9s\n", "typed", "keys", "ours", "worst", "naive", "worst", "window",
                "worst");
    Figures all;
    bool agree = true;
    int keystrokes = 0;
    for (const char* query : kQueries) {
        const QString typed = QString::fromUtf8(query);
        Figures figures;
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const QString prefix = typed.left(length);
            agree = agree && keysOf(search.find(prefix)) == naive.find(prefix);
            figures.ours.push_back(keystroke(kSearchRounds, [&] { search.find(prefix); }));
            figures.naive.push_back(keystroke(kSearchRounds, [&] { naive.find(prefix); }));
            figures.window.push_back(keystroke(
                kWindowRounds,
                [&] {
                    field->setText(prefix);
                    // The list's delayed layout, then the window painted.
                    QApplication::processEvents();
                },
                [&] {
                    field->setText(typed.left(length - 1));
                    QApplication::processEvents();
                }));
        }
        print(query, int(typed.size()), figures);
        for (auto [from, to] :
             {std::pair{&figures.ours, &all.ours}, {&figures.naive, &all.naive}, {&figures.window, &all.window}})
            to->insert(to->end(), from->begin(), from->end());
        keystrokes += int(typed.size());
    }
    print("all keystrokes", keystrokes, all);
    std::printf("\nOne frame at 60 Hz: %.1f ms. Same topics in the same order as the peer: %s\n", kFrameMs,
                agree ? "yes" : "NO");
    return agree ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    return runOnFolder<QApplication>(argc, argv, "bench_find <application folder>", timeFinding);
}
