// Opening the card selection with a large collection: the window loaded, a
// selection started (every owned copy freed) and each of the ten levels
// listed, with 1,000, 4,000 and 16,000 owned cards. Beside it a bare Qt baseline does
// the same list work with plain Qt: the names of each level gathered from an
// array, sorted without regard to case and put into a QListWidget. Both run
// one after the other in the same process; reported:
//   per_card_us  time of one opening per owned card (flat when linear)
//   ratio        ours / bare, median over the rounds
// The bare window does the work a plain Qt program does for a window of the
// same controls: its background picture (through Qt's own pixmap cache, as
// QPixmap(file) loads it), labels in the same fonts, the hand pointer over
// what a person clicks. And opening the Cairnfold board with the same
// collections, beside a bare window that loads the same background and
// turn-marker pictures, lays out as many cells and hand places in the same
// fonts and pointers, and holds a sponsor pane of the same size.
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "challenges/rules.h"
#include "platform/paths.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTextBrowser>
#include <QFrame>
#include <QCursor>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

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

QString SkinPath(const char *file)
{
    return BuiltProgramFolder() + QStringLiteral("/skins/") + QLatin1String(file);
}

// A window with its background picture, as a plain Qt program sets one.
void BareBackground(QWidget &window, const char *skin)
{
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap(SkinPath(skin))));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

QLabel *BareLabel(QWidget *parent, const QString &text, const QString &family, double points, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

double OpenBare()
{
    QElapsedTimer t;
    t.start();
    QWidget window;
    window.resize(500, 345);
    BareBackground(window, "selectcards.jpg");
    const QCursor hand(Qt::PointingHandCursor);
    for (int level = 1; level <= 10; ++level)
        BareLabel(&window, QString::number(level), QStringLiteral("DejaVu Sans Mono"), 6.75)->setCursor(hand);
    for (const char *caption : {"CARD LEVEL", "Pick This Card", ">>", "Cards Left:", "20", "", ""})
        BareLabel(&window, QLatin1String(caption), QStringLiteral("DejaVu Sans Mono"), 6.75)->setCursor(hand);
    for (int i = 0; i < 6; ++i)
        (new QLabel(&window))->setCursor(hand);
    auto *deck = new QListWidget(&window);
    deck->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 7));
    deck->hide();
    auto *list = new QListWidget(&window);
    list->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 7));
    list->setCursor(hand);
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

// One run: `cards` cards owned, each round opening ours and then the bare
// window, timed by ours; reported per card and as the median ratio.
void RunWithCards(benchmark::State &state, double (*ours)(), double (*bare)())
{
    const int cards = static_cast<int>(state.range(0));
    OwnCards(cards);
    RunBesideBare(state, ours, bare).report(state, "per_card_us", cards);
    CardCollection.reset();
}

void BM_OpenSelectionBesideBare(benchmark::State &state)
{
    RunWithCards(state, OpenOurs, OpenBare);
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
    window.resize(500, 499);
    BareBackground(window, "playingboard.jpg");
    for (const char *marker : {"p1-turn.gif", "p2-turn.gif"}) {
        auto *label = new QLabel(&window);
        label->setPixmap(QPixmap(SkinPath(marker)));
        label->hide();
    }
    const QCursor hand(Qt::PointingHandCursor);
    // Nine cells each with its element mark, two hands of five.
    for (int i = 0; i < 9; ++i) {
        auto *cell = new QLabel(&window);
        cell->setGeometry(155 + i % 3 * 70, 102 + i / 3 * 71, 62, 63);
        cell->setCursor(hand);
        QLabel *element = BareLabel(cell, QString(), QStringLiteral("DejaVu Sans"), 11.25, true);
        element->setCursor(hand);
    }
    for (int i = 0; i < 10; ++i) {
        auto *place = new QLabel(&window);
        place->setGeometry(i < 5 ? 35 : 406, 95 + i % 5 * 40, 62, 63);
        place->setCursor(hand);
    }
    // The captions: status and countdown in the pixel font, the scores.
    BareLabel(&window, QString(), QStringLiteral("DejaVu Sans Mono"), 6.75);
    BareLabel(&window, QString(), QStringLiteral("DejaVu Sans Mono"), 6.75);
    BareLabel(&window, QStringLiteral("5"), QStringLiteral("DejaVu Sans"), 9.75);
    BareLabel(&window, QStringLiteral("5"), QStringLiteral("DejaVu Sans"), 9.75);
    (new QLabel(&window))->setCursor(hand);
    // The sponsor pane in its frame.
    auto *frame = new QFrame(&window);
    frame->setGeometry(16, 433, 465, 60);
    auto *pane = new QTextBrowser(frame);
    pane->setGeometry(-1, -23, 513, 105);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setToolTip(QStringLiteral("Win Tokens for 10 Clicks"));
    return t.nsecsElapsed() / 1000.0;
}

void BM_OpenBoardBesideBare(benchmark::State &state)
{
    RunWithCards(state, OpenBoardOurs, OpenBoardBare);
}

}  // namespace

BENCHMARK(BM_OpenBoardBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSelectionBesideBare)->Arg(1000)->Arg(4000)->Arg(16000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    platform::setProgramFolder(BuiltProgramFolder());
    gstrLanguage = QStringLiteral("english");
    gstrNick = QStringLiteral("bencher");
    gstrDeckName = QStringLiteral("Practice");
    gChallengeRuleSet = ChallengeRuleSet::cleared();
    Forms::get<frmCon>();

    program.run();
    Forms::unload<frmCon>();
    return 0;
}
