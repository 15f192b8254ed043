// Opening the card selection with a large collection: the window loaded, a
// selection started (every owned copy freed) and each of the ten levels
// listed, with 1,000, 4,000 and 16,000 owned cards. Beside it a bare Qt baseline does
// the same list work with plain Qt: the names of each level gathered from an
// array, sorted without regard to case and put into a QListWidget. Both run
// one after the other in the same process; reported:
//   per_card_us  time of one opening per owned card (flat when linear)
//   ratio        ours / bare, median over the rounds
// And opening the Cairnfold board with the same collections, beside a bare
// window that loads the same background and turn-marker pictures into
// labels and lays out as many cells and hand places.
#include "app/subsystems.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "challenges/rules.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

QString builtProgramFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../corvanth");
}

void OwnCards(int count)
{
    CardCollection.reset();
    for (int i = 0; i < count; ++i)
        StoreCard(QStringLiteral("Card %1 of the bench").arg(count - i), 1 + i % 3, 1 + i % 10);
}

double OpenOurs()
{
    QElapsedTimer t;
    t.start();
    frmselectcards &selection = Forms::get<frmselectcards>();
    selection.Start_this();
    selection.Timer1->setEnabled(false);
    for (int level = 1; level <= 10; ++level)
        selection.levels_Click(level);
    const double us = t.nsecsElapsed() / 1000.0;
    Forms::unload<frmselectcards>();
    return us;
}

double OpenBare()
{
    QElapsedTimer t;
    t.start();
    QWidget window;
    auto *list = new QListWidget(&window);
    for (int i = 1; i <= CardCollection.UBound(); ++i)
        CardCollection[i].GameAmount = CardCollection[i].CardAmount;
    for (int level = 1; level <= 10; ++level) {
        list->clear();
        QStringList names;
        for (int i = 1; i <= CardCollection.UBound(); ++i)
            if (CardCollection[i].cardlevel == level)
                names << CardCollection[i].cardname;
        std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        list->addItems(names);
    }
    return t.nsecsElapsed() / 1000.0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One run: `cards` cards owned, each round opening ours and then the bare
// window, timed by ours; reported per card and as the median ratio.
void RunBesideBare(benchmark::State &state, double (*ours)(), double (*bare)())
{
    const int cards = static_cast<int>(state.range(0));
    OwnCards(cards);
    std::vector<double> oursUs, ratios;
    // The first opening of a run pays for fonts and pictures once.
    ours();
    bare();
    for (auto _ : state) {
        const double o = ours();
        const double b = bare();
        oursUs.push_back(o);
        ratios.push_back(o / b);
        state.SetIterationTime(o / 1e6);
    }
    state.counters["per_card_us"] = Median(oursUs) / cards;
    state.counters["ratio"] = Median(ratios);
    CardCollection.reset();
}

void BM_OpenSelectionBesideBare(benchmark::State &state)
{
    RunBesideBare(state, OpenOurs, OpenBare);
}

double OpenBoardOurs()
{
    QElapsedTimer t;
    t.start();
    Forms::get<frmplaying>();
    const double us = t.nsecsElapsed() / 1000.0;
    Forms::unload<frmplaying>();
    return us;
}

double OpenBoardBare()
{
    QElapsedTimer t;
    t.start();
    QWidget window;
    const QString skins = builtProgramFolder() + QStringLiteral("/skins/");
    auto *background = new QLabel(&window);
    background->setPixmap(QPixmap(skins + QStringLiteral("playingboard.jpg")));
    for (int seat = 1; seat <= 2; ++seat) {
        auto *marker = new QLabel(&window);
        marker->setPixmap(QPixmap(skins + QStringLiteral("p%1-turn.gif").arg(seat)));
    }
    // Nine cells, nine element marks, two hands of five.
    for (int i = 0; i < 28; ++i)
        (new QLabel(&window))->setGeometry(10 + i * 4, 10, 60, 80);
    return t.nsecsElapsed() / 1000.0;
}

void BM_OpenBoardBesideBare(benchmark::State &state)
{
    RunBesideBare(state, OpenBoardOurs, OpenBoardBare);
}

}  // namespace

BENCHMARK(BM_OpenBoardBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSelectionBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    JoinSubsystems();
    QApplication::setQuitOnLastWindowClosed(false);
    // A box (a missing picture, say) is answered at once: a benchmark never
    // waits on one.
    platform::setDialogResponder([](const platform::DialogRecord &) { return platform::DialogAnswer(); });
    platform::setProgramFolder(builtProgramFolder());
    gstrLanguage = QStringLiteral("english");
    gstrNick = QStringLiteral("bencher");
    gstrDeckName = QStringLiteral("Practice");
    gChallengeRuleSet = ChallengeRuleSet::cleared();
    Forms::get<frmCon>();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::unload<frmCon>();
    return 0;
}
