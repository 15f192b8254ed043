// The Orrowind board: the start of a match, picking a hand card, placing it,
// choosing the first battle target, the turn countdown and the sponsor pane.
#include "tests/boards/orrowind_fixture.h"
#include "tests/support/tooltipprobe.h"

#include "core/errorreport.h"
#include "lobby/sponsor.h"
#include "platform/events.h"
#include "platform/program.h"
#include "platform/webpane.h"
#include "sidegames/sidegameframe.h"
#include "tests/support/endmatchmenu_recorder.h"

#include <QMetaObject>
#include <gtest/gtest.h>

using frmcontest::ServeLines;
using orrowindtest::OrrowindTest;

namespace {

// Drives the board form through its click handlers and through lines from the scripted server,
// then checks what it shows, what it stores and what it sends back. seat(creator, starter) seats
// the creator as player 1, blue with the left hand column, and the other player as player 2, red
// with the right one. A hand card has to be picked before a cell click does anything, and the pick
// lasts until its placement goes out. sent() hands over the lines written since its last call, so
// each check also uses them up. Loops that seat anew unload the form first, or state would leak
// between cases.
class OrrowindBoard : public OrrowindTest {
protected:
    // The opponent's cards on the cells, as its placements arrive.
    void opponentPlaces(std::initializer_list<int> cells)
    {
        QStringList lines;
        int slot = 0;
        // The slot runs 0 to 4 and starts over, since the board drops a placement with slot 5.
        // Cells {1, 5, 10} thus become "1 0", "5 1" and "10 2". The %20 in the pattern also reads
        // as a place marker to QString::arg; it survives because exactly two arguments are filled
        // in, lowest number first.
        for (int cell : cells)
            lines << QStringLiteral("ORROPLACEDCARD %1 %2 Mirefang%20Eel").arg(cell).arg(slot++ % 5);
        // A failed ASSERT returns only from this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(ServeLines(server, lines));
    }
};

}  // namespace

// The countdown runs only for the player whose own seat number equals the starter: player 1 with
// starter 1, player 2 with starter 2. In the other two cases the form is set up just the same, but
// its turn timer stays off.
TEST_F(OrrowindBoard, TheStartSeatsThePlayerAndStartsTheMoversCountdown)
{
    struct Case {
        bool creator;
        int starter;
        const char *iam;
        bool marker1, marker2;  // shown
        bool countdown;
        const char *tag;
    };
    const Case cases[] = {
        {true, 1, "1", true, false, true, "Zed"},
        {true, 2, "1", true, true, false, "Zed"},  // player 1's start hides nothing: the left-over marker stays
        {false, 1, "2", true, false, false, "Zed"},
        {false, 2, "2", false, true, true, "Zed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.creator ? "player 1" : "player 2") + ", starter " + std::to_string(c.starter));
        {
            // Fills the form with leftovers before the start, so that the checks on the lists
            // below prove a reset and do not merely see a new form's defaults.
            frmorrowind &pre = Forms::get<frmorrowind>();
            pre.lstoptions = QStringList{"3", "4"};
            pre.lstcolors = QStringList{"red"};
            pre.playerturn[1]->show();  // left over: only player 2's start hides it
        }
        frmorrowind &board = seat(c.creator, c.starter);
        EXPECT_EQ(board.iam, c.iam);
        EXPECT_EQ(!board.playerturn[1]->isHidden(), c.marker1);
        EXPECT_EQ(!board.playerturn[2]->isHidden(), c.marker2);
        EXPECT_EQ(board.TimerTurn->Enabled(), c.countdown);
        // The full 180 seconds are loaded in all four cases, even where the countdown is not
        // running yet.
        EXPECT_EQ(board.Timerints, 180);
        EXPECT_EQ(gintTurnSeconds, 180);
        EXPECT_EQ(board.Tag, c.tag);
        // The one left-over "red" has to give way to sixteen entries, one for each cell; later
        // code indexes this list by cell number.
        EXPECT_EQ(board.lstcolors, QStringList(16, "empty"));
        EXPECT_TRUE(board.lstoptions.isEmpty());
        EXPECT_TRUE(board.isVisible());
        EXPECT_TRUE(board.Timer2->Enabled());
        Forms::unload<frmorrowind>();
    }
}

// The start is run a second time on a seated board, so the name has to be read from the connection
// anew and not kept from the first start.
TEST_F(OrrowindBoard, PlayerTwosStartTakesTheOpponentFromTheConnection)
{
    frmorrowind &board = seat(false, 2);
    EXPECT_EQ(board.Tag, "Zed");
    // A name that neither start supplies, so a Tag left untouched would be noticed.
    board.Tag = QStringLiteral("Other");
    con->versus = QStringLiteral("Quinn");
    boards::StartOrrowindMatch(*con, QStringLiteral("STARTER 2"));
    EXPECT_EQ(board.Tag, "Quinn");
}

TEST_F(OrrowindBoard, AHandCardIsPickedOnlyOnTheOwnTurnFromTheOwnColumn)
{
    frmorrowind &board = seat(true, 2);  // the opponent moves first
    // Positions are compared with this starting point, because a picked card is shown by moving
    // its label, not by changing its picture.
    const QPoint home = board.Player1[2]->pos();
    board.Player1_Click(2);
    EXPECT_EQ(board.selected, "") << "not during the opponent's turn";
    // Nothing is clicked between the refused pick and this line, so the turn alone makes the
    // difference for the same card below.
    ASSERT_TRUE(ServeLines(server, {"ORROYOURTURN"}));
    board.Player2_Click(2);
    EXPECT_EQ(board.selected, "") << "not from the opponent's column";

    board.Player1_Click(2);
    EXPECT_EQ(board.selected, "2");
    EXPECT_EQ(board.Player1[2]->pos(), home + QPoint(30, 0)) << "toward the board";
    board.Player1_Click(4);
    EXPECT_EQ(board.selected, "4");
    EXPECT_EQ(board.Player1[2]->pos(), home) << "the first one slides back";
    // Slot 4 is measured against slot 2's starting x: the cards of one column share it.
    EXPECT_EQ(board.Player1[4]->x(), home.x() + 30);
    board.Player1_Click(4);
    EXPECT_EQ(board.Player1[4]->x(), home.x() + 30) << "a second click on the picked card changes nothing";

    // A played slot shows the card back and cannot be picked again.
    board.Board_Click(0);
    // The line carries the cell, the hand slot and the opponent's name: cell 0, slot 4, Zed.
    EXPECT_EQ(sent(), QStringList{"ORROPLACEAT 0 4 Zed"});
    // The turn has to come back before slot 4 is tried again. Otherwise the refusal could come
    // from the turn check and would say nothing about the played slot.
    ASSERT_TRUE(ServeLines(server, {"ORROTURNOVER", "ORROYOURTURN"}));
    board.Player1_Click(4);
    EXPECT_EQ(board.selected, "");
    EXPECT_EQ(board.Player1[4]->x(), home.x());
}

// The mirror image of the left column: the picked card moves 30 pixels to the left, again toward
// the board, and clicks on the left column are refused although it is this player's turn.
TEST_F(OrrowindBoard, PlayerTwoPicksFromTheRightColumnTowardTheLeft)
{
    frmorrowind &board = seat(false, 2);
    const int home = board.Player2[1]->x();
    board.Player1_Click(1);
    EXPECT_EQ(board.selected, "");
    board.Player2_Click(1);
    EXPECT_EQ(board.selected, "1");
    EXPECT_EQ(board.Player2[1]->x(), home - 30);
    board.Board_Click(15);
    // Placing the card also puts its hand label back in line, so the slot does not stay pushed out
    // with the card back on it.
    EXPECT_EQ(board.Player2[1]->x(), home);
    EXPECT_EQ(sent(), QStringList{"ORROPLACEAT 15 1 Zed"});
    // The stored colour and the picture are set together. Target search reads the stored list, so
    // the two must agree.
    EXPECT_EQ(board.lstcolors[15], "red");
    EXPECT_EQ(colourOf(board.Board[15]), "red");
}

// With fewer than two enemies around the cell there is nothing to choose, so the line leaves on
// the first click and the turn's display is cleared at the same moment.
TEST_F(OrrowindBoard, APlacementTouchingAtMostOneEnemyGoesOutAtOnceFromAnyPartOfTheCell)
{
    using Click = void (frmorrowind::*)(int);
    // Member pointers let one body run through all four handlers. Each takes the cell number, and
    // each has to lead to the same placement.
    const struct {
        const char *part;
        Click click;
    } parts[] = {{"cell", &frmorrowind::Board_Click},
                 {"attack label", &frmorrowind::attack_Click},
                 {"icon", &frmorrowind::imgIcon_Click},
                 {"battle number", &frmorrowind::element_Click}};
    for (const auto &part : parts) {
        SCOPED_TRACE(part.part);
        frmorrowind &board = seat(true, 1);
        opponentPlaces({6});  // one enemy touching cell 5 (diagonally: 1, 2, 9, 10 are free)
        board.Player1_Click(3);
        (board.*part.click)(5);
        EXPECT_EQ(sent(), QStringList{"ORROPLACEAT 5 3 Zed"});
        EXPECT_EQ(board.Board[5]->Tag, "Puddle Skink");
        EXPECT_EQ(testutil::ShownToolTip(board.Board[5]), "Puddle Skink");
        EXPECT_EQ(colourOf(board.Board[5]), "blue");
        EXPECT_EQ(colourOf(board.Player1[3]), "back");
        // An emptied hand slot is tagged "Empty" with a capital, while a free cell is tagged
        // "empty"; a comparison has to use the right spelling for each.
        EXPECT_EQ(board.Player1[3]->Tag, "Empty");
        EXPECT_EQ(board.Player1[3]->toolTip(), "");
        EXPECT_TRUE(board.playerturn[1]->isHidden());
        EXPECT_FALSE(board.TimerTurn->Enabled());
        EXPECT_EQ(board.timeleft->text(), "");
        EXPECT_EQ(board.selected, "");
        // This text is filled only while a target choice is pending, so a placement sent at once
        // must leave it blank.
        EXPECT_EQ(board.txtplaced, "");
        EXPECT_EQ(board.lstcolors[5], "blue");
        for (int i = 0; i < 16; ++i)
            EXPECT_FALSE(board.showsSword(i)) << "no marker on " << i;
        Forms::unload<frmorrowind>();
    }
}

// Two or more touching enemies split the placement into two clicks: the first fixes cell and slot
// and marks the targets, the second names the target and sends everything in one line.
TEST_F(OrrowindBoard, TwoTouchingEnemiesMakeThePlayerChooseTheFirstTarget)
{
    frmorrowind &board = seat(true, 1);
    opponentPlaces({1, 5, 10});  // 10 does not touch the corner
    // Drops the sounds made so far, so that the one checked below must come from these clicks.
    sounds.clear();
    board.Player1_Click(0);
    board.Board_Click(0);
    EXPECT_TRUE(sent().isEmpty()) << "nothing goes out while the player chooses";
    EXPECT_EQ(board.lstoptions, (QStringList{"1", "5"}));
    EXPECT_TRUE(board.showsSword(1));
    EXPECT_TRUE(board.showsSword(5));
    EXPECT_FALSE(board.showsSword(10));
    EXPECT_TRUE(played(sndChooseAttack));
    // Holds the cell and the hand slot until the target is known. Both come back as the "0 0" at
    // the start of the line sent below, ahead of the opponent's name and the target 5.
    EXPECT_EQ(board.txtplaced, "0 0");
    EXPECT_TRUE(board.TimerTurn->Enabled()) << "the countdown keeps running";
    EXPECT_EQ(board.lstcolors[0], "empty") << "the own colour comes from the server's reports";

    // Unmarked cells take nothing while the choice is pending.
    board.Board_Click(12);
    board.element_Click(10);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(board.Board[12]->Tag, "empty");
    EXPECT_EQ(colourOf(board.Board[12]), "back");

    // The target may be clicked on its icon as well as on the cell itself, as with a plain
    // placement.
    board.imgIcon_Click(5);
    EXPECT_EQ(sent(), QStringList{"ORROPLACEFIRST 0 0 Zed 5"});
    EXPECT_FALSE(board.showsSword(1));
    EXPECT_FALSE(board.showsSword(5));
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.timeleft->text(), "");
    EXPECT_EQ(board.selected, "");

    board.Board_Click(5);
    board.Board_Click(12);
    EXPECT_TRUE(sent().isEmpty()) << "the choice is used up";
}

// FindBattleTargets does two things: it fills lstoptions with the touching enemy cells in rising
// order, and it returns true only from two targets on. A caller can therefore see false while the
// list still holds one entry.
TEST_F(OrrowindBoard, BattleTargetsAreTheEnemyNeighboursDiagonalsIncluded)
{
    frmorrowind &board = seat(false, 1);  // player 2: blue is the enemy
    struct Case {
        int cell;
        QStringList targets;
    };
    // With all cells hostile, only the edges of the grid limit the result.
    board.lstcolors = QStringList(16, "blue");
    // Cells are numbered in rows of four. Cell 3 ends the first row, so it touches 2, 6 and 7 but
    // not 4, which follows in number yet starts the next row. Cells 16 and -1 lie off the board
    // and give an empty list, not a failure.
    const Case all[] = {
        {0, {"1", "4", "5"}},
        {5, {"0", "1", "2", "4", "6", "8", "9", "10"}},
        {15, {"10", "11", "14"}},
        {13, {"8", "9", "10", "12", "14"}},
        {3, {"2", "6", "7"}},
        {16, {}},
        {-1, {}},
    };
    for (const Case &c : all) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(board.FindBattleTargets(c.cell), c.targets.size() >= 2);
        EXPECT_EQ(board.lstoptions, c.targets);
    }
    // Own cards and free cells are no targets; one enemy is no choice.
    board.lstcolors = QStringList(16, "empty");
    // Corner 0 touches 1, 4 and 5. Cell 1 is the player's own red, 5 is free, so 4 alone remains
    // and the answer is false.
    board.lstcolors[1] = "red";
    board.lstcolors[4] = "blue";
    EXPECT_FALSE(board.FindBattleTargets(0));
    EXPECT_EQ(board.lstoptions, QStringList{"4"});
    board.iam.clear();  // no seat: no enemy colour
    EXPECT_FALSE(board.FindBattleTargets(0));
    EXPECT_TRUE(board.lstoptions.isEmpty());
}

// Compares a dump of the whole board before and after, so an unexpected side effect of a refused
// click shows up too, not just a line sent.
TEST_F(OrrowindBoard, RefusedCellClicksChangeNothing)
{
    frmorrowind &board = seat(true, 1);
    opponentPlaces({6});
    ASSERT_TRUE(ServeLines(server, {"CARDBLOCK 9"}));
    const QString before = dump(board);
    board.Board_Click(9);  // nothing selected
    board.Board_Click(4);
    EXPECT_EQ(dump(board), before);
    board.Player1_Click(0);
    // Taken again after the pick, because the pick itself changes the board; the refusals below
    // must keep the card selected.
    const QString picked = dump(board);
    board.Board_Click(9);  // blocked
    board.Board_Click(6);  // taken
    board.Board_Click(16);
    board.Board_Click(-1);
    EXPECT_EQ(dump(board), picked);
    EXPECT_TRUE(sent().isEmpty());
}

// The selection has to be cleared and the timer stopped before the line is written. Done
// afterwards, a click handled during the write would place the same card twice.
TEST_F(OrrowindBoard, ACardIsPlacedOnceWhateverHappensWhileTheLineGoesOut)
{
    // Clicks that reach the board while the placement lets events run find
    // the selection used up and the countdown stopped.
    for (bool choice : {false, true}) {
        SCOPED_TRACE(choice ? "target chosen" : "placed at once");
        frmorrowind &board = seat(true, 1);
        opponentPlaces({4, 5});
        board.Player1_Click(1);
        if (choice) {
            board.Board_Click(0);
            ASSERT_TRUE(board.showsSword(4));
        }
        // Cell 10 touches 5 but not 4, so it has one enemy and goes out at once. In the other
        // round cell 0 touches both, and 4 is the target clicked.
        const int cell = choice ? 4 : 10;  // 10 touches only 5
        // A queued call waits for the next round of events, so it runs either inside the placement
        // below or at the DoEvents after it, and never before the click.
        QMetaObject::invokeMethod(
            &board,
            [&board, cell] {
                EXPECT_EQ(board.selected, "");
                EXPECT_FALSE(board.TimerTurn->Enabled());
                board.Board_Click(cell);
                board.Board_Click(12);
                board.Player1_Click(2);
            },
            Qt::QueuedConnection);
        board.Board_Click(cell);
        // Makes sure the queued clicks have run before the lines are counted, even if the
        // placement handled no events itself.
        platform::DoEvents();
        const QStringList lines = sent();
        EXPECT_EQ(lines, QStringList{choice ? "ORROPLACEFIRST 0 1 Zed 4" : "ORROPLACEAT 10 1 Zed"});
        EXPECT_EQ(board.Board[12]->Tag, "empty");
        EXPECT_EQ(board.selected, "");
        Forms::unload<frmorrowind>();
    }
}

// A pending target choice gives no extra time: both rounds end on the same second with the same
// lines.
TEST_F(OrrowindBoard, TheTurnRunsOutAfterItsSecondsAndForfeitsTheMatch)
{
    for (bool choosing : {false, true}) {
        SCOPED_TRACE(choosing ? "while choosing a target" : "idle");
        frmorrowind &board = seat(true, 1);
        if (choosing) {
            // Both cells touch corner 0, so the click there opens a choice and leaves the
            // countdown running.
            opponentPlaces({1, 4});
            board.Player1_Click(0);
            board.Board_Click(0);
        }
        boxes.clear();
        clock->advance(1000);
        EXPECT_EQ(board.timeleft->text(), "179");
        EXPECT_EQ(board.Timerints, 179);
        // One second is already gone, so 178 more leave 180 - 179 = 1. The next tick is the one
        // that forfeits.
        clock->advance(178000);
        EXPECT_EQ(board.timeleft->text(), "1");
        EXPECT_TRUE(sent().isEmpty());
        clock->advance(1000);
        EXPECT_EQ(board.timeleft->text(), "Time is up!");
        EXPECT_FALSE(board.TimerTurn->Enabled());
        // The chat line goes out before the QUIT, and both are sent by the tick itself with no
        // click from the player.
        EXPECT_EQ(sent(), (QStringList{"CHAT /me timed out.  3 minute game idle limit has been reached.", "QUIT 0 0 0"}));
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, "You took too long and forfeited the match.");
        EXPECT_FALSE(platform::programEnded()) << "the server ends the match";
        Forms::unload<frmorrowind>();
    }
}

TEST_F(OrrowindBoard, ItsSponsorPaneIsSlotFiveAndShowsTheTopPage)
{
    web.setRoute("/gamefiles/top.shtml", "<html><head><title>Sponsor</title></head><body>ad</body></html>", 200,
                 "text/html");
    frmorrowind &board = seat(true, 1);
    EXPECT_EQ(board.WebBrowser1->toolTip(), "Win Tokens for 10 Clicks");
    // The page loads in the background, so the address is waited for and not read right after
    // seating.
    ASSERT_TRUE(testutil::waitUntil([&] { return board.WebBrowser1->LocationURL() == SponsorTopPage(); }));
    EXPECT_TRUE(board.Timer2->Enabled());
    // Calls the timer's handler directly; one tick must not switch the timer off.
    board.Timer2_Timer();
    EXPECT_TRUE(board.Timer2->Enabled());
}

TEST_F(OrrowindBoard, TheEndMatchAreaOpensTheEndMatchMenuForThisGame)
{
    frmorrowind &board = seat(true, 1);
    testutil::EndMatchMenuRecorder menu;
    sounds.clear();
    board.trigger_endmatch_Click();
    EXPECT_TRUE(played(sndBeep));
    EXPECT_EQ(menu.asked, QStringList{"zd"});
}

// At most one form is disabled, and its name is returned; with no match flagged the name is empty
// and all forms stay enabled.
TEST_F(OrrowindBoard, AnErrorReportLeavesOnlyTheRunningBoardTakingNoInput)
{
    struct Case {
        int cw, zd, kv;
        const char *disabled;
    };
    // A flag counts as set when it is not zero, so 1 and -1 both mean a running match. In the
    // second row two flags are set and the card war wins.
    const Case cases[] = {
        {0, 1, 0, "frmorrowind"},
        {-1, 1, 0, "frmcardwars"},  // card war comes first
        {0, 0, -1, "frmplaying"},
        {0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.disabled);
        // All three forms are loaded in each round, so the two that should stay enabled can be
        // checked as well.
        QWidget *boards[] = {&Forms::get<frmorrowind>(), &Forms::get<frmcardwars>(), &Forms::get<frmplaying>()};
        gintCwMatch = c.cw;
        gintZdMatch = c.zd;
        gintKvMatch = c.kv;
        EXPECT_EQ(DisableRunningBoard(), c.disabled);
        for (QWidget *board : boards)
            EXPECT_EQ(board->isEnabled(), board->objectName() != QLatin1String(c.disabled)) << board->objectName().toStdString();
        Forms::unload<frmorrowind>();
        Forms::unload<frmcardwars>();
        Forms::unload<frmplaying>();
    }
    // The forms are gone now and the other two flags are still 0 from the last row. The name is
    // returned from the flag alone, without creating the form.
    gintZdMatch = 1;
    EXPECT_EQ(DisableRunningBoard(), "frmorrowind");
    EXPECT_FALSE(Forms::isLoaded<frmorrowind>()) << "a board that is not there is not opened";
}
