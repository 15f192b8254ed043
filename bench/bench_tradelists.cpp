// The partner taking back every card of a long offer in a trade: n entries
// listed in the partner's sorted list, then one TRADEREMOVE line for each,
// in an order spread over the list, dispatched as the receive loop does.
// Beside it a bare Qt baseline: a sorted QListWidget holding the same
// names, each taken out at the place a search of the sorted list finds.
//
// The same for players leaving a long lobby: n players listed, one REMPLAYER
// line for each.
//
// Both run one after the other in the same process; reported:
//   per_line_us       time of one line (flat when linear)
//   bare_per_line_us  the bare side's
//   ratio             ours / bare, median over the rounds
// and, at the end, the cost of a line at each size and at 16,000 over 1,000
// on both sides: a QListWidget moves the rows after one taken out, so a
// line's cost grows with the list on the bare side too.
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "core/dispatch.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "economy/frmtrading.h"
#include "lobby/frmchildchat.h"
#include "lobby/playerlist.h"
#include "platform/events.h"
#include "platform/paths.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

QString CardName(int i)
{
    return QStringLiteral("Card %1 of the bench").arg(i);
}

struct Offer {
    QStringList names;  // as listed
    QStringList lines;  // the take-backs, spread over the list
};

// A stride prime to the count visits every entry once, all over the list.
int Spread(int k, int n)
{
    return int((qint64(k) * 7919) % n);
}

Offer MakeOffer(int cards)
{
    Offer o;
    for (int i = 0; i < cards; ++i)
        o.names << CardName(i);
    for (int k = 0; k < cards; ++k)
        o.lines << QStringLiteral("TRADEREMOVE ") + QString(CardName(Spread(k, cards))).replace(u' ', QStringLiteral("%20"));
    return o;
}

Offer MakeLobby(int players)
{
    Offer o;
    for (int i = 0; i < players; ++i)
        o.names << QStringLiteral("player%1").arg(i);
    for (int k = 0; k < players; ++k)
        o.lines << QStringLiteral("REMPLAYER ") + o.names[Spread(k, players)];
    return o;
}

// The lines dispatched to their word's handler in one burst, as the receive
// loop hands them over; microseconds.
double Dispatch(const QString &word, const QStringList &lines)
{
    frmCon &con = Forms::get<frmCon>();
    const auto handler = FindHandler(word);
    QElapsedTimer t;
    t.start();
    {
        const platform::Burst burst;
        for (const QString &line : lines)
            handler(con, line);
    }
    return t.nsecsElapsed() / 1000.0;
}

double Ours(const Offer &o)
{
    frmtrading &trade = Forms::get<frmtrading>();
    trade.lstcards[1]->clear();
    trade.lstcards[1]->addItems(o.names);
    const double us = Dispatch(QStringLiteral("TRADEREMOVE"), o.lines);
    if (trade.lstcards[1]->count() != 0)
        qFatal("the offer was not taken back whole");
    return us;
}

double OursDepartures(const Offer &o)
{
    PlayerList *list = Forms::get<frmchildchat>().playerlist;
    list->Clear();
    for (const QString &name : o.names)
        list->AddItem(name);
    const double us = Dispatch(QStringLiteral("REMPLAYER"), o.lines);
    if (list->ListCount() != 0)
        qFatal("the lobby was not emptied");
    return us;
}

double Bare(const Offer &o)
{
    QListWidget list;
    list.setSortingEnabled(true);
    list.addItems(o.names);
    QElapsedTimer t;
    t.start();
    for (const QString &line : o.lines) {
        const QString name = line.mid(line.indexOf(u' ') + 1).replace(QStringLiteral("%20"), QStringLiteral(" "));
        const QListWidgetItem probe(name);
        int low = 0, high = list.count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (*list.item(mid) < probe)
                low = mid + 1;
            else
                high = mid;
        }
        if (low < list.count() && list.item(low)->text() == name)
            delete list.takeItem(low);
    }
    return t.nsecsElapsed() / 1000.0;
}

// Per-line costs by size, ours and bare, for the linearity at the end.
struct PerLine {
    std::map<int, double> ours, bare;
};
PerLine gTakeBacks, gDepartures;

template <typename Ours>
void RunLines(benchmark::State &state, const Offer &o, Ours &&ours, PerLine &perLine)
{
    const int lines = static_cast<int>(o.lines.size());
    std::vector<double> bare;
    bool warmedUp = false;  // the first call is the untimed one
    const BesideBare rounds = RunBesideBare(state, ours, [&] {
        const double us = Bare(o);
        if (warmedUp)
            bare.push_back(us);
        warmedUp = true;
        return us;
    });
    rounds.report(state, "per_line_us", lines);
    state.counters["bare_per_line_us"] = Median(bare) / lines;
    perLine.ours[lines] = rounds.oursMedian() / lines;
    perLine.bare[lines] = Median(bare) / lines;
}

void BM_TradeTakeBacksBesideBare(benchmark::State &state)
{
    const Offer o = MakeOffer(static_cast<int>(state.range(0)));
    RunLines(state, o, [&] { return Ours(o); }, gTakeBacks);
}

void BM_PlayerDeparturesBesideBare(benchmark::State &state)
{
    const Offer o = MakeLobby(static_cast<int>(state.range(0)));
    RunLines(state, o, [&] { return OursDepartures(o); }, gDepartures);
}

}  // namespace

BENCHMARK(BM_TradeTakeBacksBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDeparturesBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    platform::setProgramFolder(BuiltProgramFolder());
    gstrLanguage = QStringLiteral("english");
    gstrNick = QStringLiteral("bencher");
    Forms::get<frmCon>();
    Forms::get<frmchildchat>();

    program.run();
    PrintPerLine("TRADEREMOVE", "line", gTakeBacks.ours);
    PrintPerLine("TRADEREMOVE, bare", "line", gTakeBacks.bare);
    PrintPerLine("REMPLAYER", "line", gDepartures.ours);
    PrintPerLine("REMPLAYER, bare", "line", gDepartures.bare);
    Forms::unload<frmtrading>();
    Forms::unload<frmchildchat>();
    Forms::unload<frmCon>();
    return 0;
}
