#pragma once
// The minesweeper engine: the mine field, its mines and marks, the mouse's
// presses, openings and marks, whole empty regions opened at once, win and
// loss. It draws on a display it is given (MineDisplay): the window in the
// program, a recording fake in the tests. It never talks to the server and
// keeps nothing on disk.
#include <QString>

#include <cstdint>
#include <vector>

namespace pastimes {

// The 16 x 16 cell pictures of the display.
enum class MinePicture {
    Button,     // imgButton: unopened cell
    Flag,       // imgFlag
    Question,   // imgQuestion
    Pressed,    // imgPressed: pressed or opened cell
    QsPressed,  // imgQsPressed: pressed question-marked cell
    Mine,       // imgMine: a mine shown after a loss
    Blown,      // imgBlown: the mine that was hit
    WrongMine,  // imgWrongMine: a wrong flag shown after a loss
};

// The two pictures that also lie above the surface as the pressed-cell feedback.
enum class MineOverlay { Pressed, QsPressed };

// What the engine needs of the window it draws on. Positions are pixels of
// the drawing surface.
class MineDisplay {
public:
    virtual ~MineDisplay() = default;
    // Back to the background picture (a field of unopened cells).
    virtual void clearSurface() = 0;
    virtual void drawPicture(MinePicture picture, int x, int y) = 0;
    // The left `width` pixels of the strip of opened cells, at (x, y).
    virtual void drawOpenBlocks(int x, int y, int width) = 0;
    // A cell's number, as text in the bold font and the colour given (0x00BBGGRR).
    virtual void drawNumber(int x, int y, int number, long colour) = 0;
    virtual void moveOverlay(MineOverlay overlay, int x, int y) = 0;
    virtual void showOverlay(MineOverlay overlay, bool visible) = 0;
    virtual bool overlayVisible(MineOverlay overlay) const = 0;
    // The label across the bottom.
    virtual void setMinesLeft(const QString &caption) = 0;
    // Sizes the window to the field (16 pixels a cell, the label below) and
    // makes its font bold.
    virtual void fitToField(int rows, int columns) = 0;
    // A message box (platform::MsgBox style bits).
    virtual void showBox(const QString &text, int style, const QString &title) = 0;
};

struct clsCoords {
    qint32 mintX = 0;  // column
    qint32 mintY = 0;  // row
};

class clsWinMine {
public:
    // The field's limits.
    static constexpr int kLeastRows = 8, kMostRows = 24;
    static constexpr int kLeastColumns = 8, kMostColumns = 36;
    static constexpr int kLeastMines = 10, kMostMines = 99;
    static constexpr int kCell = 16;  // pixels

    // Cell values.
    static constexpr int kEmpty = 0;
    static constexpr int kMine = 243;
    static constexpr int kOpened = 244;  // added to an opened number

    // Mark values.
    static constexpr int kNoMark = 0, kQuestion = 1, kFlagOnMine = 2;

    // A playable 8 x 8 field with 10 mines, no display yet.
    clsWinMine();
    ~clsWinMine();

    bool mblnNewGame = false;

    // Stores the display, makes its font bold and fits it to the field.
    void setFrmDisplay(MineDisplay *display);

    void NewGame();
    // Applies the limits (rows 8..24, columns 8..36; for a custom field the
    // mines between a fifth of the area and four thirds of that; then 10..99),
    // clears the surface and fits the window. Places no mines. bytMines is
    // given back as the limits of a custom field left it.
    void SetMineFieldDimension(qint16 intRows, qint16 intCols, quint8 &bytMines, bool blnLevelCustom);
    struct Dimensions {
        int rows, columns, mines;
    };
    Dimensions GetMineFieldDimensions() const;

    // Mouse down, move and up; button: the window's button value (lowest bit
    // = left), x and y in pixels.
    void BeginHitTest(int intButton, int intX, int intY);
    void TrackHitTest(int intButton, int intX, int intY);
    void EndHitTest(int intButton, int intX, int intY);

    // The field as it stands (tests and the window read it).
    int rows() const { return m_rows; }
    int columns() const { return m_cols; }
    int mineCount() const { return m_mines; }
    int flagCount() const { return m_flags; }
    int correctFlagCount() const { return m_correctFlags; }
    int cell(int row, int col) const { return m_field[index(row, col)]; }
    int mark(int row, int col) const { return m_marks[index(row, col)]; }
    const std::vector<clsCoords> &wrongFlags() const { return m_wrongFlags; }
    // Lays a chosen field (tests): mines at the given cells, numbers around
    // them, marks and counters cleared.
    void layMines(const std::vector<clsCoords> &mines);

    // The number colours, digit 1..8 (0x00BBGGRR).
    static long numberColour(int n);

private:
    int index(int row, int col) const { return row * m_cols + col; }
    bool inField(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    void PlaceMines();
    void countNeighbours();
    void OpenEmptyRegion(int col, int row);
    void FitFormToField();
    void updateLabel();
    void drawNumberAt(int row, int col, int n);
    void lose(int row, int col);

    quint8 m_mines = 10;
    quint8 m_correctFlags = 0;
    quint8 m_flags = 0;
    qint16 m_rows = 8;
    qint16 m_cols = 8;
    qint16 m_pressedTop = -1;
    qint16 m_pressedLeft = -1;
    bool m_hitTest = false;
    MineDisplay *m_display = nullptr;
    std::vector<int> m_field;
    std::vector<quint8> m_marks;
    std::vector<clsCoords> m_mineList;
    std::vector<clsCoords> m_wrongFlags;
    // The region opening's work lists, kept between calls.
    std::vector<int> m_stack;
    std::vector<quint8> m_seen;
};

// The field's mine-count text: "Mines Left : " and the count.
QString MinesLeftCaption(int count);

}  // namespace pastimes
