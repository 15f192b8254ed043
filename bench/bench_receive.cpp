// Lines per second through the receive path: buffer, cut at CR, unscramble,
// decode, command word and lookup, for a burst of typical lines, beside a bare
// loop that only cuts the same bytes at CR and shifts them back. The path is
// measured twice: with words no handler takes (the path alone) and with the
// real handlers into the loaded lobby. The ratios to the bare loop are printed
// at the end, measured in the same run, alternated, median of several rounds.
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "bench/lobbyfolder.h"
#include "bench/serverwire.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

enum class Words { Handled, Unknown };

// N lines of the login burst and the lobby: owned cards, players, chat. With
// Words::Unknown the command words are written in lower case, which no
// handler takes: the same bytes through the same path up to the lookup.
QByteArray Burst(int lines, Words words)
{
    QByteArray wire;
    wire.reserve(lines * 48);
    for (int i = 0; i < lines; ++i) {
        QByteArray line;
        switch (i % 3) {
        case 0:
            line = "CARD Fire%20Drake" + QByteArray::number(i % 97) + " " + QByteArray::number(i % 5 + 1) + " 2";
            break;
        case 1:
            line = "NEWPLAYER player" + QByteArray::number(i % 50) + " 12 0 1 0 Standard";
            break;
        default:
            line = "CHAT player" + QByteArray::number(i % 50) + " hello there, anyone up for a game?";
            break;
        }
        if (words == Words::Unknown) {
            const qsizetype blank = line.indexOf(' ');
            for (qsizetype k = 0; k < blank; ++k)
                line[k] = static_cast<char>(line[k] | 0x20);
        }
        AppendScrambled(wire, line);
    }
    return wire;
}

// The floor: the same arrivals, only cut at CR from an offset and shifted.
long long BareFloor(const QByteArray &wire)
{
    return BareCutAndShift(wire, [](QByteArray &line) { benchmark::DoNotOptimize(line.data()); });
}

void Report(benchmark::State &state, int lines)
{
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * lines, benchmark::Counter::kIsRate);
}

void BM_ReceivePath(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const QByteArray wire = Burst(lines, Words::Unknown);
    frmCon con;
    for (auto _ : state)
        ReceiveInArrivals(con, wire);
    Report(state, lines);
}

// The whole burst in one arrival: taking lines from an offset keeps this
// linear too (erasing the buffer's front per line would not be).
void BM_ReceivePathOneArrival(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const QByteArray wire = Burst(lines, Words::Unknown);
    frmCon con;
    for (auto _ : state)
        con.receiveBytes(wire);
    Report(state, lines);
}

void BM_ReceiveWithHandlers(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const QByteArray wire = Burst(lines, Words::Handled);
    frmCon con;
    Forms::get<frmchildchat>();
    for (auto _ : state)
        ReceiveInArrivals(con, wire);
    Report(state, lines);
}

void BM_BareCutAndShift(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const QByteArray wire = Burst(lines, Words::Unknown);
    for (auto _ : state)
        benchmark::DoNotOptimize(BareFloor(wire));
    Report(state, lines);
}

BENCHMARK(BM_ReceivePath)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivePathOneArrival)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveWithHandlers)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCutAndShift)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Seconds for one pass of f.
template <typename F>
double Time(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// The ratios to the bare loop, each round timing the path and the bare loop
// one after the other on the same bytes.
void PrintRatios()
{
    constexpr int kRounds = 9;
    const QByteArray unknown = Burst(30000, Words::Unknown);
    const QByteArray handled = Burst(3000, Words::Handled);
    frmCon con;
    Forms::get<frmchildchat>();
    std::vector<double> path, withHandlers;
    for (int round = 0; round < kRounds; ++round) {
        const double bare = Time([&] { benchmark::DoNotOptimize(BareFloor(unknown)); });
        path.push_back(Time([&] { ReceiveInArrivals(con, unknown); }) / bare);
        const double bareHandled = Time([&] { benchmark::DoNotOptimize(BareFloor(handled)); });
        withHandlers.push_back(Time([&] { ReceiveInArrivals(con, handled); }) / bareHandled);
    }
    std::printf("receive path / bare cut-and-shift: %.2fx (median of %d rounds)\n", Median(path), kRounds);
    std::printf("receive path with handlers / bare cut-and-shift: %.2fx (median of %d rounds)\n",
                Median(withHandlers), kRounds);
}

}  // namespace

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    QTemporaryDir folder;
    if (!PrepareServedLobby(folder.path()))
        return 1;
    program.run();
    PrintRatios();
    Forms::unload<frmchildchat>();
    return 0;
}
