// Controls that a player reads as one row or one column stand in line: evenly
// spaced, without touching, on one height; the lines drawn on a board run
// straight.
#include "cardmatch/frmselectcards.h"
#include "challenges/frmtradebox.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmtictactoe.h"
#include "tests/support/testutil.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test runs against pictures copied into a temporary folder and against freshly reset
// globals, so positions and sizes come from windows loaded the same way each time.
class Alignment : public ::testing::Test {
protected:
    // Without a built program folder the tests are skipped, not failed. The skip returns at once,
    // so the globals are then left as they were, but TearDown still runs.
    void SetUp() override
    {
        // The pictures the windows load, in the test's own folder.
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
    }
    void TearDown() override
    {
        // A test opens only some of these windows, and a skipped one opens none, so each unload
        // may meet a window that was never loaded. The globals are reset only after all the
        // unloads.
        Forms::unload<frmselectcards>();
        Forms::unload<frmtradebox>();
        Forms::unload<frmmemory>();
        Forms::unload<frmCon>();
        ResetGlobals();
    }
    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
};

TEST_F(Alignment, RowsAndColumnsAreEvenlySpacedWithoutTouching)
{
    Forms::get<frmCon>();
    struct Row {
        const char *name;
        // Called inside the loop, so a window is opened only when its own entry is checked.
        std::function<std::vector<QWidget *>()> controls;
        bool column;  // false: a row, left to right
    };
    const Row table[] = {
        {"the card levels of Select Your Cards",
         [] {
             // The range is half open: it takes levels[1] to levels[10], ten controls, and leaves
             // out levels[0].
             auto &w = Forms::get<frmselectcards>();
             return std::vector<QWidget *>(w.levels + 1, w.levels + 11);
         },
         false},
        {"the composer's presets",
         [] {
             // The order here is the expected order from top to bottom. Two names swapped would
             // give a negative step and fail the touching check.
             auto &w = Forms::get<frmtradebox>();
             return std::vector<QWidget *>{w.imgzult,     w.imgferrol, w.imgvarne,  w.imgtormundel, w.imgyq,
                                           w.imgcoldun,   w.imgwendel, w.imgmossel, w.imgmorva};
         },
         true},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        const std::vector<QWidget *> controls = row.controls();
        // Spacing needs at least two steps to compare; with two controls the only step would be
        // compared with itself.
        ASSERT_GE(controls.size(), 3u);
        const auto start = [&](const QWidget *w) { return row.column ? w->y() : w->x(); };
        const auto extent = [&](const QWidget *w) { return row.column ? w->height() : w->width(); };
        // Every step is held against the first, not the one before it, so small differences cannot
        // add up: steps of 30, 31 and 32 fail at the third, though each differs from its neighbour
        // by only 1.
        const int firstStep = start(controls[1]) - start(controls[0]);
        for (size_t i = 1; i < controls.size(); ++i) {
            const int step = start(controls[i]) - start(controls[i - 1]);
            EXPECT_LE(std::abs(step - firstStep), 1) << "between " << i - 1 << " and " << i;
            // The step runs from start to start, so it must exceed the size of the earlier
            // control: one 20 wide at x 10 needs the next at 31 or beyond, as 30 would touch.
            EXPECT_GT(step, extent(controls[i - 1])) << controls[i - 1]->objectName().toStdString() << " touches "
                                                    << controls[i]->objectName().toStdString();
        }
    }
}

TEST_F(Alignment, TheMemoryScoresStandOnOneLine)
{
    Forms::get<frmCon>();
    auto &memory = Forms::get<frmmemory>();
    memory.SetScores(QStringLiteral("7"), QStringLiteral("12"));
    EXPECT_EQ(memory.player1_cards->y(), memory.player2_cards->y());
    EXPECT_EQ(memory.player1_cards->height(), memory.player2_cards->height());
}

TEST_F(Alignment, TheTicTacToeGridRunsStraight)
{
    const QList<QLine> lines = frmtictactoe::GridLines();
    // An empty list would pass the loop below without checking a line, so the count is settled
    // first.
    ASSERT_EQ(lines.size(), 4);
    for (const QLine &line : lines)
        EXPECT_TRUE(line.dx() == 0 || line.dy() == 0) << line.x1() << "," << line.y1() << " to " << line.x2() << ","
                                                      << line.y2();
}

}  // namespace
