// The falling-blocks engine on its own, showing on a fake display that keeps
// each square's colour, the labels, the tick and the sounds.
#include "pastimes/tetrisgame.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <set>
#include <vector>

using pastimes::TetrisGame;
using pastimes::TetrisSound;

namespace {

// Red sits in the low byte and blue in the high one. Each value is nonzero because rows() reads 0
// as an empty square.
constexpr long kRed = 255, kBlue = 0xFF0000, kGreen = 0x00FF00;

// Stores what the engine sends instead of drawing it, so a test can compare the shown colours with
// the engine's own gintBoard. Sounds and high-score steps are kept in call order; focus requests
// and game ends are only counted.
class FakeTetrisDisplay : public pastimes::TetrisDisplay {
public:
    // Ten columns by 25 rows, indexed through TetrisGame::coor(). It starts zeroed, which reads as
    // a black board.
    std::array<long, 250> board{};
    // Four columns by three rows, stored row by row: box column i and row j are at (j - 1) * 4 + i
    // - 1, so column 2 of row 3 is index 9.
    std::array<long, 12> preview{};
    QString score = "0", lines = "0", levelText = "1";
    int interval = 0;
    bool tick = false;
    std::vector<TetrisSound> sounds;
    std::vector<qint32> highScoreSteps;
    int ended = 0;
    int focus = 0;

    void paintBoard(int index, long colour) override
    {
        // A failed ASSERT marks the test as failed and returns from this method only, so a bad
        // index is never written and the engine call carries on.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 250);
        board[size_t(index)] = colour;
    }
    void paintPreview(int index, long colour) override
    {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 12);
        preview[size_t(index)] = colour;
    }
    // Unlike painting, reading outside the board is allowed and gives black.
    long boardColour(int index) const override { return index >= 0 && index < 250 ? board[size_t(index)] : 0; }
    void resetGrids() override
    {
        board.fill(0);
        preview.fill(0);
    }
    void setScore(const QString &t) override { score = t; }
    void setLines(const QString &t) override { lines = t; }
    void setLevel(const QString &t) override { levelText = t; }
    QString level() const override { return levelText; }
    void setTickInterval(int ms) override { interval = ms; }
    void setTickEnabled(bool on) override { tick = on; }
    void takeFocus() override { ++focus; }
    void playSound(TetrisSound s) override { sounds.push_back(s); }
    void highScoreStep(qint32 s) override { highScoreSteps.push_back(s); }
    void gameEnded() override { ++ended; }

    // Columns run from 1 to 10 and rows from 1 at the floor to 25 at the top. There is no range
    // check here, so callers must stay inside.
    long at(int x, int y) const { return board[size_t(TetrisGame::coor(x, y))]; }
    // The board's rows from the top (25) down to `lowest`, '#' for a coloured
    // square, '.' for black.
    QStringList rows(int highest, int lowest) const
    {
        QStringList out;
        for (int y = highest; y >= lowest; --y) {
            QString row;
            for (int x = 1; x <= 10; ++x)
                row += at(x, y) ? u'#' : u'.';
            out << row;
        }
        return out;
    }
};

struct Game {
    // Must be declared before the engine: members are built in order, and the engine is
    // constructed on a reference to this display.
    FakeTetrisDisplay display;
    TetrisGame game{display};

    Game()
    {
        for (int kind = 1; kind <= 7; ++kind)
            game.gstrKindColours[size_t(kind)] = kRed;
    }
    // A falling piece of that kind and state with its box's top-left at
    // (column, row).
    void place(int kind, int rotation, int column, int row, long colour = kRed)
    {
        // Sets the engine's fields directly and paints nothing, so the piece shows only after a
        // move or tick. Box column i lies on board column `column + i - 1` and box row j on board
        // row `row - j + 1`: the square at (4, 10) fills box columns 2 and 3 and box rows 2 and 3,
        // so it covers columns 5 and 6, rows 9 and 8.
        game.gvarKind = qint16(kind);
        game.gvarRotation = qint16(rotation);
        game.gintPiece = TetrisGame::shape(kind, rotation);
        game.gvarColumn = qint16(column);
        game.gvarRow = qint16(row);
        game.gvarPieceColour = colour;
    }
    // A settled row, full except the columns listed.
    void settle(int y, std::set<int> holes = {}, long colour = kBlue)
    {
        for (int x = 1; x <= 10; ++x) {
            if (holes.count(x))
                continue;
            // The engine's grid is zero-based with the column first, and -1 marks a settled cell.
            // The colour is painted as well because the two are separate records, and the
            // game-over test depends on the colour.
            game.gintBoard[size_t(x - 1)][size_t(y - 1)] = -1;
            display.paintBoard(TetrisGame::coor(x, y), colour);
        }
    }
};

QStringList boxRows(const TetrisGame::Box &box)
{
    QStringList out;
    // The box is stored column first, so the row index takes the outer loop to give strings that
    // read like the picture on screen.
    for (int j = 1; j <= 4; ++j) {
        QString row;
        for (int i = 1; i <= 4; ++i)
            row += box[size_t(i - 1)][size_t(j - 1)] ? u'X' : u'.';
        out << row;
    }
    return out;
}

}  // namespace

TEST(FallingBlocks, EveryKindAndRotationState)
{
    // One entry for each state: one for kind 1, two for kinds 2, 6 and 7, four for kinds 3, 4 and
    // 5. The strings are box rows from top to bottom.
    const struct {
        int kind, rotation;
        QStringList rows;
    } shapes[] = {
        {1, 1, {"....", ".XX.", ".XX.", "...."}}, {2, 1, {"....", "XXXX", "....", "...."}},
        {2, 2, {".X..", ".X..", ".X..", ".X.."}}, {3, 1, {".XX.", "..X.", "..X.", "...."}},
        {3, 2, {"...X", ".XXX", "....", "...."}}, {3, 3, {".X..", ".X..", ".XX.", "...."}},
        {3, 4, {".XXX", ".X..", "....", "...."}}, {4, 1, {".XX.", ".X..", ".X..", "...."}},
        {4, 2, {".XXX", "...X", "....", "...."}}, {4, 3, {"..X.", "..X.", ".XX.", "...."}},
        {4, 4, {".X..", ".XXX", "....", "...."}}, {5, 1, {"..X.", ".XX.", "..X.", "...."}},
        {5, 2, {"..X.", ".XXX", "....", "...."}}, {5, 3, {".X..", ".XX.", ".X..", "...."}},
        {5, 4, {".XXX", "..X.", "....", "...."}}, {6, 1, {".X..", ".XX.", "..X.", "...."}},
        {6, 2, {"..XX", ".XX.", "....", "...."}}, {7, 1, {"..X.", ".XX.", ".X..", "...."}},
        {7, 2, {".XX.", "..XX", "....", "...."}},
    };
    for (const auto &s : shapes) {
        SCOPED_TRACE(testing::Message() << "kind " << s.kind << " state " << s.rotation);
        EXPECT_EQ(boxRows(TetrisGame::shape(s.kind, s.rotation)), s.rows);
    }

    // Rotating in open space: 2, 6 and 7 alternate, 3, 4 and 5 cycle.
    const struct {
        int kind;
        // The state expected after each successive call to Rotera(), starting from state 1. The
        // last entry is the one that proves the cycle closes.
        std::vector<int> states;
    } cycles[] = {
        {2, {2, 1, 2}}, {6, {2, 1, 2}}, {7, {2, 1, 2}}, {3, {2, 3, 4, 1}}, {4, {2, 3, 4, 1}}, {5, {2, 3, 4, 1}},
    };
    for (const auto &c : cycles) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Game g;
        // The box covers columns 4 to 7 and rows 12 to 9 of an empty board, so neither wall nor
        // floor can refuse a turn.
        g.place(c.kind, 1, 4, 12);
        for (const int state : c.states) {
            g.game.Rotera();
            EXPECT_EQ(g.game.gvarRotation, state);
            EXPECT_EQ(boxRows(g.game.gintPiece), boxRows(TetrisGame::shape(c.kind, state)));
        }
    }
}

TEST(FallingBlocks, AGameStartsWithTheEmptyPieceAndScoresZeroOnTheFirstTick)
{
    platform::FakeClockGuard clock;
    clock->seed(5);
    Game g;
    g.game.gstrKindColours = {0, kRed, kRed, kRed, kRed, kRed, kRed, kRed};
    g.game.StartGame();
    // Landing a piece adds 10, and the first one to land is the empty piece. Starting at -10
    // cancels that: -10 + 10 = 0 after the first tick.
    EXPECT_EQ(g.game.gvarScore, -10);
    EXPECT_EQ(g.game.gvarKind, 0);
    EXPECT_EQ(g.display.interval, 275);
    const int next = g.game.gvarNextKind;
    // These stop the test on a bad kind, since the value is passed to shape() just below.
    ASSERT_GE(next, 1);
    ASSERT_LE(next, 7);
    // The preview shows the next kind's spawn box (rows 1 to 3).
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(g.display.preview[size_t((j - 1) * 4 + i - 1)] != 0,
                      TetrisGame::shape(next, 1)[size_t(i - 1)][size_t(j - 1)] != 0);

    g.game.Timer1_Timer();
    EXPECT_EQ(g.game.gvarScore, 0);
    EXPECT_EQ(g.display.score, "0");
    EXPECT_EQ(g.game.gvarKind, next);
    EXPECT_EQ(g.game.gvarRow, 25);
    // The real piece shows at the top within the same tick.
    EXPECT_EQ(g.display.rows(25, 22).join("").count(u'#'), 4);
}

TEST(FallingBlocks, PiecesComeFromTheProgramsOneSeededGenerator)
{
    platform::FakeClockGuard clock;
    const auto kinds = [] {
        // A new engine for each run, so the generator's state is the only thing that can link two
        // runs.
        Game g;
        std::vector<int> out;
        for (int k = 0; k < 200; ++k) {
            g.game.Nyfig();
            out.push_back(g.game.gvarNextKind);
        }
        return out;
    };
    clock->seed(11);
    const std::vector<int> first = kinds();
    clock->seed(11);
    EXPECT_EQ(kinds(), first);
    // Comparing whole sets checks both ways: 200 draws reach all seven kinds, and none gives 0 or
    // anything above 7.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(FallingBlocks, SidewaysMovesStopAtTheWallsAndAtSettledCells)
{
    Game g;
    g.place(1, 1, 4, 10);  // square on columns 5 and 6, rows 9 and 8
    g.game.MoveLeft();
    EXPECT_EQ(g.game.gvarColumn, 3);
    EXPECT_EQ(g.display.rows(9, 8), (QStringList{"...##.....", "...##....."}));
    // Three of the five moves take the column from 3 to 0; the other two are refused and must
    // leave it there.
    for (int k = 0; k < 5; ++k)
        g.game.MoveLeft();
    EXPECT_EQ(g.game.gvarColumn, 0);  // box column 1 is empty: the square stands at the wall
    EXPECT_EQ(g.display.rows(9, 8), (QStringList{"##........", "##........"}));

    g.game.gintBoard[2][7] = -1;  // a settled cell at (3, 8)
    // The square covers columns 1 and 2, so a step right would put its lower row on the settled
    // cell at column 3.
    g.game.MoveRight();
    EXPECT_EQ(g.game.gvarColumn, 0);
    // Eight moves reach column 8, where the square fills columns 9 and 10, and the last four are
    // refused. The blocking cell has to be emptied before the first of them.
    for (int k = 0; k < 12; ++k) {
        g.game.gintBoard[2][7] = 0;
        g.game.MoveRight();
    }
    EXPECT_EQ(g.game.gvarColumn, 8);
    EXPECT_EQ(g.display.rows(9, 8), (QStringList{"........##", "........##"}));
}

TEST(FallingBlocks, RotationIsRefusedAtTheWallsTheFloorAndSettledCells)
{
    // The vertical bar lies in box column 2: at column 4 it stands on board column 5.
    Game g;
    g.place(2, 1, 4, 13);
    // The tick lowers the box from row 13 to 12. The upright bar then fills all four box rows, 12
    // down to 9.
    g.game.Timer1_Timer();
    g.game.Rotera();
    EXPECT_EQ(g.display.rows(12, 9), (QStringList{"....#.....", "....#.....", "....#.....", "....#....."}));

    // Each start is legal but its next state is not. At column 0 the flat bar would need board
    // column 0, and at column 8 it would reach column 11. At row 2 the upright bar would go down
    // to row -1. The L's next state puts its corner cell, box column 4 of row 1, on (7, 12).
    const struct {
        const char *name;
        int kind, rotation, column, row;
        int settledX, settledY;  // 0: none
    } refused[] = {
        {"bar turning flat past the left wall", 2, 2, 0, 12, 0, 0},
        {"bar turning flat past the right wall", 2, 2, 8, 12, 0, 0},
        {"bar turning upright below the floor", 2, 1, 4, 2, 0, 0},
        {"L turning onto a settled cell", 3, 1, 4, 12, 7, 12},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        Game h;
        h.place(r.kind, r.rotation, r.column, r.row);
        if (r.settledX)
            h.game.gintBoard[size_t(r.settledX - 1)][size_t(r.settledY - 1)] = -1;
        // Both the state number and the cells are checked, because a refusal that restored only
        // one would leave them out of step.
        const TetrisGame::Box before = h.game.gintPiece;
        h.game.Rotera();
        EXPECT_EQ(h.game.gvarRotation, r.rotation);
        EXPECT_EQ(h.game.gintPiece, before);
    }
}

TEST(FallingBlocks, TicksDropThePieceUntilItLandsThenTheNextComes)
{
    platform::FakeClockGuard clock;
    Game g;
    g.place(1, 1, 4, 4);  // square on rows 3 and 2
    // Kind, colour and preview box are set together, as the landing tick turns all three into the
    // falling piece.
    g.game.gvarNextKind = 2;
    g.game.gvarNextColour = kGreen;
    g.game.gintPreview = TetrisGame::shape(2, 1);
    g.game.Timer1_Timer();
    EXPECT_EQ(g.display.rows(3, 1), (QStringList{"..........", "....##....", "....##...."}));
    g.game.Timer1_Timer();  // on the floor: it rests, scores and the bar comes
    EXPECT_EQ(g.game.gvarScore, 10);
    EXPECT_EQ(g.game.gintBoard[4][0], -1);
    EXPECT_EQ(g.game.gvarKind, 2);
    EXPECT_EQ(g.game.gvarPieceColour, kGreen);
    // The new box stands at row 25, and the flat bar lies in its second row, so it shows on row
    // 24.
    EXPECT_EQ(g.display.rows(25, 24), (QStringList{"..........", "...####..."}));
}

TEST(FallingBlocks, AHardDropLandsAtOnceAndTheNextTickCompletesIt)
{
    Game g;
    // The square fills columns 1 and 2 and leaves 3 and 4 open, so row 1 is not full and stays
    // visible after the landing.
    g.settle(1, {1, 2, 3, 4});
    g.place(1, 1, 0, 20);  // square on columns 1 and 2
    g.game.HardDrop();
    EXPECT_EQ(g.display.sounds, std::vector<TetrisSound>{TetrisSound::Drop});
    // Kind 0 means nothing is falling. It keeps the second HardDrop() below from moving the landed
    // piece before the tick.
    EXPECT_EQ(g.game.gvarKind, 0);
    EXPECT_EQ(g.display.rows(3, 1), (QStringList{"..........", "##........", "##..######"}));
    // Nothing acts on the landed piece; the tick scores it and brings the next.
    const int row = g.game.gvarRow;
    g.game.HardDrop();
    EXPECT_EQ(g.game.gvarRow, row);
    g.game.Timer1_Timer();
    EXPECT_EQ(g.game.gvarScore, 10);
    EXPECT_EQ(g.game.gvarRow, 25);
}

TEST(FallingBlocks, FullRowsGoAndScore)
{
    // A level is gained when the line count passes a multiple of ten: 8 + 4 = 12 passes 10 and
    // takes the interval from 275 to 270, while 0 + 4 passes none. The label goes up by one from
    // its present text, so 548 + 4 = 552 gives "2" and not a level worked out from the total.
    // There the interval stays at 5.
    const struct {
        const char *name;
        bool allLevels;
        int linesBefore, intervalBefore;
        int wantLines, wantInterval;
        QString wantLevel;
        int levelSounds;
    } cases[] = {
        {"four rows at once", true, 0, 275, 4, 275, "1", 0},
        {"a clear reaching ten raises the level once", true, 8, 275, 12, 270, "2", 1},
        {"first level only: no levels, no speed", false, 8, 275, 12, 275, "1", 0},
        {"the interval stops at its floor", true, 548, 5, 552, 5, "2", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.game.allLevels = c.allLevels;
        g.game.gvarLines = c.linesBefore;
        g.game.gvarInterval = c.intervalBefore;
        g.game.gvarScore = 0;
        for (int y = 1; y <= 4; ++y)
            g.settle(y, {10});
        // Two holes keep this row from being full even after the bar lands, so it survives to show
        // how rows move down.
        g.settle(5, {1, 10});
        g.place(2, 2, 9, 4);  // the upright bar into column 10, rows 4 to 1
        g.game.HardDrop();
        g.game.Timer1_Timer();
        // 10 for the landing and 150 for each of the four rows, 610 in all. Level and earlier
        // lines do not change it.
        EXPECT_EQ(g.game.gvarScore, 10 + 4 * 150);
        EXPECT_EQ(g.game.gvarLines, c.wantLines);
        EXPECT_EQ(g.display.lines, QString::number(c.wantLines));
        EXPECT_EQ(g.display.levelText, c.wantLevel);
        EXPECT_EQ(g.game.gvarInterval, c.wantInterval);
        // The fake starts at 0, so this holds only if the engine has sent the interval, even in
        // the cases where it did not change.
        EXPECT_EQ(g.display.interval, c.wantInterval);
        EXPECT_EQ(std::count(g.display.sounds.begin(), g.display.sounds.end(), TetrisSound::NewLevel),
                  c.levelSounds);
        EXPECT_GE(g.display.focus, 1);
        // The row above the four moved down to row 1; nothing is left above it.
        EXPECT_EQ(g.game.gintBoard[0][0], 0);
        EXPECT_EQ(g.game.gintBoard[1][0], -1);
        EXPECT_EQ(g.game.gintBoard[1][1], 0);
        EXPECT_EQ(g.display.rows(2, 1), (QStringList{"..........", ".########."}));
    }
}

TEST(FallingBlocks, AFullTopRowGoesLikeAnyOther)
{
    Game g;
    // Row 25 has no row above it to move down, so clearing it must leave empty cells there, in the
    // grid as well as on the display.
    g.settle(25);
    g.game.gvarKind = 0;
    g.game.Ner();
    EXPECT_EQ(g.game.gvarLines, 1);
    EXPECT_EQ(g.display.rows(25, 25), QStringList{".........."});
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(g.game.gintBoard[size_t(x)][24], 0);
}

TEST(FallingBlocks, ANewPieceOverOtherColoursEndsTheGame)
{
    // Whether the game ends depends on the colours under the new piece, not on the settled marks:
    // every case has the same heap of -1 cells.
    const struct {
        const char *name;
        long settled, piece;
        bool over;
    } cases[] = {
        {"another colour", kBlue, kRed, true},
        {"its own colour", kRed, kRed, false},
        {"black settled cells count as empty", 0, kRed, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.game.gvarGameOn = 1;
        g.game.gvarScore = 370;
        g.display.tick = true;
        // The hole moves with the row, at column 5 in row 24 and column 4 in row 23. The new
        // square covers columns 5 and 6 of those rows, so it meets three settled cells.
        for (int y = 1; y <= 25; ++y)
            g.settle(y, {y % 10 + 1}, c.settled);  // never full
        g.place(0, 1, 4, 26);
        // Empties the box whatever shape() gives for kind 0, so landing it adds no cells to the
        // heap.
        g.game.gintPiece = {};
        g.game.gvarNextKind = 1;
        g.game.gvarNextColour = c.piece;
        g.game.gintPreview = TetrisGame::shape(1, 1);
        g.game.gstrKindColours.fill(c.piece);
        g.game.Timer1_Timer();  // lands the empty piece, brings the square over the heap
        if (!c.over) {
            EXPECT_EQ(g.display.ended, 0);
            EXPECT_TRUE(g.display.tick);
            continue;
        }
        EXPECT_FALSE(g.display.tick);
        EXPECT_EQ(g.display.sounds, std::vector<TetrisSound>{TetrisSound::GameOver});
        // 370 plus 10 for the empty piece's landing. The step must be sent before the score is
        // reset, as the label already reads "0" below.
        EXPECT_EQ(g.display.highScoreSteps, std::vector<qint32>{380});
        EXPECT_EQ(g.display.ended, 1);
        EXPECT_EQ(g.game.gvarGameOn, 0);
        EXPECT_EQ(g.display.score, "0");
        EXPECT_EQ(g.display.lines, "0");
        EXPECT_EQ(g.display.levelText, "1");
        EXPECT_EQ(g.display.rows(25, 1).join("").count(u'#'), 0);
    }
}
