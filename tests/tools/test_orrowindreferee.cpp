// The practice server's Orrowind referee: the hands, the start, placements
// relayed, battles with a chosen first target, combos and lost attacks, the
// counts and the result lines; and the same match between two players of
// the practice lobby.
#include "boards/frmorrowind.h"
#include "cardmatch/frmselectcards.h"
#include "core/forms.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/orrowindreferee.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using practice::OrrowindReferee;

namespace {

class RecordedSeats : public practice::Seats {
public:
    void sendTo(int seat, const QString &line) override { heard[seat] << line; }
    QString nick(int seat) const override { return seat == 1 ? QStringLiteral("alice") : QStringLiteral("bob"); }
    practice::Account &account(int seat) override { return accounts.of(nick(seat)); }
    practice::Accounts accounts;
    // What the seat was sent since the last look.
    QStringList take(int seat)
    {
        const QStringList lines = heard[seat];
        heard[seat].clear();
        return lines;
    }
    QStringList heard[3];
};

// A card name (as it travels) whose battle number is n.
QString card(int n)
{
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString name = QStringLiteral("Card%20") + QLatin1Char(c);
        if (OrrowindReferee::BattleNumber(name) == n)
            return name;
    }
    return QString();
}

// Fields 16 to 36 of a DISPLAY line: all empty.
const QString kNoCards = QString(21, QLatin1Char(' '));

class OrrowindRefereeTest : public ::testing::Test {
protected:
    // Each player holds the cards of the hand it is dealt.
    void deal(int seat, const QList<int> &numbers)
    {
        for (int slot = 0; slot < numbers.size(); ++slot) {
            seats.account(seat).cards[card(numbers[slot])] += 1;
            ASSERT_TRUE(referee.handle(seat, "MYCARD", QStringLiteral("MYCARD %1 %2").arg(slot).arg(card(numbers[slot]))));
        }
    }
    bool say(int seat, const QString &line) { return referee.handle(seat, line.section(' ', 0, 0), line); }

    // Both seats dealt (numbers add up to 28: block 12, player 1 starts).
    void start()
    {
        deal(1, {9, 9, 1, 1, 1});
        deal(2, {1, 1, 1, 2, 2});
        ASSERT_TRUE(say(1, "READY alice"));
        ASSERT_TRUE(say(2, "READY bob"));
        seats.take(1);
        seats.take(2);
    }

    // The lines of one battle as both seats see them.
    static QStringList battle(int attacker, int a, int defender, int d)
    {
        return {"CARDBATTLE", QStringLiteral("CARDBATTLENUMBER %1 %2").arg(attacker).arg(a),
                QStringLiteral("CARDBATTLENUMBER %1 %2").arg(defender).arg(d),
                QStringLiteral("ORROCLEAR %1 %2").arg(attacker).arg(defender)};
    }
    static QString blue(int cell, int n) { return QStringLiteral("ORROBLUECARD %1 %2").arg(cell).arg(card(n)); }
    static QString red(int cell, int n) { return QStringLiteral("ORROREDCARD %1 %2").arg(cell).arg(card(n)); }

    // A move and what each seat hears for it.
    void move(int seat, const QString &line, const QStringList &both, const QString &relayed)
    {
        SCOPED_TRACE(line.toStdString());
        ASSERT_TRUE(say(seat, line));
        const int other = 3 - seat;
        const bool last = referee.over();
        EXPECT_EQ(seats.take(seat), both + (last ? QStringList() : QStringList{"ORROTURNOVER"}));
        EXPECT_EQ(seats.take(other), QStringList{relayed} + both + (last ? QStringList() : QStringList{"ORROYOURTURN"}));
    }

    RecordedSeats seats;
    OrrowindReferee referee{seats, practice::MatchStart{"ORROWINDCHALLENGE", "ORROWINDCHALLENGE bob", "ORROWINDYES alice 0"}};
};

}  // namespace

TEST_F(OrrowindRefereeTest, TheMatchStartsOnceBothHandsAreInAndBothAreReady)
{
    deal(1, {9, 9, 1, 1, 1});
    ASSERT_TRUE(say(1, "READY alice"));
    deal(2, {1, 1, 1, 2});
    ASSERT_TRUE(say(2, "READY bob"));
    EXPECT_TRUE(seats.heard[1].isEmpty()) << "a hand of four starts nothing";
    deal(2, {1, 1, 1, 2, 2});
    ASSERT_TRUE(say(2, "READY bob"));
    for (int seat : {1, 2})
        EXPECT_EQ(seats.take(seat), (QStringList{"STARTER 1", "CARDBLOCK 12", "ORROPOINTS 5 5"}));
    EXPECT_TRUE(say(1, "MYCARD 0 " + card(2))) << "a hand is fixed once the match runs";
    EXPECT_FALSE(say(1, "CHAT hello")) << "chat is no match line";
}

TEST_F(OrrowindRefereeTest, AWholeMatchWithATargetChoiceAComboALostAttackAndTheResult)
{
    start();
    move(1, "ORROPLACEAT 0 2 bob", {"ORROPOINTS 5 5"}, "ORROPLACEDCARD 0 2 " + card(1));
    // Bob's 2 beats alice's 1 next to it.
    move(2, "ORROPLACEAT 1 3 alice", battle(1, 2, 0, 1) + QStringList{red(0, 1), "ORROCARDFLIP", "ORROPOINTS 4 6"},
         "ORROPLACEDCARD 1 3 " + card(2));
    // Alice's 9 touches 0 and 1 and picks 1 first; taking 1 also takes the
    // weaker 0 beside it, so 0 is no longer to be fought.
    move(1, "ORROPLACEFIRST 5 0 bob 1",
         battle(5, 9, 1, 2) + QStringList{blue(1, 2), "ORROCARDFLIP", "ORROCOMBO 0", blue(0, 1), "ORROPOINTS 6 4"},
         "ORROPLACEDCARD 5 0 " + card(9));
    // Bob's 1 ties with 0, then loses to 1 and changes colour: 5 is not fought.
    move(2, "ORROPLACEAT 4 0 alice", battle(4, 1, 0, 1) + battle(4, 1, 1, 2) + QStringList{blue(4, 1), "ORROCARDFLIP", "ORROPOINTS 7 3"},
         "ORROPLACEDCARD 4 0 " + card(1));
    move(1, "ORROPLACEAT 15 1 bob", {"ORROPOINTS 7 3"}, "ORROPLACEDCARD 15 1 " + card(9));
    move(2, "ORROPLACEAT 3 1 alice", {"ORROPOINTS 7 3"}, "ORROPLACEDCARD 3 1 " + card(1));
    move(1, "ORROPLACEAT 8 3 bob", {"ORROPOINTS 7 3"}, "ORROPLACEDCARD 8 3 " + card(1));
    move(2, "ORROPLACEAT 10 2 alice", battle(10, 1, 5, 9) + QStringList{blue(10, 1), "ORROCARDFLIP", "ORROPOINTS 8 2"},
         "ORROPLACEDCARD 10 2 " + card(1));
    move(1, "ORROPLACEAT 2 4 bob", battle(2, 1, 3, 1) + QStringList{"ORROPOINTS 8 2"}, "ORROPLACEDCARD 2 4 " + card(1));

    // The last card: bob takes 2 and 10; alice wins 6 to 4 and takes bob's
    // strongest card: one of his two copies becomes hers.
    ASSERT_TRUE(say(2, "ORROPLACEAT 7 4 alice"));
    EXPECT_TRUE(referee.over());
    const QStringList both = battle(7, 2, 2, 1) + QStringList{red(2, 1), "ORROCARDFLIP"} + battle(7, 2, 10, 1) +
                             QStringList{red(10, 1), "ORROCARDFLIP", "ORROPOINTS 6 4"};
    const QStringList toAlice = QStringList{"ORROPLACEDCARD 7 4 " + card(2)} + both +
                                QStringList{"GPWIN 50", "EXP 30 30 1 100",
                                            "DISPLAY 1050 50 30 30 6 4 Win 1 0 0 0 bob 1 0 6" + kNoCards,
                                            "CARDGAIN " + card(2), "CARD " + card(2) + " 1 0"};
    const QStringList toBob = both + QStringList{"GPLOST -20", "EXP 10 10 1 100",
                                                 "DISPLAY 980 -20 10 10 4 6 Loss 0 1 0 0 alice 0 0 6" + kNoCards,
                                                 "CARDLOST " + card(2), "CARD " + card(2) + " 1 0"};
    EXPECT_EQ(seats.take(1), toAlice);
    EXPECT_EQ(seats.take(2), toBob);
    EXPECT_EQ(seats.accounts.of("alice").cards.value(card(2)), 1);
    EXPECT_EQ(seats.accounts.of("bob").cards.value(card(2)), 1);
}

TEST_F(OrrowindRefereeTest, MovesTheBoardDoesNotAllowAreIgnored)
{
    ASSERT_TRUE(say(1, "ORROPLACEAT 0 0 bob"));
    EXPECT_TRUE(seats.heard[2].isEmpty()) << "nothing before the start";
    start();
    ASSERT_TRUE(say(1, "ORROPLACEAT 0 0 bob"));
    seats.take(1);
    seats.take(2);
    ASSERT_TRUE(say(1, "ORROPLACEAT 1 1 bob")) << "out of turn";
    // A taken cell, the blocked cell, cells and slots that do not exist.
    for (const char *line : {"ORROPLACEAT 0 1 alice", "ORROPLACEAT 12 1 alice", "ORROPLACEAT 16 1 alice",
                             "ORROPLACEAT -1 1 alice", "ORROPLACEAT 3 5 alice", "ORROPLACEAT 3", "ORROPLACEAT x 1 alice",
                             "ORROPLACEFIRST 3 1.0 alice 0"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(say(2, QLatin1String(line)));
    }
    EXPECT_TRUE(seats.heard[1].isEmpty());
    EXPECT_TRUE(seats.heard[2].isEmpty());
    ASSERT_TRUE(say(2, "ORROPLACEAT 3 1 alice"));
    ASSERT_TRUE(say(1, "ORROPLACEAT 6 0 bob"));
    seats.take(1);
    seats.take(2);
    ASSERT_TRUE(say(2, "ORROPLACEAT 7 1 alice")) << "a played slot";
    EXPECT_TRUE(seats.heard[1].isEmpty());
}

TEST_F(OrrowindRefereeTest, APlayerWhoLeavesARunningMatchLosesIt)
{
    referee.leave(2);
    EXPECT_TRUE(referee.over());
    EXPECT_TRUE(seats.heard[1].isEmpty()) << "no match had started";

    OrrowindReferee running{seats, practice::MatchStart{}};
    for (int seat : {1, 2}) {
        for (int slot = 0; slot < 5; ++slot)
            running.handle(seat, "MYCARD", QStringLiteral("MYCARD %1 %2").arg(slot).arg(card(slot + 1)));
        running.handle(seat, "READY", "READY x");
    }
    seats.take(1);
    seats.take(2);
    running.leave(1);
    EXPECT_TRUE(running.over());
    EXPECT_TRUE(seats.heard[1].isEmpty());
    const QStringList bob = seats.take(2);
    ASSERT_EQ(bob.size(), 4);
    EXPECT_EQ(bob[0], "GPWIN 50");
    EXPECT_TRUE(bob[2].startsWith("DISPLAY 1050 50 30 30 5 5 Win 1 0 0 0 alice 1 0 0"));
    EXPECT_EQ(bob[3], "CARDGAIN Nothing");
    EXPECT_FALSE(running.handle(2, "ORROPLACEAT", "ORROPLACEAT 0 0 alice")) << "an ended match takes no lines";
}

// --- Through the practice server -------------------------------------------------

namespace {

using practicetest::Player;

class PracticeOrrowind : public practicetest::TwoPracticePlayers {};

}  // namespace

TEST_F(PracticeOrrowind, TwoPlayersOfTheLobbyPlayARefereedMatch)
{
    alice->send("ORROWINDCHALLENGE bob");
    bob->rest();
    bob->send("ORROWINDYES alice 0");
    EXPECT_EQ(bob->rest(), QStringList{"ORROWINDPICKCARDS"});
    EXPECT_EQ(alice->rest(), (QStringList{"ORROWINDYES", "ORROWINDPICKCARDS"}));

    const QStringList hand = {"Cinder%20Newt", "Brine%20Wisp", "Burrow%20Mite", "Spindlehog", "Glimmer%20Ooze"};
    int total = 0;
    for (Player *p : {alice.get(), bob.get()}) {
        for (int slot = 0; slot < 5; ++slot) {
            p->send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(hand[slot]));
            total += OrrowindReferee::BattleNumber(hand[slot]);
        }
    }
    alice->send("READY alice");
    bob->send("READY bob");
    const int starter = total % 2 + 1;
    const QStringList start = {QStringLiteral("STARTER %1").arg(starter),
                               QStringLiteral("CARDBLOCK %1").arg(OrrowindReferee::BlockedCell(hand + hand)),
                               "ORROPOINTS 5 5"};
    EXPECT_EQ(bob->rest(), start);
    EXPECT_EQ(alice->rest(), start);

    Player &mover = starter == 1 ? *alice : *bob;
    Player &other = starter == 1 ? *bob : *alice;
    const int cell = OrrowindReferee::BlockedCell(hand + hand) == 0 ? 15 : 0;
    mover.send(QStringLiteral("ORROPLACEAT %1 3 %2").arg(cell).arg(starter == 1 ? "bob" : "alice"));
    EXPECT_EQ(mover.rest(), (QStringList{"ORROPOINTS 5 5", "ORROTURNOVER"}));
    EXPECT_EQ(other.rest(),
              (QStringList{QStringLiteral("ORROPLACEDCARD %1 3 Spindlehog").arg(cell), "ORROPOINTS 5 5", "ORROYOURTURN"}));

    // The mover gives up: the other player wins, and its chat is chat again.
    mover.send("QUIT 0 0 0");
    ASSERT_TRUE(other.waitFor("CARDGAIN Nothing"));
    const QStringList result = other.rest();
    ASSERT_GE(result.size(), 4);
    EXPECT_EQ(result[0], "GPWIN 50");
    other.send("CHAT still here");
    EXPECT_TRUE(other.waitFor(QStringLiteral("CHAT %1 still here").arg(starter == 1 ? "bob" : "alice")));
}

// The client itself against a second player of the practice lobby: the whole
// match, from the challenge through card selection to the last placement and
// the result.
namespace {

class PracticeOrrowindClient : public practicetest::ClientInLobby {};

// A free cell of the board as the client shows it, or -1.
int FreeCell(const frmorrowind &board)
{
    for (int cell = 0; cell < 16; ++cell)
        if (board.Board[cell]->Tag == QLatin1String("empty") && !board.showsBlock(cell))
            return cell;
    return -1;
}

}  // namespace

TEST_F(PracticeOrrowindClient, TheClientPlaysARefereedMatchToItsEnd)
{
    ASSERT_TRUE(logIn("alice"));
    Player bob(server.gamePort(), "bob");

    // Alice challenges bob, who accepts and sends his hand.
    practicetest::SendChallenge("ORROWINDCHALLENGE bob", "bob");
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heardStartOf("ORROWINDCHALLENGE alice"); }));
    bob.send("ORROWINDYES alice 0");
    ASSERT_TRUE(testutil::waitUntil([] {
        const frmselectcards *selection = Forms::loaded<frmselectcards>();
        return selection && selection->isVisible();
    }));
    const QStringList bobsHand = {"Mirefang%20Eel", "Ashmantle%20Boar", "Puddle%20Skink", "Spindlehog",
                                  "Glimmer%20Ooze"};
    for (int slot = 0; slot < 5; ++slot)
        bob.send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(bobsHand[slot]));
    bob.send("READY bob");

    // Alice picks her five and confirms them.
    const std::vector<std::pair<int, QString>> picks = {
        {1, "Cinder Newt"}, {1, "Brine Wisp"}, {1, "Burrow Mite"}, {2, "Spindlehog"}, {3, "Galewing Heron"}};
    ASSERT_TRUE(practicetest::PickHand(*Forms::loaded<frmselectcards>(), boxes, picks));
    ASSERT_TRUE(testutil::waitUntil([] {
        const frmorrowind *board = Forms::loaded<frmorrowind>();
        return board && board->isVisible() && !board->iam.isEmpty();
    }));
    // The result may close the board: it is looked at only while it is there.
    QPointer<frmorrowind> board(Forms::loaded<frmorrowind>());
    EXPECT_EQ(board->iam, "1");
    EXPECT_EQ(board->Tag, "bob");

    // Ten placements, each side in turn; bob plays into the first free cell.
    const auto bobsTurns = [&] {
        const bool starts = bob.lines().contains("STARTER 2");
        return int(bob.lines().count("ORROYOURTURN")) + (starts ? 1 : 0);
    };
    const auto over = [&] {
        return std::any_of(bob.lines().begin(), bob.lines().end(),
                           [](const QString &l) { return l.startsWith("GPWIN") || l.startsWith("GPLOST") || l.startsWith("GPDRAW"); });
    };
    int bobMoves = 0, aliceMoves = 0;
    while (!over() && aliceMoves + bobMoves < 10) {
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return over() || !board || !board->playerturn[1]->isHidden() || bobsTurns() > bobMoves; }));
        if (over() || !board)
            break;
        if (bobsTurns() > bobMoves) {
            const int cell = FreeCell(*board);
            ASSERT_GE(cell, 0);
            bob.send(QStringLiteral("ORROPLACEAT %1 %2 alice").arg(cell).arg(bobMoves));
            ++bobMoves;
            ASSERT_TRUE(testutil::waitUntil(
                [&] { return over() || !board || board->Board[cell]->Tag != QLatin1String("empty"); }));
            continue;
        }
        int slot = 0;
        while (slot < 4 && board->showsCardBack(board->Player1[slot]))
            ++slot;
        const int cell = FreeCell(*board);
        ASSERT_GE(cell, 0);
        board->Player1_Click(slot);
        board->Board_Click(cell);
        if (board && board->targetChoicePending())
            board->Board_Click(board->lstoptions.first().toInt());
        ++aliceMoves;
        ASSERT_TRUE(testutil::waitUntil([&] {
            return bob.lines().contains(QStringLiteral("ORROPLACEDCARD %1 %2 %3")
                                            .arg(cell)
                                            .arg(slot)
                                            .arg(EncodeBlanks(picks[slot].second)));
        }));
    }
    ASSERT_TRUE(testutil::waitUntil(over));
    EXPECT_EQ(aliceMoves, 5);
    EXPECT_EQ(bobMoves, 5);
    // The counts alice's board shows are the last ones the referee reported.
    QString lastPoints;
    for (const QString &l : bob.lines())
        if (l.startsWith("ORROPOINTS "))
            lastPoints = l;
    ASSERT_TRUE(testutil::waitUntil([&] {
        const frmorrowind *b = Forms::loaded<frmorrowind>();
        return !b || QStringLiteral("ORROPOINTS %1 %2").arg(b->player1_cards->text(), b->player2_cards->text()) == lastPoints;
    }));
    EXPECT_EQ(boxes.records().size(), 1u) << "only the hand's confirmation was asked";
    EXPECT_FALSE(platform::programEnded());
}
