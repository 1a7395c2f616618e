// Times the desktop's search. In the process: each keystroke of a query as
// GNOME Shell asks it (the results, then what it shows of the first five)
// and as KRunner asks it (its matches), beside a naive search of the same
// topics that must find the same ones in the same order. Over a private
// session bus: the first answer of a search that was not running, its
// start by the bus included, a later answer, and the search process's
// resident memory.
//
//   bench_search_provider <bus configuration>
//
// The configuration is the build's (build/dbus/session.conf): its bus starts
// the build's search program.

#include "desktop_search/search_answers.h"

#include "bench_support.h"
#include "naive_topic_search.h"
#include "support/session_bus_daemon.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

using namespace tarbo;
using namespace tarbo::bench;
using namespace tarbo::test;

namespace {

constexpr int kQueryRounds = 200;
constexpr int kStarts = 15;
constexpr int kLaterAnswers = 50;
constexpr int kShownResults = 5;
constexpr int kCallMs = 5'000;
constexpr double kQueryTargetUs = 2'000;
constexpr double kFirstAnswerTargetMs = 300;
constexpr double kMemoryTargetMb = 20;

const QString kSearchName = QStringLiteral("example.tarbo.Tarbo.SearchProvider");

double medianOfRounds(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < kQueryRounds; ++i)
        times.push_back(microseconds(work));
    return median(times);
}

struct QueryFigures {
    std::vector<double> shell;
    std::vector<double> runner;
    std::vector<double> naive;

    void append(const QueryFigures& other)
    {
        for (auto [from, to] : {std::pair{&other.shell, &shell}, {&other.runner, &runner}, {&other.naive, &naive}})
            to->insert(to->end(), from->begin(), from->end());
    }
};

void print(const char* label, int keystrokes, const QueryFigures& figures)
{
    std::printf("%-22s %4d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f\n", label, keystrokes, median(figures.shell),
                worst(figures.shell), median(figures.runner), worst(figures.runner), median(figures.naive),
                worst(figures.naive));
}

// Every keystroke of every query, as the desktop's searches ask it.
bool timeQueries()
{
    const SearchAnswers answers;
    const NaiveSearch naive;
    std::printf("Per keystroke in the search process, µs: GNOME Shell's results and metas, KRunner's matches, the "
                "naive peer\n");
    std::printf("%-22s %4s %9s %9s %9s %9s %9s %9s\n", "typed", "keys", "shell", "worst", "runner", "worst", "naive",
                "worst");
    QueryFigures all;
    bool agree = true;
    int keystrokes = 0;
    for (const char* query : kQueries) {
        const QString typed = QString::fromUtf8(query);
        QueryFigures figures;
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const QString prefix = typed.left(length);
            const QStringList terms = prefix.split(u' ', Qt::SkipEmptyParts);
            agree = agree && answers.results(terms) == naive.find(prefix);
            figures.shell.push_back(
                medianOfRounds([&] { answers.metas(answers.results(terms).mid(0, kShownResults)); }));
            figures.runner.push_back(medianOfRounds([&] { answers.matches(prefix); }));
            figures.naive.push_back(medianOfRounds([&] { naive.find(prefix); }));
        }
        print(query, int(typed.size()), figures);
        all.append(figures);
        keystrokes += int(typed.size());
    }
    print("all keystrokes", keystrokes, all);
    std::printf("Target: a query within %.0f µs. Same topics in the same order as the peer: %s\n\n", kQueryTargetUs,
                agree ? "yes" : "NO");
    return agree;
}

// The search's resident memory and its peak, in MB, from the kernel's
// account of the process.
std::pair<double, double> memoryOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    double resident = 0;
    double peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                resident = fields[1].toDouble() / 1024;
            if (fields.size() >= 2 && fields[0] == "VmHWM:")
                peak = fields[1].toDouble() / 1024;
        }
    }
    return {resident, peak};
}

bool endAndWait(SessionBusDaemon& bus, qint64 pid)
{
    ::kill(pid_t(pid), SIGTERM);
    for (int i = 0; i < kCallMs / 10 && (isRunning(pid) || bus.ownerOf(kSearchName)); ++i)
        QThread::msleep(10);
    return !isRunning(pid) && !bus.ownerOf(kSearchName);
}

// Starts of the search by the bus, each answered, then later answers, then
// the process ended for the next start.
bool timeStarts(const QString& configuration)
{
    SessionBusDaemon bus(configuration);
    if (bus.address().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(bus.error()));
        return false;
    }
    QDBusConnection connection = bus.connection();
    QDBusMessage query = QDBusMessage::createMethodCall(
        kSearchName, QStringLiteral("/example/tarbo/Tarbo/SearchProvider"),
        QStringLiteral("org.gnome.Shell.SearchProvider2"), QStringLiteral("GetInitialResultSet"));
    query.setArguments({QStringList{QStringLiteral("flexion")}});
    const auto answered = [&] {
        return connection.call(query, QDBus::Block, kCallMs).type() == QDBusMessage::ReplyMessage;
    };

    std::vector<double> firsts;
    std::vector<double> laters;
    double resident = 0;
    double peak = 0;
    for (int start = 0; start < kStarts; ++start) {
        bool ok = false;
        firsts.push_back(milliseconds([&] { ok = answered(); }));
        const std::optional<qint64> pid = bus.ownerOf(kSearchName);
        if (!ok || !pid) {
            std::fprintf(stderr, "the search did not answer its first call\n");
            return false;
        }
        for (int i = 0; i < kLaterAnswers; ++i)
            laters.push_back(milliseconds([&] { ok = answered() && ok; }));
        const auto [processResident, processPeak] = memoryOf(*pid);
        resident = std::max(resident, processResident);
        peak = std::max(peak, processPeak);
        if (!ok || !endAndWait(bus, *pid)) {
            std::fprintf(stderr, "the search did not answer, or did not end\n");
            return false;
        }
    }
    std::printf("Over a private session bus, GetInitialResultSet(\"flexion\"), ms (median, worst)\n");
    std::printf("First answer of a search that was not running, its start included: %6.1f %6.1f (%d starts; target "
                "%.0f ms)\n",
                median(firsts), worst(firsts), kStarts, kFirstAnswerTargetMs);
    std::printf("A later answer, the search running:                               %6.2f %6.2f\n", median(laters),
                worst(laters));
    std::printf("Resident memory of the search after %d answers: %.1f MB, at its peak %.1f MB (target %.0f MB)\n",
                kLaterAnswers + 1, resident, peak, kMemoryTargetMb);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    return runOnFolder<QCoreApplication>(argc, argv, "bench_search_provider <bus configuration>",
                                         [](const QString& configuration) {
                                             const bool agree = timeQueries();
                                             return timeStarts(configuration) && agree ? 0 : 1;
                                         });
}
