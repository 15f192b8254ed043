// What every side-game board shares, on the tic-tac-toe board: the window
// frame, the end-match trigger, the sponsor pane, an agreed stalemate and the
// board closed by the end of the match.
#include "tests/sidegames/sidegame_fixture.h"

#include "cardmatch/frmendmatch.h"
#include "lobby/sponsor.h"
#include "platform/clock.h"
#include "platform/webpane.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "tests/support/endmatchmenu_recorder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>
#include <gtest/gtest.h>

using frmcontest::ServeLines;

namespace {

class SideFrame : public sidegametest::SideGameTest {
protected:
    // A side match opened afresh on the challenger's side by its opening
    // lines against Zed; its board, or nullptr when none opened.
    QWidget *openAsChallenger(frmCon &con, const QStringList &opening, QWidget *(*board)())
    {
        ClearMatchVariables(0);
        con.versus = QStringLiteral("Zed");
        con.creator = false;
        EXPECT_TRUE(frmcontest::ServeLines(server, opening));
        return board();
    }
};

template <class Board>
QWidget *LoadedBoard()
{
    return Forms::loaded<Board>();
}

}  // namespace

TEST_F(SideFrame, BoardCannotBeClosedByThePlayer)
{
    frmtictactoe &board = Forms::get<frmtictactoe>();
    board.show();
    EXPECT_FALSE(board.close());
    EXPECT_TRUE(board.isVisible());
    EXPECT_FALSE(board.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(board.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(board.size(), QSize(500, 499));
}

TEST_F(SideFrame, EndMatchTriggerBeepsAndPopsUpTheMenuForTheBoard)
{
    testutil::EndMatchMenuRecorder menu;
    frmtictactoe &board = Forms::get<frmtictactoe>();
    emit board.trigger_endmatch->Click();
    EXPECT_EQ(menu.asked, QStringList({"tictactoe"}));
    EXPECT_TRUE(played(sndBeep));
}

TEST_F(SideFrame, AgreedStalemateStopsTheTurnClockOfTheBoardItLeavesOpen)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    con.creator = true;
    frmtictactoe &board = Forms::get<frmtictactoe>();
    board.show();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));
    clock->advance(100000);

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("STALEMATE 1")}));
    EXPECT_TRUE(Forms::isLoaded<frmtictactoe>()) << "the board stays until the next result";
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.timeleft->text(), "");
    clock->advance(600000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "no idle QUIT follows an agreed stalemate";
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(SideFrame, ClosingTheBoardStopsItsTimersAndFreesThePlayer)
{
    platform::FakeClockGuard clock;
    connectTo(server);
    Forms::get<frmCon>().creator = true;
    frmtictactoe &board = Forms::get<frmtictactoe>();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));
    EXPECT_TRUE(board.Timer2->Enabled());
    gintBusy = -1;
    gintChallengeCancelled = 1;
    gstrRandom = QStringLiteral("1");
    Forms::unload<frmtictactoe>();
    EXPECT_EQ(gintBusy, 0);
    EXPECT_EQ(gintChallengeCancelled, 0);
    EXPECT_EQ(gstrRandom, "0") << "the rules are cleared";
    clock->advance(600000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(SideFrame, SponsorPaneShowsItsSlotAndRefreshesEveryThirtySeconds)
{
    platform::FakeClockGuard clock;
    web.setRoute("/gamefiles/top.shtml", "<html><head><title>Top</title></head><body>sponsor</body></html>");
    const qint64 before = glngSponsorRefreshes;
    frmtictactoe &board = Forms::get<frmtictactoe>();
    EXPECT_EQ(glngSponsorRefreshes, before + 1);
    EXPECT_TRUE(board.Timer2->Enabled());
    EXPECT_EQ(board.Timer2->Interval(), 30000);
    EXPECT_EQ(board.WebBrowser1->toolTip(), "Win Tokens for 10 Clicks");
    ASSERT_TRUE(testutil::waitUntil([&] { return board.WebBrowser1->LocationURL() == SponsorTopPage(); }));
    clock->advance(30000);
    EXPECT_EQ(glngSponsorRefreshes, before + 2);
    EXPECT_TRUE(board.Timer2->Enabled());
}

TEST_F(SideFrame, TheChallengersSideOfEverySideGameTakesPartInStalemates)
{
    frmCon &con = connectTo(server);
    const struct {
        const char *game;
        QStringList opening;  // the challenger's lines up to the open board
        int *flag;
        // The end-match box an offer opens, and whether a request goes out;
        // no offer reaches a connect-four board, so neither.
        const char *offerTag;
        QWidget *(*board)();
    } games[] = {
        {"tic-tac-toe", {"TTTYES"}, &gintTttMatch, "stalematettt", &LoadedBoard<frmtictactoe>},
        {"memory", {"MEMORYYES"}, &gintMemoryMatch, "stalematememory", &LoadedBoard<frmmemory>},
        {"connect four", {"C4YES", "C4START"}, &gintC4Match, nullptr, &LoadedBoard<frmconnect4>},
    };
    for (const auto &g : games) {
        SCOPED_TRACE(g.game);
        QWidget *board = openAsChallenger(con, g.opening, g.board);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(*g.flag, -1);

        // The own request.
        MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate->trigger();
        if (g.offerTag)
            EXPECT_TRUE(server.expectLine(QStringLiteral("STALEMATE"))) << server.lastError().toStdString();
        else
            EXPECT_TRUE(linesUntilQuiet().isEmpty());

        // The opponent's offer reaches the board.
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("STALEMATE 0")}));
        if (g.offerTag) {
            ASSERT_TRUE(Forms::isLoaded<frmendmatch>());
            EXPECT_EQ(Forms::loaded<frmendmatch>()->Tag, g.offerTag);
            EXPECT_FALSE(board->isEnabled()) << "the board waits for the answer";
        } else {
            EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
        }
        Forms::unload<frmendmatch>();
        Forms::unload<frmtictactoe>();
        Forms::unload<frmmemory>();
        Forms::unload<frmconnect4>();
    }
}

// What a window offers the window system: the native window's flags, from
// which the platform writes the window manager's hints, and the widget's own,
// which must say the same.
static bool CloseOffered(const QWidget *w)
{
    const bool widget = w->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    const bool native = w->windowHandle() && w->windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint);
    EXPECT_EQ(widget, native) << "the widget and its native window disagree";
    return native;
}

TEST_F(SideFrame, ABoardOffersTheWindowSystemsCloseOnlyOnceItsMatchIsOver)
{
    frmCon &con = connectTo(server);
    const struct {
        const char *game;
        QStringList opening;  // the challenger's lines up to the open board
        QWidget *(*board)();
        void (*unload)();
    } games[] = {
        {"tic-tac-toe", {"TTTYES"}, &LoadedBoard<frmtictactoe>, &Forms::unload<frmtictactoe>},
        {"memory", {"MEMORYYES"}, &LoadedBoard<frmmemory>, &Forms::unload<frmmemory>},
        {"paper-rock-scissors", {"PRSYES 1"}, &LoadedBoard<frmprs>, &Forms::unload<frmprs>},
        {"connect four", {"C4YES", "C4START"}, &LoadedBoard<frmconnect4>, &Forms::unload<frmconnect4>},
    };
    for (const auto &g : games) {
        SCOPED_TRACE(g.game);
        QWidget *board = openAsChallenger(con, g.opening, g.board);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->isVisible());
        EXPECT_FALSE(CloseOffered(board)) << "offered during the match";

        // Both players agree: the board stays, now with its close, where it
        // stood and as it was (the same native window, not made afresh).
        const QPoint at = board->pos();
        const QWindow *native = board->windowHandle();
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("STALEMATE 1")}));
        ASSERT_EQ(g.board(), board);
        EXPECT_TRUE(CloseOffered(board)) << "not offered once the match is over";
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->pos(), at);
        EXPECT_EQ(board->windowHandle(), native);

        // The next match of its kind opens on the board left open: the close
        // is taken back.
        ASSERT_TRUE(ServeLines(server, g.opening));
        ASSERT_EQ(g.board(), board);
        EXPECT_FALSE(CloseOffered(board)) << "offered during the next match";

        // Over again, the window system's close takes the board away.
        gintBusy = -1;
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("STALEMATE 1")}));
        ASSERT_TRUE(CloseOffered(board));
        board->close();
        EXPECT_TRUE(testutil::waitUntil([&] { return g.board() == nullptr; })) << "the close left the board";
        EXPECT_EQ(gintBusy, 0) << "the player is not free for challenges";
        g.unload();
    }
}
