// The card a won card match takes, settled in the practice server's
// accounts: the copy leaves the loser's account for the winner's, both hear
// their new count as after a trade, and a new login shows the accounts as
// the take left them. A card the loser no longer holds is not taken.
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/cardwarreferee.h"

#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

using practicetest::Player;

namespace {

// alice and bob in the lobby; bob wins their Cairnfold matches.
class PracticeCardTake : public practicetest::TwoPracticePlayers {
protected:
    // A Cairnfold match from the challenge to its result: alice takes the
    // corners and the middle, bob the edges, and bob wins 6 to 4.
    void bobWinsACairnfoldMatch()
    {
        alice->say("CHALLENGE bob 0 0");
        bob->rest();
        ASSERT_EQ(bob->say("CHALLENGEYES alice 0 0"), QStringList{"PICKCARDS"});
        alice->rest();
        const QStringList aliceHand = {"Cinder%20Newt", "Brine%20Wisp", "Glimmer%20Ooze", "Ashmantle%20Boar",
                                       "Spindlehog"};
        const QStringList bobHand = {"Puddle%20Skink", "Burrow%20Mite", "Mirefang%20Eel", "Galewing%20Heron",
                                     "Slatebacked%20Toad"};
        for (int slot = 0; slot < 5; ++slot) {
            alice->send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(aliceHand[slot]));
            bob->send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(bobHand[slot]));
        }
        alice->send("READY alice");
        bob->send("READY bob");
        ASSERT_TRUE(alice->skipPast("STARTER 1"));
        ASSERT_TRUE(bob->skipPast("STARTER 1"));
        const int aliceCells[] = {0, 2, 4, 6, 8};
        const int bobCells[] = {1, 3, 5, 7};
        for (int turn = 0; turn < 9; ++turn) {
            if (turn % 2 == 0)
                alice->say(QStringLiteral("PLACEAT %1 %2 bob").arg(aliceCells[turn / 2]).arg(turn / 2));
            else
                bob->say(QStringLiteral("PLACEAT %1 %2 alice").arg(bobCells[turn / 2]).arg(turn / 2));
        }
        ASSERT_TRUE(bob->skipPast("GPWIN 20")) << bob->lines().join(" | ").toStdString();
        bob->rest();
        alice->rest();
    }

    // The CARD lines of a fresh login as nick that name card.
    QStringList loginCardLines(const QString &nick, const QString &card)
    {
        Player again(server.gamePort(), QString());
        again.send("LOADGAME " + nick + " pw");
        EXPECT_TRUE(testutil::waitUntil([&] { return again.heardStartOf("SHOWMAIN "); }))
            << again.lines().join(" | ").toStdString();
        EXPECT_TRUE(again.heard("CARD Cinder%20Newt 3 1")) << "the login lists the untouched cards";
        return again.lines().filter(QRegularExpression("^CARD " + QRegularExpression::escape(card) + " "));
    }
};

}  // namespace

TEST_F(PracticeCardTake, TheCairnfoldWinnersTakeMovesACopyBetweenTheAccounts)
{
    // Bob wins three matches in a row and each time takes alice's Glimmer
    // Ooze; the copies alice holds when he takes it are set before each take
    // (a copy sold or fused meanwhile).
    struct Take {
        const char *what;
        int aliceHolds;
        QStringList toBob, toAlice;
        int bobAfter, aliceAfter;
    };
    const Take takes[] = {
        {"one of three copies", 3,
         {"CARDGAIN Glimmer%20Ooze    ", "CARD Glimmer%20Ooze 4 3"},
         {"CARDLOST Glimmer%20Ooze    ", "CARD Glimmer%20Ooze 2 3"}, 4, 2},
        {"the loser's last copy", 1,
         {"CARDGAIN Glimmer%20Ooze    ", "CARD Glimmer%20Ooze 5 3"},
         {"CARDLOST Glimmer%20Ooze    ", "CARD Glimmer%20Ooze 0 3"}, 5, 0},
        {"a card the loser no longer holds", 0, {"CARDGAIN Nothing"}, {"CARDLOST Nothing"}, 5, 0},
    };
    for (const Take &take : takes) {
        SCOPED_TRACE(take.what);
        bobWinsACairnfoldMatch();
        if (HasFatalFailure())
            return;
        server.accounts().of("alice").cards["Glimmer%20Ooze"] = take.aliceHolds;
        EXPECT_EQ(bob->say("TAKECARD bob 1 Glimmer%20Ooze    "), take.toBob);
        EXPECT_EQ(alice->rest(), take.toAlice);
        EXPECT_EQ(server.accounts().of("bob").cards.value("Glimmer%20Ooze"), take.bobAfter);
        EXPECT_EQ(server.accounts().of("alice").cards.value("Glimmer%20Ooze"), take.aliceAfter);
    }

    // Both log out; a new login shows the moved copies, and none of a card
    // the player no longer holds.
    alice->send("QUIT 0 0 0");
    bob->send("QUIT 0 0 0");
    ASSERT_TRUE(testutil::waitUntil([&] { return server.lobby().isEmpty(); }));
    EXPECT_EQ(loginCardLines("bob", "Glimmer%20Ooze"), QStringList{"CARD Glimmer%20Ooze 5 3"});
    EXPECT_EQ(loginCardLines("alice", "Glimmer%20Ooze"), QStringList());
}

namespace {

// Two seats that keep what each was sent, with the players' accounts.
class RecordingSeats : public practice::Seats {
public:
    void sendTo(int seat, const QString &line) override { heard[seat] << line; }
    QString nick(int seat) const override { return seat == 1 ? "alice" : seat == 2 ? "bob" : QString(); }
    practice::Account &account(int seat) override { return accounts.of(nick(seat)); }
    practice::Accounts accounts;
    QMap<int, QStringList> heard;
};

QString DeckLine(const QStringList &deck)
{
    QStringList wire;
    for (const QString &card : deck)
        wire << QString(card).replace(' ', "%20");
    return "CWMYCARD " + wire.join(' ');
}

// What the seat heard after its result box.
QStringList AfterDisplay(const QStringList &heard)
{
    const auto display =
        std::find_if(heard.begin(), heard.end(), [](const QString &line) { return line.startsWith("DISPLAY "); });
    return display == heard.end() ? QStringList{"<no DISPLAY>"} : QStringList(display + 1, heard.end());
}

}  // namespace

TEST(CardWarTake, TheWinnerGainsTheStrongestCardTheLoserStillHolds)
{
    // Alice's twenty Ashmantle Boars (18) beat every card of bob's deck,
    // whose strongest are Mirefang Eel (16), then Spindlehog and Slatebacked
    // Toad (15 each, Spindlehog first).
    const QStringList aliceDeck(20, "Ashmantle Boar");
    QStringList bobDeck(17, "Puddle Skink");
    bobDeck << "Spindlehog" << "Mirefang Eel" << "Slatebacked Toad";
    struct Row {
        const char *what;
        QStringList bobGone;  // cards of bob's deck he no longer holds
        QStringList toAlice, toBob;
        QString card;
        int aliceAfter, bobAfter;
    };
    const Row rows[] = {
        {"the strongest card", {},
         {"CARDGAIN Mirefang%20Eel    ", "CARD Mirefang%20Eel 4 2"},
         {"CARDLOST Mirefang%20Eel    ", "CARD Mirefang%20Eel 2 2"}, "Mirefang%20Eel", 4, 2},
        {"the strongest sold since", {"Mirefang%20Eel"},
         {"CARDGAIN Spindlehog    ", "CARD Spindlehog 4 2"},
         {"CARDLOST Spindlehog    ", "CARD Spindlehog 2 2"}, "Spindlehog", 4, 2},
        {"none of the deck held", {"Mirefang%20Eel", "Spindlehog", "Slatebacked%20Toad", "Puddle%20Skink"},
         {"CARDGAIN Nothing"}, {"CARDLOST Nothing"}, "Puddle%20Skink", 3, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        RecordingSeats seats;
        for (const QString &gone : row.bobGone)
            seats.accounts.of("bob").cards[gone] = 0;
        practice::CardWarReferee referee(seats);
        referee.handle(1, "CWMYCARD", DeckLine(aliceDeck));
        referee.handle(1, "CWREADY", "CWREADY alice");
        referee.handle(2, "CWMYCARD", DeckLine(bobDeck));
        referee.handle(2, "CWREADY", "CWREADY bob");
        for (int round = 0; round < practice::CardWarReferee::kRounds; ++round) {
            referee.handle(1, "CWPLACEAT", QStringLiteral("CWPLACEAT %1 bob").arg(round));
            referee.handle(2, "CWPLACEAT", QStringLiteral("CWPLACEAT %1 alice").arg(round));
        }
        ASSERT_TRUE(referee.over());
        ASSERT_TRUE(seats.heard[1].contains("GPWIN 20")) << seats.heard[1].join(" | ").toStdString();
        EXPECT_EQ(AfterDisplay(seats.heard[1]), row.toAlice);
        EXPECT_EQ(AfterDisplay(seats.heard[2]), row.toBob);
        EXPECT_EQ(seats.accounts.of("alice").cards.value(row.card), row.aliceAfter);
        EXPECT_EQ(seats.accounts.of("bob").cards.value(row.card), row.bobAfter);
    }
}
