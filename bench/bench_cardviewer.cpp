// The owned-card list of the lobby's card viewer with a large collection.
//
// Login burst: 1,000, 4,000 and 16,000 owned cards arrive as CARD lines off
// the wire (cut, unscrambled, decoded and dispatched by the receive loop,
// before the lobby is entered), then the viewer is filled once at the end of
// the login. Beside it a bare Qt baseline does the same work with plain Qt:
// the same bytes cut at CR and shifted back, each line decoded and split into
// its fields, the name's blanks decoded and the counts read, each card kept
// once whatever its letter case (the last line of a name sets its counts),
// then a QComboBox filled with the names sorted without regard to case.
//
// One card in the lobby: with the collection listed, one CARD line of a new
// card is dispatched; beside it a bare insert of one name at its sorted place
// in a QComboBox holding as many names.
//
// Both run one after the other in the same process; reported:
//   per_card_us  (burst) time of one burst per owned card (flat when linear),
//                and at the end per card at each size and at 16,000 over 1,000
//   per_line_us  (lobby) time of one CARD line
//   ratio        ours / bare, median over the rounds
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "bench/serverwire.h"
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
#include <QHash>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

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
    QStringList lines;  // as the handler takes them
    QStringList names;  // the same cards' names
    QByteArray wire;    // the lines as the server sends them
};

Burst MakeBurst(int cards)
{
    Burst b;
    for (int i = cards; i > 0; --i) {
        QString wire = CardName(i);
        b.names << wire;
        wire.replace(u' ', QStringLiteral("%20"));
        b.lines << QStringLiteral("CARD %1 %2 %3").arg(wire).arg(1 + i % 3).arg(1 + i % 10);
        AppendScrambled(b.wire, b.lines.back().toLatin1());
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
    ReceiveInArrivals(con, b.wire);
    economy::loadcardviewer();
    const double us = t.nsecsElapsed() / 1000.0;
    gintSessionState = 1;
    if (CardCollection.UBound() != b.names.size())
        qFatal("the burst did not store every card");
    return us;
}

struct BareCard {
    QString name;
    int amount = 0;
    int level = 0;
};

double BurstBare(const Burst &b)
{
    QComboBox box;
    QElapsedTimer t;
    t.start();
    std::vector<BareCard> cards;
    QHash<QString, qsizetype> index;  // lower-case name -> its card
    BareCutAndShift(b.wire, [&](const QByteArray &bytes) {
        const QStringList f = QString::fromLatin1(bytes).split(u' ');
        if (f.value(0) != QLatin1String("CARD"))
            return;
        const QString name = QString(f.value(1)).replace(QStringLiteral("%20"), QStringLiteral(" "));
        const QString key = name.toLower();
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, qsizetype(cards.size()));
            cards.push_back(BareCard{name});
        }
        cards[*it].amount = f.value(2).toInt();
        cards[*it].level = f.value(3).toInt();
    });
    QStringList names;
    names.reserve(qsizetype(cards.size()));
    for (const BareCard &card : cards)
        names << card.name;
    std::sort(names.begin(), names.end(), CaseBlind);
    box.addItems(names);
    const double us = t.nsecsElapsed() / 1000.0;
    if (names.size() != b.names.size())
        qFatal("the bare side did not keep every card");
    return us;
}

std::map<int, double> gPerCard;  // cards -> ours' median per card, µs

void BM_LoginBurstBesideBare(benchmark::State &state)
{
    const int cards = static_cast<int>(state.range(0));
    const Burst b = MakeBurst(cards);
    const BesideBare rounds = RunBesideBare(state, [&] { return BurstOurs(b); }, [&] { return BurstBare(b); });
    rounds.report(state, "per_card_us", cards);
    gPerCard[cards] = rounds.oursMedian() / cards;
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
    if (!ShiftIsDefault())
        return 1;
    gstrLanguage = QStringLiteral("english");
    gstrNick = QStringLiteral("bencher");
    gstrDeckName = QStringLiteral("Practice");
    Forms::get<frmCon>();
    Forms::get<frmchildchat>();

    program.run();
    PrintPerLine("CARD login burst", "card", gPerCard);
    Forms::unload<frmchildchat>();
    Forms::unload<frmCon>();
    return 0;
}
