#pragma once
// Measuring ours beside a bare Qt baseline doing the same work: each round
// times ours and then the bare side, one after the other in the same
// process, so that both meet the machine in the same state; the round's time
// is ours, and the ratio ours / bare is taken round by round.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

// The middle value (0 for none): one slow round, a page-in or a stray
// scheduler pause, does not move it.
double Median(std::vector<double> v);

class BesideBare {
public:
    // One round's two times, in microseconds.
    void add(benchmark::State &state, double oursUs, double bareUs);

    double oursMedian() const { return Median(ours_); }
    double ratioMedian() const { return Median(ratios_); }

    // The counters `perUnit` (ours' median time over units) and "ratio".
    void report(benchmark::State &state, const char *perUnit, double units) const;

private:
    std::vector<double> ours_;
    std::vector<double> ratios_;
};

// Prints the cost of one line (unit) at each size measured, smallest size
// first, and the cost at the largest over that at the smallest: within 1.5x
// the work grows in proportion to its input.
//   "<what>: µs per <unit> at 1000: 2.10, at 4000: 2.20, ...; largest/smallest 1.05x"
void PrintPerLine(const char *what, const char *unit, const std::map<int, double> &usPerLine);

// The rounds of a benchmark, after one untimed call of each side: the first
// pays for fonts, pictures and a window's first layout once. Each side
// returns its time in microseconds.
template <typename Ours, typename Bare>
BesideBare RunBesideBare(benchmark::State &state, Ours &&ours, Bare &&bare)
{
    ours();
    bare();
    BesideBare rounds;
    for (auto _ : state) {
        const double o = ours();
        const double b = bare();
        rounds.add(state, o, b);
    }
    return rounds;
}
