// The client itself ending a match with the other player's agreement in the
// practice lobby: a stalemate offered from a Cairnfold board's END MATCH menu
// and accepted by the other player, and one offered by the other player
// during tic-tac-toe and accepted in the end-match box; and the box that asks
// for a reason or an answer standing in front of the board it is about.
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallenge.h"
#include "challenges/rules.h"
#include "core/forms.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/mdichild.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "platform/richtextbox.h"
#include "sidegames/frmtictactoe.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tests/tools/sidegame_client.h"

#include <QAction>
#include <QPointer>
#include <gtest/gtest.h>

using practicetest::Player;

namespace {

class PracticeStalemate : public practicetest::ClientInLobby {
protected:
    void SetUp() override
    {
        ClientInLobby::SetUp();
        // The END MATCH menu is chosen from by its items, as a click on them
        // does.
        previousPopper = setMenuPopper([](QMenu *, const QPoint &) {});
    }
    void TearDown() override
    {
        setMenuPopper(previousPopper);
        ClientInLobby::TearDown();
    }

    // The end-match box stands as a window of its own over the board (not
    // inside the main window, where the board would hide it) and in view.
    static ::testing::AssertionResult InFrontOf(const frmendmatch &box, const QWidget &board)
    {
        if (!box.isVisible())
            return ::testing::AssertionFailure() << "the box is not in view";
        if (mdichild::frameOf(&box) || !box.isWindow())
            return ::testing::AssertionFailure() << "the box stands inside the main window";
        if (!board.frameGeometry().contains(box.frameGeometry().center()))
            return ::testing::AssertionFailure() << "the box is not over the board";
        return ::testing::AssertionSuccess();
    }

    bool lobbySays(const QString &text)
    {
        return testutil::waitUntil([&] {
            const frmchildchat *lobby = Forms::loaded<frmchildchat>();
            return lobby && lobby->chatin->toPlainText().contains(text);
        });
    }

    MenuPopper previousPopper;
};

const std::vector<std::pair<int, QString>> kAliceHand = {
    {1, "Cinder Newt"}, {1, "Brine Wisp"}, {3, "Glimmer Ooze"}, {3, "Ashmantle Boar"}, {2, "Spindlehog"}};

}  // namespace

TEST_F(PracticeStalemate, TheClientOffersAStalemateFromTheCairnfoldBoardAndTheOtherPlayerAgrees)
{
    ASSERT_TRUE(logIn("alice"));
    ASSERT_NE(Forms::loaded<frmmain>(), nullptr) << "the boxes of a session stand in the main window";
    Player bob(server.gamePort(), "bob");

    // A match under way: alice challenges, both pick their hands.
    gChallengeRuleSet = ChallengeRuleSet::cleared();
    frmselectcards::Tag = "Normal";
    practicetest::SendChallenge("CHALLENGE bob 0 0", "bob", practicetest::MarkCreator::yes);
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("CHALLENGE alice"); }));
    bob.send("CHALLENGEYES alice 0 0");
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }));
    ASSERT_TRUE(practicetest::PickHand(Forms::get<frmselectcards>(), boxes, kAliceHand));
    const QStringList bobHand = {"Puddle%20Skink", "Burrow%20Mite", "Mirefang%20Eel", "Galewing%20Heron", "Spindlehog"};
    for (int slot = 0; slot < 5; ++slot)
        bob.send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(bobHand[slot]));
    bob.send("READY bob");
    ASSERT_TRUE(bob.skipPast("STARTER 1"));
    QPointer<frmplaying> board = practicetest::OpenBoard<frmplaying>();
    ASSERT_FALSE(board.isNull());

    // Asking an administrator: the box waits in front of the frozen board,
    // saying what to type. Cancel gives the board back.
    board->trigger_endmatch_Click();
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmendmatch>(); }));
    MenuItems<cardmatch::EndMatchMenu>().mnuendgameadmin->trigger();
    frmendmatch &box = Forms::get<frmendmatch>();
    EXPECT_EQ(box.Tag, "kv");
    EXPECT_FALSE(board->isEnabled());
    EXPECT_TRUE(InFrontOf(box, *board));
    EXPECT_TRUE(box.lblcaption->isVisible());
    EXPECT_TRUE(box.lblcaption->text().contains("Type why an administrator should end this match"));
    EXPECT_EQ(box.focusWidget(), box.txtreason) << "ready for typing";
    box.cancel_Click();
    EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
    EXPECT_TRUE(board->isEnabled());

    // The offer reaches bob; his answer ends the match for both.
    board->trigger_endmatch_Click();
    MenuItems<cardmatch::EndMatchMenu>().mnureqstalemate->trigger();
    ASSERT_TRUE(bob.waitFor("STALEMATE"));
    bob.send("STALEMATE 1");
    ASSERT_TRUE(bob.waitFor("STALEMATE 1"));
    ASSERT_TRUE(sentTo("alice", "STALEMATE 1"));
    EXPECT_TRUE(testutil::waitUntil([&] { return Forms::isGone(board.data()); })) << "the board closes";
    EXPECT_TRUE(lobbySays(GetLangText("gamestalemated")));
    EXPECT_FALSE(Forms::isLoaded<frmendmatch>());
    EXPECT_EQ(gintKvMatch, 0);
    EXPECT_EQ(gintBusy, 0) << "free for the next challenge";
    EXPECT_TRUE(log.contains("Cairnfold match between alice and bob ended: agreed stalemate"));

    EXPECT_FALSE(platform::programEnded());
}

TEST_F(PracticeStalemate, TheOtherPlayerOffersAStalemateInTicTacToeAndTheClientAccepts)
{
    ASSERT_TRUE(logIn("alice"));
    Player bob(server.gamePort(), "bob");

    // Bob challenges; alice accepts from her challenge box.
    bob.send("TTTCHALLENGE alice");
    ASSERT_TRUE(testutil::waitUntil([] {
        return gintChallengePending == -1 && Forms::isLoaded<frmchallenge>() &&
               Forms::get<frmchallenge>().Tag == QLatin1String("bob");
    }));
    Forms::get<frmchallenge>().accept_Click();
    ASSERT_TRUE(bob.skipPast("TTTTURN 1"));
    QPointer<frmtictactoe> board = practicetest::OpenBoard<frmtictactoe>();
    ASSERT_FALSE(board.isNull());

    // Bob's offer freezes the board under the box that asks alice.
    bob.send("STALEMATE");
    ASSERT_TRUE(testutil::waitUntil([] {
        const frmendmatch *box = Forms::loaded<frmendmatch>();
        return box && box->Tag == QLatin1String("stalematettt");
    }));
    frmendmatch &box = Forms::get<frmendmatch>();
    EXPECT_EQ(box.txtreason->text(), GetLangText("stalematecommand"));
    EXPECT_FALSE(box.lblcaption->isVisible()) << "nothing to type";
    EXPECT_FALSE(board->isEnabled());
    EXPECT_TRUE(InFrontOf(box, *board));

    // OK accepts: both hear the end.
    box.okay_Click();
    ASSERT_TRUE(bob.waitFor("STALEMATE 1"));
    ASSERT_TRUE(sentTo("alice", "STALEMATE 1"));
    EXPECT_TRUE(lobbySays(GetLangText("gamestalemated")));
    EXPECT_EQ(gintTttMatch, 0);
    ASSERT_FALSE(board.isNull()) << "a side-game board stays until the next game";
    EXPECT_TRUE(board->isEnabled());
    EXPECT_TRUE(log.contains("tic-tac-toe match between bob and alice ended: agreed stalemate"));

    EXPECT_FALSE(platform::programEnded());
}
