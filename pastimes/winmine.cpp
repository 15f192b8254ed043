/*
 * Runs a minesweeper game from mouse input: a press marks a cell or shows it pressed, moves shift
 * that feedback, and the release opens the cell. The field and the marks share one row-by-row
 * index, and the mine and wrong-flag lists hold coordinates into them, so a new size or layout
 * must reset them together. An opening ends in a single number, a flood fill or a loss, while
 * flagging every mine wins. A finished game sets mblnNewGame, and the next press then lays a new
 * field. Drawing is skipped while no display is set.
 */
#include "pastimes/winmine.h"

#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace pastimes {

namespace {

const QString kTitle = QStringLiteral("Corvanth");

}  // namespace

QString MinesLeftCaption(int count)
{
    return QStringLiteral("Mines Left : ") + QString::number(count);
}

long clsWinMine::numberColour(int n)
{
    static const long colours[8] = {
        platform::RGB(0, 0, 128),   platform::RGB(0, 128, 0),     platform::RGB(0, 128, 128),
        platform::RGB(128, 0, 0),   platform::RGB(128, 0, 128),   platform::RGB(128, 128, 0),
        platform::RGB(192, 192, 192), platform::RGB(128, 128, 128),
    };
    // A number outside 1..8 gets 0, black, instead of reading past the array.
    return n >= 1 && n <= 8 ? colours[n - 1] : 0;
}

clsWinMine::clsWinMine()
{
    // Fills the grids from the member defaults, so the cell accessors have something to index from
    // the start.
    PlaceMines();
}

clsWinMine::~clsWinMine() = default;

void clsWinMine::setFrmDisplay(MineDisplay *display)
{
    // The pointer is kept but not owned: the display must outlive its use here. Null turns drawing
    // off again.
    m_display = display;
    FitFormToField();
}

void clsWinMine::NewGame()
{
    if (m_display)
        m_display->clearSurface();
    m_flags = 0;
    m_correctFlags = 0;
    m_pressedTop = -1;
    m_pressedLeft = -1;
    mblnNewGame = false;
    m_hitTest = false;
    m_wrongFlags.clear();
    // PlaceMines leaves the flag counters and the wrong-flag list alone, which is why they are
    // reset above.
    PlaceMines();
    updateLabel();
}

void clsWinMine::SetMineFieldDimension(qint16 intRows, qint16 intCols, quint8 &bytMines, bool blnLevelCustom)
{
    m_rows = std::clamp<qint16>(intRows, kLeastRows, kMostRows);
    m_cols = std::clamp<qint16>(intCols, kLeastColumns, kMostColumns);
    m_mines = bytMines;
    if (blnLevelCustom) {
        // The custom limits come from the area: 8 x 8 gives a = 12 and an upper limit of 16, so 10
        // mines become 12 and 20 become 16. The largest field, 24 x 36, gives 172 and 229, which
        // still fit a quint8.
        const int a = (m_rows * m_cols) / 5;
        if (bytMines < a) {
            m_mines = bytMines = quint8(a);
        } else if (bytMines > (a * 4) / 3) {
            m_mines = bytMines = quint8((a * 4) / 3);
        }
    }
    // This last limit changes m_mines but not the caller's value: a custom 24 x 36 field asked for
    // 200 mines gives 200 back and plays with 99.
    if (bytMines < kLeastMines)
        m_mines = kLeastMines;
    else if (bytMines > kMostMines)
        m_mines = kMostMines;
    // The grids follow the new size at once, so every position is tested
    // against the field they hold; the mines follow at the next press.
    m_field.assign(size_t(m_rows) * m_cols, 0);
    m_marks.assign(size_t(m_rows) * m_cols, 0);
    // Old coordinates could lie outside a smaller field, and lose() indexes the marks with them
    // unchecked.
    m_mineList.clear();
    m_wrongFlags.clear();
    m_flags = 0;
    m_correctFlags = 0;
    m_pressedTop = -1;
    m_pressedLeft = -1;
    if (m_display)
        m_display->clearSurface();
    FitFormToField();
}

clsWinMine::Dimensions clsWinMine::GetMineFieldDimensions() const
{
    return {m_rows, m_cols, m_mines};
}

void clsWinMine::FitFormToField()
{
    if (!m_display)
        return;
    m_display->fitToField(m_rows, m_cols);
    updateLabel();
}

void clsWinMine::updateLabel()
{
    // BeginHitTest refuses a flag once the flags equal the mines, so the difference does not go
    // below zero.
    if (m_display)
        m_display->setMinesLeft(MinesLeftCaption(int(m_mines) - int(m_flags)));
}

void clsWinMine::PlaceMines()
{
    m_field.assign(size_t(m_rows) * m_cols, 0);
    m_marks.assign(size_t(m_rows) * m_cols, 0);
    m_mineList.assign(m_mines, clsCoords{});
    // One well-seeded generator for the whole program; the mines never take
    // more than 99 of at least 64 cells, so the redraws end.
    platform::Clock &random = platform::Clock::instance();
    for (int i = 0; i < m_mines; ++i) {
        int col = 0, row = 0;
        do {
            // The min keeps the index inside the field should the product round up to the column
            // count; the row is treated alike.
            col = std::min(int(random.rnd() * m_cols), m_cols - 1);
            row = std::min(int(random.rnd() * m_rows), m_rows - 1);
        } while (m_field[index(row, col)] == kMine);
        m_field[index(row, col)] = kMine;
        m_mineList[i] = {col, row};
    }
    // The counts need the complete mine list and a field that is otherwise zero, so this comes
    // last.
    countNeighbours();
}

void clsWinMine::layMines(const std::vector<clsCoords> &mines)
{
    m_field.assign(size_t(m_rows) * m_cols, 0);
    m_marks.assign(size_t(m_rows) * m_cols, 0);
    m_mineList.clear();
    m_wrongFlags.clear();
    m_flags = m_correctFlags = 0;
    for (const clsCoords &m : mines) {
        // Positions outside the field and repeated ones are dropped, so the list holds each mine
        // once and no neighbour is counted twice.
        if (!inField(m.mintY, m.mintX) || m_field[index(m.mintY, m.mintX)] == kMine)
            continue;
        m_field[index(m.mintY, m.mintX)] = kMine;
        m_mineList.push_back(m);
    }
    // The count follows the mines accepted, not the limits of SetMineFieldDimension, so a chosen
    // field may have fewer than 10.
    m_mines = quint8(m_mineList.size());
    countNeighbours();
    updateLabel();
}

void clsWinMine::countNeighbours()
{
    for (const clsCoords &m : m_mineList) {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = m.mintY + dr, c = m.mintX + dc;
                // Adds one to each neighbour that is not a mine: a cell touching two mines goes
                // from 0 to 1 to 2. Raising a mine's 243 would make it 244, which reads as opened.
                if ((dr || dc) && inField(r, c) && m_field[index(r, c)] != kMine)
                    ++m_field[index(r, c)];
            }
        }
    }
}

void clsWinMine::drawNumberAt(int row, int col, int n)
{
    if (m_display)
        m_display->drawNumber(col * kCell, row * kCell, n, numberColour(n));
}

void clsWinMine::BeginHitTest(int intButton, int intX, int intY)
{
    // The press that follows a finished game is not used up: it goes on to act on the fresh field.
    if (mblnNewGame)
        NewGame();
    // Set before the position is tested, so a press that starts outside the field can still be
    // dragged onto a cell.
    m_hitTest = true;
    // Tested before dividing, because integer division rounds towards zero and -5 / 16 would land
    // in column 0.
    if (intX < 0 || intY < 0)
        return;
    const int col = intX / kCell, row = intY / kCell;
    if (!inField(row, col))
        return;
    // The pressed cell is kept as its top left pixel: a press at (37, 20) is column 2, row 1 and
    // stores left 32, top 16.
    m_pressedLeft = qint16(col * kCell);
    m_pressedTop = qint16(row * kCell);
    const int value = m_field[index(row, col)];
    const int mark = m_marks[index(row, col)];
    if (value >= kOpened)
        return;

    if (intButton & 1) {
        // Marks from kFlagOnMine up are flags, right or wrong, and a flagged cell cannot be
        // pressed.
        if (mark >= kFlagOnMine || !m_display)
            return;
        const MineOverlay shown = mark == kQuestion ? MineOverlay::QsPressed : MineOverlay::Pressed;
        m_display->showOverlay(MineOverlay::Pressed, false);
        m_display->showOverlay(MineOverlay::QsPressed, false);
        m_display->moveOverlay(shown, m_pressedLeft, m_pressedTop);
        m_display->showOverlay(shown, true);
        return;
    }

    // Other buttons step the mark round: none, flag, question, none.
    quint8 &cellMark = m_marks[index(row, col)];
    if (cellMark == kNoMark) {
        if (m_flags == m_mines) {
            if (m_display)
                m_display->showBox(QStringLiteral("Can't Mark Any More Mines!\r\n"
                                                  "One or more Mines have been wrongly marked.\r\n"
                                                  "UnMark one or more mines with the right mouse button."),
                                   platform::vbCritical, kTitle);
            return;
        }
        if (m_display)
            m_display->drawPicture(MinePicture::Flag, m_pressedLeft, m_pressedTop);
        ++m_flags;
        updateLabel();
        if (value == kMine) {
            ++m_correctFlags;
            cellMark = kFlagOnMine;
        } else {
            m_wrongFlags.push_back({col, row});
            // A wrong flag stores its place in m_wrongFlags plus 2. With three flags set, one of
            // them right, this is the second wrong one and its mark is 4; the first has 3, so none
            // equals kFlagOnMine.
            cellMark = quint8(m_flags - m_correctFlags + 2);
        }
        // Flags alone decide the win; no cell need be opened. As flags cannot outnumber mines, no
        // wrong flag is left at this point.
        if (m_correctFlags == m_mines) {
            if (m_display)
                m_display->showBox(QStringLiteral("Congratulations!\r\nYou have won.\r\n"), platform::vbInformation,
                                   kTitle);
            mblnNewGame = true;
        }
    } else if (cellMark == kQuestion) {
        cellMark = kNoMark;
        if (m_display)
            m_display->drawPicture(MinePicture::Button, m_pressedLeft, m_pressedTop);
    } else {
        if (m_display)
            m_display->drawPicture(MinePicture::Question, m_pressedLeft, m_pressedTop);
        --m_flags;
        updateLabel();
        if (value == kMine) {
            --m_correctFlags;
        } else {
            // The mark is the flag's 1-based place in the list plus 2.
            const size_t at = size_t(cellMark - 3);
            if (at < m_wrongFlags.size()) {
                m_wrongFlags.erase(m_wrongFlags.begin() + std::ptrdiff_t(at));
                // The later flags move down one place, so their marks must follow: with marks 3, 4
                // and 5, removing 4 turns 5 into 4.
                for (size_t k = at; k < m_wrongFlags.size(); ++k)
                    --m_marks[index(m_wrongFlags[k].mintY, m_wrongFlags[k].mintX)];
            }
        }
        // Written last, since the old mark was needed to find the flag's place in the list.
        cellMark = kQuestion;
    }
}

void clsWinMine::TrackHitTest(int intButton, int intX, int intY)
{
    if (!(intButton & 1) || !m_hitTest || !m_display)
        return;
    // Negative positions become -1 so that inField rejects them; plain division would turn -15..-1
    // into 0.
    const int col = intX < 0 ? -1 : intX / kCell, row = intY < 0 ? -1 : intY / kCell;
    if (!inField(row, col) || m_marks[index(row, col)] >= kFlagOnMine) {
        m_display->showOverlay(MineOverlay::Pressed, false);
        m_display->showOverlay(MineOverlay::QsPressed, false);
        return;
    }
    const bool same = m_pressedLeft == col * kCell && m_pressedTop == row * kCell;
    m_pressedLeft = qint16(col * kCell);
    m_pressedTop = qint16(row * kCell);
    // Moves within one cell redraw nothing. The visibility test matters when the pointer left the
    // field and came back to the same cell, where the overlay has to be shown again.
    if (same && (m_display->overlayVisible(MineOverlay::Pressed) || m_display->overlayVisible(MineOverlay::QsPressed)))
        return;
    m_display->showOverlay(MineOverlay::Pressed, false);
    m_display->showOverlay(MineOverlay::QsPressed, false);
    // The new position is already stored, so a release here is judged by this opened cell and not
    // by the one before it.
    if (m_field[index(row, col)] >= kOpened)
        return;
    const MineOverlay shown = m_marks[index(row, col)] == kQuestion ? MineOverlay::QsPressed : MineOverlay::Pressed;
    m_display->moveOverlay(shown, m_pressedLeft, m_pressedTop);
    m_display->showOverlay(shown, true);
}

void clsWinMine::EndHitTest(int intButton, int intX, int intY)
{
    if (!m_hitTest)
        return;
    m_hitTest = false;
    if (!(intButton & 1))
        return;
    if (intX < 0 || intY < 0)
        return;
    {
        // Letting go outside the field or over a flag cancels the opening.
        const int col = intX / kCell, row = intY / kCell;
        if (!inField(row, col) || m_marks[index(row, col)] >= kFlagOnMine)
            return;
    }
    if (m_pressedLeft < 0 || m_pressedTop < 0)
        return;
    // The cell opened is the one last stored by the press or a move, not the one worked out from
    // the release position.
    const int col = m_pressedLeft / kCell, row = m_pressedTop / kCell;
    if (!inField(row, col))
        return;
    const int at = index(row, col);
    if (m_display)
        m_display->showOverlay(m_marks[at] == kQuestion ? MineOverlay::QsPressed : MineOverlay::Pressed, false);
    const int value = m_field[at];
    if (value >= kOpened)
        return;
    if (value == kEmpty) {
        OpenEmptyRegion(col, row);
    } else if (value == kMine) {
        lose(row, col);
    } else {
        if (m_display)
            m_display->drawPicture(MinePicture::Pressed, col * kCell, row * kCell);
        drawNumberAt(row, col, value);
        // Adding kOpened keeps the number readable: an opened 3 is stored as 247, and 247 - 244
        // gives 3 again.
        m_field[at] = value + kOpened;
    }
}

void clsWinMine::lose(int row, int col)
{
    if (m_display) {
        for (const clsCoords &m : m_mineList) {
            // Mines under a flag keep the flag's picture; unmarked and question-marked ones are
            // revealed.
            if (m_marks[index(m.mintY, m.mintX)] < kFlagOnMine)
                m_display->drawPicture(MinePicture::Mine, m.mintX * kCell, m.mintY * kCell);
        }
        // Drawn after the loop, which has just painted a plain mine on this same cell.
        m_display->drawPicture(MinePicture::Blown, col * kCell, row * kCell);
        for (const clsCoords &w : m_wrongFlags)
            m_display->drawPicture(MinePicture::WrongMine, w.mintX * kCell, w.mintY * kCell);
    }
    mblnNewGame = true;
    if (m_display)
        m_display->showBox(QStringLiteral("You Lose!"), platform::vbExclamation, kTitle);
}

// Opens the region of empty cells that holds (col, row), diagonal contact
// included, with every cell that touches it: a flood fill, so no outline,
// however it touches itself or the field's edges, leaves part of the region
// closed. Each cell then gets what an opening gives it: a marked cell keeps
// its mark, a number is shown (and counts as opened), an empty cell shows
// opened. Linear in the region's size.
void clsWinMine::OpenEmptyRegion(int col, int row)
{
    if (!inField(row, col) || m_field[index(row, col)] != kEmpty)
        return;
    const size_t cells = size_t(m_rows) * m_cols;
    // Between calls m_seen is all zero, so it needs building again only when the number of cells
    // changes.
    if (m_seen.size() != cells)
        m_seen.assign(cells, 0);
    std::vector<int> &stack = m_stack;
    stack.clear();
    std::vector<int> opened;  // every cell of the region and its border
    opened.reserve(64);

    const int start = index(row, col);
    m_seen[size_t(start)] = 1;
    stack.push_back(start);
    opened.push_back(start);
    int top = row, bottom = row;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int r = at / m_cols, c = at % m_cols;
        for (int dr = -1; dr <= 1; ++dr) {
            const int nr = r + dr;
            if (nr < 0 || nr >= m_rows)
                continue;
            for (int dc = -1; dc <= 1; ++dc) {
                const int nc = c + dc;
                if (nc < 0 || nc >= m_cols)
                    continue;
                const int n = nr * m_cols + nc;
                if (m_seen[size_t(n)])
                    continue;
                // Marked when found, not when taken off the stack, so a cell reached from several
                // neighbours is listed once.
                m_seen[size_t(n)] = 1;
                opened.push_back(n);
                top = std::min(top, nr);
                bottom = std::max(bottom, nr);
                // Only empty cells spread the fill. Numbers form its border, and since a mine's
                // neighbours count at least 1, the fill does not reach a mine.
                if (m_field[size_t(n)] == kEmpty)
                    stack.push_back(n);
            }
        }
    }

    // Row by row from the top: each run of opened cells in one strip, then
    // what each cell shows above it.
    for (int r = top; r <= bottom; ++r) {
        const int base = r * m_cols;
        int c = 0;
        while (c < m_cols) {
            if (!m_seen[size_t(base + c)]) {
                ++c;
                continue;
            }
            const int a = c;
            while (c < m_cols && m_seen[size_t(base + c)])
                ++c;
            // The strip goes down first because it covers the whole run, marks and numbers
            // included. A run over columns 2 to 5 has a = 2 and c = 6: 64 pixels wide from x = 32.
            if (m_display)
                m_display->drawOpenBlocks(a * kCell, r * kCell, (c - a) * kCell);
            for (int k = a; k < c; ++k) {
                const int at = base + k;
                int &value = m_field[size_t(at)];
                const int mark = m_marks[size_t(at)];
                // A marked number stays unopened in the field, so it can still be opened once its
                // mark allows.
                if (mark != kNoMark) {
                    if (m_display)
                        m_display->drawPicture(mark == kQuestion ? MinePicture::Question : MinePicture::Flag,
                                               k * kCell, r * kCell);
                } else if (value >= kOpened) {
                    // This number was opened earlier, but the strip has just painted over it.
                    drawNumberAt(r, k, value - kOpened);
                } else if (value == kMine) {
                    if (m_display)
                        m_display->drawPicture(MinePicture::Button, k * kCell, r * kCell);
                } else if (value != kEmpty) {
                    drawNumberAt(r, k, value);
                    value += kOpened;
                }
            }
        }
    }
    // Clears just the cells this call touched, which restores the all-zero state the next call
    // relies on.
    for (const int at : opened)
        m_seen[size_t(at)] = 0;
}

}  // namespace pastimes
