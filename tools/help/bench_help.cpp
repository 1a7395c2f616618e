// Times the help window's opening of a large help file beside chmlib's own
// reading of every object of the same file, in one run.
//
//   bench_help <application folder holding TARBO.chm>
//
// Not a test: scripts/bench_help.sh makes the file and runs it.

#include "help/chm_help_viewer.h"
#include "help/help_desktop.h"

#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_help <application folder holding TARBO.chm>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/TARBO.chm"));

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
    std::printf("help file: %lld KiB uncompressed in %d objects; contents tree of %d entries\n", reading.bytes / 1024,
                reading.objects, entries);
    std::printf("chmlib alone, open + list + read every object:        median %7.1f ms, worst %7.1f ms\n", median(peer),
                worst(peer));
    std::printf("help window, showHelp to default topic with contents: median %7.1f ms, worst %7.1f ms\n",
                median(viewer), worst(viewer));
    return 0;
}
