#pragma once

// What the benchmarks share: the time one piece of work takes, and the
// figures of several rounds.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace tarbo::bench {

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

inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double worst(const std::vector<double>& times)
{
    return *std::max_element(times.begin(), times.end());
}

} // namespace tarbo::bench
