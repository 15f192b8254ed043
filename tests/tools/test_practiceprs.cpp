// The client itself playing paper-rock-scissors to its end in the practice
// lobby against a player on a plain socket: the challenge sent from the
// lobby's menu and accepted, every own choice picked in the own list and
// submitted by a click, the opponent's choice and the score showing after
// each of the ten turns, and the end: the board closed and the result box
// showing the win.
#include "core/forms.h"
#include "challenges/challengemenu.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/listbox.h"
#include "platform/program.h"
#include "platform/timer.h"
#include "sidegames/frmprs.h"
#include "tests/tools/practice_players.h"
#include "tests/tools/sidegame_client.h"
#include "tools/practiceserver/prsreferee.h"
#include "tools/practiceserver/sidegameend.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <utility>

using practicetest::Player;

namespace {

class PracticePrsClient : public practicetest::ClientInLobby {};

// The choice (0 paper, 1 rock, 2 scissors) a picture shows; -1 for none.
int ChoiceShown(const frmprs &board, const QLabel *picture)
{
    const QImage shown = picture->pixmap().toImage();
    for (int choice = 0; choice < 3; ++choice)
        if (!shown.isNull() && shown == board.imlprs[choice + 1].toImage())
            return choice;
    return -1;
}

}  // namespace

// Ten turns: alice (the challenger, seat 1) wins five, bob three, two are
// drawn. Before alice's first choice, Submit sends nothing, nor does a choice
// looked at in bob's list; a second Submit in a turn sends nothing either.
TEST_F(PracticePrsClient, TheClientWinsAGameToTheResultBox)
{
    ASSERT_TRUE(logIn("alice"));
    frmchildchat &lobby = *Forms::loaded<frmchildchat>();
    const QString gpBefore = lobby.lblgp->text();
    Player bob(server.gamePort(), "bob");

    ASSERT_TRUE(practicetest::SelectPlayer(lobby, "bob"));
    MenuItems<challenges::GamesMenu>().mnuprs->trigger();
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("PRSCHALLENGE alice "); }));
    bob.send("PRSCHALLENGEYES alice");
    ASSERT_TRUE(bob.skipPast("PRSYES 0"));
    QPointer<frmprs> board = practicetest::OpenBoard<frmprs>();
    ASSERT_FALSE(board.isNull());
    EXPECT_TRUE(Forms::get<frmCon>().creator) << "the challenger is seat 1";

    // The board shows the turn's two choices for a moment before the next
    // turn clears them: a look every 100 ms of the program's time keeps the
    // last pair seen.
    std::pair<int, int> seen{-1, -1};
    platform::Timer look;
    look.setInterval(100);
    look.onTick = [&] {
        if (board && ChoiceShown(*board, board->imgprs[2]) >= 0)
            seen = {ChoiceShown(*board, board->imgprs[1]), ChoiceShown(*board, board->imgprs[2])};
    };
    look.setEnabled(true);

    struct Turn {
        int alice, bob;
        const char *score1, *score2;
    };
    const Turn turns[practice::PrsReferee::kTurns] = {
        {1, 2, "1", "0"}, {0, 1, "2", "0"}, {2, 2, "2", "0"}, {1, 0, "2", "1"}, {2, 0, "3", "1"},
        {0, 0, "3", "1"}, {1, 2, "4", "1"}, {0, 2, "4", "2"}, {2, 1, "4", "3"}, {0, 1, "5", "3"},
    };
    QStringList expected;
    for (int t = 0; t < practice::PrsReferee::kTurns; ++t) {
        SCOPED_TRACE(t);
        const Turn &turn = turns[t];
        const int turnsLeft = practice::PrsReferee::kTurns - t;
        ASSERT_TRUE(bob.skipPast(QStringLiteral("PRSTURNS %1").arg(turnsLeft)));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return board && board->intplay == -1 && board->turnsleft->value() == turnsLeft; }));
        EXPECT_EQ(ChoiceShown(*board, board->imgprs[1]), -1) << "the last turn's choices are cleared";
        EXPECT_EQ(ChoiceShown(*board, board->imgprs[2]), -1);
        if (t == 0) {
            practicetest::ClickOn(board->lblsubmit);
            practicetest::ClickItem(board->player[2], 2);
            EXPECT_EQ(ChoiceShown(*board, board->imglook[1]), 2) << "bob's list previews into alice's picture";
            practicetest::ClickOn(board->lblsubmit);
            EXPECT_EQ(board->intplay, -1) << "no choice of alice's own was submitted";
        }
        practicetest::ClickItem(board->player[1], turn.alice);
        EXPECT_EQ(ChoiceShown(*board, board->imglook[1]), turn.alice);
        practicetest::ClickOn(board->lblsubmit);
        EXPECT_EQ(ChoiceShown(*board, board->imgprs[1]), turn.alice);
        practicetest::ClickOn(board->lblsubmit);
        expected << QStringLiteral("<- alice: PRSREADY %1").arg(turn.alice);

        seen = {-1, -1};
        bob.send(QStringLiteral("PRSREADY %1").arg(turn.bob));
        ASSERT_TRUE(bob.skipPast(QStringLiteral("PRSCHOICE %1").arg(turn.alice)));
        ASSERT_TRUE(bob.skipPast(QStringLiteral("PRSSCORE %1 %2").arg(turn.score1, turn.score2)));
        if (t + 1 == practice::PrsReferee::kTurns)
            break;
        ASSERT_TRUE(testutil::waitUntil([&] { return board && board->turnsleft->value() == turnsLeft - 1; }));
        EXPECT_EQ(seen, std::make_pair(turn.alice, turn.bob)) << "both choices shown before the next turn";
        EXPECT_EQ(board->player1_cards->text(), turn.score1);
        EXPECT_EQ(board->player2_cards->text(), turn.score2);
    }
    EXPECT_EQ(log.filter(QRegularExpression("^<- alice: PRSREADY")).join(" | ").toStdString(),
              expected.join(" | ").toStdString())
        << "one line a turn, none for a Submit without an own choice or a second one";

    // After the tenth turn both hear their result; alice's board closes and
    // her result box shows the win.
    for (const QString &line : practicetest::FirstSideGameEndLines(2, 5, 3, "alice"))
        ASSERT_TRUE(bob.skipPast(line));
    for (const QString &line : practicetest::FirstSideGameEndLines(1, 5, 3, "bob"))
        ASSERT_TRUE(sentTo("alice", line));
    EXPECT_TRUE(practicetest::ShowsTheEnd<frmprs>({"Win", "5-3", "bob", "1010 (+10)", "10 (+10)"}));
    EXPECT_TRUE(Forms::isGone(board.data()));
    EXPECT_EQ(lobby.lblgp->text(), QString::number(gpBefore.toLongLong() + 10));
    EXPECT_EQ(gintBusy, 0) << "free for the next challenge";

    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
}
