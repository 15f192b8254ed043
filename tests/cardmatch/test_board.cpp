// The player's side of the Cairnfold board: picking a hand card under the
// turn and the Order rule, the move sent once, the turn countdown and its
// forfeit, and what closing the board resets.
#include "tests/cardmatch/board_fixture.h"

#include "core/errorreport.h"
#include "platform/events.h"
#include "platform/program.h"
#include "sidegames/sidegameframe.h"
#include "tests/support/endmatchmenu_recorder.h"

#include <QTimer>
#include <gtest/gtest.h>

using frmcontest::ServeLines;

namespace {

// Adds the start of a turn to the dealt board, for either seat.
class Board : public boardtest::BoardTest {
protected:
    // The own turn of a match this seat started.
    frmplaying &ownTurn(bool challenger)
    {
        frmplaying &board = deal(challenger);
        // The challenger is player 1 and the other seat player 2, so the starter named here is the
        // own seat in both cases. EXPECT is used because ASSERT needs a function that returns
        // void.
        EXPECT_TRUE(ServeLines(server, {challenger ? "STARTER 1" : "STARTER 2"}));
        return board;
    }
    // The resting place of a hand card; left means the Player1 column. Picked cards are checked as
    // an offset from it.
    QPoint home(bool left, int slot) const { return frmplaying::HomeOf(left, slot); }
};

}  // namespace

// Starts with the opponent's turn, so that the first refused click can only be due to the turn and
// the second, after YOURTURN, only to the column.
TEST_F(Board, AHandCardIsPickedOnlyInTheOwnTurnFromTheOwnColumn)
{
    frmplaying &board = deal(true);
    ASSERT_TRUE(ServeLines(server, {"STARTER 2"}));
    board.Player1_Click(0);
    EXPECT_EQ(board.selected, "") << "the opponent's turn";
    ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
    board.Player2_Click(0);
    EXPECT_EQ(board.selected, "") << "the other player's column";
    EXPECT_EQ(board.Player2[0]->pos(), home(false, 0));

    // Slot 2, then slot 4: 2 slides back, 4 forward; 4 again changes nothing.
    board.Player1_Click(2);
    // The selection is the slot number as text, and an empty string means that nothing is picked.
    EXPECT_EQ(board.selected, "2");
    EXPECT_EQ(board.Player1[2]->pos(), home(true, 2) + QPoint(40, 0));
    board.Player1_Click(4);
    EXPECT_EQ(board.selected, "4");
    EXPECT_EQ(board.Player1[2]->pos(), home(true, 2));
    EXPECT_EQ(board.Player1[4]->pos(), home(true, 4) + QPoint(40, 0));
    board.Player1_Click(4);
    // Still 40 pixels from home, not 80 and not back at 0: a repeated click neither adds to the
    // slide nor undoes it.
    EXPECT_EQ(board.Player1[4]->pos(), home(true, 4) + QPoint(40, 0));

    // A played slot cannot be picked again.
    board.Board_Click(0);
    EXPECT_TRUE(server.expectLine("PLACEAT 0 4 Zed"));
    ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
    board.Player1_Click(4);
    // It is the own turn again, so the refusal comes from the slot already played and not from the
    // turn.
    EXPECT_EQ(board.selected, "");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

// The mirror of the left column: the slide is minus 40, the card lands in red, and the marker of
// player 2 goes out with the move. The placed slot returns to its home position.
TEST_F(Board, PlayerTwoSlidesLeftAndPlacesFromTheRightColumn)
{
    frmplaying &board = ownTurn(false);
    board.Player2_Click(1);
    EXPECT_EQ(board.Player2[1]->pos(), home(false, 1) - QPoint(40, 0));
    board.Board_Click(8);
    EXPECT_EQ(linesUntilQuiet(), QStringList({"PLACEAT 8 1 Zed"}));
    EXPECT_EQ(board.Player2[1]->pos(), home(false, 1));
    EXPECT_TRUE(showsRed(board.Board[8]));
    EXPECT_FALSE(board.playerturn[2]->isVisibleTo(&board));
}

TEST_F(Board, TheOrderRulePlaysTheSlotsInTurn)
{
    struct Case {
        const char *order;
        int slot;
        bool picked;
    };
    // "0" leaves the choice free, and "1" allows just the slot whose number equals the moves made
    // so far, here 0. Other values, the empty one included, refuse even slot 0.
    const Case cases[] = {
        {"0", 3, true}, {"1", 0, true}, {"1", 1, false}, {"", 0, false}, {"2", 0, false},
    };
    frmplaying &board = ownTurn(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.order) + " slot " + std::to_string(c.slot));
        // A pick left from an earlier case could otherwise pass for a pick in this one.
        board.selected.clear();
        gstrOrder = QLatin1String(c.order);
        board.Player1_Click(c.slot);
        EXPECT_EQ(board.selected == QString::number(c.slot), c.picked);
        // An accepted pick has moved the card by 40 pixels; this puts it back without going
        // through the board's own logic.
        board.Player1[c.slot]->move(home(true, c.slot));
    }
    // After one own move the next slot is the one.
    gstrOrder = "1";
    board.selected.clear();
    board.Player1_Click(0);
    board.Board_Click(2);
    EXPECT_TRUE(server.expectLine("PLACEAT 2 0 Zed"));
    ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
    board.Player1_Click(2);
    // One move has been made, so slot 1 is due; slot 2 is free but out of turn.
    EXPECT_EQ(board.selected, "");
    board.Player1_Click(1);
    EXPECT_EQ(board.selected, "1");
}

// Covers the ways a click on a cell must come to nothing: no selection, a taken cell, a move
// already under way, and a turn that has passed.
TEST_F(Board, AMoveIsSentOnceAndOnlyInTheOwnTurn)
{
    frmplaying &board = ownTurn(true);
    // No selection, or a taken cell: nothing.
    board.Board_Click(0);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    board.Player1_Click(0);
    board.Board_Click(0);
    EXPECT_TRUE(server.expectLine("PLACEAT 0 0 Zed"));
    ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
    board.Player1_Click(1);
    board.Board_Click(0);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    // This kept selection is what the click on cell 4 below places, without another click on the
    // hand.
    EXPECT_EQ(board.selected, "1") << "the taken cell left the selection";

    // Clicks that arrive while the move lets events run find nothing left
    // to place: one line goes out.
    int nested = 0;
    // A zero timer fires as soon as events are processed, which here first happens inside
    // Board_Click. Its two clicks, one on a cell and one on an element label, thus land in the
    // middle of the move.
    QTimer::singleShot(0, &board, [&] {
        ++nested;
        board.Board_Click(5);
        board.element_Click(6);
    });
    board.Board_Click(4);
    // Checked before linesUntilQuiet, so the timer must have fired during the move; otherwise the
    // checks below would prove nothing about nested clicks.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(linesUntilQuiet(), QStringList({"PLACEAT 4 1 Zed"}));
    EXPECT_EQ(board.Board[5]->Tag, "empty");
    EXPECT_EQ(board.Board[6]->Tag, "empty");
    // Slots 0 and 1 have been played; the nested clicks did not count as moves.
    EXPECT_EQ(board.ordernum, 2);

    // A selection left over when the turn passes places nothing.
    ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
    // The pick is made while the turn is still the own one, so the later click has a valid
    // selection and fails on the turn alone.
    board.Player1_Click(2);
    ASSERT_TRUE(ServeLines(server, {"TURNOVER"}));
    board.Board_Click(7);
    EXPECT_EQ(board.Board[7]->Tag, "empty");
    EXPECT_EQ(board.Player1[2]->Tag, "Fernwhit");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

// The label and the cell share an index, so a click on label 3 sends cell 3. The element and its
// modifier leave the cell free for a card.
TEST_F(Board, AClickOnACellsElementLabelPlacesTheCardAsTheCellDoes)
{
    frmplaying &board = ownTurn(true);
    ASSERT_TRUE(ServeLines(server, {"ELEMENT 3 Fire", "PLUSELEMENT 3 1"}));
    board.Player1_Click(0);
    board.element_Click(3);
    EXPECT_EQ(linesUntilQuiet(), QStringList({"PLACEAT 3 0 Zed"}));
    EXPECT_EQ(board.Board[3]->Tag, "Cinder Newt");
    EXPECT_TRUE(showsBlue(board.Board[3])) << "a free cell showing an element takes the card";
    EXPECT_EQ(board.Player1[0]->toolTip(), "");
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.timeleft->text(), "");
}

// Runs the countdown to its end at both lengths, the normal 180 seconds and the 20 after haste,
// and expects the same forfeit.
TEST_F(Board, TheCountdownRunsOutIntoTheForfeit)
{
    struct Case {
        bool haste;
        int seconds;
    };
    for (const Case c : {Case{false, 180}, Case{true, 20}}) {
        SCOPED_TRACE(c.seconds);
        // The box count below must cover this case alone.
        boxes.clear();
        frmplaying &board = ownTurn(true);
        if (c.haste) {
            // HASTE does not touch the countdown already started by STARTER; the YOURTURN after it
            // starts one of 20 seconds.
            ASSERT_TRUE(ServeLines(server, {"HASTE", "YOURTURN"}));
        }
        clock->advance(1000);
        EXPECT_EQ(board.timeleft->text(), QString::number(c.seconds - 1));
        // One second has gone and one must remain: 180 needs 178 more seconds here, 20 needs 18.
        clock->advance((c.seconds - 2) * 1000);
        EXPECT_EQ(board.timeleft->text(), "1");
        EXPECT_TRUE(linesUntilQuiet().isEmpty());
        EXPECT_TRUE(boxes.records().empty());

        clock->advance(1000);
        EXPECT_EQ(board.timeleft->text(), "Time is up!");
        EXPECT_FALSE(board.TimerTurn->Enabled());
        EXPECT_EQ(linesUntilQuiet(), QStringList({"CHAT /me timed out.  3 minute game idle limit has been reached.",
                                                  "QUIT 0 0 0"}));
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, "You ran out of time for your turn and forfeited the match.");
        EXPECT_EQ(boxes.records()[0].title, "Corvanth");
        EXPECT_TRUE(Forms::isLoaded<frmplaying>()) << "the server ends the match, not the board";
        EXPECT_FALSE(platform::programEnded());
        // A timer still running after the forfeit would send a second one in these five seconds.
        clock->advance(5000);
        EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "one forfeit";
        // Without this the next case would be dealt onto the board that has just timed out.
        Forms::unload<frmplaying>();
    }
}

TEST_F(Board, AMoveStopsTheCountdownSoItNeverForfeits)
{
    frmplaying &board = ownTurn(true);
    // Leaves 10 of the 180 seconds. The 60 that follow the move would carry a running countdown
    // well past its end.
    clock->advance(170 * 1000);
    board.Player1_Click(0);
    board.Board_Click(0);
    EXPECT_EQ(linesUntilQuiet(), QStringList({"PLACEAT 0 0 Zed"}));
    clock->advance(60 * 1000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(Board, ClosingTheBoardStopsItsTimersAndEndsTheChallenge)
{
    frmplaying &board = ownTurn(true);
    platform::Timer *turn = board.TimerTurn;
    EXPECT_TRUE(turn->Enabled());
    // Both are given values other than those closing must leave behind, as deal has done for
    // gintKvMatch, so each reset shows.
    gstrOrder = "1";
    gintBusy = -1;
    Forms::unload<frmplaying>();
    EXPECT_EQ(gintKvMatch, 0);
    EXPECT_EQ(gintBusy, 0);
    EXPECT_EQ(gstrOrder, "0");
    // Longer than a full countdown of 180 seconds, so a timer that outlived the board would have
    // sent its forfeit by now.
    clock->advance(200 * 1000);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(Board, AnErrorReportLeavesTheRunningBoardTakingNoInput)
{
    frmplaying &board = ownTurn(true);
    gintKvMatch = -1;
    // The call returns the name of the board it disabled. The window stays on screen, so the
    // player still sees the state of the match.
    EXPECT_EQ(DisableRunningBoard(), "frmplaying");
    EXPECT_FALSE(board.isEnabled());
    EXPECT_TRUE(board.isVisible());
}

TEST_F(Board, TheEndMatchAreaPopsUpTheEndMatchMenuForCairnfold)
{
    // No STARTER has been served: the menu can be asked for before the match has begun.
    frmplaying &board = deal(true);
    testutil::EndMatchMenuRecorder menu;
    board.trigger_endmatch_Click();
    EXPECT_EQ(menu.asked, QStringList({"kv"}));
    EXPECT_TRUE(played(sndBeep));
}
