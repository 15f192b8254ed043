/*
 * Collects the times of the rounds and reduces them to medians, given out as benchmark counters or
 * as one printed line across the sizes.
 */
#include "bench/beside.h"

#include <algorithm>
#include <cstdio>

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // An even count gives the upper of the two middle values: 3 for 1, 2, 3, 4.
    return v[v.size() / 2];
}

void BesideBare::add(benchmark::State &state, double oursUs, double bareUs)
{
    ours_.push_back(oursUs);
    ratios_.push_back(oursUs / bareUs);
    // Manual time is set in seconds: 2,500 µs becomes 0.0025.
    state.SetIterationTime(oursUs / 1e6);
}

void BesideBare::report(benchmark::State &state, const char *perUnit, double units) const
{
    state.counters[perUnit] = oursMedian() / units;
    state.counters["ratio"] = ratioMedian();
}

void PrintPerLine(const char *what, const char *unit, const std::map<int, double> &usPerLine)
{
    if (usPerLine.empty())
        return;
    std::printf("%s: µs per %s", what, unit);
    const char *sep = " at ";
    for (const auto &[size, us] : usPerLine) {
        std::printf("%s%d: %.3f", sep, size, us);
        sep = ", at ";
    }
    // The map is ordered by size, so its ends are the smallest and the largest.
    const double first = usPerLine.begin()->second;
    const double last = usPerLine.rbegin()->second;
    std::printf("; largest/smallest %.2fx\n", first > 0 ? last / first : 0.0);
    std::fflush(stdout);
}
