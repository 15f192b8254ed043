// The practice server's memory and paper-rock-scissors referees, seat by
// seat: the lines each player hears for each move, the end of a match with
// its result lines, forfeits, stalemates and moves that do not count.
#include "platform/clock.h"
#include "tools/practiceserver/cairnfoldreferee.h"
#include "tools/practiceserver/memoryreferee.h"
#include "tools/practiceserver/prsreferee.h"
#include "tools/practiceserver/sidegameend.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>
#include <functional>

using practice::MemoryReferee;
using practice::PrsReferee;

namespace {

// Two seats that keep what each was sent.
class RecordingSeats : public practice::Seats {
public:
    void sendTo(int seat, const QString &line) override { heard[seat] << line; }
    QString nick(int seat) const override { return seat == 1 ? "alice" : seat == 2 ? "bob" : QString(); }
    practice::Account &account(int seat) override { return accounts.of(nick(seat)); }
    practice::Accounts accounts;
    // What the seat heard since the last call.
    QStringList take(int seat) { return std::exchange(heard[seat], {}); }
    QMap<int, QStringList> heard;
};

// Places 2k and 2k+1 hold the same card, named "Card%20k".
QStringList PairedLayout()
{
    QStringList layout;
    for (int k = 0; k < MemoryReferee::kPlaces / 2; ++k)
        layout << QString("Card%20%1").arg(k) << QString("Card%20%1").arg(k);
    return layout;
}

}  // namespace

TEST(SideGameEnd, EachSeatHearsItsOwnResultWithNoCardsToTake)
{
    struct Row {
        int seat, score1, score2, forfeitedBy;
        QStringList lines;
    };
    const Row rows[] = {
        {1, 7, 5, 0, {"GPWIN 10", "EXP 10 10 1 100", "DISPLAY 1010 10 10 10 7 5 Win 1 0 0 0 bob 1 0 0"}},
        {2, 7, 5, 0, {"GPLOST -5", "EXP 2 2 1 100", "DISPLAY 995 -5 2 2 5 7 Loss 0 1 0 0 bob 0 0 0"}},
        {2, 3, 3, 0, {"GPDRAW 0", "EXP 5 5 1 100", "DISPLAY 1000 0 5 5 3 3 Draw 0 0 1 0 bob 0 0 0"}},
        // A forfeit decides whatever the score says.
        {1, 0, 4, 2, {"GPWIN 10", "EXP 10 10 1 100", "DISPLAY 1010 10 10 10 0 4 Win 1 0 0 0 bob 1 0 0"}},
        {2, 0, 4, 2, {"GPLOST -5", "EXP 2 2 1 100", "DISPLAY 995 -5 2 2 4 0 Loss 0 1 0 0 bob 0 0 0"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.lines.join(" | ").toStdString());
        practice::Account fresh;
        EXPECT_EQ(practice::SideGameEndLines(fresh, row.seat, row.score1, row.score2, "bob", row.forfeitedBy),
                  row.lines);
    }
}

TEST(SideGameEnd, TheFiguresAreTheAccountsAndAreSettledThere)
{
    // A winner holding 850 GP, with 40 experience at level 3.
    practice::Account winner;
    winner.gp = 850;
    winner.exp = 40;
    winner.level = 3;
    EXPECT_EQ(practice::SideGameEndLines(winner, 1, 1, 0, "bob"),
              QStringList({"GPWIN 10", "EXP 10 50 3 300", "DISPLAY 860 10 50 10 1 0 Win 1 0 0 0 bob 1 0 0"}));
    EXPECT_EQ(winner.gp, 860);
    EXPECT_EQ(winner.exp, 50);

    // The loser's GP is taken from his account, never below nothing; a
    // second match goes on from the first one's figures.
    practice::Account loser;
    loser.gp = 7;
    EXPECT_EQ(practice::SideGameEndLines(loser, 2, 1, 0, "alice"),
              QStringList({"GPLOST -5", "EXP 2 2 1 100", "DISPLAY 2 -5 2 2 0 1 Loss 0 1 0 0 alice 0 0 0"}));
    EXPECT_EQ(practice::SideGameEndLines(loser, 2, 1, 0, "alice"),
              QStringList({"GPLOST -2", "EXP 2 4 1 100", "DISPLAY 0 -2 4 2 0 1 Loss 0 1 0 0 alice 0 0 0"}));
    EXPECT_EQ(loser.gp, 0);
    EXPECT_EQ(practice::SideGameEndLines(loser, 2, 1, 0, "alice").value(0), "GPLOST 0");
    EXPECT_EQ(loser.gp, 0);
}

TEST(SideGameEnd, AWinIsSettledBeforeTheWinnersEndLinesAreMade)
{
    // A server that gives a level with every win: the winner's end lines
    // report the level the win brought, not the one before it.
    struct LevellingSeats : RecordingSeats {
        void wins(int seat) override
        {
            account(seat).level += 1;
            winners << seat;
        }
        QList<int> winners;
    };
    struct Row {
        const char *how;
        std::function<void(LevellingSeats &)> end;
        QStringList alice, bob;
    };
    const Row rows[] = {
        {"played out", [](LevellingSeats &s) { practice::EndSideGame(s, 3, 1); },
         {"GPWIN 10", "EXP 10 10 2 200", "DISPLAY 1010 10 10 10 3 1 Win 1 0 0 0 bob 1 0 0"},
         {"GPLOST -5", "EXP 2 2 1 100", "DISPLAY 995 -5 2 2 1 3 Loss 0 1 0 0 alice 0 0 0"}},
        {"forfeited by alice", [](LevellingSeats &s) { practice::ForfeitSideGame(s, 1, 3, 1); },
         {},
         {"GPWIN 10", "EXP 10 10 2 200", "DISPLAY 1010 10 10 10 1 3 Win 1 0 0 0 alice 1 0 0"}},
        {"a draw", [](LevellingSeats &s) { practice::EndSideGame(s, 2, 2); },
         {"GPDRAW 0", "EXP 5 5 1 100", "DISPLAY 1000 0 5 5 2 2 Draw 0 0 1 0 bob 0 0 0"},
         {"GPDRAW 0", "EXP 5 5 1 100", "DISPLAY 1000 0 5 5 2 2 Draw 0 0 1 0 alice 0 0 0"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.how);
        LevellingSeats seats;
        row.end(seats);
        EXPECT_EQ(seats.take(1), row.alice);
        EXPECT_EQ(seats.take(2), row.bob);
        EXPECT_EQ(seats.winners.size(), row.alice.value(0).startsWith("GPWIN") + row.bob.value(0).startsWith("GPWIN"))
            << "each winner once, nobody else";
    }
}

TEST(SideGameEnd, AStalemateNeedsTheOtherPlayersAnswerToAStandingOffer)
{
    RecordingSeats seats;
    practice::StalemateTalk talk;
    EXPECT_FALSE(talk.handle(seats, 1, "PRSREADY", "PRSREADY 1"));
    // An answer with no offer, or to one's own offer, counts for nothing.
    EXPECT_TRUE(talk.handle(seats, 2, "STALEMATE", "STALEMATE 1"));
    EXPECT_TRUE(talk.handle(seats, 1, "STALEMATE", "STALEMATE"));
    EXPECT_EQ(seats.take(2), QStringList{"STALEMATE"});
    EXPECT_TRUE(talk.handle(seats, 1, "STALEMATE", "STALEMATE 1"));
    EXPECT_FALSE(talk.agreed());
    EXPECT_TRUE(seats.take(1).isEmpty());
    EXPECT_TRUE(talk.handle(seats, 2, "STALEMATE", "STALEMATE 1"));
    EXPECT_TRUE(talk.agreed());
    EXPECT_EQ(seats.take(1), QStringList{"STALEMATE 1"});
    EXPECT_EQ(seats.take(2), QStringList{"STALEMATE 1"});
}

TEST(MemoryRefereeTest, ALayoutHoldsTwelvePairsOfPracticeCardsInAnOrderOfChance)
{
    platform::FakeClockGuard clock;
    clock->seed(7);
    const QStringList first = MemoryReferee::ShuffledLayout();
    const QStringList second = MemoryReferee::ShuffledLayout();
    ASSERT_EQ(first.size(), MemoryReferee::kPlaces);
    EXPECT_NE(first, second);
    const QStringList deck = practice::PracticeCardNames();
    for (const QString &name : first) {
        EXPECT_TRUE(deck.contains(QString(name).replace("%20", " "))) << name.toStdString();
        EXPECT_FALSE(name.contains(' ')) << "a blank goes as %20";
        EXPECT_EQ(first.count(name) % 2, 0) << name.toStdString();
    }
    QStringList sorted = first;
    QStringList sorted2 = second;
    std::sort(sorted.begin(), sorted.end());
    std::sort(sorted2.begin(), sorted2.end());
    EXPECT_EQ(sorted, sorted2);
}

TEST(MemoryRefereeTest, PicksRevealCardsAPairScoresAndKeepsTheTurnAMissPassesIt)
{
    RecordingSeats seats;
    MemoryReferee referee(seats, PairedLayout());
    referee.start();
    EXPECT_EQ(seats.take(1), QStringList{"MEMORYTURN 1"});
    EXPECT_EQ(seats.take(2), QStringList{"MEMORYTURN 1"});

    // Alice's first pick: she may pick again, bob only sees it.
    EXPECT_TRUE(referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 4 1"));
    EXPECT_EQ(seats.take(1), QStringList{"MEMORYSLOT Card%202 4 0 1"});
    EXPECT_EQ(seats.take(2), QStringList{"MEMORYSLOT Card%202 4 0 0"});
    // The pair: shown to both, matched, scored, alice moves again.
    EXPECT_TRUE(referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 5 2"));
    const QStringList pair{"MEMORYSLOT Card%202 5 1 0", "MEMORYMATCH 4 5", "MEMORYSCORE 1 0", "MEMORYTURN 1"};
    EXPECT_EQ(seats.take(1), pair);
    EXPECT_EQ(seats.take(2), pair);

    // A miss passes the turn to bob.
    referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 0 1");
    seats.take(1);
    seats.take(2);
    referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 2 2");
    const QStringList miss{"MEMORYSLOT Card%201 2 1 0", "MEMORYTURN 2"};
    EXPECT_EQ(seats.take(1), miss);
    EXPECT_EQ(seats.take(2), miss);
    EXPECT_EQ(referee.score(1), 1);
    EXPECT_EQ(referee.score(2), 0);
}

TEST(MemoryRefereeTest, MovesThatDoNotCountLeaveTheBoardAndGiveTheMoverItsPickAgain)
{
    RecordingSeats seats;
    MemoryReferee referee(seats, PairedLayout());
    referee.start();
    referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 0 1");
    referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 1 2");  // pair 0: places 0 and 1 matched
    seats.take(1);
    seats.take(2);

    // Bob is not to move: nothing for anybody.
    EXPECT_TRUE(referee.handle(2, "MEMORYSLOT", "MEMORYSLOT 6 1"));
    EXPECT_TRUE(seats.heard.value(1).isEmpty());
    EXPECT_TRUE(seats.heard.value(2).isEmpty());

    // Alice's first pick goes wrong: the turn line again, to her alone.
    for (const char *line : {"MEMORYSLOT 24 1", "MEMORYSLOT -1 1", "MEMORYSLOT x 1", "MEMORYSLOT 0 1",
                             "MEMORYSLOT 6 2", "MEMORYSLOT 6", "MEMORYSLOT"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(referee.handle(1, "MEMORYSLOT", line));
        EXPECT_EQ(seats.take(1), QStringList{"MEMORYTURN 1"});
        EXPECT_TRUE(seats.take(2).isEmpty());
    }
    // After a first pick: the first card again, with her next pick.
    referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 6 1");
    seats.take(1);
    seats.take(2);
    for (const char *line : {"MEMORYSLOT 6 2", "MEMORYSLOT 1 2", "MEMORYSLOT 7 1", "MEMORYSLOT 7 3"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(referee.handle(1, "MEMORYSLOT", line));
        EXPECT_EQ(seats.take(1), QStringList{"MEMORYSLOT Card%203 6 0 1"});
        EXPECT_TRUE(seats.take(2).isEmpty());
    }
    // Words that are not the game's go on to the lobby.
    EXPECT_FALSE(referee.handle(1, "CHAT", "CHAT hello"));
    EXPECT_FALSE(referee.over());
}

TEST(MemoryRefereeTest, TheLastPairEndsTheMatchWithEachPlayersResult)
{
    RecordingSeats seats;
    MemoryReferee referee(seats, PairedLayout());
    referee.start();
    // Alice finds pairs 0 to 6, misses once, bob finds the other five.
    for (int k = 0; k < 7; ++k) {
        referee.handle(1, "MEMORYSLOT", QString("MEMORYSLOT %1 1").arg(2 * k));
        referee.handle(1, "MEMORYSLOT", QString("MEMORYSLOT %1 2").arg(2 * k + 1));
    }
    referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 14 1");
    referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 16 2");
    for (int k = 7; k < 12; ++k) {
        EXPECT_FALSE(referee.over());
        referee.handle(2, "MEMORYSLOT", QString("MEMORYSLOT %1 1").arg(2 * k));
        referee.handle(2, "MEMORYSLOT", QString("MEMORYSLOT %1 2").arg(2 * k + 1));
    }
    EXPECT_TRUE(referee.over());
    const QStringList alice = seats.take(1);
    const QStringList bob = seats.take(2);
    ASSERT_GE(alice.size(), 5);
    EXPECT_EQ(alice.mid(alice.size() - 5),
              QStringList({"MEMORYMATCH 22 23", "MEMORYSCORE 7 5", "GPWIN 10", "EXP 10 10 1 100",
                           "DISPLAY 1010 10 10 10 7 5 Win 1 0 0 0 bob 1 0 0"}));
    EXPECT_EQ(bob.mid(bob.size() - 3),
              QStringList({"GPLOST -5", "EXP 2 2 1 100", "DISPLAY 995 -5 2 2 5 7 Loss 0 1 0 0 alice 0 0 0"}));
    // Over: the server forgets it, and lines go on to the lobby.
    EXPECT_FALSE(referee.handle(2, "MEMORYSLOT", "MEMORYSLOT 0 1"));
}

TEST(MemoryRefereeTest, LeavingLosesTheMatchUnlessTheChallengeWasWithdrawn)
{
    {
        RecordingSeats seats;
        MemoryReferee referee(seats, PairedLayout());
        referee.start();
        referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 0 1");
        referee.handle(1, "MEMORYSLOT", "MEMORYSLOT 1 2");
        seats.take(1);
        seats.take(2);
        // Alice times out and quits: bob wins although he is behind.
        EXPECT_FALSE(referee.handle(1, "QUIT", "QUIT 0 0 0"));
        referee.leave(1);
        EXPECT_TRUE(referee.over());
        EXPECT_TRUE(seats.take(1).isEmpty());
        EXPECT_EQ(seats.take(2), QStringList({"GPWIN 10", "EXP 10 10 1 100",
                                              "DISPLAY 1010 10 10 10 0 1 Win 1 0 0 0 alice 1 0 0"}));
    }
    {
        RecordingSeats seats;
        MemoryReferee referee(seats, PairedLayout());
        referee.start();
        seats.take(1);
        seats.take(2);
        // A refusal to a third player does not call the match off ...
        EXPECT_FALSE(referee.handle(1, "AUTODECLINE", "AUTODECLINE 4 carol"));
        // ... the withdrawal to bob does: nobody wins, bob's board closes.
        EXPECT_FALSE(referee.handle(1, "AUTODECLINE", "AUTODECLINE 12 Bob"));
        referee.leave(1);
        EXPECT_TRUE(referee.over());
        EXPECT_EQ(seats.take(2), QStringList{"KILLMATCH"});
        EXPECT_TRUE(seats.take(1).isEmpty());
    }
}

TEST(PrsRefereeTest, PaperCoversRockRockBluntsScissorsScissorsCutPaper)
{
    // Rows: a, b, result for a.
    const int rows[][3] = {{0, 1, 1}, {1, 2, 1}, {2, 0, 1}, {1, 0, -1}, {2, 1, -1}, {0, 2, -1},
                           {0, 0, 0},  {1, 1, 0}, {2, 2, 0}};
    for (const auto &row : rows)
        EXPECT_EQ(PrsReferee::Compare(row[0], row[1]), row[2]) << row[0] << " against " << row[1];
}

TEST(PrsRefereeTest, EachTurnTellsEachPlayerTheOtherChoiceAndTheScoreUntilTheLastEndsTheMatch)
{
    RecordingSeats seats;
    PrsReferee referee(seats, 3);
    referee.start();
    EXPECT_EQ(seats.take(1), QStringList{"PRSTURNS 3"});
    EXPECT_EQ(seats.take(2), QStringList{"PRSTURNS 3"});

    // Rock against scissors: alice scores.
    EXPECT_TRUE(referee.handle(1, "PRSREADY", "PRSREADY 1"));
    EXPECT_TRUE(seats.heard.value(2).isEmpty()) << "nothing before both have chosen";
    EXPECT_TRUE(referee.handle(2, "PRSREADY", "PRSREADY 2"));
    EXPECT_EQ(seats.take(1), QStringList({"PRSCHOICE 2", "PRSSCORE 1 0", "PRSTURNS 2"}));
    EXPECT_EQ(seats.take(2), QStringList({"PRSCHOICE 1", "PRSSCORE 1 0", "PRSTURNS 2"}));
    // The same: nobody scores. Bob chooses first this time.
    referee.handle(2, "PRSREADY", "PRSREADY 0");
    referee.handle(1, "PRSREADY", "PRSREADY 0");
    EXPECT_EQ(seats.take(1), QStringList({"PRSCHOICE 0", "PRSSCORE 1 0", "PRSTURNS 1"}));
    seats.take(2);
    // Paper against scissors on the last turn: bob levels, a draw.
    referee.handle(1, "PRSREADY", "PRSREADY 0");
    referee.handle(2, "PRSREADY", "PRSREADY 2");
    EXPECT_TRUE(referee.over());
    EXPECT_EQ(seats.take(1), QStringList({"PRSCHOICE 2", "PRSSCORE 1 1", "GPDRAW 0", "EXP 5 5 1 100",
                                          "DISPLAY 1000 0 5 5 1 1 Draw 0 0 1 0 bob 0 0 0"}));
    EXPECT_EQ(seats.take(2).mid(0, 3), QStringList({"PRSCHOICE 0", "PRSSCORE 1 1", "GPDRAW 0"}));
}

TEST(PrsRefereeTest, ChoicesThatDoNotCountAreIgnored)
{
    RecordingSeats seats;
    PrsReferee referee(seats, 2);
    referee.start();
    seats.take(1);
    seats.take(2);
    for (const char *line : {"PRSREADY 3", "PRSREADY -1", "PRSREADY x", "PRSREADY", "PRSREADY 1.5"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(referee.handle(1, "PRSREADY", line));
    }
    // A choice stands once made: a second one is not taken.
    referee.handle(1, "PRSREADY", "PRSREADY 2");
    referee.handle(1, "PRSREADY", "PRSREADY 1");
    EXPECT_TRUE(seats.heard.value(1).isEmpty());
    EXPECT_TRUE(seats.heard.value(2).isEmpty());
    referee.handle(2, "PRSREADY", "PRSREADY 0");
    EXPECT_EQ(seats.take(2).value(0), "PRSCHOICE 2") << "alice's first valid choice";
    EXPECT_EQ(referee.score(1), 1);
    EXPECT_FALSE(referee.handle(2, "CHAT", "CHAT hi"));
}

TEST(PrsRefereeTest, LeavingLosesTheMatchUnlessTheChallengeWasWithdrawn)
{
    {
        RecordingSeats seats;
        PrsReferee referee(seats, 5);
        referee.start();
        seats.take(1);
        referee.leave(2);
        EXPECT_TRUE(referee.over());
        EXPECT_EQ(seats.take(1).value(0), "GPWIN 10");
        EXPECT_TRUE(seats.take(2).value(0).startsWith("PRSTURNS")) << "the leaver hears nothing more";
    }
    {
        RecordingSeats seats;
        PrsReferee referee(seats, 5);
        referee.start();
        seats.take(1);
        seats.take(2);
        EXPECT_FALSE(referee.handle(1, "AUTODECLINE", "AUTODECLINE 12 bob"));
        referee.leave(1);
        EXPECT_TRUE(referee.over());
        EXPECT_EQ(seats.take(2), QStringList{"KILLMATCH"});
        EXPECT_TRUE(seats.take(1).isEmpty());
    }
}
