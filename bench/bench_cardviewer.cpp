// The owned-card list of the lobby's card viewer with a large collection.
//
// Login burst: 1,000, 4,000 and 16,000 owned cards arrive as CARD lines (each
// dispatched as the receive loop does, before the lobby is entered), then the
// viewer is filled once at the end of the login. Beside it a bare Qt
// baseline fills a QComboBox with the same names sorted without regard to
// case.
//
// One card in the lobby: with the collection listed, one CARD line of a new
// card is dispatched; beside it a bare insert of one name at its sorted place
// in a QComboBox holding as many names.
//
// Both run one after the other in the same process; reported:
//   per_card_us  (burst) time of one burst per owned card (flat when linear)
//   per_line_us  (lobby) time of one CARD line
//   ratio        ours / bare, median over the rounds
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "core/cards.h"
#include "core/dispatch.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "economy/cardshop.h"
#include "lobby/frmchildchat.h"
#include "platform/events.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Lines in the lobby timed together: one alone is below the clock's grain.
constexpr int kLobbyLines = 200;

QString CardName(int i)
{
    return QStringLiteral("Card %1 of the bench").arg(i);
}

bool CaseBlind(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

struct Burst {
    QStringList lines;  // as they come off the wire
    QStringList names;  // the same cards' names
};

Burst MakeBurst(int cards)
{
    Burst b;
    for (int i = cards; i > 0; --i) {
        QString wire = CardName(i);
        b.names << wire;
        wire.replace(u' ', QStringLiteral("%20"));
        b.lines << QStringLiteral("CARD %1 %2 %3").arg(wire).arg(1 + i % 3).arg(1 + i % 10);
    }
    return b;
}

void Dispatch(frmCon &con, const QString &line)
{
    FindHandler(u"CARD")(con, line);
}

double BurstOurs(const Burst &b)
{
    frmCon &con = Forms::get<frmCon>();
    CardCollection.reset();
    gintSessionState = 0;
    // A lobby as a login finds it: the lists empty.
    frmchildchat &lobby = Forms::get<frmchildchat>();
    lobby.cmbcards->clear();
    lobby.cmbbuycards->clear();
    QElapsedTimer t;
    t.start();
    {
        // As the receive loop takes the lines that arrived together.
        const platform::Burst burst;
        for (const QString &line : b.lines)
            Dispatch(con, line);
        economy::loadcardviewer();
    }
    const double us = t.nsecsElapsed() / 1000.0;
    gintSessionState = 1;
    return us;
}

double BurstBare(const Burst &b)
{
    QComboBox box;
    QElapsedTimer t;
    t.start();
    QStringList names = b.names;
    std::sort(names.begin(), names.end(), CaseBlind);
    box.addItems(names);
    return t.nsecsElapsed() / 1000.0;
}

void BM_LoginBurstBesideBare(benchmark::State &state)
{
    const int cards = static_cast<int>(state.range(0));
    const Burst b = MakeBurst(cards);
    RunBesideBare(state, [&] { return BurstOurs(b); }, [&] { return BurstBare(b); })
        .report(state, "per_card_us", cards);
    CardCollection.reset();
}

void BM_LobbyCardLineBesideBare(benchmark::State &state)
{
    const int cards = static_cast<int>(state.range(0));
    const Burst b = MakeBurst(cards);
    BurstOurs(b);  // listed, in the lobby
    frmCon &con = Forms::get<frmCon>();

    QComboBox bare;
    QStringList sorted = b.names;
    std::sort(sorted.begin(), sorted.end(), CaseBlind);
    bare.addItems(sorted);

    BesideBare rounds;
    int next = 0;
    for (auto _ : state) {
        QStringList lines, names;
        for (int i = 0; i < kLobbyLines; ++i, ++next) {
            // New cards spread over the list, as a purchase would fall.
            const QString name = CardName(1 + next % cards) + QStringLiteral(" bought %1").arg(next);
            names << name;
            lines << QStringLiteral("CARD %1 1 1").arg(QString(name).replace(u' ', QStringLiteral("%20")));
        }
        QElapsedTimer t;
        t.start();
        for (const QString &line : lines) {
            // Each line arrives on its own.
            const platform::Burst burst;
            Dispatch(con, line);
        }
        const double o = t.nsecsElapsed() / 1000.0;
        t.restart();
        for (const QString &name : names) {
            int low = 0, high = bare.count();
            while (low < high) {
                const int mid = (low + high) / 2;
                if (CaseBlind(bare.itemText(mid), name))
                    low = mid + 1;
                else
                    high = mid;
            }
            bare.insertItem(low, name);
        }
        rounds.add(state, o, t.nsecsElapsed() / 1000.0);
    }
    rounds.report(state, "per_line_us", kLobbyLines);
    CardCollection.reset();
}

}  // namespace

BENCHMARK(BM_LoginBurstBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyCardLineBesideBare)->Arg(16000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    platform::setProgramFolder(BuiltProgramFolder());
    gstrLanguage = QStringLiteral("english");
    gstrNick = QStringLiteral("bencher");
    gstrDeckName = QStringLiteral("Practice");
    Forms::get<frmCon>();
    Forms::get<frmchildchat>();

    program.run();
    Forms::unload<frmchildchat>();
    Forms::unload<frmCon>();
    return 0;
}
