// The minesweeper engine on its own, drawing on a fake display that keeps
// what each cell shows: presses, marks, openings, regions, win and loss.
#include "pastimes/winmine.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>

#include <set>

using pastimes::clsCoords;
using pastimes::clsWinMine;
using pastimes::MineOverlay;
using pastimes::MinePicture;

namespace {

constexpr int kLeft = 1, kRight = 2;

// What each cell of the surface shows, as one character:
//   '.' unopened  'o' opened empty  '1'..'8' a number  'F' flag  '?' question
//   '*' mine shown  'X' the blown mine  'W' a wrong flag  'q' pressed question
class FakeMineDisplay : public pastimes::MineDisplay {
public:
    int rows = 0, columns = 0;
    QStringList surface;
    bool overlays[2] = {false, false};
    QPoint overlayAt[2];
    QString label;
    struct Box {
        QString text;
        int style;
        QString title;
    };
    std::vector<Box> boxes;
    int fits = 0;

    void clearSurface() override { surface = QStringList(rows, QString(columns, u'.')); }
    void set(int x, int y, QChar c)
    {
        ASSERT_EQ(x % 16, 0);
        ASSERT_EQ(y % 16, 0);
        ASSERT_GE(y / 16, 0);
        ASSERT_LT(y / 16, rows);
        ASSERT_GE(x / 16, 0);
        ASSERT_LT(x / 16, columns);
        surface[y / 16][x / 16] = c;
    }
    void drawPicture(MinePicture p, int x, int y) override
    {
        static const char kChars[] = {'.', 'F', '?', 'o', 'q', '*', 'X', 'W'};
        set(x, y, QLatin1Char(kChars[int(p)]));
    }
    void drawOpenBlocks(int x, int y, int width) override
    {
        for (int k = 0; k < width; k += 16)
            set(x + k, y, u'o');
    }
    void drawNumber(int x, int y, int number, long colour) override
    {
        EXPECT_EQ(colour, clsWinMine::numberColour(number));
        set(x, y, QChar(u'0' + number));
    }
    void moveOverlay(MineOverlay o, int x, int y) override { overlayAt[int(o)] = QPoint(x, y); }
    void showOverlay(MineOverlay o, bool visible) override { overlays[int(o)] = visible; }
    bool overlayVisible(MineOverlay o) const override { return overlays[int(o)]; }
    void setMinesLeft(const QString &caption) override { label = caption; }
    void fitToField(int r, int c) override
    {
        rows = r;
        columns = c;
        ++fits;
        clearSurface();
    }
    void showBox(const QString &text, int style, const QString &title) override { boxes.push_back({text, style, title}); }
    bool anyOverlay() const { return overlays[0] || overlays[1]; }
};

// An engine on a chosen field: '*' a mine, anything else a safe cell.
struct Field {
    FakeMineDisplay display;
    clsWinMine engine;

    explicit Field(const QStringList &mines)
    {
        engine.setFrmDisplay(&display);
        quint8 asked = 10;
        engine.SetMineFieldDimension(qint16(mines.size()), qint16(mines[0].size()), asked, false);
        std::vector<clsCoords> at;
        for (int r = 0; r < mines.size(); ++r)
            for (int c = 0; c < mines[r].size(); ++c)
                if (mines[r][c] == u'*')
                    at.push_back({c, r});
        engine.layMines(at);
    }
    void left(int row, int col)
    {
        engine.BeginHitTest(kLeft, col * 16 + 5, row * 16 + 7);
        engine.EndHitTest(kLeft, col * 16 + 5, row * 16 + 7);
    }
    void right(int row, int col)
    {
        engine.BeginHitTest(kRight, col * 16 + 3, row * 16 + 3);
        engine.EndHitTest(kRight, col * 16 + 3, row * 16 + 3);
    }
};

const QStringList kOneMine = {
    "........", "........", "........", "...*....", "........", "........", "........", "........",
};

}  // namespace

TEST(MineEngine, AFreshEngineHoldsAPlayableBeginnerField)
{
    platform::FakeClockGuard clock;
    clock->seed(7);
    FakeMineDisplay display;
    clsWinMine engine;
    engine.setFrmDisplay(&display);
    EXPECT_EQ(engine.rows(), 8);
    EXPECT_EQ(engine.columns(), 8);
    EXPECT_EQ(engine.mineCount(), 10);
    EXPECT_EQ(display.label, "Mines Left : 10");
    EXPECT_EQ(display.rows, 8);
    EXPECT_EQ(display.columns, 8);

    // Ten mines on ten cells, and every other cell counts its neighbours.
    int mines = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (engine.cell(r, c) == clsWinMine::kMine) {
                ++mines;
                continue;
            }
            int around = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    around += (dr || dc) && r + dr >= 0 && r + dr < 8 && c + dc >= 0 && c + dc < 8 &&
                              engine.cell(r + dr, c + dc) == clsWinMine::kMine;
            EXPECT_EQ(engine.cell(r, c), around) << r << "," << c;
        }
    }
    EXPECT_EQ(mines, 10);
}

TEST(MineEngine, MinesComeFromTheProgramsOneSeededGenerator)
{
    platform::FakeClockGuard clock;
    const auto fieldOf = [](const clsWinMine &e) {
        QString s;
        for (int r = 0; r < e.rows(); ++r)
            for (int c = 0; c < e.columns(); ++c)
                s += e.cell(r, c) == clsWinMine::kMine ? u'*' : u'.';
        return s;
    };
    clock->seed(42);
    const QString first = fieldOf(clsWinMine());
    clock->seed(42);
    EXPECT_EQ(fieldOf(clsWinMine()), first);
    clock->seed(43);
    EXPECT_NE(fieldOf(clsWinMine()), first);

    // The densest field: 99 mines on 24 x 36 cells, all placed.
    FakeMineDisplay display;
    clsWinMine dense;
    dense.setFrmDisplay(&display);
    quint8 asked = 255;
    dense.SetMineFieldDimension(24, 36, asked, true);
    dense.NewGame();
    EXPECT_EQ(fieldOf(dense).count(u'*'), 99);
    EXPECT_EQ(display.label, "Mines Left : 99");
}

TEST(MineEngine, FieldLimits)
{
    const struct {
        int rows, columns, mines;
        bool custom;
        int wantRows, wantColumns, wantMines, wantAsked;
    } cases[] = {
        {16, 30, 100, false, 16, 30, 99, 100},  // Expert asks 100, keeps 99
        {8, 8, 5, false, 8, 8, 10, 5},
        {8, 8, 5, true, 8, 8, 12, 12},          // a fifth of 64
        {8, 8, 40, true, 8, 8, 16, 16},         // four thirds of 12
        {16, 16, 60, true, 16, 16, 60, 60},
        {3, 8, 12, true, 8, 8, 12, 12},
        {30, 8, 40, true, 24, 8, 40, 40},
        {8, 40, 60, true, 8, 36, 60, 60},
        {8, 40, 90, true, 8, 36, 76, 76},       // four thirds of 57
        {24, 36, 10, true, 24, 36, 99, 172},    // every largest custom field has 99
        {-32768, 32767, 0, true, 8, 36, 57, 57},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " " << c.mines << (c.custom ? " custom" : ""));
        FakeMineDisplay display;
        clsWinMine engine;
        engine.setFrmDisplay(&display);
        quint8 asked = quint8(c.mines);
        engine.SetMineFieldDimension(qint16(c.rows), qint16(c.columns), asked, c.custom);
        EXPECT_EQ(engine.rows(), c.wantRows);
        EXPECT_EQ(engine.columns(), c.wantColumns);
        EXPECT_EQ(engine.mineCount(), c.wantMines);
        EXPECT_EQ(asked, c.wantAsked);
        EXPECT_EQ(display.rows, c.wantRows);
        EXPECT_EQ(display.columns, c.wantColumns);
        EXPECT_EQ(display.label, pastimes::MinesLeftCaption(c.wantMines));
        // A press on the resized field starts its game with that many mines.
        engine.mblnNewGame = true;
        engine.BeginHitTest(kLeft, 1, 1);
        int mines = 0;
        for (int r = 0; r < engine.rows(); ++r)
            for (int col = 0; col < engine.columns(); ++col)
                mines += engine.cell(r, col) == clsWinMine::kMine;
        EXPECT_EQ(mines, c.wantMines);
    }
}

TEST(MineEngine, RightPressesCycleFlagQuestionAndNothing)
{
    Field f(kOneMine);
    f.right(0, 0);
    EXPECT_EQ(f.engine.mark(0, 0), 3);  // a wrong flag, first in its list
    EXPECT_EQ(f.display.surface[0][0], u'F');
    EXPECT_EQ(f.display.label, "Mines Left : 0");
    f.right(0, 0);
    EXPECT_EQ(f.engine.mark(0, 0), clsWinMine::kQuestion);
    EXPECT_EQ(f.display.surface[0][0], u'?');
    EXPECT_EQ(f.display.label, "Mines Left : 1");
    EXPECT_TRUE(f.engine.wrongFlags().empty());
    f.right(0, 0);
    EXPECT_EQ(f.engine.mark(0, 0), clsWinMine::kNoMark);
    EXPECT_EQ(f.display.surface[0][0], u'.');
    EXPECT_TRUE(f.display.boxes.empty());
}

TEST(MineEngine, NoMoreFlagsThanMinesUntilOneIsTakenBack)
{
    Field f(kOneMine);
    f.right(0, 0);  // wrong: the one flag is spent
    f.right(7, 7);
    ASSERT_EQ(f.display.boxes.size(), 1u);
    EXPECT_EQ(f.display.boxes[0].text, "Can't Mark Any More Mines!\r\nOne or more Mines have been wrongly marked.\r\n"
                                       "UnMark one or more mines with the right mouse button.");
    EXPECT_EQ(f.display.boxes[0].style, platform::vbCritical);
    EXPECT_EQ(f.display.boxes[0].title, "Corvanth");
    EXPECT_EQ(f.engine.mark(7, 7), 0);
    EXPECT_EQ(f.display.surface[7][7], u'.');
    EXPECT_EQ(f.engine.flagCount(), 1);

    f.right(0, 0);  // back to a question mark
    f.right(3, 3);  // the mine: flagged, and the game is won
    EXPECT_EQ(f.engine.mark(3, 3), clsWinMine::kFlagOnMine);
    ASSERT_EQ(f.display.boxes.size(), 2u);
    EXPECT_EQ(f.display.boxes[1].text, "Congratulations!\r\nYou have won.\r\n");
    EXPECT_EQ(f.display.boxes[1].style, platform::vbInformation);
    EXPECT_TRUE(f.engine.mblnNewGame);
}

TEST(MineEngine, OpeningEverySafeCellDoesNotWinOnlyFlaggingEveryMineDoes)
{
    Field f(kOneMine);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (!(r == 3 && c == 3))
                f.left(r, c);
    EXPECT_TRUE(f.display.boxes.empty());
    EXPECT_FALSE(f.engine.mblnNewGame);
    // A new press after a win starts a new field first; a right press then
    // flags a cell of the new one.
    f.right(3, 3);
    EXPECT_TRUE(f.engine.mblnNewGame);
    f.right(0, 0);
    EXPECT_EQ(f.engine.mineCount(), 1);
    EXPECT_EQ(f.engine.flagCount(), 1);
    EXPECT_GE(f.engine.mark(0, 0), 2);
    EXPECT_EQ(f.display.surface.join("").count(u'F'), 1);
}

TEST(MineEngine, TakingBackAWrongFlagRenumbersTheOnesAfterIt)
{
    Field f({"**......", "**......", "**......", "........", "........", "........", "........", "........"});
    f.right(7, 0);
    f.right(7, 1);
    f.right(7, 2);
    ASSERT_EQ(f.engine.wrongFlags().size(), 3u);
    f.right(7, 0);
    ASSERT_EQ(f.engine.wrongFlags().size(), 2u);
    EXPECT_EQ(f.engine.wrongFlags()[0].mintX, 1);
    EXPECT_EQ(f.engine.wrongFlags()[1].mintX, 2);
    EXPECT_EQ(f.engine.mark(7, 1), 3);
    EXPECT_EQ(f.engine.mark(7, 2), 4);
    EXPECT_EQ(f.engine.mark(7, 0), clsWinMine::kQuestion);
}

TEST(MineEngine, PressFeedbackAndReleases)
{
    Field f(kOneMine);
    f.right(0, 0);  // a flag
    // A left press on the flag shows nothing, and its release opens nothing.
    f.engine.BeginHitTest(kLeft, 2, 2);
    EXPECT_FALSE(f.display.anyOverlay());
    f.engine.EndHitTest(kLeft, 2, 2);
    EXPECT_EQ(f.display.surface[0][0], u'F');

    // A press shows the pressed cell; dragging onto the flag hides it;
    // dragging on moves it; releasing outside the field opens nothing.
    f.engine.BeginHitTest(kLeft, 5 * 16 + 1, 16 + 1);
    EXPECT_TRUE(f.display.overlays[int(MineOverlay::Pressed)]);
    EXPECT_EQ(f.display.overlayAt[int(MineOverlay::Pressed)], QPoint(80, 16));
    f.engine.TrackHitTest(kLeft, 3, 3);
    EXPECT_FALSE(f.display.anyOverlay());
    f.engine.TrackHitTest(kLeft, 6 * 16 + 2, 16 + 2);
    EXPECT_TRUE(f.display.overlays[int(MineOverlay::Pressed)]);
    EXPECT_EQ(f.display.overlayAt[int(MineOverlay::Pressed)], QPoint(96, 16));
    f.engine.EndHitTest(kLeft, 9 * 16, 3);
    EXPECT_EQ(f.display.surface.join(""), QString(8 * 8, u'.').replace(0, 1, "F"));

    // A question-marked cell shows its own pressed picture.
    f.right(0, 0);
    f.engine.BeginHitTest(kLeft, 3, 3);
    EXPECT_TRUE(f.display.overlays[int(MineOverlay::QsPressed)]);
    EXPECT_FALSE(f.display.overlays[int(MineOverlay::Pressed)]);
    f.engine.EndHitTest(kLeft, 3, 3);
    EXPECT_FALSE(f.display.anyOverlay());
}

TEST(MineEngine, ANumberOpensAloneAndStaysOpen)
{
    Field f(kOneMine);
    f.left(2, 2);
    EXPECT_EQ(f.display.surface[2][2], u'1');
    EXPECT_EQ(f.engine.cell(2, 2), 1 + clsWinMine::kOpened);
    EXPECT_EQ(f.display.surface.join("").count(u'.'), 63);
    // An opened number takes no presses of either button.
    f.right(2, 2);
    EXPECT_EQ(f.engine.mark(2, 2), 0);
    f.engine.BeginHitTest(kLeft, 2 * 16, 2 * 16);
    EXPECT_FALSE(f.display.anyOverlay());
}

TEST(MineEngine, LosingShowsTheMinesTheBlastAndTheWrongFlags)
{
    Field f({"*.*.*...", "........", "........", "........", "........", "........", "........", "*......."});
    f.right(0, 0);  // a correct flag: stays a flag
    f.right(0, 2);
    f.right(0, 2);  // question-marked mine: shown as a mine
    f.right(3, 3);  // a wrong flag
    f.left(7, 0);   // the hit
    EXPECT_EQ(f.display.surface[0], "F.*.*...");
    EXPECT_EQ(f.display.surface[3][3], u'W');
    EXPECT_EQ(f.display.surface[7][0], u'X');
    ASSERT_EQ(f.display.boxes.size(), 1u);
    EXPECT_EQ(f.display.boxes[0].text, "You Lose!");
    EXPECT_EQ(f.display.boxes[0].style, platform::vbExclamation);
    EXPECT_TRUE(f.engine.mblnNewGame);

    // The next press starts a new field: counters 0, no wrong flags, a clear surface.
    f.engine.BeginHitTest(kRight, 200, 200);
    EXPECT_EQ(f.engine.flagCount(), 0);
    EXPECT_TRUE(f.engine.wrongFlags().empty());
    EXPECT_EQ(f.display.surface.join("").count(u'.'), 64);
}

// Clicking an empty cell opens its region of empty cells (diagonal contact
// included) with every cell that touches it.
TEST(MineEngine, RegionOpening)
{
    const struct {
        const char *name;
        QStringList mines;
        int row, col;
        QStringList shown;
    } cases[] = {
        {"a region in the corner, closed off by a wall of mines",
         {"..*.....", "..*.....", "***.....", "........", "........", "........", "........", "........"},
         0, 0,
         {"o2......", "25......", "........", "........", "........", "........", "........", "........"}},
        {"a region touching all four edges around one mine",
         kOneMine,
         7, 7,
         {"oooooooo", "oooooooo", "oo111ooo", "oo1.1ooo", "oo111ooo", "oooooooo", "oooooooo", "oooooooo"}},
        {"a start row empty up to column 0",
         {"........", "........", "........", "********", "........", "........", "........", "........"},
         1, 4,
         {"oooooooo", "oooooooo", "23333332", "........", "........", "........", "........", "........"}},
        {"a group of numbers inside the region: the scan meets it first",
         {"........", "........", "........", "....*...", "........", "........", "........", "*******."},
         3, 7,
         {"oooooooo", "oooooooo", "ooo111oo", "ooo1.1oo", "ooo111oo", "oooooooo", "23333321", "........"}},
        {"a pocket joined to the rest only corner to corner: its outline touches itself",
         {"...*....", "........", "........", "*.......", "........", "........", "........", "........"},
         0, 0,
         {"oo1.1ooo", "oo111ooo", "11oooooo", ".1oooooo", "11oooooo", "oooooooo", "oooooooo", "oooooooo"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Field f(c.mines);
        f.left(c.row, c.col);
        EXPECT_EQ(f.display.surface, c.shown);
        EXPECT_TRUE(f.display.boxes.empty());
    }
}

TEST(MineEngine, MarksInsideAnOpenedRegionStay)
{
    Field f(kOneMine);
    f.right(2, 2);
    f.right(2, 2);  // a question mark on a number
    f.right(0, 0);  // a wrong flag on an empty cell
    f.left(7, 7);
    EXPECT_EQ(f.display.surface[0][0], u'F');
    EXPECT_EQ(f.engine.mark(0, 0), 3);
    EXPECT_EQ(f.display.surface[2][2], u'?');
    EXPECT_EQ(f.engine.cell(2, 2), 1);  // left alone: not opened
    EXPECT_EQ(f.engine.flagCount(), 1);

    // A question-marked number opened by a click keeps its mark: the next
    // fill over it draws the question mark again.
    f.left(2, 2);
    EXPECT_EQ(f.display.surface[2][2], u'1');
    EXPECT_EQ(f.engine.mark(2, 2), clsWinMine::kQuestion);
    f.left(7, 7);
    EXPECT_EQ(f.display.surface[2][2], u'?');

    // An opened empty cell still takes presses: the release opens again, a
    // right press flags it.
    f.engine.BeginHitTest(kLeft, 7 * 16, 7 * 16);
    EXPECT_TRUE(f.display.overlays[int(MineOverlay::Pressed)]);
    f.engine.EndHitTest(kLeft, 7 * 16, 7 * 16);
    f.right(0, 0);  // the one flag back to a question mark
    f.right(6, 6);
    EXPECT_EQ(f.display.surface[6][6], u'F');
}
