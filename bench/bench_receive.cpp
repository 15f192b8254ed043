// Lines per second through the receive path: buffer, cut at CR, unscramble,
// decode, command word and dispatch, for a burst of typical lines, beside a
// bare loop that only cuts the same bytes at CR and shifts them back.
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/codec.h"
#include "platform/paths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kReceiveShift = 7;  // the default the settings give
constexpr qsizetype kArrival = 4096;  // bytes per data arrival

// N lines of the login burst and the lobby: owned cards, players, chat.
QByteArray Burst(int lines)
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
            line = "NEWPLAYER player" + QByteArray::number(i) + " 12 0 1 0 Standard";
            break;
        default:
            line = "CHAT player" + QByteArray::number(i % 50) + " hello there, anyone up for a game?";
            break;
        }
        for (char &c : line)
            c = static_cast<char>((static_cast<unsigned char>(c) + kReceiveShift) & 0xFF);
        wire += line;
        wire += '\r';
    }
    return wire;
}

void BM_ReceiveLoop(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const QByteArray wire = Burst(lines);
    frmCon con;
    for (auto _ : state) {
        for (qsizetype at = 0; at < wire.size(); at += kArrival)
            con.receiveBytes(wire.mid(at, kArrival));
        benchmark::DoNotOptimize(con.gstrDataWaitingToBeProcessed.size());
    }
    if (!con.gstrDataWaitingToBeProcessed.isEmpty())
        state.SkipWithError("lines left in the buffer");
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                                                   benchmark::Counter::kIsRate);
}

// The whole burst in one arrival: taking lines from an offset keeps this
// linear too (erasing the buffer's front per line would not be).
void BM_ReceiveLoopOneArrival(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const QByteArray wire = Burst(lines);
    frmCon con;
    for (auto _ : state) {
        con.receiveBytes(wire);
        benchmark::DoNotOptimize(con.gstrDataWaitingToBeProcessed.size());
    }
    if (!con.gstrDataWaitingToBeProcessed.isEmpty())
        state.SkipWithError("lines left in the buffer");
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                                                   benchmark::Counter::kIsRate);
}

// The floor: the same arrivals, only cut at CR from an offset and shifted.
void BM_BareCutAndShift(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    const QByteArray wire = Burst(lines);
    for (auto _ : state) {
        QByteArray buffer;
        qsizetype offset = 0;
        long long taken = 0;
        for (qsizetype at = 0; at < wire.size(); at += kArrival) {
            buffer.append(wire.mid(at, kArrival));
            for (;;) {
                const qsizetype cr = buffer.indexOf('\r', offset);
                if (cr < 0)
                    break;
                QByteArray line(buffer.constData() + offset, cr - offset);
                for (char &c : line)
                    c = static_cast<char>((static_cast<unsigned char>(c) + 256 - kReceiveShift) & 0xFF);
                benchmark::DoNotOptimize(line.data());
                offset = cr + 1;
                ++taken;
            }
            buffer.remove(0, offset);
            offset = 0;
        }
        benchmark::DoNotOptimize(taken);
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                                                   benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReceiveLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiveLoopOneArrival)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCutAndShift)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An empty program folder: the shifts are the settings' defaults.
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    if (ReceiveShift() != kReceiveShift)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
