#pragma once

// What the benchmarks and the generators share: a tool's main(), the time
// one piece of work takes, and the figures of several rounds.

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace tarbo::bench {

// A tool's main(): makes its application object, then hands `work` the one
// argument the tool takes, a folder, and returns work's exit status. Any
// other arguments get the usage ("tool <folder>") and status 2.
template <typename Application>
int runOnFolder(int argc, char* argv[], const char* usage, const std::function<int(const QString& folder)>& work)
{
    Application application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    return work(QString::fromLocal8Bit(argv[1]));
}

inline double microseconds(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e3;
}

inline double milliseconds(const std::function<void()>& work)
{
    return microseconds(work) / 1e3;
}

// Not a number for no times: a figure not measured.
inline double median(std::vector<double> times)
{
    if (times.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double worst(const std::vector<double>& times)
{
    if (times.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return *std::max_element(times.begin(), times.end());
}

} // namespace tarbo::bench
