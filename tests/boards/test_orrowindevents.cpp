// The Orrowind match as the server reports it, line by line: placements,
// blocked cells, each battle step with its pause, combos, counts and turns;
// and every word's malformed lines dropped.
#include "tests/boards/orrowind_fixture.h"
#include "tests/support/tooltipprobe.h"

#include "platform/program.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <map>

using frmcontest::ServeLines;
using orrowindtest::OrrowindTest;

namespace {

// Feeds the board the server's match lines and checks the cells, markers, counts, sounds and time
// that result. Battle steps hold the line flow for a second each on the test clock, so the tests
// compare now() before and after to tell a played step from a dropped one. Lines that are
// malformed, or that arrive with no board loaded, have to leave everything as it was, the clock
// included. Most tests seat a player first, since the lines act only on a form that is already
// there.
class OrrowindEvents : public OrrowindTest {};

}  // namespace

// Follows one battle from the player's choice to the end of the turn, sampling the view between
// the pauses, because the end state alone would not show the order of the steps.
TEST_F(OrrowindEvents, ABattlePlaysBackStepByStepWithItsPauses)
{
    frmorrowind &board = seat(true, 1);
    ASSERT_TRUE(ServeLines(server, {"ORROPLACEDCARD 6 2 Mirefang%20Eel", "ORROPLACEDCARD 9 0 Glimmer%20Ooze"}));
    board.Player1_Click(0);
    board.Board_Click(5);  // touches 6 and 9: the player chooses
    board.Board_Click(6);
    // Reading the lines here also uses them up, so the check at the end sees only what the battle
    // itself might send, which is nothing.
    ASSERT_EQ(sent(), QStringList{"ORROPLACEFIRST 5 0 Zed 6"});

    // What the player sees half a second into each step (a pause ends a
    // moment after its second, so the samples stay inside their steps).
    std::map<int, QString> seen;
    // Samples are keyed by milliseconds since this point. Lookups use exact keys such as 1500, so
    // the start must be taken before the sampler is switched on.
    const qint64 start = now();
    sounds.clear();
    platform::Timer sampler;
    sampler.setInterval(500);
    sampler.onTick = [&] {
        const int at = int(now() - start);
        // A "+" marks a number label that is visible, followed by its text. The bolt is recognised
        // by comparing pixmap cache keys, which match only for the same image data. The sounds
        // pile up from the clear above, so each sample repeats the earlier ones.
        seen[at] = QStringLiteral("n5=%1%2 n6=%3%4 c6=%5 bolt10=%6 sounds=%7")
                       .arg(board.element[5]->isHidden() ? "" : "+", board.element[5]->text(),
                            board.element[6]->isHidden() ? "" : "+", board.element[6]->text(), colourOf(board.Board[6]))
                       .arg(board.imgIcon[10]->pixmap().cacheKey() == con->img[2].cacheKey() ? "yes" : "no")
                       .arg(sounds.join(','));
    };
    sampler.setEnabled(true);
    // Nine lines, of which seven pause. The counts and the end of the turn take effect without a
    // wait.
    ASSERT_TRUE(ServeLines(server, {
                                       "CARDBATTLE",
                                       "CARDBATTLENUMBER 5 7",
                                       "CARDBATTLENUMBER 6 3",
                                       "ORROCLEAR 5 6",
                                       "ORROBLUECARD 6 Mirefang%20Eel",
                                       "ORROCARDFLIP",
                                       "ORROCOMBO 10",
                                       "ORROPOINTS 7 3",
                                       "ORROTURNOVER",
                                   }));
    sampler.setEnabled(false);
    const QString battle = SoundFileName(sndCardBattle), flip = SoundFileName(sndCardFlip),
                  combo = SoundFileName(sndComboBolt);
    // The samples show on which side of its pause a step acts. The numbers and the bolt appear
    // first and then wait. The battle sound, clearing, the colour change and the flip sound come
    // after the wait: the clear starts at 3000, so 3500 still has both numbers and 4500 has none,
    // and the card sent next turns blue only by 5500.
    const std::map<int, QString> expected = {
        {500, "n5= n6= c6=red bolt10=no sounds="},
        {1500, "n5=+7 n6= c6=red bolt10=no sounds=" + battle},
        {2500, "n5=+7 n6=+3 c6=red bolt10=no sounds=" + battle},
        {3500, "n5=+7 n6=+3 c6=red bolt10=no sounds=" + battle},
        {4500, "n5= n6= c6=red bolt10=no sounds=" + battle},
        {5500, "n5= n6= c6=blue bolt10=no sounds=" + battle},
        {6500, "n5= n6= c6=blue bolt10=yes sounds=" + battle + "," + flip + "," + combo},
    };
    for (const auto &[at, view] : expected) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(seen.count(at));
        EXPECT_EQ(seen[at], view);
    }
    // The window from 7000 to 7500 pins the number of pauses: six would end too early, and an
    // eighth would end near 8000.
    EXPECT_GE(now() - start, 7000) << "one second for each of the seven battle steps";
    EXPECT_LT(now() - start, 7500);
    EXPECT_FALSE(board.showsSword(10));
    EXPECT_EQ(board.imgIcon[10]->pixmap().cacheKey(), board.emptyimage.cacheKey()) << "the bolt is gone";
    EXPECT_EQ(board.Board[6]->Tag, "Mirefang Eel");
    EXPECT_EQ(testutil::ShownToolTip(board.Board[6]), "Mirefang Eel") << "an owner change keeps the tooltip";
    EXPECT_EQ(board.lstcolors[6], "blue");
    // The other opposing card touched the placed one as well but was named in no colour line, so
    // it has to keep its owner.
    EXPECT_EQ(board.lstcolors[9], "red");
    EXPECT_EQ(board.player1_cards->text(), "7");
    EXPECT_EQ(board.player2_cards->text(), "3");
    EXPECT_TRUE(board.playerturn[1]->isHidden());
    EXPECT_FALSE(board.playerturn[2]->isHidden());
    EXPECT_TRUE(sent().isEmpty());
}

// The colour comes from the seat: player 1 sees the opponent's card in red, player 2 in blue. With
// starter 2 the second round runs during player 2's own turn, and the placement lands all the
// same, so the board takes it without checking whose turn it is.
TEST_F(OrrowindEvents, TheOpponentsPlacementLandsInItsColourAndEmptiesItsSlot)
{
    for (bool creator : {true, false}) {
        SCOPED_TRACE(creator ? "player 1" : "player 2");
        frmorrowind &board = seat(creator, 2);
        ASSERT_TRUE(ServeLines(server, {"ORROPLACEDCARD 5 2 Galewing%20Heron"}));
        EXPECT_EQ(board.Board[5]->Tag, "Galewing Heron");
        EXPECT_EQ(testutil::ShownToolTip(board.Board[5]), "Galewing Heron");
        EXPECT_EQ(colourOf(board.Board[5]), creator ? "red" : "blue");
        // Slot 2 is turned over in the opponent's column only. Slot 2 of the own column has the
        // same number, which is why it is checked below.
        EXPECT_EQ(colourOf(creator ? board.Player2[2] : board.Player1[2]), "back");
        EXPECT_EQ(board.lstcolors[5], creator ? "red" : "blue");
        EXPECT_EQ(colourOf(creator ? board.Player1[2] : board.Player2[2]), creator ? "blue" : "red")
            << "the own hand is untouched";
        Forms::unload<frmorrowind>();
    }
}

// Each round seats the player who does not start, so ORROYOURTURN has a real change to make.
TEST_F(OrrowindEvents, TurnsSwitchTheMarkersAndTheCountdownAndTheTurnOverClearsTheNumbers)
{
    for (bool creator : {true, false}) {
        SCOPED_TRACE(creator ? "player 1" : "player 2");
        frmorrowind &board = seat(creator, creator ? 2 : 1);
        const int own = creator ? 1 : 2, other = creator ? 2 : 1;
        gintTurnSeconds = 20;  // a later start of the turn copies the turn length
        ASSERT_TRUE(ServeLines(server, {"ORROYOURTURN"}));
        EXPECT_FALSE(board.playerturn[own]->isHidden());
        EXPECT_TRUE(board.playerturn[other]->isHidden());
        EXPECT_TRUE(board.TimerTurn->Enabled());
        // 20 and not 180: the length is read when the turn begins, not when the board is seated.
        EXPECT_EQ(board.Timerints, 20);
        clock->advance(1000);
        EXPECT_EQ(board.timeleft->text(), "19");

        // The second value is a letter: what a battle number shows is taken as text, while its
        // cell has to be a whole number.
        ASSERT_TRUE(ServeLines(server, {"CARDBATTLENUMBER 3 9", "CARDBATTLENUMBER 12 A", "ORROTURNOVER"}));
        EXPECT_TRUE(board.playerturn[own]->isHidden());
        EXPECT_FALSE(board.playerturn[other]->isHidden());
        EXPECT_FALSE(board.TimerTurn->Enabled());
        EXPECT_EQ(board.timeleft->text(), "");
        // All sixteen cells are checked, as the turn's end clears the board's numbers without
        // naming cells, unlike ORROCLEAR, which names two.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(board.element[i]->text(), "") << i;
            EXPECT_EQ(board.attack[i]->text(), "") << i;
        }
        Forms::unload<frmorrowind>();
    }
}

// Only the picture changes. The Tag stays "empty", so it cannot be used to tell a blocked cell
// from a free one. Cells 0 and 15 are the two ends of the valid range.
TEST_F(OrrowindEvents, ABlockedCellShowsTheBlockAndStaysFree)
{
    frmorrowind &board = seat(true, 1);
    ASSERT_TRUE(ServeLines(server, {"CARDBLOCK 0", "CARDBLOCK 15"}));
    EXPECT_EQ(colourOf(board.Board[0]), "block");
    EXPECT_EQ(colourOf(board.Board[15]), "block");
    EXPECT_EQ(board.Board[0]->Tag, "empty");
    EXPECT_EQ(colourOf(board.Board[1]), "back");
}

// Hiding the board silences the step but must not shorten it, or the lines after it would come
// early.
TEST_F(OrrowindEvents, AFlipMakesNoSoundWhileTheBoardIsNotShown)
{
    frmorrowind &board = seat(true, 1);
    board.hide();
    sounds.clear();
    const qint64 before = now();
    ASSERT_TRUE(ServeLines(server, {"ORROCARDFLIP"}));
    EXPECT_GE(now() - before, 1000) << "the pause is kept";
    EXPECT_TRUE(sounds.isEmpty());
    board.show();
    ASSERT_TRUE(ServeLines(server, {"ORROCARDFLIP"}));
    EXPECT_TRUE(played(sndCardFlip));
}

// Each bad line is served by itself, so a failure names the line that caused it, and the whole
// board is compared after each one.
TEST_F(OrrowindEvents, MalformedLinesOfEveryWordAreDroppedWithoutAPause)
{
    frmorrowind &board = seat(true, 1);
    // Puts a card and a number on cell 6 first. On a bare board a wrongly accepted clear or colour
    // change might leave no trace.
    ASSERT_TRUE(ServeLines(server, {"ORROPLACEDCARD 6 1 Mirefang%20Eel", "CARDBATTLENUMBER 6 4"}));
    const QString before = dump(board);
    const qint64 start = now();
    // The lines fall into three kinds: numbers out of range (cells end at 15, slots at 4, counts
    // do not go below 0), fields left out, and text that is not a plain whole number. The last
    // kind includes "+3", "1e1", "5.5" and a value of twenty digits, too large for an integer.
    const QStringList lines = {
        "ORROPLACEDCARD 16 0 Mirefang%20Eel", "ORROPLACEDCARD -1 0 Mirefang%20Eel", "ORROPLACEDCARD 5 5 Mirefang%20Eel",
        "ORROPLACEDCARD 5 -1 Mirefang%20Eel", "ORROPLACEDCARD 5 2", "ORROPLACEDCARD x 2 Mirefang%20Eel",
        "ORROPLACEDCARD 5.5 2 Mirefang%20Eel", "ORROPLACEDCARD", "ORROPLACEDCARD 99999999999999999999 0 X",
        "CARDBLOCK 16", "CARDBLOCK", "CARDBLOCK +3", "CARDBLOCK 1e1",
        "CARDBATTLENUMBER 16 7", "CARDBATTLENUMBER a 7", "CARDBATTLENUMBER",
        "ORROCLEAR 6 16", "ORROCLEAR 6", "ORROCLEAR -6 6",
        "ORROBLUECARD 16 Mirefang%20Eel", "ORROBLUECARD 6", "ORROREDCARD -3 Mirefang%20Eel", "ORROREDCARD",
        "ORROCOMBO 20", "ORROCOMBO", "ORROCOMBO six",
        "ORROPOINTS", "ORROPOINTS 3", "ORROPOINTS x 2", "ORROPOINTS 1 -2", "ORROPOINTS 1.5 2",
    };
    for (const QString &line : lines) {
        SCOPED_TRACE(line.toStdString());
        ASSERT_TRUE(ServeLines(server, {line}));
        EXPECT_EQ(dump(board), before);
    }
    // Only 1 and 2 name a starter. These go straight to the start function, which has to refuse
    // them before it resets the board.
    for (const char *starter : {"STARTER 3", "STARTER 0", "STARTER", "STARTER x", "STARTER -1", "STARTER 1.0"}) {
        SCOPED_TRACE(starter);
        board.iam = QStringLiteral("9");
        boards::StartOrrowindMatch(*con, QLatin1String(starter));
        board.iam = QStringLiteral("1");
        EXPECT_EQ(dump(board), before);
    }
    // Taken over the whole loop: a single step that paused before checking its fields would have
    // moved the clock by a second.
    EXPECT_EQ(now(), start) << "a dropped battle step does not wait";
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(sent().isEmpty());
}

// Connects without seating anyone. A handler that fetched the form in the creating way would bring
// up a board here, so the check is on whether one is loaded.
TEST_F(OrrowindEvents, LinesWithoutABoardAreDroppedAndLoadNone)
{
    connectTo(server);
    // All of these are well formed, so the absence of a board is the one reason left to drop them.
    const QStringList lines = {"ORROYOURTURN",       "ORROTURNOVER", "ORROPLACEDCARD 5 2 Mirefang%20Eel",
                               "CARDBLOCK 3",        "CARDBATTLE",   "CARDBATTLENUMBER 3 4",
                               "ORROCLEAR 3 4",      "ORROBLUECARD 3 Mirefang%20Eel", "ORROREDCARD 3 Mirefang%20Eel",
                               "ORROCOMBO 3",        "ORROCARDFLIP", "ORROPOINTS 1 2"};
    const qint64 start = now();
    ASSERT_TRUE(ServeLines(server, lines));
    // The start follows the same rule: it fills a board that card selection has opened and does
    // not open one.
    boards::StartOrrowindMatch(Forms::get<frmCon>(), QStringLiteral("STARTER 1"));
    EXPECT_FALSE(Forms::isLoaded<frmorrowind>()) << "no board, and no countdown that could forfeit a match";
    EXPECT_EQ(now(), start);
    EXPECT_TRUE(boxes.records().empty());
}

// A name with no usable picture is still a legal placement: the card lands, its Tag keeps the
// name, and the cell stays without a picture.
TEST_F(OrrowindEvents, CardNamesReachPicturesOnlyAsPlainFileNames)
{
    frmorrowind &board = seat(true, 1);
    // Each row pairs the field as sent with the name expected after decoding. The unknown card has
    // to stay first, because the box checked at the end names the first missing picture.
    const struct {
        const char *field;
        const char *name;
    } cases[] = {
        {"Unknown%20Card", "Unknown Card"},    // no such picture
        {"../../secret", "../../secret"},      // leaves the folder
        {"..\\..\\secret", "..\\..\\secret"},  // the same the other way
        {"CON", "CON"},                        // a device name
    };
    // A real picture of that name lies at the top of the test folder, outside the deck folders, so
    // the names with dots are not tried against a folder that lacks such a file.
    folder.write("secret.jpg", frmcontest::TinyJpeg());
    boxes.clear();
    int cell = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // The field is filled in last on purpose. It can contain %20, which a further arg() call
        // would take for a place marker and replace.
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("ORROPLACEDCARD %1 0 %2").arg(cell).arg(c.field)}));
        EXPECT_EQ(board.Board[cell]->Tag, c.name);
        EXPECT_TRUE(board.Board[cell]->pixmap().isNull()) << "no picture is shown";
        ++cell;
    }
    // Each is a missing picture; only the session's first is told in a box.
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_TRUE(boxes.records()[0].text.startsWith("Missing file Unknown Card.jpg"))
        << boxes.records()[0].text.toStdString();
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(OrrowindEvents, CardNamesShowInTooltipsAsWritten)
{
    // An ampersand and quotes are characters that tooltip markup would treat specially, so a name
    // handled as markup would not come back the same.
    const QString odd = QStringLiteral("Salt & \"Brine\"");
    // Both colours are needed: the player's copy is drawn in blue, the opponent's in red.
    for (const char *colour : {"blue", "red"})
        folder.write(QStringLiteral("decks/Practice/%1/%2.jpg").arg(colour, odd), frmcontest::TinyJpeg(QSize(8, 8)));
    frmorrowind &board = seat(true, 1);
    // The own card placed, then the opponent's.
    board.Player1[3]->Tag = odd;
    // The pick and the click use the slot whose Tag was just replaced, so the odd name travels
    // from the hand to the cell.
    board.Player1_Click(3);
    board.Board_Click(5);
    ASSERT_EQ(sent(), QStringList{"ORROPLACEAT 5 3 Zed"});
    EXPECT_EQ(testutil::ShownToolTip(board.Board[5]), odd);

    // Only the spaces are encoded here; the ampersand and the quotes arrive as they are and have
    // to pass through decoding unchanged.
    ASSERT_TRUE(ServeLines(server, {"ORROPLACEDCARD 15 2 Salt%20&%20\"Brine\""}));
    ASSERT_EQ(board.Board[15]->Tag, odd);
    EXPECT_EQ(testutil::ShownToolTip(board.Board[15]), odd);
}
