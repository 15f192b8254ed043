// The client itself playing tic-tac-toe to its end in the practice lobby
// against a second player there: the challenge sent from the lobby's menu and
// accepted, every own mark set by a click on the board, the other player's
// marks arriving on it, and the end: the board closed and the result box
// showing the win.
#include "cardmatch/frmdisplaybox.h"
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
#include "tools/practiceserver/sidegameend.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <utility>

using practicetest::Player;

namespace {

class PracticeTicTacToeClient : public practicetest::ClientInLobby {};

// A left click in the middle of the control, as the mouse gives it.
void ClickOn(QWidget *control)
{
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    const QPointF global = control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &release);
}

// Selects nick in the lobby's player list, as a click on it does.
::testing::AssertionResult SelectPlayer(frmchildchat &lobby, const QString &nick)
{
    if (!testutil::waitUntil([&] { return lobby.playerlist->containsNick(nick); }))
        return ::testing::AssertionFailure() << nick.toStdString() << " is not in the lobby's list";
    for (int i = 0; i < lobby.playerlist->ListCount(); ++i) {
        if (lobby.playerlist->List(i) == nick) {
            lobby.playerlist->setListIndex(i);
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << nick.toStdString() << " is listed only with a rank mark";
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
    Forms::get<frmmenu>().mnutictactoe->trigger();
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("TTTCHALLENGE alice "); }));
    EXPECT_TRUE(Forms::isLoaded<frmchallengewaiting>());
    bob.send("TTTCHALLENGEYES alice");
    ASSERT_TRUE(bob.skipPast("TTTTURN 1"));
    ASSERT_TRUE(testutil::waitUntil([] {
        const frmtictactoe *board = Forms::loaded<frmtictactoe>();
        return board && board->isVisible();
    }));
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    // The end closes the board: it is looked at only while it is there.
    QPointer<frmtictactoe> board = Forms::loaded<frmtictactoe>();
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
    for (const QString &line : practice::SideGameEndLines(2, 1, 0, "alice"))
        ASSERT_TRUE(bob.skipPast(line));
    for (const QString &line : practice::SideGameEndLines(1, 1, 0, "bob"))
        ASSERT_TRUE(sentTo("alice", line));
    ASSERT_TRUE(testutil::waitUntil([] {
        const frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
        return box && box->isVisible() && !Forms::isLoaded<frmtictactoe>();
    }));
    EXPECT_TRUE(board.isNull());
    const frmdisplaybox &box = *Forms::loaded<frmdisplaybox>();
    const std::pair<const QLabel *, const char *> shown[] = {
        {box.lblresult, "Win"},     {box.lblscore, "1-0"},     {box.lblopponent, "bob"},
        {box.lblgp, "1010 (+10)"}, {box.lblexp, "10 (+10)"}, {box.lblwins, "1 (+1)"},
    };
    for (const auto &[label, text] : shown)
        EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
    EXPECT_TRUE(box.imgokay->isVisibleTo(&box)) << "nothing to take: the box only closes";
    EXPECT_FALSE(box.lstcards->isVisibleTo(&box));
    EXPECT_FALSE(box.cmdadd->isVisibleTo(&box));
    EXPECT_EQ(lobby.lblgp->text(), QString::number(gpBefore.toLongLong() + 10));
    EXPECT_EQ(gintBusy, 0) << "free for the next challenge";

    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
}
