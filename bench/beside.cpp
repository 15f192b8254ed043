#include "bench/beside.h"

#include <algorithm>

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BesideBare::add(benchmark::State &state, double oursUs, double bareUs)
{
    ours_.push_back(oursUs);
    ratios_.push_back(oursUs / bareUs);
    state.SetIterationTime(oursUs / 1e6);
}

void BesideBare::report(benchmark::State &state, const char *perUnit, double units) const
{
    state.counters[perUnit] = oursMedian() / units;
    state.counters["ratio"] = ratioMedian();
}
