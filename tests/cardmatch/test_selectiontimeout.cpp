// The selection's countdown and what its end does: the missing cards drawn at
// random under the rules (from the one seeded generator), or, when the owned
// cards cannot make a hand, the match given up with AUTODECLINE 13.
#include "tests/cardmatch/selection_fixture.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

using frmcontest::ServeLines;
using testutil::waitUntil;

namespace {

// Time here moves only through clock->advance, so a whole countdown runs in one call. SetUp
// connects, open() serves the request that brings up the form, and the tests then advance the
// clock and read the lines sent. Tests that loop over seeds, answers or cases play several matches
// on one connection, so what a match leaves behind has to be cleared before the next one starts.
class SelectionTimeOut : public selectiontest::SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        con = &connectTo(server);
        con->versus = QStringLiteral("Zed");
    }

    // Opens the selection the way the server's request does.
    frmselectcards &open(const char *word, const QString &tag)
    {
        // The Tag is set before the request is served, because the form reads its mode when it
        // opens: Random gives the five-card selection one second, Normal gives it 180.
        frmselectcards::Tag = tag;
        EXPECT_TRUE(ServeLines(server, {QLatin1String(word)}));
        return Forms::get<frmselectcards>();
    }

    // The card names of the MYCARD lines, in slot order.
    static QStringList handOf(const QStringList &lines)
    {
        QStringList hand;
        for (int slot = 0; slot < 5 && slot < lines.size(); ++slot) {
            // Each line must carry its own slot number. A line out of order or of another kind
            // makes the whole result empty, so the callers' check for five cards fails and prints
            // the lines; too few lines give a short hand with the same effect.
            const QString prefix = QStringLiteral("MYCARD %1 ").arg(slot);
            if (!lines[slot].startsWith(prefix))
                return {};
            hand << lines[slot].mid(prefix.size()).replace("%20", " ");
        }
        return hand;
    }

    // Unloads the selection and the boards of all three kinds of match, whichever is there, and
    // then clears the match's variables, so that the next pass of a loop opens a new form.
    void closeMatch()
    {
        Forms::unload<frmselectcards>();
        Forms::unload<frmplaying>();
        Forms::unload<frmorrowind>();
        Forms::unload<frmcardwars>();
        ClearMatchVariables(0);
    }

    // As a member the fake clock is in place before SetUp connects, so the countdowns opened later
    // run on it.
    platform::FakeClockGuard clock;
    frmCon *con = nullptr;
};

}  // namespace

TEST_F(SelectionTimeOut, RandomModeDrawsTheWholeHandUnderTheRulesAfterOneSecond)
{
    // Levels 1 and 4 are the bounds themselves: the draw's bounds are strict.
    own(QStringLiteral("Cinder Newt"), 3, 1);
    // Six cards lie strictly between the bounds of 1 and 4. That is enough for five different ones
    // when no dupes is on, so none of the seeds can end in a hand that cannot be made.
    own(QStringLiteral("Brine Wisp"), 3, 2);
    own(QStringLiteral("Fernwhit"), 3, 2);
    own(QStringLiteral("Spindlehog"), 3, 3);
    own(QStringLiteral("Glimmer Ooze"), 3, 3);
    own(QStringLiteral("Burrow Mite"), 3, 3);
    own(QStringLiteral("Ashmantle Boar"), 3, 4);
    own(QStringLiteral("Hollowoak Stag"), 3, 2);
    const auto levelOf = [](const QString &name) { return CardCollection[CardCollection.find(name)].cardlevel; };

    QStringList firstHandOfSeed7;
    // Seed 7 comes twice with other seeds between, which shows that a hand depends on its seed and
    // not on the draws made before it.
    for (quint64 seed : {1, 2, 3, 5, 7, 11, 13, 17, 7}) {
        SCOPED_TRACE(seed);
        gstrMinLevel = gstrMaxLevel = QStringLiteral("1");
        gstrMinLevelValue = QStringLiteral("1");
        gstrMaxLevelValue = QStringLiteral("4");
        // Odd seeds run with no dupes; 2 is the one even seed and allows two copies of a card.
        const bool noDupes = seed % 2 == 1;
        gstrNoDupes = noDupes ? QStringLiteral("1") : QStringLiteral("0");
        // Seeding comes before the form opens, so the draw starts at the head of the sequence.
        platform::Clock::instance().seed(seed);
        frmselectcards &selection = open("PICKCARDS", QStringLiteral("Random"));
        EXPECT_EQ(selection.intSecondsLeft, 1);

        clock->advance(1000);
        const QStringList lines = linesUntilQuiet();
        // Five MYCARD lines and one READY; the lines are counted first so that the index 5 below
        // is valid.
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[5], "READY alice");
        const QStringList hand = handOf(lines);
        ASSERT_EQ(hand.size(), 5) << lines.join(" | ").toStdString();
        for (const QString &card : hand) {
            EXPECT_GT(levelOf(card), 1) << card.toStdString();
            EXPECT_LT(levelOf(card), 4) << card.toStdString();
            EXPECT_LE(hand.count(card), noDupes ? 1 : 2) << card.toStdString();
            EXPECT_EQ(gstrMyHand[hand.indexOf(card)], card);
        }
        if (seed == 7) {
            if (firstHandOfSeed7.isEmpty())
                firstHandOfSeed7 = hand;
            else
                EXPECT_EQ(hand, firstHandOfSeed7) << "one seed, one hand";
        }
        EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
        frmplaying *board = Forms::loaded<frmplaying>();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->windowTitle(), "Playing versus Zed") << "the caption of the language file's key";
        EXPECT_EQ(board->Tag, "Zed");
        EXPECT_EQ(board->Player2[0]->Tag, hand[0]);
        closeMatch();
    }
    EXPECT_TRUE(boxes.records().empty()) << "every drawn card has its picture";
}

TEST_F(SelectionTimeOut, CountdownRunsDownThenKeepsTheCardsChosenAndDrawsTheRest)
{
    // Both single copies are picked by hand below, so the draw has just Fernwhit and Spindlehog
    // left. With at most two of each, the three open slots must come out as two of one and one of
    // the other.
    own(QStringLiteral("Cinder Newt"), 1, 1);
    own(QStringLiteral("Brine Wisp"), 1, 1);
    own(QStringLiteral("Fernwhit"), 5, 2);
    own(QStringLiteral("Spindlehog"), 5, 2);
    platform::Clock::instance().seed(42);
    frmselectcards &selection = open("PICKCARDS", QStringLiteral("Normal"));
    choose(selection, 1, QStringLiteral("Brine Wisp"));
    choose(selection, 1, QStringLiteral("Cinder Newt"));

    clock->advance(1000);
    EXPECT_EQ(selection.timeleft->text(), "Time Left: 179");
    // The count goes from 180 to 179 with the first second and to 1 after 178 more. The hand may
    // go out only with the second after that.
    clock->advance(178000);
    EXPECT_EQ(selection.timeleft->text(), "Time Left: 1");
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    clock->advance(1000);

    const QStringList lines = linesUntilQuiet();
    const QStringList hand = handOf(lines);
    ASSERT_EQ(hand.size(), 5) << lines.join(" | ").toStdString();
    EXPECT_EQ(hand.mid(0, 2), QStringList({"Brine Wisp", "Cinder Newt"})) << "the cards chosen by hand stay";
    for (const QString &card : hand.mid(2)) {
        EXPECT_TRUE(card == "Fernwhit" || card == "Spindlehog") << card.toStdString();
        EXPECT_LE(hand.count(card), 2) << "never three copies of a card";
    }
    // value() gives an empty string when the line is missing, so a short list fails the comparison
    // and does not index past the end.
    EXPECT_EQ(lines.value(5), "READY alice");
    EXPECT_EQ(lines.size(), 6);
}

TEST_F(SelectionTimeOut, HandThatCannotBeMadeGivesTheMatchUp)
{
    struct Case {
        const char *name;
        const char *word;
        // Fills the collection and, where the case needs it, sets rules; it runs after the reset,
        // which would otherwise wipe out both.
        std::function<void()> collection;
    };
    // Each collection falls short for its own reason. Nine Fernwhits still give two cards for five
    // slots because of the copy limit. A maximum of 1 lets nothing through, as the draw's bounds
    // are strict and a card would have to be below level 1. Six names at three copies make 18 of
    // the 20 cards of a war deck.
    const Case cases[] = {
        {"one card, one copy", "PICKCARDS", [this] { own(QStringLiteral("Cinder Newt"), 1, 1); }},
        {"no card at all", "PICKCARDS", [] {}},
        {"only two copies of one card", "PICKCARDS", [this] { own(QStringLiteral("Fernwhit"), 9, 2); }},
        {"nothing the rules allow", "PICKCARDS",
         [this] {
             own(QStringLiteral("Cinder Newt"), 9, 1);
             own(QStringLiteral("Fernwhit"), 9, 2);
             gstrMaxLevel = QStringLiteral("1");
             gstrMaxLevelValue = QStringLiteral("1");
         }},
        {"an Orrowind hand", "ORROWINDPICKCARDS", [this] { own(QStringLiteral("Cinder Newt"), 1, 1); }},
        {"a card-war deck of eighteen", "CWPICKCARDS",
         [this] {
             for (const char *name : {"A", "B", "C", "D", "E", "F"})
                 own(QLatin1String(name), 5, 1);
             gstrRandom = QStringLiteral("1");  // a random card war
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CardCollection.reset();
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        c.collection();
        // The client is put into the state of a running match, busy and with trading off, so the
        // checks at the end can tell that giving up the match turned both back.
        gintBusy = -1;
        Forms::get<frmmenu>().mnumaketrade->setEnabled(false);
        frmselectcards &selection = open(c.word, QStringLiteral("Random"));
        // An Orrowind hand gets the full 180 seconds even with the Random Tag.
        EXPECT_EQ(selection.intSecondsLeft, c.word == QLatin1String("ORROWINDPICKCARDS") ? 180 : 1);
        // 180 seconds cover both countdowns. For the one-second cases the other 179 also show that
        // the time-out does not repeat.
        clock->advance(180000);

        EXPECT_EQ(linesUntilQuiet(), QStringList({"AUTODECLINE 13 Zed"})) << "the only line sent";
        EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
        EXPECT_FALSE(Forms::isLoaded<frmplaying>()) << "no board is shown";
        EXPECT_FALSE(Forms::isLoaded<frmorrowind>());
        EXPECT_FALSE(Forms::isLoaded<frmcardwars>());
        EXPECT_EQ(gintKvMatch, 0);
        EXPECT_EQ(gintZdMatch, 0);
        EXPECT_EQ(gintCwMatch, 0);
        EXPECT_EQ(gintBusy, 0);
        EXPECT_TRUE(Forms::get<frmmenu>().mnumaketrade->isEnabled()) << "the lobby actions are back on";
        clock->advance(5000);
        EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "the time-out ran once";
    }
}

TEST_F(SelectionTimeOut, TimeRunningOutWhileTheConfirmationWaitsLeavesTheHandToThePlayer)
{
    own(QStringLiteral("Cinder Newt"), 2, 1);
    own(QStringLiteral("Brine Wisp"), 2, 1);
    own(QStringLiteral("Fernwhit"), 2, 1);
    for (int answer : {int(platform::vbNo), int(platform::vbYes)}) {
        SCOPED_TRACE(answer == platform::vbYes ? "Yes" : "No");
        frmselectcards &selection = open("PICKCARDS", QStringLiteral("Normal"));
        // The pointer turns null if the form is deleted, so the No branch checks it before it
        // touches the selection reference again.
        QPointer<frmselectcards> alive(&selection);
        int asked = 0;
        // The responder runs while the confirmation is open, which lets the clock pass the 180
        // seconds before the answer is given. The time-out must then neither draw cards nor send
        // anything, since the full hand is still waiting for the player. The responder it replaces
        // is put back after the picks.
        const auto previous = platform::setDialogResponder([&](const platform::DialogRecord &) {
            ++asked;
            // The countdown runs out while the box waits.
            clock->advance(181000);
            return Answer(answer);
        });
        for (const char *card : {"Cinder Newt", "Brine Wisp", "Fernwhit", "Cinder Newt", "Brine Wisp"})
            choose(selection, 1, QLatin1String(card));
        platform::setDialogResponder(previous);
        // One question in all: the time-out inside the box must not bring up a second
        // confirmation.
        EXPECT_EQ(asked, 1);

        if (answer == platform::vbYes) {
            EXPECT_EQ(linesUntilQuiet(), QStringList({"MYCARD 0 Cinder%20Newt", "MYCARD 1 Brine%20Wisp",
                                                      "MYCARD 2 Fernwhit", "MYCARD 3 Cinder%20Newt",
                                                      "MYCARD 4 Brine%20Wisp", "READY alice"}))
                << "the hand goes out once";
            EXPECT_FALSE(Forms::isLoaded<frmselectcards>());
        } else {
            ASSERT_FALSE(alive.isNull());
            EXPECT_TRUE(linesUntilQuiet().isEmpty());
            EXPECT_EQ(selection.timeleft->text(), "Time is up: cards are being picked for you...");
            EXPECT_FALSE(selection.Timer1->Enabled()) << "the selection goes on without a countdown";
            EXPECT_EQ(selection.strChosenCards[0], "");
        }
        // Time goes on after the answer to show that a time-out held back during the box does not
        // fire late.
        clock->advance(5000);
        EXPECT_TRUE(linesUntilQuiet().isEmpty());
        // After a No the form is still loaded with its countdown stopped, so it has to be unloaded
        // for the next answer to start with 180 seconds.
        closeMatch();
    }
}

TEST_F(SelectionTimeOut, RandomCardWarDeckTakesAnyLevelAndAtMostThreeCopies)
{
    // Seven cards at three copies each make 21, one more than the deck needs, so the draw has to
    // take nearly everything it may. Four copies are owned to let the limit bind and not the
    // stock.
    const QStringList names = {"Cinder Newt", "Brine Wisp", "Fernwhit", "Spindlehog", "Glimmer Ooze",
                               "Burrow Mite", "Crown of Nine Tides"};
    for (int i = 0; i < names.size(); ++i)
        own(names[i], 4, 1 + i);
    // Rules of a five-card hand do not reach the card-war deck.
    gstrMaxLevel = QStringLiteral("1");
    // Were this maximum applied, only the level 1 card would pass the strict bound, and three
    // copies of it could not fill twenty slots.
    gstrMaxLevelValue = QStringLiteral("2");
    for (quint64 seed : {3, 9}) {
        SCOPED_TRACE(seed);
        platform::Clock::instance().seed(seed);
        con->creator = false;
        // The Tag is not set here: for a card war it is gstrRandom that asks for the random deck
        // after one second.
        gstrRandom = QStringLiteral("1");
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("CWPICKCARDS")}));
        clock->advance(1000);

        const QStringList lines = linesUntilQuiet();
        ASSERT_EQ(lines.size(), 2);
        ASSERT_TRUE(lines[0].startsWith("CWMYCARD "));
        // A trailing blank would make the split below return an empty extra card.
        EXPECT_FALSE(lines[0].endsWith(' '));
        // The first nine characters are the word CWMYCARD and its blank.
        const QStringList deck = lines[0].mid(9).split(' ');
        ASSERT_EQ(deck.size(), 20);
        for (const QString &card : deck) {
            EXPECT_TRUE(names.contains(QString(card).replace("%20", " "))) << card.toStdString();
            // The names are counted in their escaped form, which is the same for each copy of a
            // card.
            EXPECT_LE(deck.count(card), 3) << card.toStdString();
        }
        EXPECT_EQ(lines[1], "CWREADY alice");
        frmcardwars *board = Forms::loaded<frmcardwars>();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->Tag, "Zed");
        EXPECT_EQ(board->player2->count(), 20) << "the accepting side's list";
        EXPECT_EQ(board->player2->item(0)->text(), QString(deck[0]).replace("%20", " "));
        closeMatch();
        // The bounds are set again after closeMatch, so the next seed runs under the same rules
        // whatever clearing the match does to them.
        gstrMaxLevel = QStringLiteral("1");
        gstrMaxLevelValue = QStringLiteral("2");
    }
}
