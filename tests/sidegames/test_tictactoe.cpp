// Tic-tac-toe against a scripted server: the challenger's opening, turns,
// clicks and the server's marks, a game played to its end, the countdown's
// forfeit, malformed lines and an acceptance of a withdrawn challenge.
#include "tests/sidegames/sidegame_fixture.h"

#include "core/session.h"
#include "platform/clock.h"
#include "tests/support/shownbox.h"

#include <QApplication>
#include <QWindow>
#include <gtest/gtest.h>

using frmcontest::ServeLines;

namespace {

class TicTacToe : public sidegametest::SideGameTest {
protected:
    // The challenger's client after the acceptance: seat 1, board open.
    frmtictactoe &openAsChallenger(frmCon &con)
    {
        con.versus = QStringLiteral("Zed");
        con.creator = false;
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("TTTYES")}));
        frmtictactoe *board = Forms::loaded<frmtictactoe>();
        EXPECT_NE(board, nullptr);
        return *board;
    }

    // What each spot shows: "X", "O" or "." when free.
    static QString spots(const frmtictactoe &board)
    {
        QString shown;
        for (int i = 0; i < 9; ++i)
            shown += board.ShowsX(i) ? QLatin1Char('X') : board.ShowsO(i) ? QLatin1Char('O') : QLatin1Char('.');
        return shown;
    }
};

}  // namespace

TEST_F(TicTacToe, ChallengerOpensAnEmptyBoardAndLeavesTheWaitingBox)
{
    frmCon &con = connectTo(server);
    Forms::get<frmchallengewaiting>().show();
    // A board left from an earlier game still shows its marks.
    frmtictactoe &old = Forms::get<frmtictactoe>();
    old.MarkSpot(4, QStringLiteral("X"));

    frmtictactoe &board = openAsChallenger(con);
    EXPECT_EQ(&board, &old) << "the open board is reused, and emptied";
    EXPECT_TRUE(con.creator);
    EXPECT_TRUE(board.isVisible());
    EXPECT_EQ(board.windowTitle(), "Tic Tac Toe");
    EXPECT_EQ(spots(board), ".........");
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_FALSE(visible(board.playerturn[2]));
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(gintTttMatch, -1) << "the match is on for the challenger too";
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(TicTacToe, GamePlayedToItsEndLineByLine)
{
    frmCon &con = connectTo(server);
    frmtictactoe &board = openAsChallenger(con);

    // Own turn: the marker and the full countdown.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));
    EXPECT_TRUE(visible(board.playerturn[1]));
    EXPECT_FALSE(visible(board.playerturn[2]));
    EXPECT_TRUE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.Timerints, 180);

    // A click on a free spot sends it and hides the own marker; a second
    // click before the next turn line sends nothing.
    board.lblspot_Click(4);
    EXPECT_TRUE(server.expectLine(QStringLiteral("TTTSPOT 4")));
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_EQ(spots(board), ".........") << "the spot waits for the server";
    EXPECT_TRUE(board.TimerTurn->Enabled()) << "the countdown runs until the next turn line";
    board.lblspot_Click(0);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    // The server's answer and the opponent's turn: the countdown stops.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTSPOT 4 X"), QStringLiteral("TTTTURN 2")}));
    EXPECT_EQ(spots(board), "....X....");
    EXPECT_FALSE(visible(board.playerturn[1]));
    EXPECT_TRUE(visible(board.playerturn[2]));
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.Timerints, 0);
    EXPECT_EQ(board.timeleft->text(), "");
    // Clicks on the opponent's turn send nothing.
    board.lblspot_Click(0);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTSPOT 0 O"), QStringLiteral("TTTTURN 1")}));
    // A marked spot on the own turn: nothing sent, the marker stays.
    board.lblspot_Click(0);
    board.lblspot_Click(4);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_TRUE(visible(board.playerturn[1]));

    // Two more rounds, and X has the diagonal.
    board.lblspot_Click(2);
    EXPECT_TRUE(server.expectLine(QStringLiteral("TTTSPOT 2")));
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTSPOT 2 X"), QStringLiteral("TTTTURN 2"),
                                    QStringLiteral("TTTSPOT 1 O"), QStringLiteral("TTTTURN 1")}));
    board.lblspot_Click(6);
    EXPECT_TRUE(server.expectLine(QStringLiteral("TTTSPOT 6")));
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTSPOT 6 X")}));
    EXPECT_EQ(spots(board), "OOX.X.X..");

    // The result closes the board: the match state is cleared and this
    // player is free for challenges again.
    gintBusy = -1;
    gintTttMatch = -1;
    Forms::unload<frmtictactoe>();
    EXPECT_EQ(gintBusy, 0);
    EXPECT_EQ(gintTttMatch, 0);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1"), QStringLiteral("TTTSPOT 3 X")}));
    EXPECT_FALSE(Forms::isLoaded<frmtictactoe>()) << "a late line opens no board";
}

TEST_F(TicTacToe, AcceptingSideIsPlayerTwo)
{
    frmCon &con = connectTo(server);
    // The acceptance opened the board and cleared the seat.
    con.creator = false;
    frmtictactoe &board = Forms::get<frmtictactoe>();
    board.show();

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));
    EXPECT_TRUE(visible(board.playerturn[1]));
    EXPECT_FALSE(board.TimerTurn->Enabled());
    board.lblspot_Click(3);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 2")}));
    EXPECT_TRUE(visible(board.playerturn[2]));
    EXPECT_TRUE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.Timerints, 180);
    board.lblspot_Click(3);
    EXPECT_TRUE(server.expectLine(QStringLiteral("TTTSPOT 3")));
    EXPECT_FALSE(visible(board.playerturn[2]));
}

TEST_F(TicTacToe, MarkIsXOnlyForACapitalXAndReplacesWhatWasThere)
{
    frmCon &con = connectTo(server);
    frmtictactoe &board = openAsChallenger(con);
    struct Case {
        const char *line;
        const char *shown;
    };
    const Case cases[] = {
        {"TTTSPOT 4 X", "....X...."},
        {"TTTSPOT 4 x", "....O...."},  // lower case is not X
        {"TTTSPOT 4 X", "....X...."},
        {"TTTSPOT 8", "....X...O"},    // no mark at all is O too
        {"TTTSPOT 8 X", "....X...X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.line)}));
        EXPECT_EQ(spots(board), c.shown);
    }
    EXPECT_FALSE(visible(board.playerturn[1])) << "marks touch no marker";
}

TEST_F(TicTacToe, NumbersOutsideTheBoardAreIgnored)
{
    frmCon &con = connectTo(server);
    frmtictactoe &board = openAsChallenger(con);
    struct Case {
        const char *line;
        const char *shown;  // after the line, from an empty board
    };
    const Case cases[] = {
        {"TTTSPOT 9 X", "........."},
        {"TTTSPOT -1 X", "........."},
        {"TTTSPOT 99999999999999999999 X", "........."},
        {"TTTSPOT 8.6 X", "........."},  // rounds to 9
        {"TTTSPOT 8.5 X", "........X"},  // half to even: 8
        {"TTTSPOT 4.5 X", "....X...."},  // half to even: 4
        {"TTTSPOT abc X", "X........"},  // no number: spot 0
        {"TTTSPOT  X", "X........"},     // an empty field: spot 0
        {"TTTSPOT 7junk X", ".......X."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        board.EmptySpots();
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.line)}));
        EXPECT_EQ(spots(board), c.shown);
    }

    // A turn line with another mover only shows the board: markers and
    // countdown stay as they were.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));
    expectLinesOnlyShowTheBoard(board, {"TTTTURN 3", "TTTTURN 0", "TTTTURN", "TTTTURN 01", "TTTTURN -1"}, 1,
                                board.TimerTurn, true);
}

TEST_F(TicTacToe, OwnTurnLeftForThreeMinutesForfeitsTheMatch)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    gintTopBannerClicks = 2;
    gintBottomBannerClicks = 1;
    glngAdminMinutes = 7;
    frmtictactoe &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));

    clock->advance(1000);
    EXPECT_EQ(board.timeleft->text(), "179");
    clock->advance(178000);
    EXPECT_EQ(board.timeleft->text(), "1");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_TRUE(boxes.records().empty());

    clock->advance(1000);
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT /me timed out.  3 minute game idle limit has been reached.")));
    EXPECT_TRUE(server.expectLine(QStringLiteral("QUIT 2 1 7")));
    EXPECT_EQ(board.timeleft->text(), "Time is up!");
    EXPECT_FALSE(board.TimerTurn->Enabled());
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "You ran out of time for your turn and forfeited the match.");
    EXPECT_EQ(boxes.records()[0].title, platform::AppTitle());

    clock->advance(600000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "the forfeit is sent once";
    EXPECT_TRUE(Forms::isLoaded<frmtictactoe>()) << "what follows is the server's";
}

TEST_F(TicTacToe, TheForfeitBoxBelongsToTheBoardWhileThePlayerIsInAnotherProgram)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmtictactoe &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));
    board.show();
    clock->advance(179000);
    // The turn runs out while no window of the program's is active: the box
    // must not stand on its own, where a click on the board would bury it.
    QApplication::setActiveWindow(nullptr);
    const std::optional<testsupport::ShownBox> shown = testsupport::CatchBox([&] { clock->advance(1000); });
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->title, platform::AppTitle());
    EXPECT_TRUE(shown->topLevel);
    EXPECT_EQ(shown->owner, board.windowHandle());
}

TEST_F(TicTacToe, TurnLineBeforeTheTimeIsUpStartsTheCountAgain)
{
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmtictactoe &board = openAsChallenger(con);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTTURN 1")}));
    clock->advance(170000);
    board.lblspot_Click(4);
    EXPECT_TRUE(server.expectLine(QStringLiteral("TTTSPOT 4")));
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTSPOT 4 X"), QStringLiteral("TTTTURN 2")}));
    clock->advance(60000);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("TTTSPOT 0 O"), QStringLiteral("TTTTURN 1")}));
    EXPECT_EQ(board.Timerints, 180);
    clock->advance(179000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_EQ(board.timeleft->text(), "1");
}

TEST_F(TicTacToe, AcceptanceOfAWithdrawnChallengeIsRefusedAndOpensNoBoard)
{
    frmCon &con = connectTo(server);
    withdrawChallenge(con);
    ASSERT_NO_FATAL_FAILURE(expectAcceptanceRefused<frmtictactoe>(
        {QStringLiteral("TTTYES")}, {QStringLiteral("TTTTURN 1"), QStringLiteral("TTTSPOT 4 X")}));
    EXPECT_FALSE(con.creator);
}
