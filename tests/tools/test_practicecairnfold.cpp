// The practice server refereeing a Cairnfold match between two players, as
// plain sockets see it: the hands, the start, placements relayed with the
// captures and scores, turns, the result lines and the winner's take.
#include "core/ini.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/cairnfoldreferee.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

using practicetest::Player;

namespace {

const QStringList kAliceHand = {"Cinder%20Newt", "Brine%20Wisp", "Glimmer%20Ooze", "Ashmantle%20Boar", "Spindlehog"};
const QStringList kBobHand = {"Puddle%20Skink", "Burrow%20Mite", "Mirefang%20Eel", "Galewing%20Heron",
                              "Slatebacked%20Toad"};

// alice has challenged bob and bob has accepted.
class PracticeCairnfold : public practicetest::TwoPracticePlayers {
protected:
    void SetUp() override
    {
        TwoPracticePlayers::SetUp();
        if (HasFatalFailure())
            return;
        alice->say("CHALLENGE bob 0 0");
        bob->rest();
        ASSERT_EQ(bob->say("CHALLENGEYES alice 0 0"), QStringList{"PICKCARDS"});
        ASSERT_EQ(alice->rest(), QStringList{"PICKCARDS"});
    }
    static void pick(Player &seat, const QString &nick, const QStringList &hand)
    {
        for (int slot = 0; slot < hand.size(); ++slot)
            seat.send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(hand[slot]));
        seat.send("READY " + nick);
    }
    void deal()
    {
        pick(*alice, "alice", kAliceHand);
        EXPECT_TRUE(alice->rest().isEmpty()) << "the start waits for both hands";
        pick(*bob, "bob", kBobHand);
        EXPECT_EQ(bob->rest(), QStringList{"STARTER 1"});
        EXPECT_EQ(alice->rest(), QStringList{"STARTER 1"});
    }
};

}  // namespace

TEST_F(PracticeCairnfold, PlacementsAreRelayedWithTheirCapturesScoresAndTurns)
{
    deal();
    // Out of turn, outside the board, a slot that is no slot: dropped.
    EXPECT_TRUE(bob->say("PLACEAT 0 0 alice").isEmpty());
    EXPECT_TRUE(alice->say("PLACEAT 9 0 bob").isEmpty());
    EXPECT_TRUE(alice->say("PLACEAT 0 5 bob").isEmpty());
    EXPECT_TRUE(alice->say("PLACEAT x 0 bob").isEmpty());
    EXPECT_TRUE(bob->rest().isEmpty());

    // Cinder Newt (right 5) in the top left corner.
    EXPECT_EQ(alice->say("PLACEAT 0 0 bob"), QStringList({"POINTS 5 5", "TURNOVER"}));
    EXPECT_EQ(bob->rest(), QStringList({"PLACEDCARD 0 0 Cinder%20Newt", "POINTS 5 5", "YOURTURN"}));
    // Puddle Skink (left 2) beside it is lower than the Newt's right 5: no
    // capture; the taken cell and the played slot are refused.
    EXPECT_EQ(bob->say("PLACEAT 1 0 alice"), QStringList({"POINTS 5 5", "TURNOVER"}));
    EXPECT_EQ(alice->rest(), QStringList({"PLACEDCARD 1 0 Puddle%20Skink", "POINTS 5 5", "YOURTURN"}));
    EXPECT_TRUE(alice->say("PLACEAT 1 1 bob").isEmpty());
    EXPECT_TRUE(alice->say("PLACEAT 2 0 bob").isEmpty());
    // Glimmer Ooze (left 5) right of the Skink (right 4) takes it.
    EXPECT_EQ(alice->say("PLACEAT 2 2 bob"),
              QStringList({"BLUECARD 1 Puddle%20Skink", "CARDFLIP", "POINTS 6 4", "TURNOVER"}));
    EXPECT_EQ(bob->rest(), QStringList({"PLACEDCARD 2 2 Glimmer%20Ooze", "BLUECARD 1 Puddle%20Skink", "CARDFLIP",
                                        "POINTS 6 4", "YOURTURN"}));
    // Galewing Heron (up 6) under the Newt (down 2) takes it back for red.
    EXPECT_EQ(bob->say("PLACEAT 3 3 alice"),
              QStringList({"REDCARD 0 Cinder%20Newt", "CARDFLIP", "POINTS 5 5", "TURNOVER"}));
    EXPECT_EQ(alice->rest(), QStringList({"PLACEDCARD 3 3 Galewing%20Heron", "REDCARD 0 Cinder%20Newt", "CARDFLIP",
                                          "POINTS 5 5", "YOURTURN"}));
    // Lobby lines still pass during the match.
    alice->send("CHAT hello");
    EXPECT_TRUE(bob->rest().contains("CHAT alice hello"));
}

TEST_F(PracticeCairnfold, NinePlacementsEndTheMatchAndTheWinnerTakesOneCard)
{
    deal();
    // Alice takes the corners and the middle, bob the edges: bob captures
    // twice and alice once, and bob wins 6 to 4.
    const int aliceCells[] = {0, 2, 4, 6, 8};
    const int bobCells[] = {1, 3, 5, 7};
    for (int turn = 0; turn < 8; ++turn) {
        if (turn % 2 == 0)
            alice->say(QStringLiteral("PLACEAT %1 %2 bob").arg(aliceCells[turn / 2]).arg(turn / 2));
        else
            bob->say(QStringLiteral("PLACEAT %1 %2 alice").arg(bobCells[turn / 2]).arg(turn / 2));
    }
    bob->rest();
    alice->rest();
    const QStringList aliceLines = alice->say("PLACEAT 8 4 bob");
    const QStringList bobLines = bob->rest();
    ASSERT_EQ(aliceLines.size(), 4) << aliceLines.join(" | ").toStdString();
    EXPECT_EQ(aliceLines[0], "POINTS 4 6");
    EXPECT_EQ(aliceLines[1], "GPLOST -5");
    EXPECT_EQ(aliceLines[2], "EXP 5 5 1 100");
    ASSERT_EQ(bobLines.size(), 5) << bobLines.join(" | ").toStdString();
    EXPECT_EQ(bobLines[0], "PLACEDCARD 8 4 Spindlehog");
    EXPECT_EQ(bobLines[1], "POINTS 4 6");
    EXPECT_EQ(bobLines[2], "GPWIN 20");
    EXPECT_EQ(bobLines[3], "EXP 10 10 1 100");
    const QStringList a = aliceLines[3].split(' ');
    const QStringList b = bobLines[4].split(' ');
    ASSERT_EQ(a.size(), 37) << "the word and 36 fields";
    ASSERT_EQ(b.size(), 37);
    EXPECT_EQ(a.mid(0, 16), QStringList({"DISPLAY", "995", "-5", "5", "5", "4", "6", "Loss", "0", "1", "0", "0",
                                         "bob", "0", "0", "1"}));
    EXPECT_EQ(a.mid(16, 5), kAliceHand);
    EXPECT_EQ(b.mid(0, 16), QStringList({"DISPLAY", "1020", "20", "10", "10", "6", "4", "Win", "1", "0", "0", "0",
                                         "alice", "1", "1", "1"}));
    EXPECT_EQ(b.mid(16, 5), kAliceHand) << "the winner picks from the loser's hand";
    EXPECT_EQ(b.mid(21, 15), QStringList(15)) << "no more cards";

    // The result is out: too late for a stalemate, which would call off the
    // take.
    EXPECT_TRUE(alice->say("STALEMATE").isEmpty());
    EXPECT_TRUE(bob->say("STALEMATE 1").isEmpty());
    EXPECT_TRUE(alice->rest().isEmpty());
    EXPECT_TRUE(log.contains("STALEMATE from alice, who plays no match; dropped"));

    // The loser cannot take; the winner takes one card it names, and the
    // copy changes accounts.
    EXPECT_TRUE(alice->say("TAKECARD alice 1 Spindlehog    ").isEmpty());
    EXPECT_EQ(bob->say("TAKECARD bob 1 Glimmer%20Ooze    "),
              QStringList({"CARDGAIN Glimmer%20Ooze    ", "CARD Glimmer%20Ooze 4 3"}));
    EXPECT_EQ(alice->rest(), QStringList({"CARDLOST Glimmer%20Ooze    ", "CARD Glimmer%20Ooze 2 3"}));
    // The match is over: nothing more is refereed.
    EXPECT_TRUE(bob->say("TAKECARD bob 1 Cinder%20Newt    ").isEmpty());
    EXPECT_TRUE(alice->rest().isEmpty());
}

TEST_F(PracticeCairnfold, ATakeOfACardTheLoserNeverHadTakesNothing)
{
    deal();
    // Alice wins 6 to 4 in this order.
    const char *moves[] = {"a 4 3", "b 0 0", "a 1 0", "b 8 1", "a 7 1", "b 6 4", "a 3 4", "b 2 2", "a 5 2"};
    QStringList aliceLines;
    for (const char *move : moves) {
        const QStringList m = QString::fromLatin1(move).split(' ');
        const QString place = QStringLiteral("PLACEAT %1 %2 x").arg(m[1], m[2]);
        if (m[0] == "a") {
            aliceLines << alice->say(place);
        } else {
            bob->say(place);
            aliceLines << alice->rest();
        }
    }
    bob->rest();
    const QString display = aliceLines.filter(QRegularExpression("^DISPLAY ")).value(0);
    ASSERT_FALSE(display.isEmpty()) << aliceLines.join(" | ").toStdString();
    EXPECT_EQ(display.split(' ')[7], "Win");
    EXPECT_EQ(alice->say("TAKECARD alice 1 Crown%20of%20Nine%20Tides    "), QStringList{"CARDGAIN Nothing"});
    EXPECT_EQ(bob->rest(), QStringList{"CARDLOST Nothing"});
}

TEST_F(PracticeCairnfold, AnAgreedStalemateEndsTheMatchUnderWayForBoth)
{
    deal();
    alice->say("PLACEAT 4 0 bob");
    ASSERT_TRUE(bob->skipPast("YOURTURN"));
    bob->send("STALEMATE");
    EXPECT_TRUE(alice->upTo("STALEMATE").isEmpty());
    alice->send("STALEMATE 1");
    EXPECT_TRUE(alice->upTo("STALEMATE 1").isEmpty());
    EXPECT_TRUE(bob->upTo("STALEMATE 1").isEmpty());
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return log.contains("Cairnfold match between alice and bob ended: agreed stalemate"); }));

    // Nothing of the match is refereed any more, and leaving it drops
    // nothing for the other.
    EXPECT_TRUE(bob->say("PLACEAT 0 0 alice").isEmpty());
    alice->send("QUIT 0 0 0");
    ASSERT_TRUE(testutil::waitUntil([&] { return server.lobby() == QStringList{"bob"}; }));
    EXPECT_EQ(bob->rest(), QStringList{"REMPLAYER alice"});
}

TEST_F(PracticeCairnfold, APlayerWhoLeavesAMatchUnderWayDropsItForTheOther)
{
    deal();
    alice->say("PLACEAT 4 0 bob");
    bob->rest();
    alice->send("QUIT 0 0 0");
    ASSERT_TRUE(testutil::waitUntil([&] { return server.lobby() == QStringList{"bob"}; }));
    EXPECT_TRUE(bob->rest().contains("DROPGAME"));
}

TEST(PracticeCairnfoldCards, TheRefereesValuesAreThoseOfThePracticeDeck)
{
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    const QString db = built + "/decks/Practice/Practice.db";
    for (const QString &name : practice::PracticeCardNames()) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<practice::CairnfoldCard> card = practice::PracticeCardValues(name);
        ASSERT_TRUE(card.has_value());
        EXPECT_EQ(card->up, ReadIni(name, "Up", db).toInt());
        EXPECT_EQ(card->down, ReadIni(name, "Down", db).toInt());
        EXPECT_EQ(card->left, ReadIni(name, "Left", db).toInt());
        EXPECT_EQ(card->right, ReadIni(name, "Right", db).toInt());
    }
    EXPECT_FALSE(practice::PracticeCardValues("Crown of Nine Tides").has_value());
}
