// The single-player games' hot paths beside bare Qt doing the same work, in
// the same run:
//   BM_MineRegion         opening the biggest empty region of a custom field
//                         (8 x 9, 16 x 18 and the largest, 24 x 36; the mines
//                         packed in one corner), the engine without a display
//                         beside a bare 8-connected flood fill over the same grid
//   BM_MineRegionDrawn    the same with drawing: the minesweeper window beside
//                         a bare widget drawing the same strips and numbers
//   BM_TetrisTick         one gravity tick of a falling piece with the board
//                         drawn, the game window beside a bare widget painting
//                         the same squares
// Reported: per_cell_us (ours, per opened cell: flat when linear), ours_us and
// ratio (ours / bare, median over the rounds).
#include "bench/beside.h"
#include "bench/benchmain.h"
#include "core/forms.h"
#include "core/globals.h"
#include "pastimes/frmmine.h"
#include "pastimes/frmtetris.h"
#include "pastimes/winmine.h"
#include "platform/colors.h"
#include "platform/paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using pastimes::clsCoords;
using pastimes::clsWinMine;

namespace {

// A fifth of the field's cells as mines, packed into its bottom-right corner:
// the rest is one empty region with its border.
std::vector<clsCoords> CornerMines(int rows, int columns)
{
    const int mines = rows * columns / 5;
    const int height = std::max(1, rows / 3);
    std::vector<clsCoords> out;
    for (int k = 0; k < mines; ++k)
        out.push_back({columns - 1 - k / height, rows - 1 - k % height});
    return out;
}

// --- The bare flood fill ----------------------------------------------------------

struct BareField {
    int rows = 0, columns = 0;
    std::vector<int> value;  // 0 empty, 1..8, 9 mine
};

BareField MakeBareField(int rows, int columns)
{
    BareField f{rows, columns, std::vector<int>(size_t(rows * columns), 0)};
    for (const clsCoords &m : CornerMines(rows, columns))
        f.value[size_t(m.mintY * columns + m.mintX)] = 9;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int &v = f.value[size_t(r * columns + c)];
            if (v == 9)
                continue;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nr = r + dr, nc = c + dc;
                    v += (dr || dc) && nr >= 0 && nr < rows && nc >= 0 && nc < columns &&
                         f.value[size_t(nr * columns + nc)] == 9;
                }
        }
    return f;
}

// The region of empty cells holding (0, 0) and its border; returns the cells opened.
int BareFlood(const BareField &f, std::vector<char> &opened)
{
    opened.assign(f.value.size(), 0);
    std::vector<int> stack{0};
    opened[0] = 1;
    int count = 1;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int r = at / f.columns, c = at % f.columns;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= f.rows || nc < 0 || nc >= f.columns)
                    continue;
                const int n = nr * f.columns + nc;
                if (opened[size_t(n)])
                    continue;
                opened[size_t(n)] = 1;
                ++count;
                if (f.value[size_t(n)] == 0)
                    stack.push_back(n);
            }
    }
    return count;
}

// The bare window: a picture in memory, the same strip and number drawing.
void BareDraw(const BareField &f, const std::vector<char> &opened, QPixmap &canvas, const QPixmap &strip,
              const QFont &font)
{
    QPainter p(&canvas);
    p.setFont(font);
    for (int r = 0; r < f.rows; ++r) {
        int c = 0;
        while (c < f.columns) {
            if (!opened[size_t(r * f.columns + c)]) {
                ++c;
                continue;
            }
            const int a = c;
            while (c < f.columns && opened[size_t(r * f.columns + c)])
                ++c;
            p.drawPixmap(QPoint(a * 16, r * 16), strip, QRect(0, 0, (c - a) * 16, 16));
            for (int k = a; k < c; ++k) {
                const int v = f.value[size_t(r * f.columns + k)];
                if (v >= 1 && v <= 8) {
                    p.setPen(platform::FromBGR(clsWinMine::numberColour(v)));
                    p.drawText(QRect(k * 16, r * 16, 16, 16), Qt::AlignCenter, QString::number(v));
                }
            }
        }
    }
}

void SetUpEngine(clsWinMine &engine, int rows, int columns)
{
    quint8 mines = quint8(std::min(255, rows * columns / 5));
    engine.SetMineFieldDimension(qint16(rows), qint16(columns), mines, true);
    engine.layMines(CornerMines(rows, columns));
}

// The bare side of a field: its cells, the region from the corner opened
// once to count it.
struct BareRegion {
    BareRegion(int rows, int columns) : field(MakeBareField(rows, columns)), cells(BareFlood(field, opened)) {}
    BareField field;
    std::vector<char> opened;
    int cells;
};

void ReportRegion(benchmark::State &state, const BesideBare &rounds, int cells)
{
    state.counters["cells"] = cells;
    state.counters["ours_us"] = rounds.oursMedian();
    rounds.report(state, "per_cell_us", cells);
}

void BM_MineRegion(benchmark::State &state)
{
    const int rows = int(state.range(0)), columns = int(state.range(1));
    clsWinMine engine;  // no display: the drawing is left out
    SetUpEngine(engine, rows, columns);
    BareRegion bare(rows, columns);
    BesideBare rounds;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        for (int k = 0; k < 50; ++k) {
            engine.BeginHitTest(1, 1, 1);
            engine.EndHitTest(1, 1, 1);
        }
        const double o = t.nsecsElapsed() / 1000.0 / 50;
        t.start();
        int sink = 0;
        for (int k = 0; k < 50; ++k)
            sink += BareFlood(bare.field, bare.opened);
        benchmark::DoNotOptimize(sink);
        rounds.add(state, o, t.nsecsElapsed() / 1000.0 / 50);
    }
    ReportRegion(state, rounds, bare.cells);
}

void BM_MineRegionDrawn(benchmark::State &state)
{
    const int rows = int(state.range(0)), columns = int(state.range(1));
    frmmine &window = Forms::get<frmmine>();
    SetUpEngine(*window.engine(), rows, columns);
    window.engine()->mblnNewGame = false;
    BareRegion bare(rows, columns);
    QWidget bareWindow;
    QPixmap canvas(columns * 16, rows * 16);
    canvas.fill(Qt::black);
    const QPixmap strip(platform::FindAsset(QStringLiteral("skins/mine/mineblocks.jpg")));
    QFont font = bareWindow.font();
    font.setBold(true);
    BesideBare rounds;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        window.Form_MouseDown(1, 1, 1);
        window.Form_MouseUp(1, 1, 1);
        const double o = t.nsecsElapsed() / 1000.0;
        t.start();
        BareFlood(bare.field, bare.opened);
        BareDraw(bare.field, bare.opened, canvas, strip, font);
        rounds.add(state, o, t.nsecsElapsed() / 1000.0);
    }
    ReportRegion(state, rounds, bare.cells);
    Forms::unload<frmmine>();
}

// --- The falling-blocks tick -------------------------------------------------------

// The bare board: 250 squares with a black border and a fill, painted as the
// game's grid paints them.
class BareBoard : public QWidget {
public:
    BareBoard() { resize(9 * 16 + 17, 24 * 16 + 17); }
    std::vector<long> colours = std::vector<long>(250, 0);

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        for (int item = 0; item < 250; ++item) {
            const QRect square((item % 10) * 16, (24 - item / 10) * 16, 17, 17);
            if (!e->rect().intersects(square))
                continue;
            p.fillRect(square, platform::FromBGR(colours[size_t(item)]));
            p.drawRect(square.adjusted(0, 0, -1, -1));
        }
    }
};

void BM_TetrisTick(benchmark::State &state)
{
    Tetris &window = Forms::get<Tetris>();
    pastimes::TetrisGame &game = window.game();
    QWidget *board = window.findChild<QWidget *>(QStringLiteral("Shape1"));
    BareBoard bare;
    // Shown, so that a repaint paints.
    window.show();
    bare.show();
    for (int k = 0; k < 20; ++k)
        QApplication::processEvents();
    constexpr long kColour = 255;
    BesideBare rounds;
    QElapsedTimer t;
    int row = 25;
    for (auto _ : state) {
        if (row <= 4) {
            window.resetGrids();
            std::fill(bare.colours.begin(), bare.colours.end(), 0);
            row = 25;
        }
        // An upright bar in board column 5, falling one row.
        game.gvarKind = 2;
        game.gvarRotation = 2;
        game.gintPiece = pastimes::TetrisGame::shape(2, 2);
        game.gvarColumn = 4;
        game.gvarRow = qint16(row);
        game.gvarPieceColour = kColour;
        t.start();
        game.Timer1_Timer();
        board->repaint();
        const double o = t.nsecsElapsed() / 1000.0;
        t.start();
        // The bare widget: the vacated top square black, the four new ones coloured.
        if (row <= 25)
            bare.colours[size_t(pastimes::TetrisGame::coor(5, row))] = 0;
        for (int j = 1; j <= 4; ++j)
            bare.colours[size_t(pastimes::TetrisGame::coor(5, row - 1 - j + 1))] = kColour;
        bare.repaint();
        rounds.add(state, o, t.nsecsElapsed() / 1000.0);
        --row;
    }
    rounds.report(state, "ours_us", 1);
    Forms::unload<Tetris>();
}

}  // namespace

BENCHMARK(BM_MineRegion)->Args({8, 9})->Args({16, 18})->Args({24, 36})->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MineRegionDrawn)->Args({8, 9})->Args({16, 18})->Args({24, 36})->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TetrisTick)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    BenchmarkProgram program(argc, argv);
    platform::setProgramFolder(BuiltProgramFolder());
    gstrNick = QStringLiteral("bencher");

    program.run();
    return 0;
}
