// A Cairnfold match as the server drives it, line by line over the scripted
// server: the start, turns, placements both ways, flips, banners, elements,
// scores, haste, the sudden-death re-deal, and lines the board cannot use.
#include "tests/cardmatch/board_fixture.h"

#include "platform/program.h"
#include "tests/support/tooltipprobe.h"

#include <gtest/gtest.h>

using boardtest::kHand;
using frmcontest::ServeLines;
using testutil::ShownToolTip;

namespace {

// Serves lines as the server would and reads the result off the controls of the board.
class BoardEvents : public boardtest::BoardTest {
protected:
    // A free cell needs both the tag "empty" and the card back, so this is false straight after
    // deal, when the cells have no picture yet. Cells use "empty" in lower case, while a played
    // hand slot is tagged "Empty".
    bool cellsAllFree(const frmplaying &board) const
    {
        for (const ClickLabel *cell : board.Board)
            if (cell->Tag != "empty" || !ShowsCardBack(cell))
                return false;
        return true;
    }
};

}  // namespace

// Follows one match through a full exchange, so each group of checks depends on the state the
// lines before it left behind.
TEST_F(BoardEvents, TheChallengerPlaysAMatchLineByLine)
{
    frmplaying &board = deal(true);
    ASSERT_TRUE(ServeLines(server, {"STARTER 1"}));
    EXPECT_EQ(board.iam, "1");
    EXPECT_TRUE(board.playerturn[1]->isVisibleTo(&board));
    EXPECT_EQ(board.gamestatus->text(), "It is your turn.");
    EXPECT_TRUE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.Timerints, 180);
    EXPECT_TRUE(cellsAllFree(board)) << "every cell without a picture gets the card back";

    // The own move: slot 2 onto the middle cell.
    board.Player1_Click(2);
    board.Board_Click(4);
    // The cell comes first and the hand slot second, followed by the opponent's name.
    EXPECT_EQ(linesUntilQuiet(), QStringList({"PLACEAT 4 2 Zed"}));
    EXPECT_EQ(board.Board[4]->Tag, "Fernwhit");
    EXPECT_EQ(ShownToolTip(board.Board[4]), "Fernwhit");
    EXPECT_TRUE(showsBlue(board.Board[4]));
    EXPECT_TRUE(ShowsCardBack(board.Player1[2]));
    EXPECT_EQ(board.Player1[2]->Tag, "Empty");
    // The move ends the turn locally: marker and countdown go off before the server has answered
    // with TURNOVER.
    EXPECT_FALSE(board.playerturn[1]->isVisibleTo(&board));
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.ordernum, 1);

    // The opponent's turn, placement, a flip with its banner, the scores.
    ASSERT_TRUE(ServeLines(server, {"TURNOVER", "PLACEDCARD 5 3 Ashmantle%20Boar", "REDCARD 4 Fernwhit", "CARDFLIP",
                                    "SAME", "POINTS 4 6"}));
    // The banner has replaced the text that TURNOVER wrote, and the POINTS line after it leaves
    // the banner standing.
    EXPECT_EQ(board.gamestatus->text(), "SAME");
    EXPECT_TRUE(played(sndSame));
    EXPECT_TRUE(played(sndCardFlip));
    EXPECT_TRUE(board.playerturn[2]->isVisibleTo(&board));
    EXPECT_FALSE(board.playerturn[1]->isVisibleTo(&board));
    EXPECT_TRUE(ShowsCardBack(board.Player2[3]));
    // Unlike the own played slot, which becomes "Empty", the opponent's slot takes the name of the
    // card that left it. The %20 of the line is a space again.
    EXPECT_EQ(board.Player2[3]->Tag, "Ashmantle Boar");
    EXPECT_EQ(board.Board[5]->Tag, "Ashmantle Boar");
    EXPECT_EQ(ShownToolTip(board.Board[5]), "Ashmantle Boar");
    EXPECT_TRUE(showsRed(board.Board[5]));
    EXPECT_EQ(board.Board[4]->Tag, "Fernwhit");
    // REDCARD changes the picture but keeps tag and tooltip: the card on cell 4 was placed in blue
    // by this seat.
    EXPECT_TRUE(showsRed(board.Board[4])) << "the flipped card shows in red";
    EXPECT_EQ(ShownToolTip(board.Board[4]), "Fernwhit");
    EXPECT_EQ(board.player1_cards->text(), "4");
    EXPECT_EQ(board.player2_cards->text(), "6");

    // The turn comes back; the next card flips back to blue.
    ASSERT_TRUE(ServeLines(server, {"YOURTURN", "BLUECARD 5 Ashmantle%20Boar"}));
    // YOURTURN overwrites the banner, while the BLUECARD that follows writes no status.
    EXPECT_EQ(board.gamestatus->text(), "It is your turn.");
    EXPECT_TRUE(board.playerturn[1]->isVisibleTo(&board));
    EXPECT_FALSE(board.playerturn[2]->isVisibleTo(&board));
    EXPECT_TRUE(board.TimerTurn->Enabled());
    EXPECT_TRUE(showsBlue(board.Board[5]));

    // TURNOVER names the opponent and stops the countdown.
    ASSERT_TRUE(ServeLines(server, {"TURNOVER"}));
    EXPECT_EQ(board.gamestatus->text(), "Zed's Turn");
    EXPECT_FALSE(board.TimerTurn->Enabled());
    EXPECT_EQ(board.timeleft->text(), "");
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(BoardEvents, StarterSetsTheSeatMarkersAndCountdownByWhoStarts)
{
    // One pairing of the own seat with the starting player. The markers follow the starter, the
    // countdown runs just when the starter is the own seat, and status is the text expected
    // afterwards.
    struct Case {
        bool challenger;
        int starter;
        bool marker1, marker2;
        bool countdown;
        const char *status;
    };
    const Case cases[] = {
        {true, 1, true, false, true, "It is your turn."},
        {true, 2, false, true, false, ""},  // the status line stays as it was
        {false, 1, true, false, false, ""},
        {false, 2, false, true, true, ""},  // player 2's start sets no status
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.challenger) + " starter " + std::to_string(c.starter));
        // A fresh board has no seat, no marker and an empty status line, so an empty status in the
        // table means that STARTER wrote nothing.
        Forms::unload<frmplaying>();
        frmplaying &board = deal(c.challenger);
        // Hidden on purpose, so that the visibility check at the end tells whether STARTER itself
        // showed the board.
        board.hide();
        // A value other than 0 makes the reset by STARTER visible.
        board.ordernum = 3;
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("STARTER %1").arg(c.starter)}));
        EXPECT_EQ(board.iam, c.challenger ? "1" : "2");
        EXPECT_EQ(board.playerturn[1]->isVisibleTo(&board), c.marker1);
        EXPECT_EQ(board.playerturn[2]->isVisibleTo(&board), c.marker2);
        EXPECT_EQ(board.TimerTurn->Enabled(), c.countdown);
        EXPECT_EQ(board.gamestatus->text(), c.status);
        EXPECT_EQ(board.ordernum, 0);
        EXPECT_TRUE(board.Timer2->Enabled());
        EXPECT_EQ(board.isVisible(), !c.challenger) << "player 2's start shows the board";
    }
    // A cell that shows an element keeps it; the others get the card back.
    Forms::unload<frmplaying>();
    frmplaying &board = deal(true);
    // ELEMENT comes before STARTER, so cell 3 already has a picture when the empty cells are
    // filled with the card back. Its tag stays "empty", which keeps it free for a card.
    ASSERT_TRUE(ServeLines(server, {"ELEMENT 3 Fire", "STARTER 2"}));
    EXPECT_FALSE(ShowsCardBack(board.Board[3]));
    EXPECT_FALSE(board.Board[3]->pixmap().isNull());
    EXPECT_EQ(board.Board[3]->Tag, "empty");
    EXPECT_TRUE(ShowsCardBack(board.Board[2]));
    // A later YOURTURN starts the own countdown.
    ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
    EXPECT_TRUE(board.TimerTurn->Enabled());
}

TEST_F(BoardEvents, ElementModifiersShowTheSignedValueAsSent)
{
    struct Case {
        const char *value;
        const char *shown;  // before: "+7"
    };
    // A plain value gets a plus sign, even one that is no number, and a value with a minus is
    // shown as sent. "0" clears the label, and the fractions leave the old text in place.
    const Case cases[] = {
        {"3", "+3"}, {"2", "+2"}, {"-2", "-2"}, {"0", ""}, {"0.5", "+7"}, {"-0.5", "+7"}, {"x", "+x"}, {"-1", "-1"},
    };
    frmplaying &board = deal(true);
    // Both words give the same result, since the sign comes from the value: MINUSELEMENT 6 3 shows
    // "+3".
    for (const char *word : {"PLUSELEMENT", "MINUSELEMENT"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(word) + " " + c.value);
            // A known old text tells a label that was left alone, still "+7", from one that was
            // cleared.
            board.element[6]->setText("+7");
            ASSERT_TRUE(ServeLines(server, {QStringLiteral("%1 6 %2").arg(QLatin1String(word), QLatin1String(c.value))}));
            EXPECT_EQ(board.element[6]->text(), QLatin1String(c.shown));
        }
    }
}

TEST_F(BoardEvents, HasteShortensTheNextCountdownUntilTheNextStart)
{
    frmplaying &board = deal(true);
    // STARTER 1 starts the own countdown at 180, so HASTE arrives while it is running.
    ASSERT_TRUE(ServeLines(server, {"STARTER 1", "HASTE"}));
    EXPECT_TRUE(played(sndHaste));
    EXPECT_EQ(board.Timerints, 180) << "a running countdown keeps its length";
    // The own turn has to begin anew before the shorter length is taken: 180 becomes 20 here, not
    // at HASTE.
    ASSERT_TRUE(ServeLines(server, {"TURNOVER", "YOURTURN"}));
    EXPECT_EQ(board.Timerints, 20);
    // A new start ends the haste, so the length goes back from 20 to 180.
    ASSERT_TRUE(ServeLines(server, {"STARTER 1"}));
    EXPECT_EQ(board.Timerints, 180);
}

TEST_F(BoardEvents, OpenRuleShowsTheOpponentsCardInItsColour)
{
    // This seat is player 2, so the own hand is in the right column and the opponent's open card
    // belongs in Player1.
    frmplaying &board = deal(false);
    ASSERT_TRUE(ServeLines(server, {"OPENCARD 1 Glimmer%20Ooze"}));
    EXPECT_EQ(board.Player1[1]->Tag, "Glimmer Ooze");
    EXPECT_TRUE(showsBlue(board.Player1[1])) << "player 1's cards are blue";
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(board.Player2[slot]->Tag, kHand[slot]) << "the own hand is untouched";
}

TEST_F(BoardEvents, BannersWriteTheRuleAndPlayItsSound)
{
    struct Case {
        const char *word;
        int sound;
    };
    const Case cases[] = {{"SAME", sndSame}, {"PLUS", sndPlus}, {"MINUS", sndMinus}, {"COMBO", sndCombo}};
    frmplaying &board = deal(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Drops the sounds of earlier banners, so the check below can be met only by this one.
        sounds.clear();
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.word)}));
        EXPECT_EQ(board.gamestatus->text(), QLatin1String(c.word));
        EXPECT_TRUE(played(c.sound));
    }
}

// Both cases get the same DEATH line with five names. What differs is whether an own card is still
// in the hand when it arrives.
TEST_F(BoardEvents, SuddenDeathDealsTheNewHandAndKeepsTheUnplayedCard)
{
    struct Case {
        int placed;  // own cards placed before the re-deal
        const char *lastCard;
    };
    // The player who placed every card plays the five as sent; the one who
    // kept a card plays it as the fifth.
    const Case cases[] = {{5, "Puddle Skink"}, {4, "Spindlehog"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.placed);
        Forms::unload<frmplaying>();
        frmplaying &board = deal(true);
        ASSERT_TRUE(ServeLines(server, {"STARTER 1"}));
        for (int slot = 0; slot < c.placed; ++slot) {
            // Each move ends the own turn, so the next card needs a new YOURTURN; the opponent
            // places nothing in this test.
            ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
            board.Player1_Click(slot);
            board.Board_Click(slot);
            // The card from each slot goes to the cell of the same number, so one argument fills
            // both places.
            EXPECT_TRUE(server.expectLine(QStringLiteral("PLACEAT %1 %1 Zed").arg(slot)));
        }
        // A leftover modifier and a hidden window, so that the re-deal has something to clear and
        // something to show.
        board.element[7]->setText("+1");
        board.hide();

        server.sendLine("DEATH Ashmantle%20Boar Glimmer%20Ooze Galewing%20Heron Mirefang%20Eel Puddle%20Skink");
        const QStringList hand = {"Ashmantle Boar", "Glimmer Ooze", "Galewing Heron", "Mirefang Eel",
                                  QLatin1String(c.lastCard)};
        QStringList expected;
        for (int slot = 0; slot < 5; ++slot)
            expected << QStringLiteral("MYCARD %1 %2").arg(slot).arg(QString(hand[slot]).replace(" ", "%20"));
        // The client reports its whole new hand, slot by slot with the spaces encoded again, and
        // only then says that it is ready.
        expected << "READY alice";
        EXPECT_EQ(linesUntilQuiet(), expected);
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(gstrMyHand[slot], hand[slot]);
            EXPECT_EQ(board.Player1[slot]->Tag, hand[slot]);
            EXPECT_EQ(ShownToolTip(board.Player1[slot]), hand[slot]);
            EXPECT_TRUE(showsBlue(board.Player1[slot]));
        }
        // The cells that held the placed cards must be free again with the card back, not merely
        // without a picture.
        EXPECT_TRUE(cellsAllFree(board));
        EXPECT_EQ(board.Board[0]->toolTip(), "");
        EXPECT_EQ(board.element[7]->text(), "");
        EXPECT_TRUE(board.isVisible());
        EXPECT_EQ(board.ordernum, 0);
        // The new deal is played from slot 0 again under the Order rule.
        gstrOrder = "1";
        ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
        board.Player1_Click(1);
        EXPECT_EQ(board.selected, "");
        board.Player1_Click(0);
        EXPECT_EQ(board.selected, "0");
        gstrOrder = "0";
    }
}

TEST_F(BoardEvents, LinesOutsideTheBoardAreIgnoredWhole)
{
    frmplaying &board = deal(true);
    // The seat is unknown until STARTER, so this line can start neither marker nor countdown.
    ASSERT_TRUE(ServeLines(server, {"YOURTURN"}));
    EXPECT_FALSE(board.TimerTurn->Enabled()) << "no turn before the start names the seat";
    EXPECT_FALSE(board.playerturn[1]->isVisibleTo(&board));
    // Valid starters are 1 and 2, cells run from 0 to 8 and hand slots from 0 to 4. The list also
    // has a number too large for 32 bits, element names without a picture in the element folder,
    // and a DEATH with two names instead of five.
    const QStringList malformed = {
        "STARTER 0", "STARTER 3", "STARTER x", "STARTER", "STARTER -1",
        "PLACEDCARD 9 0 Glimmer%20Ooze", "PLACEDCARD 0 5 Glimmer%20Ooze", "PLACEDCARD -1 0 Glimmer%20Ooze",
        "BLUECARD 9 Fernwhit", "REDCARD 99999999999 Fernwhit", "OPENCARD 5 Fernwhit", "OPENCARD -1 Fernwhit",
        "ELEMENT 9 Fire", "ELEMENT 0 ../../skins/card-back", "ELEMENT 1 Nowhere",
        "PLUSELEMENT 9 3", "MINUSELEMENT -1 3", "DEATH Ashmantle%20Boar Glimmer%20Ooze",
    };
    ASSERT_TRUE(ServeLines(server, malformed));
    // None of the STARTER lines counted, so the seat is still unset and the cells below still have
    // no picture at all, not even the card back.
    EXPECT_EQ(board.iam, "");
    EXPECT_EQ(gintTurnSeconds, 0);
    for (const ClickLabel *cell : board.Board) {
        EXPECT_EQ(cell->Tag, "empty");
        EXPECT_TRUE(cell->pixmap().isNull());
    }
    for (int slot = 0; slot < 5; ++slot) {
        // The short DEATH must not replace part of the hand: either all five cards change or none.
        EXPECT_EQ(board.Player1[slot]->Tag, kHand[slot]);
        EXPECT_TRUE(ShowsCardBack(board.Player2[slot]));
    }
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(BoardEvents, AnEventWithNoBoardOpensItHiddenAndAnOrrowindStartLeavesItAlone)
{
    ASSERT_TRUE(ServeLines(server, {"POINTS 6 4"}));
    // Looks the board up without loading it, so a null here would mean that the POINTS line had
    // not opened it.
    frmplaying *board = Forms::loaded<frmplaying>();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(board->player1_cards->text(), "6");
    EXPECT_EQ(board->player2_cards->text(), "4");
    // The board must be gone before the next part, which checks that STARTER does not open one.
    Forms::unload<frmplaying>();

    // The Orrowind start takes the line; the Cairnfold board is not touched.
    gintZdMatch = 1;
    ASSERT_TRUE(ServeLines(server, {"STARTER 1"}));
    EXPECT_FALSE(Forms::isLoaded<frmplaying>());
    // A global that would steer later STARTER lines as well, so it is put back at once.
    gintZdMatch = 0;
}

TEST_F(BoardEvents, AMissingCardPictureShowsTheCardBackOnTheBoard)
{
    frmplaying &board = deal(true);
    ASSERT_TRUE(ServeLines(server, {"STARTER 2", "PLACEDCARD 0 0 Unknown%20Card", "REDCARD 1 ../../secret"}));
    // The name is kept although there is no picture for it; only the display falls back to the
    // card back.
    EXPECT_EQ(board.Board[0]->Tag, "Unknown Card");
    EXPECT_TRUE(ShowsCardBack(board.Board[0]));
    EXPECT_TRUE(ShowsCardBack(board.Player2[0]));
    EXPECT_FALSE(platform::programEnded());
}

// An ampersand or quotes could be altered if a name were treated as markup or escaped once too
// often. The name therefore takes three routes to a tooltip: the own move, the opponent's
// placement and the re-deal.
TEST_F(BoardEvents, CardNamesShowInTooltipsAsWritten)
{
    const QString odd = QStringLiteral("Salt & \"Brine\"");
    // Only the spaces are encoded on the line; the ampersand and the quotes travel as they are.
    const QString wire = QStringLiteral("Salt%20&%20\"Brine\"");
    picture(odd);
    frmplaying &board = deal(true);
    ASSERT_TRUE(ServeLines(server, {"STARTER 1"}));
    // The own card placed, the opponent's placed, and a re-dealt hand.
    board.Player1[0]->Tag = odd;
    board.Player1_Click(0);
    board.Board_Click(4);
    EXPECT_EQ(linesUntilQuiet(), QStringList({"PLACEAT 4 0 Zed"}));
    ASSERT_EQ(board.Board[4]->Tag, odd);
    EXPECT_EQ(ShownToolTip(board.Board[4]), odd);

    ASSERT_TRUE(ServeLines(server, {"TURNOVER", "PLACEDCARD 5 3 " + wire}));
    EXPECT_EQ(ShownToolTip(board.Board[5]), odd);

    server.sendLine("DEATH " + wire + " Glimmer%20Ooze Galewing%20Heron Mirefang%20Eel Puddle%20Skink");
    // value(0) gives an empty string when no line came, so the check fails cleanly instead of
    // reading past the list. The name must go out encoded just as it came in.
    ASSERT_EQ(linesUntilQuiet().value(0), "MYCARD 0 " + wire);
    EXPECT_EQ(ShownToolTip(board.Player1[0]), odd);
    EXPECT_EQ(ShownToolTip(board.Player1[1]), "Glimmer Ooze");
}
