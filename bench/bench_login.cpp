// The login burst: owned cards (CARD) and the players in the lobby
// (NEWPLAYER) through the receive loop, scrambled as the server sends them,
// into the loaded lobby. Ten times the lines should take about ten times the
// time: the card store finds a name through its index and the player list
// answers "listed already?" from its counts. Beside it, NEWPLAYER into the
// shown lobby against a bare sorted QListWidget.
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "bench/lobbyfolder.h"
#include "bench/serverwire.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

// The burst as the server sends it: every owned card, then every player.
QByteArray Burst(int cards, int players)
{
    QByteArray wire;
    wire.reserve((cards + players) * 40);
    for (int i = 0; i < cards; ++i)
        AppendScrambled(wire, "CARD Ember%20Whelp%20" + QByteArray::number(i) + " " + QByteArray::number(i % 4 + 1) + " " +
                           QByteArray::number(i % 10 + 1));
    for (int i = 0; i < players; ++i)
        AppendScrambled(wire, "NEWPLAYER player-" + QByteArray::number(i));
    return wire;
}

void BM_LoginBurst(benchmark::State &state)
{
    const int cards = static_cast<int>(state.range(0));
    const int players = static_cast<int>(state.range(1));
    const QByteArray wire = Burst(cards, players);
    frmCon con;
    frmchildchat &lobby = Forms::get<frmchildchat>();
    for (auto _ : state) {
        state.PauseTiming();
        CardCollection.reset();
        lobby.playerlist->Clear();
        state.ResumeTiming();
        ReceiveInArrivals(con, wire);
    }
    if (CardCollection.UBound() != cards || lobby.playerlist->ListCount() != players)
        state.SkipWithError("the burst did not fill the cards and the player list");
    const double lines = static_cast<double>(cards + players);
    state.SetItemsProcessed(state.iterations() * (cards + players));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                                                   benchmark::Counter::kIsRate);
    state.counters["s/line"] = benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The burst, then each half of it alone (cards only, players only).
BENCHMARK(BM_LoginBurst)
    ->Args({5000, 1000})
    ->Args({50000, 10000})
    ->Args({5000, 0})
    ->Args({50000, 0})
    ->Args({0, 1000})
    ->Args({0, 10000})
    ->Unit(benchmark::kMillisecond);

// NEWPLAYER lines into the shown lobby beside a bare sorted QListWidget of the
// same size and font, its items of one size as the player list sets them,
// taking the same nicknames, alternated round by round; the events both leave
// (layout and paint) run inside the timing. Reported, as medians over the
// rounds: the cost of a player on each side and the ratio to the bare list;
// at the end the cost of a player at each size and at 50,000 over 1,000, on
// both sides: a sorted QListWidget moves the rows after each one it inserts,
// so a player's cost grows with the list on the bare side too.
std::map<int, double> &PerPlayer()
{
    static std::map<int, double> perPlayer;
    return perPlayer;
}

std::map<int, double> &BarePerPlayer()
{
    static std::map<int, double> perPlayer;
    return perPlayer;
}

void BM_NewPlayerBesideBare(benchmark::State &state)
{
    const int players = static_cast<int>(state.range(0));
    frmCon con;
    frmchildchat &lobby = Forms::get<frmchildchat>();
    lobby.show();
    QListWidget bare;
    bare.setFont(lobby.playerlist->font());
    bare.resize(lobby.playerlist->size());
    bare.setSortingEnabled(true);
    bare.setUniformItemSizes(true);
    bare.show();

    auto oursFor = [&](int n) {
        const QByteArray wire = Burst(0, n);
        lobby.playerlist->Clear();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        ReceiveInArrivals(con, wire);
        QCoreApplication::processEvents();
        const double us = static_cast<double>(t.nsecsElapsed()) / 1000.0 / n;
        if (lobby.playerlist->ListCount() != n)
            state.SkipWithError("the burst did not fill the player list");
        return us;
    };
    auto bareFor = [&](int n) {
        QStringList nicks;
        for (int i = 0; i < n; ++i)
            nicks << QStringLiteral("player-%1").arg(i);
        bare.clear();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        for (const QString &nick : nicks)
            bare.addItem(nick);
        QCoreApplication::processEvents();
        return static_cast<double>(t.nsecsElapsed()) / 1000.0 / n;
    };

    std::vector<double> ratios, ours, plain;
    for (auto _ : state) {
        const double o = oursFor(players);
        const double b = bareFor(players);
        ours.push_back(o);
        plain.push_back(b);
        ratios.push_back(o / b);
        state.SetIterationTime(o * players / 1e6);
    }
    state.counters["us/player"] = Median(ours);
    state.counters["bare_us/player"] = Median(plain);
    state.counters["ratio"] = Median(ratios);
    PerPlayer()[players] = Median(ours);
    BarePerPlayer()[players] = Median(plain);
    lobby.hide();
}

BENCHMARK(BM_NewPlayerBesideBare)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    QTemporaryDir folder;
    if (!PrepareServedLobby(folder.path()))
        return 1;
    program.run();
    PrintPerLine("NEWPLAYER into the shown lobby", "player", PerPlayer());
    PrintPerLine("the bare sorted list", "player", BarePerPlayer());
    Forms::unload<frmchildchat>();
    return 0;
}
