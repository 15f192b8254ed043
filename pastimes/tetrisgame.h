#pragma once
// The falling-blocks game's play engine: a well of 10 columns and 25 rows,
// seven kinds of pieces with their rotation states, the gravity tick,
// landing, row removal, scoring, levels and speed, and the next piece with its
// preview. It shows everything through a display (TetrisDisplay): the game
// window in the program, a recording fake in the tests.
#include <QString>

#include <array>

namespace pastimes {

// The game's sounds, each played by the window from its own file.
enum class TetrisSound { Drop, NewLevel, GameOver };

class TetrisDisplay {
public:
    virtual ~TetrisDisplay() = default;
    // Fill colours (0x00BBGGRR; 0 black = empty) of a board cell, by grid
    // index (y - 1) * 10 + (x - 1), and of a preview cell, (j - 1) * 4 + (i - 1).
    virtual void paintBoard(int index, long colour) = 0;
    virtual void paintPreview(int index, long colour) = 0;
    // What a board square shows: the board keeps no other copy of it.
    virtual long boardColour(int index) const = 0;
    // Every square of both grids black.
    virtual void resetGrids() = 0;
    virtual void setScore(const QString &text) = 0;   // Label3
    virtual void setLines(const QString &text) = 0;   // lblLines
    virtual void setLevel(const QString &text) = 0;   // lblLevel
    virtual QString level() const = 0;
    // The gravity tick (Timer1).
    virtual void setTickInterval(int ms) = 0;
    virtual void setTickEnabled(bool on) = 0;
    virtual void takeFocus() = 0;
    virtual void playSound(TetrisSound sound) = 0;
    // The high-score step at game over, between its sound and the reset.
    virtual void highScoreStep(qint32 finalScore) = 0;
    // After a game over has reset the grids and labels: the mode items back,
    // the New Game hint shown.
    virtual void gameEnded() = 0;
};

class TetrisGame {
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 25;
    static constexpr int kStartInterval = 275;  // ms
    // The tick never stops: the interval goes no lower than this.
    static constexpr int kLeastInterval = 5;

    explicit TetrisGame(TetrisDisplay &display);

    // Game state, by the program's names.
    qint32 gvarScore = 0;
    qint32 gvarLines = 0;
    qint32 gvarInterval = 0;
    qint16 gvarKind = 0;
    qint16 gvarNextKind = 0;
    long gvarPieceColour = 0;
    long gvarNextColour = 0;
    qint16 gvarColumn = 0;
    qint16 gvarRow = 0;
    qint16 gvarRotation = 1;
    qint16 gvarNewRotation = 1;
    qint16 gvarGameOn = 0;
    // [x 1..10][y 1..25] as [x - 1][y - 1]; -1 filled, 0 empty.
    std::array<std::array<qint16, kRows>, kColumns> gintBoard{};
    // Boxes [i 1..4][j 1..4] as [i - 1][j - 1].
    using Box = std::array<std::array<qint16, 4>, 4>;
    Box gintPiece{};
    Box gintPreview{};
    Box gintRotated{};
    // The colour of kinds 1..7 ([0] unused).
    std::array<long, 8> gstrKindColours{};
    // The all-levels mode (mnuGameAll checked).
    bool allLevels = true;

    static int coor(int x, int y) { return (y - 1) * kColumns + (x - 1); }
    // The cells of a kind in a rotation state, or an empty box.
    static Box shape(int kind, int rotation);

    void StartGame();
    void Nyfig();
    void Rotera();
    void Ner();
    void Gameover();
    void Timer1_Timer();
    void MoveLeft();
    void MoveRight();
    void HardDrop();

private:
    bool boardFilled(int x, int y) const;
    void paint(int x, int y, long colour);
    void restingTest();
    void markPiece();
    void resetGrids();

    long shown(int x, int y) const;

    TetrisDisplay &m_display;
};

}  // namespace pastimes
