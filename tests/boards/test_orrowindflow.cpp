// An Orrowind match from its beginning, over the scripted server: the
// challenger's road from the server's acceptance answer, and the accepting
// player's road from the challenge box; each through card selection to the
// seated board, a placement and the battle it starts.
#include "tests/boards/orrowind_fixture.h"

#include "challenges/frmchallenge.h"

#include <gtest/gtest.h>

using frmcontest::ServeLines;
using orrowindtest::OrrowindTest;

namespace {

// Plays a match from the lobby on, once for each seat, without the seat() shortcut. The server's
// ORROWINDPICKCARDS opens card selection, confirming the five cards sends them and brings up the
// board, and the STARTER line then gives the seat its number and starts play. The creator flag on
// the connection, set on the way in, decides between the left and the right seat. Each step relies
// on the one before it, so the order of the served lines matters.
class OrrowindFlow : public OrrowindTest {
protected:
    // The shared set-up runs first, because the files below are written into its folder. The
    // connection is made last, once the pictures, sounds, stored cards and lobby are in place.
    void SetUp() override
    {
        OrrowindTest::SetUp();
        for (const char *picture : {"zd-normal.jpg", "zd-none.jpg", "challenge-box.jpg"})
            folder.write(QStringLiteral("skins/") + picture, frmcontest::TinyJpeg());
        for (int id : {sndCommand, sndChallenge})
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        // Stores the very cards that pickHand() chooses later; the selection can only be completed
        // with cards the player has.
        for (const QString &card : orrowindtest::kHand)
            StoreCard(card, 1, 1);
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        con = &connectTo(server);
    }
    // Takes down what this class added before the shared tear-down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        Forms::unload<frmchallenge>();
        OrrowindTest::TearDown();
    }

    // The player picks the five cards in hand order and confirms them.
    void pickHand()
    {
        // Looks the form up without creating it, so a null here means that the server's line did
        // not open the selection.
        frmselectcards *selection = Forms::loaded<frmselectcards>();
        ASSERT_NE(selection, nullptr);
        ASSERT_TRUE(selection->isVisible());
        // The answer has to be waiting before the cards are chosen: the question comes up during
        // the loop, and nothing after it would reply.
        boxes.queue(Answer(platform::vbYes));
        for (const QString &card : orrowindtest::kHand)
            choose(*selection, 1, card);
        // Slots follow the order of choosing, 0 to 4, with spaces sent as %20. READY comes last,
        // after all five cards.
        EXPECT_EQ(sent(), (QStringList{"MYCARD 0 Cinder%20Newt", "MYCARD 1 Brine%20Wisp", "MYCARD 2 Burrow%20Mite",
                                       "MYCARD 3 Puddle%20Skink", "MYCARD 4 Spindlehog", "READY alice"}));
        EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
    }

    void expectHandOn(const frmorrowind &board, bool left)
    {
        for (int slot = 0; slot < 5; ++slot) {
            // The same flag picks both columns, crosswise: for the left seat the own cards are in
            // Player1 and the opponent's in Player2, and the other way round for the right one.
            const ClickLabel *own = (left ? board.Player1 : board.Player2)[slot];
            const ClickLabel *theirs = (left ? board.Player2 : board.Player1)[slot];
            EXPECT_EQ(own->Tag, orrowindtest::kHand[slot]);
            EXPECT_EQ(colourOf(own), left ? "blue" : "red") << slot;
            // The opponent's cards stay face down until they are played.
            EXPECT_EQ(colourOf(theirs), "back") << slot;
        }
    }

    frmchildchat *lobby = nullptr;
};

}  // namespace

TEST_F(OrrowindFlow, TheChallengerIsSeatedOnTheLeftAndMovesFirst)
{
    // No challenge is sent in this test, so the opponent's name is set by hand; the window title
    // and the outgoing lines need it.
    con->versus = QStringLiteral("Zed");
    ASSERT_TRUE(ServeLines(server, {"ORROWINDYES", "ORROWINDPICKCARDS"}));
    EXPECT_TRUE(con->creator);
    EXPECT_EQ(gintZdMatch, 1);
    pickHand();
    // The board is already up after the selection, before any STARTER line, so the hand can be
    // checked ahead of the first turn.
    frmorrowind *board = Forms::loaded<frmorrowind>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->windowTitle(), "Playing versus Zed");
    expectHandOn(*board, true);
    for (int cell = 0; cell < 16; ++cell)
        EXPECT_EQ(colourOf(board->Board[cell]), "back") << cell;

    ASSERT_TRUE(ServeLines(server, {"STARTER 1", "CARDBLOCK 15", "ORROPOINTS 5 5"}));
    EXPECT_EQ(board->iam, "1");
    EXPECT_FALSE(board->playerturn[1]->isHidden());
    EXPECT_TRUE(board->TimerTurn->Enabled());
    board->Player1_Click(1);
    // The refusal leaves slot 1 selected, which is why the next click on cell 0 can place it
    // without a new pick.
    board->Board_Click(15);
    EXPECT_TRUE(sent().isEmpty()) << "the blocked cell takes nothing";
    board->Board_Click(0);
    EXPECT_EQ(sent(), QStringList{"ORROPLACEAT 0 1 Zed"});

    ASSERT_TRUE(ServeLines(server, {"ORROPOINTS 5 5", "ORROTURNOVER", "ORROPLACEDCARD 1 0 Mirefang%20Eel", "CARDBATTLE",
                                    "CARDBATTLENUMBER 1 6", "CARDBATTLENUMBER 0 2", "ORROCLEAR 1 0",
                                    "ORROREDCARD 0 Brine%20Wisp", "ORROCARDFLIP", "ORROPOINTS 4 6", "ORROYOURTURN"}));
    // The card just placed on cell 0 has changed hands. Together with the opponent's card on cell
    // 1 it makes the two enemies needed for the choice below.
    EXPECT_EQ(colourOf(board->Board[0]), "red");
    EXPECT_EQ(colourOf(board->Board[1]), "red");
    EXPECT_EQ(board->player1_cards->text(), "4");
    EXPECT_EQ(board->player2_cards->text(), "6");
    EXPECT_FALSE(board->playerturn[1]->isHidden());
    EXPECT_TRUE(board->TimerTurn->Enabled());

    // Two enemy cards touch cell 4: the player picks the first target.
    board->Player1_Click(0);
    board->Board_Click(4);
    EXPECT_TRUE(sent().isEmpty());
    // The line reads cell 4, slot 0, opponent, target 1: the first two were fixed by the earlier
    // click, the target by this one.
    board->Board_Click(1);
    EXPECT_EQ(sent(), QStringList{"ORROPLACEFIRST 4 0 Zed 1"});
}

TEST_F(OrrowindFlow, TheAcceptingPlayerIsSeatedOnTheRightFromTheChallengeBox)
{
    ASSERT_TRUE(ServeLines(server, {"ORROWINDCHALLENGE Zed 12 3 4 1 Gold x"}));
    clock->advance(1000);
    // Raises the button's signal as a real click would, so the wiring from the lobby to the
    // challenge box is tested too.
    emit lobby->accept[1]->Click();
    frmchallenge *box = Forms::loaded<frmchallenge>();
    ASSERT_NE(box, nullptr);
    box->accept_Click();
    EXPECT_EQ(sent(), QStringList{"ORROWINDYES Zed 0"});
    // Accepting leaves this flag off, and that is what puts the hand in the right column and later
    // makes the seat number 2.
    EXPECT_FALSE(con->creator);

    ASSERT_TRUE(ServeLines(server, {"ORROWINDPICKCARDS"}));
    pickHand();
    frmorrowind *board = Forms::loaded<frmorrowind>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    expectHandOn(*board, false);

    // Set before the STARTER line, because the start copies this name into the board's Tag, and
    // placements are addressed with it.
    con->versus = QStringLiteral("Zed");
    ASSERT_TRUE(ServeLines(server, {"STARTER 1"}));
    EXPECT_EQ(board->iam, "2");
    EXPECT_EQ(board->Tag, "Zed");
    EXPECT_FALSE(board->playerturn[1]->isHidden());
    EXPECT_TRUE(board->playerturn[2]->isHidden());
    EXPECT_FALSE(board->TimerTurn->Enabled()) << "the challenger moves first";
    board->Player2_Click(0);
    EXPECT_EQ(board->selected, "") << "not during the opponent's turn";

    // ORROYOURTURN comes last, so the opponent's card and the counts are in place before the
    // player may act.
    ASSERT_TRUE(ServeLines(server, {"ORROPLACEDCARD 5 0 Mirefang%20Eel", "ORROPOINTS 5 5", "ORROYOURTURN"}));
    EXPECT_EQ(colourOf(board->Board[5]), "blue");
    EXPECT_EQ(colourOf(board->Player1[0]), "back");
    board->Player2_Click(4);
    // Cell 10 touches the blue card on 5 and no other enemy, so the placement goes out without a
    // choice.
    board->Board_Click(10);
    EXPECT_EQ(sent(), QStringList{"ORROPLACEAT 10 4 Zed"});
    ASSERT_TRUE(ServeLines(server, {"CARDBATTLE", "CARDBATTLENUMBER 10 8", "CARDBATTLENUMBER 5 3", "ORROCLEAR 10 5",
                                    "ORROREDCARD 5 Mirefang%20Eel", "ORROCARDFLIP", "ORROCOMBO 6", "ORROPOINTS 4 6",
                                    "ORROTURNOVER"}));
    EXPECT_EQ(colourOf(board->Board[5]), "red");
    // The stored colour has to follow the picture after a capture, or the next target search would
    // still count cell 5 as an enemy.
    EXPECT_EQ(board->lstcolors[5], "red");
    EXPECT_TRUE(board->playerturn[2]->isHidden());
    EXPECT_FALSE(board->playerturn[1]->isHidden());
    EXPECT_EQ(board->player2_cards->text(), "6");
}
