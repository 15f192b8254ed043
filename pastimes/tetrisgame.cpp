#include "pastimes/tetrisgame.h"

#include "platform/clock.h"

#include <algorithm>

namespace pastimes {

namespace {

struct Cell {
    int i, j;  // box column 1..4 from the left, box row 1..4 from the top
};

struct ShapeRow {
    int kind;
    int rotation;
    Cell cells[4];
};

// Every kind's spawn box (state 1) and its further rotation states.
constexpr ShapeRow kShapes[] = {
    {1, 1, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},  // square
    {2, 1, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},  // bar
    {2, 2, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
    {3, 1, {{2, 1}, {3, 1}, {3, 2}, {3, 3}}},  // L
    {3, 2, {{4, 1}, {4, 2}, {3, 2}, {2, 2}}},
    {3, 3, {{3, 3}, {2, 3}, {2, 2}, {2, 1}}},
    {3, 4, {{2, 2}, {2, 1}, {3, 1}, {4, 1}}},
    {4, 1, {{2, 1}, {3, 1}, {2, 2}, {2, 3}}},  // J
    {4, 2, {{2, 1}, {3, 1}, {4, 1}, {4, 2}}},
    {4, 3, {{3, 1}, {3, 2}, {3, 3}, {2, 3}}},
    {4, 4, {{2, 1}, {2, 2}, {3, 2}, {4, 2}}},
    {5, 1, {{3, 1}, {3, 2}, {3, 3}, {2, 2}}},  // T
    {5, 2, {{3, 1}, {2, 2}, {3, 2}, {4, 2}}},
    {5, 3, {{2, 1}, {2, 2}, {2, 3}, {3, 2}}},
    {5, 4, {{2, 1}, {3, 1}, {4, 1}, {3, 2}}},
    {6, 1, {{2, 1}, {2, 2}, {3, 2}, {3, 3}}},  // S
    {6, 2, {{2, 2}, {3, 2}, {3, 1}, {4, 1}}},
    {7, 1, {{3, 1}, {3, 2}, {2, 2}, {2, 3}}},  // Z
    {7, 2, {{2, 1}, {3, 1}, {3, 2}, {4, 2}}},
};

bool boxFilled(const TetrisGame::Box &box, int i, int j)
{
    // A cell outside the box counts as empty.
    return i >= 1 && i <= 4 && j >= 1 && j <= 4 && box[i - 1][j - 1] != 0;
}

template <class Fn>
void forFilled(const TetrisGame::Box &box, Fn fn)
{
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            if (box[i - 1][j - 1] != 0)
                fn(i, j);
}

}  // namespace

TetrisGame::TetrisGame(TetrisDisplay &display) : m_display(display) {}

TetrisGame::Box TetrisGame::shape(int kind, int rotation)
{
    Box box{};
    for (const ShapeRow &row : kShapes) {
        if (row.kind == kind && row.rotation == rotation) {
            for (const Cell &c : row.cells)
                box[c.i - 1][c.j - 1] = -1;
        }
    }
    return box;
}

bool TetrisGame::boardFilled(int x, int y) const
{
    return x >= 1 && x <= kColumns && y >= 1 && y <= kRows && gintBoard[x - 1][y - 1] != 0;
}

void TetrisGame::paint(int x, int y, long colour)
{
    // Cells above the well (a piece's box before it is first drawn) have no square.
    if (x < 1 || x > kColumns || y < 1 || y > kRows)
        return;
    m_display.paintBoard(coor(x, y), colour);
}

long TetrisGame::shown(int x, int y) const
{
    return x >= 1 && x <= kColumns && y >= 1 && y <= kRows ? m_display.boardColour(coor(x, y)) : 0;
}

void TetrisGame::resetGrids()
{
    m_display.resetGrids();
}

void TetrisGame::StartGame()
{
    gvarInterval = kStartInterval;
    gintPreview = {};
    for (auto &column : gintBoard)
        column.fill(0);
    gvarScore = -10;
    gvarLines = 0;
    m_display.setTickInterval(gvarInterval);
    resetGrids();
    gvarNextKind = 0;
    Nyfig();
}

void TetrisGame::Nyfig()
{
    m_display.setTickInterval(std::max<int>(gvarInterval, kLeastInterval));
    gvarKind = gvarNextKind;
    gvarPieceColour = gvarNextColour;
    // One well-seeded generator for the whole program.
    gvarNextKind = qint16(std::min(int(platform::Clock::instance().rnd() * 7), 6) + 1);
    gvarColumn = 4;
    gvarRow = 26;
    gvarRotation = 1;
    gintPiece = gintPreview;
    gintPreview = shape(gvarNextKind, 1);
    gvarNextColour = gstrKindColours[size_t(gvarNextKind)];
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const int at = (j - 1) * 4 + (i - 1);
            m_display.paintPreview(at, 0);
            if (boxFilled(gintPreview, i, j))
                m_display.paintPreview(at, gvarNextColour);
        }
    }
}

void TetrisGame::restingTest()
{
    bool rests = false;
    forFilled(gintPiece, [&](int i, int j) {
        const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
        if (y == 1 || (x >= 1 && x <= kColumns && y >= 2 && boardFilled(x, y - 1)))
            rests = true;
    });
    if (rests)
        gvarKind = 0;
}

void TetrisGame::markPiece()
{
    forFilled(gintPiece, [&](int i, int j) {
        const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
        if (x >= 1 && x <= kColumns && y >= 1 && y <= kRows)
            gintBoard[x - 1][y - 1] = -1;
    });
}

void TetrisGame::Timer1_Timer()
{
    restingTest();
    if (gvarKind == 0) {
        markPiece();
        Ner();
        Nyfig();
    } else {
        forFilled(gintPiece, [&](int i, int j) {
            if (!boxFilled(gintPiece, i, j - 1))
                paint(gvarColumn + i - 1, gvarRow - j + 1, 0);
        });
    }
    --gvarRow;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            if (!boxFilled(gintPiece, i, j))
                continue;
            const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
            const long now = shown(x, y);
            if (now != 0 && now != gvarPieceColour) {
                Gameover();
                return;
            }
            paint(x, y, gvarPieceColour);
        }
    }
}

void TetrisGame::Ner()
{
    gvarScore += 10;
    m_display.setScore(QString::number(gvarScore));
    for (int y = kRows; y >= 1; --y) {
        bool full = true;
        for (int x = 1; x <= kColumns && full; ++x)
            full = gintBoard[x - 1][y - 1] != 0;
        if (!full)
            continue;
        m_display.takeFocus();
        gvarScore += 150;
        ++gvarLines;
        m_display.setLines(QString::number(gvarLines));
        if (allLevels && gvarLines % 10 == 0) {
            if (gvarInterval > kLeastInterval)
                gvarInterval -= 5;
            m_display.setLevel(QString::number(m_display.level().toInt() + 1));
            m_display.playSound(TetrisSound::NewLevel);
        }
        m_display.setTickInterval(std::max<int>(gvarInterval, kLeastInterval));
        m_display.setScore(QString::number(gvarScore));
        for (int row = y; row < kRows; ++row) {
            for (int x = 1; x <= kColumns; ++x) {
                gintBoard[x - 1][row - 1] = gintBoard[x - 1][row];
                paint(x, row, shown(x, row + 1));
            }
        }
        for (int x = 1; x <= kColumns; ++x) {
            gintBoard[x - 1][kRows - 1] = 0;
            paint(x, kRows, 0);
        }
    }
}

void TetrisGame::Gameover()
{
    m_display.setTickEnabled(false);
    m_display.playSound(TetrisSound::GameOver);
    m_display.highScoreStep(gvarScore);
    gvarGameOn = 0;
    resetGrids();
    m_display.setLines(QStringLiteral("0"));
    m_display.setLevel(QStringLiteral("1"));
    m_display.setScore(QStringLiteral("0"));
    m_display.gameEnded();
}

void TetrisGame::Rotera()
{
    gvarNewRotation = qint16(gvarRotation + 1);
    if (gvarNewRotation == 5)
        gvarNewRotation = 1;
    if (gvarNewRotation == 3 && (gvarKind == 2 || gvarKind == 6 || gvarKind == 7))
        gvarNewRotation = 1;
    gintRotated = shape(gvarKind, gvarNewRotation);
    bool allowed = true;
    bool inside = true;
    forFilled(gintRotated, [&](int i, int j) {
        const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
        if (y < 1 || x > kColumns || x < 1) {
            allowed = inside = false;
        } else if (inside && boardFilled(x, y)) {
            allowed = false;
        }
    });
    if (!allowed)
        return;
    gvarRotation = gvarNewRotation;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const bool was = boxFilled(gintPiece, i, j), now = boxFilled(gintRotated, i, j);
            const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
            if (!was && now)
                paint(x, y, gvarPieceColour);
            else if (was && !now)
                paint(x, y, 0);
        }
    }
    gintPiece = gintRotated;
}

void TetrisGame::MoveLeft()
{
    bool refused = false;
    forFilled(gintPiece, [&](int i, int j) {
        const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
        if (x - 1 < 1 || boardFilled(x - 1, y))
            refused = true;
    });
    if (refused)
        return;
    --gvarColumn;
    forFilled(gintPiece, [&](int i, int j) {
        const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
        if (!boxFilled(gintPiece, i + 1, j))
            paint(x + 1, y, 0);
        paint(x, y, gvarPieceColour);
    });
}

void TetrisGame::MoveRight()
{
    bool refused = false;
    forFilled(gintPiece, [&](int i, int j) {
        const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
        if (x + 1 > kColumns || boardFilled(x + 1, y))
            refused = true;
    });
    if (refused)
        return;
    ++gvarColumn;
    forFilled(gintPiece, [&](int i, int j) {
        const int x = gvarColumn + i - 1, y = gvarRow - j + 1;
        if (!boxFilled(gintPiece, i - 1, j))
            paint(x - 1, y, 0);
        paint(x, y, gvarPieceColour);
    });
}

void TetrisGame::HardDrop()
{
    m_display.playSound(TetrisSound::Drop);
    forFilled(gintPiece, [&](int i, int j) { paint(gvarColumn + i - 1, gvarRow - j + 1, 0); });
    // A piece on the floor rests, so the fall ends within the well's height.
    restingTest();
    while (gvarKind != 0) {
        --gvarRow;
        restingTest();
    }
    forFilled(gintPiece, [&](int i, int j) { paint(gvarColumn + i - 1, gvarRow - j + 1, gvarPieceColour); });
    markPiece();
}

}  // namespace pastimes
