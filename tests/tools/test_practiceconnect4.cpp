// The client itself playing connect four to its end in the practice lobby
// against a player on a plain socket: the challenge sent from the lobby's
// menu and accepted, every own chip dropped by a click on a column's top
// cell, the move clock giving a turn up by itself, and the end: the board
// closed and the result box showing the win.
#include "core/forms.h"
#include "challenges/challengemenu.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "sidegames/frmconnect4.h"
#include "tests/tools/practice_players.h"
#include "tests/tools/sidegame_client.h"
#include "tools/practiceserver/sidegameend.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>

using practicetest::Player;

namespace {

class PracticeConnectFourClient : public practicetest::ClientInLobby {};

}  // namespace

// Alice (the challenger, blue, moving first) and bob fill column 6 in turn,
// so that its top cell is taken; alice then lays the bottom row from column
// 0 while bob stacks columns 5 and 4, lets her clock run out once, and wins
// with columns 0 to 3. Clicks on the full column and out of turn send nothing.
TEST_F(PracticeConnectFourClient, TheClientWinsAGameToTheResultBox)
{
    ASSERT_TRUE(logIn("alice"));
    frmchildchat &lobby = *Forms::loaded<frmchildchat>();
    const QString gpBefore = lobby.lblgp->text();
    Player bob(server.gamePort(), "bob");

    ASSERT_TRUE(practicetest::SelectPlayer(lobby, "bob"));
    MenuItems<challenges::GamesMenu>().mnuconnect4->trigger();
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("CONNECT4CHALLENGE alice "); }));
    bob.send("C4CHALLENGEYES alice");
    ASSERT_TRUE(bob.skipPast("C4TURN 1"));
    QPointer<frmconnect4> board = practicetest::OpenBoard<frmconnect4>();
    ASSERT_FALSE(board.isNull());
    EXPECT_TRUE(Forms::get<frmCon>().creator) << "the challenger is seat 1, blue";

    const auto aliceToMove = [&] { return board && board->playerturn[1]->isVisibleTo(board); };
    // Alice drops a chip into column by a click; bob hears where it lands.
    const auto aliceDrops = [&](int column, int cell) {
        if (!testutil::waitUntil(aliceToMove))
            return ::testing::AssertionFailure() << "alice is not to move";
        practicetest::ClickOn(board->chip[column]);
        if (!bob.skipPast(QStringLiteral("C4PLACED %1 1").arg(cell)))
            return ::testing::AssertionFailure() << "no chip of alice's landed in " << cell;
        return ::testing::AssertionSuccess();
    };
    // Bob drops a chip; alice's board shows it landed, and alice's clicks
    // meanwhile (a column with room, out of her turn) send nothing.
    const auto bobDrops = [&](int column, int cell) {
        if (!bob.skipPast("C4TURN 2") ||
            !testutil::waitUntil([&] { return board && board->playerturn[2]->isVisibleTo(board); }))
            return ::testing::AssertionFailure() << "bob is not to move";
        if (board->playerturn[1]->isVisibleTo(board))
            return ::testing::AssertionFailure() << "alice's marker shows on bob's turn";
        practicetest::ClickOn(board->chip[2]);
        bob.send(QStringLiteral("C4PLACE %1").arg(column));
        if (!testutil::waitUntil([&] { return board && !board->IsEmpty(cell); }))
            return ::testing::AssertionFailure() << "bob's chip is not shown in " << cell;
        return ::testing::AssertionSuccess();
    };

    // Column 6 filled from the bottom (cell 48) to the top (cell 6), alice
    // first and last.
    for (int row = 6; row >= 0; --row) {
        SCOPED_TRACE(row);
        const int cell = 7 * row + 6;
        ASSERT_TRUE(row % 2 == 0 ? aliceDrops(6, cell) : bobDrops(6, cell));
        ASSERT_TRUE(testutil::waitUntil([&] { return board && !board->IsEmpty(cell); }));
    }
    ASSERT_TRUE(bobDrops(5, 47));
    // The full column is no move: the click sends nothing and alice still
    // has the turn.
    ASSERT_TRUE(testutil::waitUntil(aliceToMove));
    practicetest::ClickOn(board->chip[6]);
    EXPECT_TRUE(board->playerturn[1]->isVisibleTo(board));
    ASSERT_TRUE(aliceDrops(0, 42));
    ASSERT_TRUE(bobDrops(5, 40));
    ASSERT_TRUE(aliceDrops(1, 43));
    ASSERT_TRUE(bobDrops(5, 33));

    // Alice lets her move clock run: one second short of the seven nothing
    // goes; at the seventh the client gives the turn up, and bob moves.
    ASSERT_TRUE(testutil::waitUntil(aliceToMove));
    clock->advance((frmconnect4::kMoveSeconds - 1) * 1000);
    EXPECT_EQ(board->lbltime->text(), "Time Left: 1");
    EXPECT_TRUE(board->playerturn[1]->isVisibleTo(board));
    clock->advance(1000);
    EXPECT_FALSE(board->playerturn[1]->isVisibleTo(board)) << "the turn is given up";
    ASSERT_TRUE(bobDrops(4, 46));
    ASSERT_TRUE(aliceDrops(2, 44));
    ASSERT_TRUE(bobDrops(4, 39));
    ASSERT_TRUE(aliceDrops(3, 45));

    EXPECT_EQ(log.filter(QRegularExpression("^<- alice: C4")).join(" | ").toStdString(),
              "<- alice: C4PLACE 6 | <- alice: C4PLACE 6 | <- alice: C4PLACE 6 | <- alice: C4PLACE 6 | "
              "<- alice: C4PLACE 0 | <- alice: C4PLACE 1 | <- alice: C4TURN | <- alice: C4PLACE 2 | "
              "<- alice: C4PLACE 3")
        << "one line a move or given-up turn, none for the full column or out of turn";

    // Four in the bottom row: both hear their result; alice's board closes
    // and her result box shows the win.
    for (const QString &line : practicetest::FirstSideGameEndLines(2, 1, 0, "alice"))
        ASSERT_TRUE(bob.skipPast(line));
    for (const QString &line : practicetest::FirstSideGameEndLines(1, 1, 0, "bob"))
        ASSERT_TRUE(sentTo("alice", line));
    EXPECT_TRUE(practicetest::ShowsTheEnd<frmconnect4>({"Win", "1-0", "bob", "1010 (+10)", "10 (+10)"}));
    EXPECT_TRUE(Forms::isGone(board.data()));
    EXPECT_EQ(lobby.lblgp->text(), QString::number(gpBefore.toLongLong() + 10));
    EXPECT_EQ(gintBusy, 0) << "free for the next challenge";

    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
}
