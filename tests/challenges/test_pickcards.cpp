// The server's pick-cards requests after an accepted card-game challenge, and
// its confirmations to the challenger, over a scripted server.
#include "tests/cardmatch/selection_fixture.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using frmcontest::ServeLines;
using testutil::waitUntil;

namespace {

// Each test drives one client connection with request lines and then looks at the forms and
// globals the requests leave behind. The globals and static tags outlive a form, so the loops put
// them back by hand before the next round.
class PickCards : public selectiontest::SelectionTest {
protected:
    // The comparison is by cache key, so a label passes only when it holds the very pixmap of
    // img[0] or a shared copy, not a second picture that looks the same. Null pixmaps share the
    // key 0, so without the null test an empty label would pass for a card back if img[0] were
    // empty too.
    bool showsCardBack(const QLabel *box) const
    {
        const QPixmap shown = box->pixmap();
        return !shown.isNull() && shown.cacheKey() == Forms::get<frmCon>().img[0].cacheKey();
    }
};

}  // namespace

TEST_F(PickCards, CairnfoldRequestOpensTheFiveCardSelection)
{
    // ghost goes into gintGhostRules, where 0 means off and -1 on. seconds is the countdown right
    // after opening: 180 for a normal hand and 1 for a random one, so a single real second would
    // already use up the second case.
    struct Case {
        const char *tag;
        int ghost;
        int seconds;
        bool seeRules;
    };
    const Case cases[] = {
        {"Normal", 0, 180, true},
        {"Random", 0, 1, true},
        {"Normal", -1, 180, false},  // a ghost-rules match keeps its rules hidden
    };
    frmCon &con = connectTo(server);
    // The selection counts its seconds on this clock: a busy machine's slow
    // lines must not run its countdown down before it is looked at.
    platform::FakeClockGuard clock;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " ghost " + std::to_string(c.ghost));
        // The request carries no nickname, so the opponent has to be in versus beforehand.
        con.versus = QStringLiteral("Zed");
        gintGhostRules = c.ghost;
        // Switched off in each round, so an enabled rules entry at the end can only come from the
        // request. The ghost round expects it to stay off.
        Forms::get<frmmenu>().mnurules->setEnabled(false);
        // Loads the waiting box, so that finding it unloaded further down shows that the request
        // closed it.
        Forms::get<frmchallengewaiting>();
        // The challenge exchange set the mode before the request comes.
        frmselectcards::Tag = QLatin1String(c.tag);
        ASSERT_FALSE(Forms::isLoaded<frmselectcards>()) << "the mode is kept without a selection under way";

        // From here the request has to open the selection, load the hidden board and close the
        // waiting box together.
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("PICKCARDS")}));
        frmselectcards *selection = Forms::loaded<frmselectcards>();
        ASSERT_NE(selection, nullptr);
        EXPECT_TRUE(selection->isVisible());
        EXPECT_EQ(selection->windowTitle(), "Select Your Cards");
        EXPECT_EQ(selection->intSecondsLeft, c.seconds);
        EXPECT_TRUE(selection->Timer1->Enabled());
        EXPECT_FALSE(selection->playingdeck->isVisibleTo(selection)) << "five cards, not the card-war deck";
        EXPECT_TRUE(selection->selected[4]->isVisibleTo(selection));
        // The match flag is -1 while a Cairnfold match is on and 0 otherwise.
        EXPECT_EQ(gintKvMatch, -1);
        frmplaying *board = Forms::loaded<frmplaying>();
        ASSERT_NE(board, nullptr) << "the board is loaded";
        EXPECT_FALSE(board->isVisible()) << "and stays hidden until the hand is confirmed";
        // Neither hand is known yet, so all five slots of the selection and of both board columns
        // show the back.
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(showsCardBack(selection->selected[i]));
            EXPECT_TRUE(showsCardBack(board->Player1[i]));
            EXPECT_TRUE(showsCardBack(board->Player2[i]));
        }
        EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
        EXPECT_EQ(Forms::get<frmmenu>().mnurules->isEnabled(), c.seeRules);

        // The selection goes first, since its unloading is what clears the static Tag. The next
        // round sets its own Tag and asserts that no selection is loaded, so neither form may be
        // left over.
        Forms::unload<frmselectcards>();
        EXPECT_EQ(frmselectcards::Tag, "") << "an unloaded selection forgets its mode";
        Forms::unload<frmplaying>();
        gintKvMatch = 0;
    }
    EXPECT_TRUE(server.pending().isEmpty()) << "the request is answered by the player's cards only";
}

TEST_F(PickCards, RequestForAWithdrawnChallengeIsRefusedWithTheKeptNickname)
{
    // All three request words must lead to the same refusal. They differ in what happens to the
    // lobby actions, which the round switches off first through mnumaketrade.
    struct Case {
        const char *word;
        bool actionsOn;  // Orrowind and card war switch the lobby actions back on
    };
    const Case cases[] = {{"PICKCARDS", false}, {"ORROWINDPICKCARDS", true}, {"CWPICKCARDS", true}};
    frmCon &con = connectTo(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // The waiting box's withdrawal kept the opponent and marked the
        // challenge; its box is still up when the request crosses it.
        con.versus = QStringLiteral("Zed");
        gintChallengeCancelled = 1;
        // Busy and random are set to values that differ from their reset state, so the checks for
        // 0 and "0" below prove a reset and not an untouched default.
        gintBusy = -1;
        Forms::get<frmmenu>().mnumaketrade->setEnabled(false);
        gstrRandom = QStringLiteral("1");
        Forms::get<frmchallengewaiting>();

        server.sendLine(QLatin1String(c.word));
        // Code 12 goes out with the nickname taken from versus, because the request line has none.
        ASSERT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 Zed")));
        EXPECT_TRUE(ServeLines(server, {}));
        EXPECT_TRUE(server.pending().isEmpty()) << "only the refusal goes out";
        EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
        EXPECT_FALSE(Forms::isLoaded<frmplaying>());
        EXPECT_FALSE(Forms::isLoaded<frmorrowind>());
        EXPECT_FALSE(Forms::isLoaded<frmcardwars>());
        EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
        EXPECT_EQ(gintChallengeCancelled, 0) << "the mark is used up";
        EXPECT_EQ(gstrRandom, "0") << "the rules are reset";
        EXPECT_EQ(gintBusy, 0) << "the match state is reset";
        EXPECT_EQ(Forms::get<frmmenu>().mnumaketrade->isEnabled(), c.actionsOn);
    }
}

TEST_F(PickCards, OrrowindRequestTurnsTheOpponentsColumnFaceDown)
{
    frmCon &con = connectTo(server);
    // The challenger plays the left column and the accepting side the right one, so the two rounds
    // expect opposite columns face down.
    for (bool challenger : {true, false}) {
        SCOPED_TRACE(challenger ? "challenger" : "accepting side");
        con.versus = QStringLiteral("Zed");
        // The mark starts as false in both rounds, so ORROWINDYES is what turns it on for the
        // challenger. The accepting side gets no such line and keeps false.
        con.creator = false;
        frmselectcards::Tag = QStringLiteral("Random");  // left over from an earlier challenge
        QStringList lines;
        if (challenger)
            lines << QStringLiteral("ORROWINDYES");
        lines << QStringLiteral("ORROWINDPICKCARDS");
        ASSERT_TRUE(ServeLines(server, lines));

        EXPECT_EQ(con.creator, challenger);
        EXPECT_EQ(gintZdMatch, 1);
        frmselectcards *selection = Forms::loaded<frmselectcards>();
        ASSERT_NE(selection, nullptr);
        EXPECT_TRUE(selection->isVisible());
        EXPECT_EQ(selection->Tag, "");
        EXPECT_EQ(selection->intSecondsLeft, 180) << "Orrowind always starts with the full time";
        frmorrowind *board = Forms::loaded<frmorrowind>();
        ASSERT_NE(board, nullptr);
        EXPECT_FALSE(board->isVisible());
        for (int i = 0; i < 5; ++i) {
            // One expression covers both rounds: for the challenger Player2 must show the back and
            // Player1 must not, and for the accepting side it is the other way round.
            EXPECT_EQ(showsCardBack(board->Player2[i]), challenger) << "right column, slot " << i;
            EXPECT_EQ(showsCardBack(board->Player1[i]), !challenger) << "left column, slot " << i;
            EXPECT_TRUE(showsCardBack(selection->selected[i]));
        }
        for (int cell = 0; cell < 16; ++cell)
            EXPECT_TRUE(showsCardBack(board->Board[cell]));

        Forms::unload<frmselectcards>();
        Forms::unload<frmorrowind>();
        gintZdMatch = 0;
    }
}

TEST_F(PickCards, CardWarRequestOpensTheTwentyCardSelection)
{
    frmCon &con = connectTo(server);
    // The selection counts its seconds on this clock: a busy machine's slow
    // lines must not run its countdown down before it is looked at.
    platform::FakeClockGuard clock;
    // The tag must follow gstrRandom: "1" gives Random with 1 second, "0" gives Normal with 180.
    struct Case {
        const char *random;
        const char *tag;
        int seconds;
    };
    // A regular card war right after a random Cairnfold challenge gets the
    // full time.
    const Case cases[] = {{"1", "Random", 1}, {"0", "Normal", 180}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        con.creator = false;
        gstrRandom = QLatin1String(c.random);
        // Both rounds start with the Random tag, so the second one fails if the request merely
        // keeps the tag it finds.
        frmselectcards::Tag = QStringLiteral("Random");
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("CWYES"), QStringLiteral("CWPICKCARDS")}));

        EXPECT_TRUE(con.creator);
        EXPECT_EQ(gintCwMatch, -1);
        frmselectcards *selection = Forms::loaded<frmselectcards>();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->Tag, c.tag);
        EXPECT_EQ(selection->intSecondsLeft, c.seconds);
        EXPECT_TRUE(selection->playingdeck->isVisibleTo(selection));
        EXPECT_TRUE(selection->numcards->isVisibleTo(selection));
        EXPECT_EQ(selection->numcards->text(), "20");
        // The five-card controls have to disappear here, the reverse of the Cairnfold request,
        // where the deck is hidden and the slots show.
        EXPECT_FALSE(selection->selected[0]->isVisibleTo(selection));
        EXPECT_FALSE(selection->pick->isVisibleTo(selection));
        frmcardwars *board = Forms::loaded<frmcardwars>();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->Timer2->Enabled()) << "the board's sponsor pane refreshes from now on";
        EXPECT_FALSE(board->isVisible());

        Forms::unload<frmselectcards>();
        Forms::unload<frmcardwars>();
        gintCwMatch = 0;
    }
}

TEST_F(PickCards, RefusalDuringTheSelectionClosesItAndItsBoard)
{
    own(QStringLiteral("Cinder Newt"), 1, 1);
    frmCon &con = connectTo(server);
    platform::FakeClockGuard clock;
    // One request of each kind is ended with code 13, and the Cairnfold one with code 12 as well,
    // so both codes must close the selection and whichever board belongs to it.
    struct Case {
        const char *request;
        const char *refusal;  // 13: the other side's selection gave up; 12: the challenger withdrew
    };
    const Case cases[] = {{"PICKCARDS", "AUTODECLINE 13"},
                          {"ORROWINDPICKCARDS", "AUTODECLINE 13"},
                          {"CWPICKCARDS", "AUTODECLINE 13"},
                          {"PICKCARDS", "AUTODECLINE 12"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.request) + " / " + c.refusal);
        con.versus = QStringLiteral("Zed");
        con.creator = false;
        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.request)}));
        ASSERT_TRUE(Forms::isLoaded<frmselectcards>());

        ASSERT_TRUE(ServeLines(server, {QLatin1String(c.refusal)}));
        EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
        EXPECT_FALSE(Forms::isLoaded<frmplaying>());
        EXPECT_FALSE(Forms::isLoaded<frmorrowind>());
        EXPECT_FALSE(Forms::isLoaded<frmcardwars>());
        // Each request sets one flag, to 1 for Orrowind and to -1 for the other two, so a flag
        // left set makes the sum nonzero.
        EXPECT_EQ(gintKvMatch + gintZdMatch + gintCwMatch, 0);
        // The closed selection's countdown never runs out.
        clock->advance(200000);
        // The 200 seconds just passed exceed the longest countdown of 180, so a timer still
        // running would have fired by now.
        EXPECT_TRUE(ServeLines(server, {}));
        EXPECT_TRUE(server.pending().isEmpty()) << "nothing is sent for the ended match";
    }
}
