// Paper-rock-scissors against a scripted server: the opening on either side,
// a match played turn by turn to its end, the choice rules, lines arriving
// during a turn line's pause, malformed lines and the acceptance of a
// withdrawn challenge.
#include "tests/sidegames/sidegame_fixture.h"

#include "platform/clock.h"
#include "platform/listbox.h"
#include "sidegames/frmprs.h"
#include "tests/support/listinput.h"
#include "tests/support/tooltipprobe.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using frmcontest::ServeLines;

namespace {

// Drives a board with scripted server lines and list choices, then checks its pictures, its fields
// and the lines it sends. PRSYES opens the board and fixes the seat, and PRSTURNS opens a turn by
// setting intplay to -1. A choice then shows as a preview in imglook, and lblsubmit_Click sends
// the selected row as PRSREADY, puts the picture in imgprs and sets intplay back to 0. PRSCHOICE
// fills the opponent's picture and PRSSCORE the two scores. Pauses are measured on the fake clock.
class PaperRockScissors : public sidegametest::SideGameTest {
protected:
    void SetUp() override
    {
        SideGameTest::SetUp();
        // The width is 10 plus the length of the file name: 19 for paper.gif, 18 for rock.gif and
        // 22 for scissors.gif.
        for (const char *skin : {"paper.gif", "rock.gif", "scissors.gif"}) {
            // Three different pictures, told apart by their size.
            QPixmap picture(10 + int(qstrlen(skin)), 10);
            picture.fill(Qt::white);
            // Qt's own GIF support only reads, so where the first save returns false the picture
            // is written as PNG under the same .gif name.
            picture.save(folder.path() + QStringLiteral("/skins/") + QLatin1String(skin), "GIF") ||
                picture.save(folder.path() + QStringLiteral("/skins/") + QLatin1String(skin), "PNG");
        }
    }
    void TearDown() override
    {
        Forms::unload<frmprs>();
        SideGameTest::TearDown();
    }

    // The board after PRSYES with that seat flag.
    frmprs &open(frmCon &con, const char *seat)
    {
        con.versus = QStringLiteral("Zed");
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("PRSYES ") + QLatin1String(seat)}));
        frmprs *board = Forms::loaded<frmprs>();
        EXPECT_NE(board, nullptr);
        return *board;
    }

    // Which choice a picture shows: "paper", "rock", "scissors", "" when empty.
    static QString shows(const frmprs &board, const QLabel *picture)
    {
        // Copies of a pixmap share its cache key, so an equal key means the label shows that very
        // entry of imlprs. The entries start at 1 while rows and server choices start at 0: choice
        // 2 is entry 3, scissors.
        const qint64 key = picture->pixmap().cacheKey();
        const char *names[] = {"", "paper", "rock", "scissors"};
        for (int i = 1; i <= 3; ++i) {
            // Null pixmaps all have the key 0, so without the null check an empty label would
            // match a picture that failed to load.
            if (!board.imlprs[i].isNull() && key == board.imlprs[i].cacheKey())
                return QLatin1String(names[i]);
        }
        // A picture that is none of the three gives "?", so it can't pass for an empty place.
        return picture->pixmap().isNull() ? QString() : QStringLiteral("?");
    }

    // Setting the row alone would leave the preview to the list's signals; the handler is called
    // directly here, and the preview test below uses real mouse and key input instead.
    static void choose(frmprs &board, int list, int row)
    {
        board.player[list]->setCurrentRow(row);
        board.player_Click(list);
    }

    platform::FakeClockGuard clock;
};

}  // namespace

TEST_F(PaperRockScissors, BothSidesOpenWithTheirSeat)
{
    frmCon &con = connectTo(server);
    struct Case {
        const char *seat;
        bool creator;
    };
    // Only the exact text "1" gives the creator's seat. "1.0" has the same value but counts as the
    // other seat, as do an empty flag and "2".
    for (const Case c : {Case{"1", true}, Case{"0", false}, Case{"", false}, Case{"1.0", false}, Case{"2", false}}) {
        SCOPED_TRACE(c.seat);
        // Starts from the opposite seat, so the check passes only if the line itself set the flag.
        con.creator = !c.creator;
        gintPrsMatch = 0;
        Forms::get<frmchallengewaiting>().show();
        frmprs &board = open(con, c.seat);
        EXPECT_EQ(con.creator, c.creator);
        EXPECT_EQ(gintPrsMatch, -1);
        EXPECT_TRUE(board.isVisible());
        EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    }
    // The board of the last pass is still loaded; its lists and labels are the same for either
    // seat.
    frmprs &board = *Forms::loaded<frmprs>();
    EXPECT_EQ(board.windowTitle(), "Paper, Rock, and Scissors");
    for (int n : {1, 2}) {
        ASSERT_EQ(board.player[n]->count(), 3);
        EXPECT_EQ(board.player[n]->item(0)->text(), "Paper");
        EXPECT_EQ(board.player[n]->item(1)->text(), "Rock");
        EXPECT_EQ(board.player[n]->item(2)->text(), "Scissors");
    }
    EXPECT_EQ(board.player1_cards->text(), "0");
    EXPECT_EQ(board.lblsubmit->text(), "Submit");
    EXPECT_EQ(board.intplay, 0);
    EXPECT_EQ(board.TimerTurn, nullptr) << "nobody waits for the other: no countdown";
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

TEST_F(PaperRockScissors, MatchPlayedTurnByTurnToItsEnd)
{
    frmCon &con = connectTo(server);
    frmprs &board = open(con, "1");

    // Before the first turn nothing can be submitted.
    choose(board, 1, 1);
    board.lblsubmit_Click();
    EXPECT_EQ(shows(board, board.imglook[1]), "") << "no preview before the turn opens";
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    const qint64 before = clock->steadyMs();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSTURNS 3")}));
    EXPECT_GE(clock->steadyMs() - before, 1000) << "a moment to see the last turn";
    EXPECT_EQ(board.turnsleft->value(), 3);
    EXPECT_EQ(testutil::ShownToolTip(board.turnsleft), "3");
    EXPECT_EQ(board.intplay, -1);

    // Looking at rock, then submitting it: the own played picture, one line.
    choose(board, 1, 1);
    EXPECT_EQ(shows(board, board.imglook[1]), "rock");
    board.lblsubmit_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("PRSREADY 1")));
    EXPECT_EQ(shows(board, board.imgprs[1]), "rock");
    // Submitting closes the turn, which is why the second click below sends nothing.
    EXPECT_EQ(board.intplay, 0);
    board.lblsubmit_Click();
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "one choice a turn";

    // The opponent's choice and the score.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSCHOICE 2"), QStringLiteral("PRSSCORE 1 0")}));
    EXPECT_EQ(shows(board, board.imgprs[2]), "scissors");
    EXPECT_EQ(board.player1_cards->text(), "1");
    EXPECT_EQ(board.player2_cards->text(), "0");

    // The next turn clears the four pictures; the choice left selected is
    // submitted again.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSTURNS 2")}));
    for (const QLabel *picture : {board.imgprs[1], board.imgprs[2], board.imglook[1], board.imglook[2]})
        EXPECT_EQ(shows(board, picture), "");
    // No choice is made in this turn: the row comes from the list's selection, still rock, and not
    // from the cleared preview.
    board.lblsubmit_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("PRSREADY 1")));
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSCHOICE 0"), QStringLiteral("PRSSCORE 1 1"),
                                    QStringLiteral("PRSTURNS 1")}));
    // A look in the opponent's list previews into the own picture; the own
    // list's selection is what goes.
    choose(board, 2, 0);
    EXPECT_EQ(shows(board, board.imglook[1]), "paper");
    EXPECT_EQ(shows(board, board.imglook[2]), "");
    choose(board, 1, 2);
    board.lblsubmit_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("PRSREADY 2")));
    // The scripted scores follow the game: rock beat scissors for 1 0, paper beat rock for 1 1,
    // and now scissors beat paper for 2 1. The board only shows what it is sent.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSCHOICE 0"), QStringLiteral("PRSSCORE 2 1")}));
    EXPECT_EQ(board.player1_cards->text(), "2");
    EXPECT_EQ(shows(board, board.imgprs[2]), "paper");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());

    // The result closes the board; this player is free again, and a late
    // line opens nothing.
    gintBusy = -1;
    // Unloading the form is what resets gintBusy; it was set to -1 just before so that the change
    // can be seen.
    Forms::unload<frmprs>();
    EXPECT_EQ(gintBusy, 0);
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSTURNS 5"), QStringLiteral("PRSCHOICE 1"),
                                    QStringLiteral("PRSSCORE 3 3")}));
    EXPECT_FALSE(Forms::isLoaded<frmprs>());
}

TEST_F(PaperRockScissors, ThePreviewFollowsTheChoiceHoweverItMoves)
{
    frmCon &con = connectTo(server);
    frmprs &board = open(con, "1");
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSTURNS 3")}));
    platform::ListBox &own = *board.player[1];

    // From here the input goes through the list widget, without a direct call of player_Click, so
    // the preview has to follow the list by itself.
    testutil::ClickOnList(own, 0);
    EXPECT_EQ(shows(board, board.imglook[1]), "paper");
    testutil::TypeKey(own, Qt::Key_Down);
    ASSERT_EQ(own.currentRow(), 1);
    EXPECT_EQ(shows(board, board.imglook[1]), "rock") << "a choice moved with the keys";
    testutil::DragOnList(own, 1, 2);
    ASSERT_EQ(own.currentRow(), 2);
    EXPECT_EQ(shows(board, board.imglook[1]), "scissors") << "pressed on rock, released on scissors";
    // What is seen is what goes.
    board.lblsubmit_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("PRSREADY 2")));
    EXPECT_EQ(shows(board, board.imgprs[1]), "scissors");
}

TEST_F(PaperRockScissors, PlayerTwoSeesThePicturesTheOtherWayRound)
{
    frmCon &con = connectTo(server);
    frmprs &board = open(con, "0");
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSTURNS 20")}));
    // 20 is the highest count the bar takes; 21 is ignored in the test of numbers below.
    EXPECT_EQ(board.turnsleft->value(), 20);
    // Nothing selected in the own list: nothing goes.
    board.lblsubmit_Click();
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    choose(board, 1, 0);
    board.lblsubmit_Click();
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "player 2 submits from player 2's list only";
    // The look in list 1 still previews, but into this seat's own picture, number 2. The
    // opponent's choice lands in imgprs[1] further down.
    EXPECT_EQ(shows(board, board.imglook[2]), "paper");
    choose(board, 2, 1);
    board.lblsubmit_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("PRSREADY 1")));
    EXPECT_EQ(shows(board, board.imgprs[2]), "rock");
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSCHOICE 2")}));
    EXPECT_EQ(shows(board, board.imgprs[1]), "scissors");
}

TEST_F(PaperRockScissors, LinesBehindATurnLineWaitForItsPause)
{
    frmCon &con = connectTo(server);
    frmprs &board = open(con, "1");
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSTURNS 4")}));
    choose(board, 1, 0);
    board.lblsubmit_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("PRSREADY 0")));
    // The choice and score of this turn come right behind the next turn
    // line: they are handled after its pause and sweep, and stay.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSTURNS 3"), QStringLiteral("PRSCHOICE 1"),
                                    QStringLiteral("PRSSCORE 0 1")}));
    EXPECT_EQ(board.turnsleft->value(), 3);
    // Had the choice been handled during the pause, the sweep at its end would have cleared this
    // picture.
    EXPECT_EQ(shows(board, board.imgprs[2]), "rock");
    EXPECT_EQ(board.player2_cards->text(), "1");
}

TEST_F(PaperRockScissors, NumbersOutsideTheBoardAreIgnored)
{
    frmCon &con = connectTo(server);
    frmprs &board = open(con, "1");
    struct Case {
        const char *line;
        int turns;  // the bar afterwards; the turn opens unless -1
    };
    // A turn count must be plain digits from 0 to 20. A leading zero is accepted, and 0 still
    // opens a turn.
    const Case turns[] = {
        {"PRSTURNS 21", -1}, {"PRSTURNS -1", -1}, {"PRSTURNS 99999999999999999999", -1},
        {"PRSTURNS 0", 0}, {"PRSTURNS 07", 7},
        // Malformed turn counts are no turns: they neither open one nor pause.
        {"PRSTURNS 20.5", -1}, {"PRSTURNS abc", -1}, {"PRSTURNS", -1}, {"PRSTURNS  4", -1}, {"PRSTURNS 7junk", -1},
        {"PRSTURNS +3", -1},
    };
    for (const Case &c : turns) {
        SCOPED_TRACE(c.line);
        // No row expects 10, so a bar still at 10 proves that the line was ignored; intplay starts
        // at 0 for the same reason.
        board.turnsleft->setValue(10);
        board.intplay = 0;
        const qint64 before = clock->steadyMs();
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.line)}));
        EXPECT_EQ(board.turnsleft->value(), c.turns < 0 ? 10 : c.turns);
        EXPECT_EQ(board.intplay, c.turns < 0 ? 0 : -1);
        // Compares two truths: at least a second passed exactly when the line was accepted.
        EXPECT_EQ(clock->steadyMs() - before >= 1000, c.turns >= 0) << "an ignored line does not pause";
    }
    // Choices are read more loosely than turn counts: they are rounded first and then checked
    // against 0 to 2. 2.6 becomes 3 and is ignored, 1.4 becomes 1 for rock, and text without a
    // number counts as 0 for paper.
    const struct {
        const char *line;
        const char *shown;
    } choices[] = {
        {"PRSCHOICE 3", ""}, {"PRSCHOICE -1", ""}, {"PRSCHOICE 2.6", ""},
        {"PRSCHOICE 2.5", "scissors"},  // half to even: 2
        {"PRSCHOICE x", "paper"}, {"PRSCHOICE 1.4", "rock"},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.line);
        // Cleared for each row, so that an empty picture afterwards means an ignored line and not
        // a leftover.
        board.ClearChoicePictures();
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.line)}));
        EXPECT_EQ(shows(board, board.imgprs[2]), QLatin1String(c.shown));
    }
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("PRSSCORE <i>1</i>")}));
    EXPECT_EQ(board.player1_cards->text(), "<i>1</i>");
    // The line carried one score only, so the second label is emptied and doesn't keep an old
    // value.
    EXPECT_EQ(board.player2_cards->text(), "");
}

TEST_F(PaperRockScissors, AcceptanceOfAWithdrawnChallengeIsRefusedAndOpensNoBoard)
{
    frmCon &con = connectTo(server);
    withdrawChallenge(con, true);
    // A fatal failure inside the helper only leaves the helper; the macro makes it end this test
    // too. The second list holds the match lines that still follow the refused acceptance, and
    // they must not open a board either.
    ASSERT_NO_FATAL_FAILURE(expectAcceptanceRefused<frmprs>(
        {QStringLiteral("PRSYES 1")}, {QStringLiteral("PRSTURNS 10"), QStringLiteral("PRSCHOICE 1")}));
    EXPECT_EQ(gintPrsMatch, 0);
}
