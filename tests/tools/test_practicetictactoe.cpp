// The client itself playing tic-tac-toe to its end in the practice lobby
// against a second player there, a plain socket or a second client: the
// challenge sent from the lobby's menu and accepted, every own mark set by a
// click on the board, the other player's marks arriving on it, and the end:
// the boards closed and the result boxes showing the win and the loss.
#include "challenges/frmchallenge.h"
#include "challenges/challengemenu.h"
#include "challenges/frmchallengewaiting.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "sidegames/frmtictactoe.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tests/tools/sidegame_client.h"
#include "tools/practiceserver/sidegameend.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <string>

using practicetest::ClickOn;
using practicetest::Player;
using practicetest::SelectPlayer;

namespace {

class PracticeTicTacToeClient : public practicetest::ClientInLobby {};

// The board is ready for the next own mark in seat (1 X, 2 O): every mark
// played so far is shown (xs crosses and os circles) and the own turn marker
// is up. The marker alone does not say it: after the own click it stays up
// until the server's turn line arrives, which may be after the server has
// already passed the mark on; a click then is out of turn and sends nothing.
bool ReadyForMark(const QPointer<frmtictactoe> &board, int seat, int xs, int os)
{
    if (!board || !board->playerturn[seat]->isVisibleTo(board))
        return false;
    int shownXs = 0;
    int shownOs = 0;
    for (int spot = 0; spot < 9; ++spot) {
        shownXs += board->ShowsX(spot);
        shownOs += board->ShowsO(spot);
    }
    return shownXs == xs && shownOs == os;
}

}  // namespace

TEST_F(PracticeTicTacToeClient, TheClientWinsAGameToTheResultBox)
{
    ASSERT_TRUE(logIn("alice"));
    frmchildchat &lobby = *Forms::loaded<frmchildchat>();
    const QString gpBefore = lobby.lblgp->text();
    Player bob(server.gamePort(), "bob");

    // Alice challenges bob from the lobby's menu; bob accepts.
    ASSERT_TRUE(SelectPlayer(lobby, "bob"));
    MenuItems<challenges::GamesMenu>().mnutictactoe->trigger();
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("TTTCHALLENGE alice "); }));
    EXPECT_TRUE(Forms::isLoaded<frmchallengewaiting>());
    bob.send("TTTCHALLENGEYES alice");
    ASSERT_TRUE(bob.skipPast("TTTTURN 1"));
    // The end closes the board: it is looked at only while it is there.
    QPointer<frmtictactoe> board = practicetest::OpenBoard<frmtictactoe>();
    ASSERT_FALSE(board.isNull());
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    EXPECT_TRUE(Forms::get<frmCon>().creator) << "the challenger is seat 1, X";

    // Alice (X) clicks 4, 2, 3 and 5, the middle row; bob (O) takes 0, 6, 8.
    const int aliceSpots[] = {4, 2, 3, 5};
    const int bobSpots[] = {0, 6, 8};
    for (int turn = 0; turn < 7; ++turn) {
        SCOPED_TRACE(turn);
        const int spot = turn % 2 == 0 ? aliceSpots[turn / 2] : bobSpots[turn / 2];
        if (turn % 2 == 0) {
            ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[1]->isVisibleTo(board); }));
            EXPECT_FALSE(board->playerturn[2]->isVisibleTo(board));
            // A taken spot is no move: nothing goes out for it.
            if (turn > 0)
                ClickOn(board->lblspot[bobSpots[0]]);
            ClickOn(board->lblspot[spot]);
            ASSERT_TRUE(bob.skipPast(QStringLiteral("TTTSPOT %1 X").arg(spot)));
            if (turn == 6)
                break;
            ASSERT_TRUE(testutil::waitUntil([&] { return board && board->ShowsX(spot); }));
        } else {
            ASSERT_TRUE(bob.skipPast("TTTTURN 2"));
            ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[2]->isVisibleTo(board); }));
            EXPECT_FALSE(board->playerturn[1]->isVisibleTo(board));
            // Out of turn, a click sends nothing.
            ClickOn(board->lblspot[7]);
            bob.send(QStringLiteral("TTTSPOT %1").arg(spot));
            ASSERT_TRUE(testutil::waitUntil([&] { return board && board->ShowsO(spot); }));
            EXPECT_FALSE(board->ShowsX(spot));
        }
    }
    EXPECT_EQ(log.filter(QRegularExpression("^<- alice: TTTSPOT ")),
              QStringList({"<- alice: TTTSPOT 4", "<- alice: TTTSPOT 2", "<- alice: TTTSPOT 3", "<- alice: TTTSPOT 5"}))
        << "one line a move, none for a taken spot or out of turn";

    // The end: both players hear their result, alice's board closes and her
    // result box shows the win with no card to take.
    for (const QString &line : practicetest::FirstSideGameEndLines(2, 1, 0, "alice"))
        ASSERT_TRUE(bob.skipPast(line));
    for (const QString &line : practicetest::FirstSideGameEndLines(1, 1, 0, "bob"))
        ASSERT_TRUE(sentTo("alice", line));
    EXPECT_TRUE(practicetest::ShowsTheEnd<frmtictactoe>({"Win", "1-0", "bob", "1010 (+10)", "10 (+10)"}));
    EXPECT_TRUE(Forms::isGone(board.data()));
    EXPECT_EQ(lobby.lblgp->text(), QString::number(gpBefore.toLongLong() + 10));
    EXPECT_EQ(gintBusy, 0) << "free for the next challenge";

    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
}

// Two clients, each in its own process as on two machines: alice here, bob
// in a second run of this test program (the disabled test below, which only
// this test starts). Alice challenges from the menu, bob accepts from his
// challenge box, and both click their marks; alice's middle row wins, and
// both boards close to their result boxes (bob's side checks his).
TEST_F(PracticeTicTacToeClient, TwoClientsPlayAGameToItsEnd)
{
    practicetest::SecondClient bob("PracticeTicTacToeClient.DISABLED_SecondClientPlaysBob", server.httpBaseUrl());
    ASSERT_TRUE(bob.started());
    ASSERT_TRUE(logIn("alice"));
    ASSERT_TRUE(SelectPlayer(*Forms::loaded<frmchildchat>(), "bob", 60000)) << bob.said();
    MenuItems<challenges::GamesMenu>().mnutictactoe->trigger();
    QPointer<frmtictactoe> board = practicetest::OpenBoard<frmtictactoe>(30000);
    ASSERT_FALSE(board.isNull()) << bob.said();

    const int aliceSpots[] = {4, 2, 3, 5};
    for (int move = 0; move < 4; ++move) {
        const int spot = aliceSpots[move];
        SCOPED_TRACE(spot);
        ASSERT_TRUE(testutil::waitUntil([&] { return ReadyForMark(board, 1, move, move); }, 30000)) << bob.said();
        ClickOn(board->lblspot[spot]);
        ASSERT_TRUE(sentTo("bob", QStringLiteral("TTTSPOT %1 X").arg(spot)));
    }
    EXPECT_TRUE(practicetest::ShowsTheEnd<frmtictactoe>({"Win", "1-0", "bob", "1010 (+10)", "10 (+10)"}, 30000));
    for (const QString &line : practicetest::FirstSideGameEndLines(2, 1, 0, "alice"))
        EXPECT_TRUE(sentTo("bob", line));
    EXPECT_TRUE(bob.passed(30000));
    EXPECT_FALSE(platform::programEnded());
}

// Bob's side of the test above, run only by it in a second process: accepts
// alice's challenge, clicks his marks, and sees his board close to the result
// box of his loss.
TEST_F(PracticeTicTacToeClient, DISABLED_SecondClientPlaysBob)
{
    ASSERT_TRUE(practicetest::AcceptAsSecondClient(folder, clock, "bob", "alice"));
    QPointer<frmtictactoe> board = practicetest::OpenBoard<frmtictactoe>(30000);
    ASSERT_FALSE(board.isNull());
    EXPECT_FALSE(Forms::get<frmCon>().creator) << "the accepter is seat 2, O";
    const int bobSpots[] = {0, 6, 8};
    for (int move = 0; move < 3; ++move) {
        const int spot = bobSpots[move];
        SCOPED_TRACE(spot);
        ASSERT_TRUE(testutil::waitUntil([&] { return ReadyForMark(board, 2, move + 1, move); }, 30000));
        ClickOn(board->lblspot[spot]);
        // After the last mark alice's winning one may follow at once, and the
        // end closes the board: it may be gone by the time it is looked at.
        ASSERT_TRUE(testutil::waitUntil([&] { return !board || board->ShowsO(spot); }, 30000));
    }
    // Alice's fourth mark ends the game.
    EXPECT_TRUE(practicetest::ShowsTheEnd<frmtictactoe>({"Loss", "0-1", "alice", "995 (-5)", "2 (+2)"}, 30000));
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
}
