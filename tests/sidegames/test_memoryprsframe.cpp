// The memory and paper-rock-scissors boards on the side-game frame: each
// hands its own end-match id to the End Matches menu and stays enabled, and
// each shows its own sponsor slot, refreshed every thirty seconds.
#include "tests/sidegames/sidegame_fixture.h"

#include "lobby/sponsor.h"
#include "platform/clock.h"
#include "platform/webpane.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "tests/support/endmatchmenu_recorder.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Checks behaviour that the two boards share by running one test body over a table of rows. Each
// row opens its form and hands it back as a SideGameFrame pointer, so the tests touch frame
// members only and take what differs from the row. A board opened in the loop stays loaded until
// TearDown, which unloads both before the base fixture's own teardown.
class MemoryAndPrsFrame : public sidegametest::SideGameTest {
protected:
    void TearDown() override
    {
        Forms::unload<frmmemory>();
        Forms::unload<frmprs>();
        SideGameTest::TearDown();
    }
};

struct BoardRow {
    const char *endMatchId;
    // A function and not a pointer: the table is built before any test runs, and the form is
    // fetched only when a test calls this.
    std::function<sidegames::SideGameFrame *()> open;
    bool cycleTimer;
};
const BoardRow kBoards[] = {
    {"memory", [] { return static_cast<sidegames::SideGameFrame *>(&Forms::get<frmmemory>()); }, true},
    {"prs", [] { return static_cast<sidegames::SideGameFrame *>(&Forms::get<frmprs>()); }, false},
};

}  // namespace

TEST_F(MemoryAndPrsFrame, EndMatchTriggerAsksForTheBoardsEndAndLeavesItEnabled)
{
    for (const BoardRow &row : kBoards) {
        SCOPED_TRACE(row.endMatchId);
        testutil::EndMatchMenuRecorder menu;
        sidegames::SideGameFrame *board = row.open();
        board->show();
        emit board->trigger_endmatch->Click();
        EXPECT_EQ(menu.asked, QStringList{QLatin1String(row.endMatchId)});
        EXPECT_TRUE(board->isEnabled()) << "the request leaves the board playable";
    }
}

TEST_F(MemoryAndPrsFrame, EachBoardShowsItsSponsorSlot)
{
    platform::FakeClockGuard clock;
    web.setRoute("/gamefiles/top.shtml", "<html><head><title>Top</title></head><body>sponsor</body></html>");
    for (const BoardRow &row : kBoards) {
        SCOPED_TRACE(row.endMatchId);
        // Read before the board opens, because opening it already counts as one refresh.
        const qint64 before = glngSponsorRefreshes;
        sidegames::SideGameFrame *board = row.open();
        EXPECT_EQ(glngSponsorRefreshes, before + 1);
        EXPECT_TRUE(board->Timer2->Enabled());
        EXPECT_EQ(board->WebBrowser1->toolTip(), "Win Tokens for 10 Clicks");
        EXPECT_EQ(board->tmrcycle != nullptr, row.cycleTimer);
        ASSERT_TRUE(testutil::waitUntil([&] { return board->WebBrowser1->LocationURL() == SponsorTopPage(); }));
        // A lower bound, as the memory board is still loaded during the second row and its timer
        // may add refreshes.
        clock->advance(30000);
        EXPECT_GE(glngSponsorRefreshes, before + 2);
    }
}
