// The practice server refereeing a card-war match between two players on
// plain sockets: the decks, the start, twenty rounds with their values,
// winners, scores and turns, the lines it drops, and the result lines.
#include "boards/frmcardwars.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/rules.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/cardwarreferee.h"
#include "tools/practiceserver/practice.h"

#include <QProgressBar>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using practice::CardWarReferee;
using practice::PracticeServer;

namespace {

using practicetest::Player;

// Twenty practice cards, three copies at most: the deck a player sends.
QStringList Deck(int shift, int kinds)
{
    const QStringList cards = {"Cinder Newt",    "Brine Wisp",   "Burrow Mite",    "Puddle Skink",
                               "Slatebacked Toad", "Spindlehog", "Mirefang Eel",   "Galewing Heron",
                               "Ashmantle Boar", "Glimmer Ooze"};
    QStringList deck;
    for (int i = 0; i < 20; ++i)
        deck << cards[(i + shift) % kinds];
    return deck;
}

QString DeckLine(const QStringList &deck)
{
    QStringList wire;
    for (const QString &card : deck)
        wire << QString(card).replace(' ', "%20");
    return "CWMYCARD " + wire.join(' ');
}

class PracticeCardWar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0, 0));
        ann = std::make_unique<Player>(server.gamePort(), "Ann");
        bob = std::make_unique<Player>(server.gamePort(), "Bob");
        ann->send("CWCHALLENGE Bob 0");
        bob->next("CWCHALLENGE Ann");
        bob->send("CWCHALLENGEYES Ann 0");
        ann->upTo("CWPICKCARDS");
        bob->upTo("CWPICKCARDS");
    }

    // Both decks in; the match starts.
    void bothReady()
    {
        ann->send(DeckLine(annDeck));
        ann->send("CWREADY Ann");
        bob->send(DeckLine(bobDeck));
        bob->send("CWREADY Bob");
        for (Player *p : {ann.get(), bob.get()})
            for (const QString &line : p->upTo("CWPLAY"))
                EXPECT_FALSE(line.startsWith("CW")) << "nothing of the match before its start: " << line.toStdString();
    }

    PracticeServer server{practicetest::kSendShift, practicetest::kReceiveShift};
    std::unique_ptr<Player> ann, bob;
    const QStringList annDeck = Deck(0, 10);
    const QStringList bobDeck = Deck(0, 7);  // the seven weakest cards: a decided match
};

}  // namespace

TEST_F(PracticeCardWar, TwentyRoundsAndTheResult)
{
    bothReady();
    int scores[3] = {0, 20, 20};
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Ann plays her rows in order, Bob his from the last.
        const int annRow = round - 1, bobRow = 20 - round;
        ann->send(QString("CWPLACEAT %1 Bob").arg(annRow));
        bob->send(QString("CWPLACEAT %1 Ann").arg(bobRow));
        const QString a = annDeck[annRow], b = bobDeck[bobRow];
        const int va = CardWarReferee::CardValue(a), vb = CardWarReferee::CardValue(b);
        ASSERT_GT(va, 0);
        const int attacker = round <= 10 ? 1 : 2;
        const int winner = va > vb ? 1 : vb > va ? 2 : attacker;
        scores[winner] += 1;
        scores[3 - winner] -= 1;
        const QString score = QString("CWSCORE %1 %2").arg(scores[1]).arg(scores[2]);
        const QStringList expected = {
            "CWOTHERCARD 1 " + QString(a).replace(' ', "%20"), "CWOTHERCARD 2 " + QString(b).replace(' ', "%20"),
            "CWPLAYED 1 " + QString(a).replace(' ', "%20"),    "CWPLAYED 2 " + QString(b).replace(' ', "%20"),
            QString("CWBATTLE %1 %2").arg(va).arg(vb),         QString("CWHIGHCARD %1").arg(winner)};
        EXPECT_EQ(ann->upTo(score), expected);
        EXPECT_EQ(bob->upTo(score), expected);
        if (round < 20) {
            EXPECT_EQ(ann->upTo("CWTURN"), QStringList());
            EXPECT_EQ(bob->upTo("CWTURN"), QStringList());
        }
    }
    ASSERT_NE(scores[1], scores[2]) << "the decks were chosen for a decided match";
    Player &won = scores[1] > scores[2] ? *ann : *bob;
    Player &lost = scores[1] > scores[2] ? *bob : *ann;
    EXPECT_EQ(won.next("GP"), "GPWIN 20");
    EXPECT_EQ(won.next("EXP"), "EXP 10 10 1 100");
    const QStringList display = won.next("DISPLAY").split(' ');
    ASSERT_EQ(display.size(), 37);
    EXPECT_EQ(display[7], "Win");
    EXPECT_EQ(display[5], QString::number(std::max(scores[1], scores[2])));
    EXPECT_EQ(display[12], &won == ann.get() ? "Bob" : "Ann");
    EXPECT_EQ(display[15], "6") << "no card is chosen in the box";
    const QString gained = won.next("CARDGAIN");
    EXPECT_EQ(lost.next("GP"), "GPLOST -5");
    EXPECT_EQ(lost.next("DISPLAY").split(' ').value(7), "Loss");
    EXPECT_EQ(lost.next("CARDLOST").mid(8), gained.mid(8)) << "the card the winner gained";
    EXPECT_TRUE(gained.startsWith("CARDGAIN ")) << gained.toStdString();
    // The copy changed accounts: one more for the winner, one less for the
    // loser, each told as after a trade.
    const QString card = gained.mid(9).trimmed();
    const QString level = QString::number(practice::Accounts::cardLevel(card));
    EXPECT_EQ(won.next("CARD "), QStringLiteral("CARD %1 4 %2").arg(card, level));
    EXPECT_EQ(lost.next("CARD "), QStringLiteral("CARD %1 2 %2").arg(card, level));

    // Over: a further move goes to nobody.
    ann->send("CWPLACEAT 0 Bob");
    ann->send("CHAT still here");
    EXPECT_EQ(bob->upTo("CHAT Ann still here"), QStringList());
}

TEST_F(PracticeCardWar, LinesThatDoNotFitTheMatchAreDropped)
{
    // A short deck is no deck, and ready without one starts nothing.
    ann->send("CWMYCARD Cinder%20Newt Brine%20Wisp");
    ann->send("CWREADY Ann");
    ann->send("CWPLACEAT 0 Bob");
    ann->send("CHAT marker");
    for (const QString &line : ann->upTo("CHAT Ann marker"))
        EXPECT_FALSE(line.startsWith("CW")) << line.toStdString();
    bothReady();

    // Rows outside the deck, a second card in a round, a row played before.
    for (const char *line : {"CWPLACEAT 20 Bob", "CWPLACEAT -1 Bob", "CWPLACEAT x Bob", "CWPLACEAT 4 Bob",
                             "CWPLACEAT 5 Bob"})
        ann->send(line);
    // Bob's card only once the server has taken all of Ann's.
    ann->send("CHAT round one");
    ann->next("CHAT Ann round one");
    bob->send("CWPLACEAT 0 Ann");
    const QString first = "CWOTHERCARD 1 " + QString(annDeck[4]).replace(' ', "%20");
    EXPECT_EQ(ann->next("CWOTHERCARD 1"), first) << "the first fitting row counts";
    ann->upTo("CWTURN");
    ann->send("CWPLACEAT 4 Bob");  // played in round 1
    ann->send("CHAT round two");
    ann->next("CHAT Ann round two");
    bob->send("CWPLACEAT 1 Ann");
    ann->send("CWPLACEAT 6 Bob");
    EXPECT_EQ(ann->next("CWOTHERCARD 1"), "CWOTHERCARD 1 " + QString(annDeck[6]).replace(' ', "%20"));
}

TEST_F(PracticeCardWar, APlayerWhoLeavesDropsTheMatchForTheOther)
{
    bothReady();
    ann->send("CWPLACEAT 0 Bob");
    ann->close();
    EXPECT_EQ(bob->upTo("DROPGAME"), QStringList());
}

// --- The client itself in a card war against another player -----------------

namespace {

class PracticeCardWarClient : public practicetest::ClientInLobby {};

}  // namespace

TEST_F(PracticeCardWarClient, TheClientPlaysTwentyRoundsToTheResult)
{
    ASSERT_TRUE(logIn("alice"));
    Player bob(server.gamePort(), "bob");

    // A random card war: the client's deck is drawn when its second runs out.
    gChallengeRuleSet = ChallengeRuleSet::cleared();
    gstrRandom = "1";
    frmCon &con = Forms::get<frmCon>();
    con.versus = "bob";
    SendLine("CWCHALLENGE bob 1");
    bob.next("CWCHALLENGE alice");
    bob.send("CWCHALLENGEYES alice 1");
    bob.upTo("CWPICKCARDS");
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }));
    EXPECT_TRUE(con.creator);
    clock->advance(1000);
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmselectcards>(); }));
    const QStringList bobDeck = Deck(0, 10);
    bob.send(DeckLine(bobDeck));
    bob.send("CWREADY bob");
    bob.upTo("CWPLAY");
    frmcardwars *board = Forms::loaded<frmcardwars>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return board->iam == "1"; }));
    ASSERT_EQ(board->player1->count(), 20);

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        board->player1->setCurrentRow(round);
        board->player1_Click();
        board->imgcard_Click(1);
        bob.send(QString("CWPLACEAT %1 alice").arg(round));
        const QString score = bob.next("CWSCORE");
        if (round < 19) {
            bob.upTo("CWTURN");
            ASSERT_TRUE(testutil::waitUntil([&] { return board->turnsleft->value() == 19 - round; }));
            EXPECT_EQ(QString("CWSCORE %1 %2").arg(board->plr1score->text(), board->plr2score->text()), score);
            EXPECT_EQ(board->imgcard[1]->Tag, "empty");
        }
    }
    // The result lines reach the client; the winner gains a card.
    ASSERT_TRUE(testutil::waitUntil([&] { return log.filter(QRegularExpression("^-> alice: DISPLAY ")).size() == 1; }));
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return !log.filter(QRegularExpression("^-> alice: CARD(GAIN|LOST) ")).isEmpty(); }));
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(log.filter("-> alice: CWPLACEAT").isEmpty());
    EXPECT_EQ(log.filter(QRegularExpression("^<- alice: CWPLACEAT ")).size(), 20) << "one card a round";
}
