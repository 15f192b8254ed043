// The client itself playing a Cairnfold match to its end in the practice
// lobby, against a second player there: the challenge accepted, five cards
// picked in the selection window, every placement made by clicking the board,
// the opponent's placements, captures and scores arriving on the board, and
// the result lines of the end.
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using practicetest::Player;

namespace {

class PracticeCairnfoldMatch : public practicetest::ClientInLobby {};

// Alice's hand, as the selection window lists it: level and card.
const std::vector<std::pair<int, QString>> kAliceHand = {
    {1, "Cinder Newt"}, {1, "Brine Wisp"}, {3, "Glimmer Ooze"}, {3, "Ashmantle Boar"}, {2, "Spindlehog"}};

}  // namespace

TEST_F(PracticeCairnfoldMatch, TheClientPlaysAMatchToItsEndAgainstAnotherPlayer)
{
    ASSERT_TRUE(logIn("alice"));
    Player bob(server.gamePort(), "bob");
    const auto aliceHeard = [&](const QString &line) { return sentTo("alice", line); };

    // Alice challenges bob as the composer would, with the rules all off.
    gChallengeRuleSet = ChallengeRuleSet::cleared();
    frmselectcards::Tag = "Normal";
    practicetest::SendChallenge("CHALLENGE bob 0 0", "bob", practicetest::MarkCreator::yes);
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("CHALLENGE alice"); }));
    bob.send("CHALLENGEYES alice 0 0");
    ASSERT_TRUE(bob.skipPast("PICKCARDS"));
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }));
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());

    // Both pick their hands; the challenger starts.
    ASSERT_TRUE(practicetest::PickHand(Forms::get<frmselectcards>(), boxes, kAliceHand));
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmselectcards>(); }));
    const QStringList bobHand = {"Puddle%20Skink", "Burrow%20Mite", "Mirefang%20Eel", "Galewing%20Heron",
                                 "Slatebacked%20Toad"};
    for (int slot = 0; slot < 5; ++slot)
        bob.send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(bobHand[slot]));
    bob.send("READY bob");
    ASSERT_TRUE(bob.skipPast("STARTER 1"));
    frmplaying *board = Forms::loaded<frmplaying>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return board->iam == "1" && board->TimerTurn->Enabled(); }));
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->windowTitle(), "Playing versus bob");

    // Alice takes the corners and the middle by clicking, bob the edges.
    const int aliceCells[] = {0, 2, 4, 6, 8};
    const int bobCells[] = {1, 3, 5, 7};
    for (int turn = 0; turn < 9; ++turn) {
        SCOPED_TRACE(turn);
        const int slot = turn / 2;
        if (turn % 2 == 0) {
            ASSERT_TRUE(testutil::waitUntil([&] { return board->playerturn[1]->isVisibleTo(board); }));
            board->Player1_Click(slot);
            board->Board_Click(aliceCells[slot]);
            ASSERT_TRUE(bob.skipPast(QStringLiteral("PLACEDCARD %1 %2 %3")
                                         .arg(aliceCells[slot])
                                         .arg(slot)
                                         .arg(QString(gstrMyHand[slot]).replace(" ", "%20"))));
        } else {
            ASSERT_TRUE(bob.skipPast("YOURTURN"));
            bob.send(QStringLiteral("PLACEAT %1 %2 alice").arg(bobCells[slot]).arg(slot));
            ASSERT_TRUE(testutil::waitUntil([&] { return board->Board[bobCells[slot]]->Tag != "empty"; }));
            EXPECT_EQ(board->Board[bobCells[slot]]->Tag, QString(bobHand[slot]).replace("%20", " "));
            EXPECT_TRUE(ShowsCardBack(board->Player2[slot]));
        }
    }

    // The captures as the board shows them, and the final score.
    ASSERT_TRUE(aliceHeard("POINTS 4 6"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return !Forms::isLoaded<frmplaying>() || board->player1_cards->text() == "4";
    }));
    if (Forms::isLoaded<frmplaying>()) {
        EXPECT_EQ(board->player2_cards->text(), "6");
        EXPECT_EQ(board->Board[0]->Tag, "Cinder Newt");
    }
    EXPECT_TRUE(aliceHeard("GPLOST -5"));
    EXPECT_TRUE(aliceHeard("EXP 5 5 1 100"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return std::any_of(log.begin(), log.end(), [](const QString &l) { return l.startsWith("-> alice: DISPLAY 995 -5 "); });
    }));
    ASSERT_TRUE(bob.skipPast("GPWIN 20"));

    // Bob takes one of alice's cards: her collection keeps two copies.
    bob.send("TAKECARD bob 1 Glimmer%20Ooze    ");
    EXPECT_TRUE(aliceHeard("CARDLOST Glimmer%20Ooze    "));
    EXPECT_TRUE(bob.skipPast("CARDGAIN Glimmer%20Ooze    "));
    EXPECT_TRUE(testutil::waitUntil([] {
        const int slot = CardCollection.find("Glimmer Ooze");
        return slot && CardCollection[slot].CardAmount == 2;
    }));

    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(std::none_of(boxes.records().begin(), boxes.records().end(), [](const platform::DialogRecord &r) {
        return r.title == "Error" || r.title == "Fatal error";
    }));
}

// Two clients, each in its own process as on two machines: alice here, bob
// in a second run of this test program (the disabled test below, which only
// this test starts). Bob answers the challenge from its challenge box, both
// pick their cards in the selection window and click every move; bob wins 6
// to 4 and takes one of alice's cards.
TEST_F(PracticeCairnfoldMatch, TwoClientsPlayAMatchToItsEnd)
{
    practicetest::SecondClient bob("PracticeCairnfoldMatch.DISABLED_SecondClientPlaysBob", server.httpBaseUrl());
    ASSERT_TRUE(bob.started());

    ASSERT_TRUE(logIn("alice"));
    ASSERT_TRUE(testutil::waitUntil([&] { return server.lobby().contains("bob"); }, 60000))
        << "bob never came: " << bob.said();

    gChallengeRuleSet = ChallengeRuleSet::cleared();
    frmselectcards::Tag = "Normal";
    practicetest::SendChallenge("CHALLENGE bob 0 0", "bob", practicetest::MarkCreator::yes);
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }, 30000))
        << bob.said();
    ASSERT_TRUE(practicetest::PickHand(Forms::get<frmselectcards>(), boxes, kAliceHand));
    QPointer<frmplaying> board = Forms::loaded<frmplaying>();
    ASSERT_FALSE(board.isNull());
    const int aliceCells[] = {0, 2, 4, 6, 8};
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[1]->isVisibleTo(board); }, 30000))
            << bob.said();
        board->Player1_Click(slot);
        board->Board_Click(aliceCells[slot]);
    }
    const auto heard = [&](const QString &line) {
        return testutil::waitUntil([&] { return log.contains(line); }, 30000);
    };
    EXPECT_TRUE(heard("-> alice: POINTS 4 6"));
    EXPECT_TRUE(heard("-> bob: GPWIN 20"));
    EXPECT_TRUE(heard("-> alice: CARDLOST Glimmer%20Ooze    "));
    EXPECT_TRUE(heard("-> bob: CARDGAIN Glimmer%20Ooze    "));
    EXPECT_TRUE(bob.passed(30000));
    EXPECT_FALSE(platform::programEnded());
}

// Bob's side of the test above, run only by it in a second process: answers
// alice's challenge, picks five cards and clicks its moves.
TEST_F(PracticeCairnfoldMatch, DISABLED_SecondClientPlaysBob)
{
    ASSERT_TRUE(practicetest::AcceptAsSecondClient(folder, clock, "bob", "alice"));
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }, 30000));
    ASSERT_TRUE(practicetest::PickHand(Forms::get<frmselectcards>(), boxes,
                                       {{1, "Puddle Skink"},
                                        {1, "Burrow Mite"},
                                        {2, "Mirefang Eel"},
                                        {3, "Galewing Heron"},
                                        {2, "Slatebacked Toad"}}));
    QPointer<frmplaying> board = Forms::loaded<frmplaying>();
    ASSERT_FALSE(board.isNull());
    const int bobCells[] = {1, 3, 5, 7};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[2]->isVisibleTo(board); }, 30000));
        board->Player2_Click(slot);
        board->Board_Click(bobCells[slot]);
    }
    // Alice's last card ends the match; the winner takes, as the result box
    // sends its take.
    ASSERT_TRUE(testutil::waitUntil([&] { return !board || board->Board[8]->Tag != "empty"; }, 30000));
    SendLine("TAKECARD bob 1 Glimmer%20Ooze    ");
    frmCon &con = Forms::get<frmCon>();
    EXPECT_TRUE(testutil::waitUntil([&] { return !con.gblnSendingData && con.gstrDataWaitingToBeSent.isEmpty(); }));
    EXPECT_FALSE(platform::programEnded());
}
