// The practice server referees tic-tac-toe and connect four between two
// players of its lobby: turns, moves, three or four in a row, a draw, a
// player quitting, and moves it does not play.
#include "tests/tools/practice_players.h"

#include "tools/practiceserver/sidegameend.h"

#include <gtest/gtest.h>

using practicetest::Player;

namespace {

class PracticeSideGames : public practicetest::TwoPracticePlayers {
protected:
    // alice challenges, bob accepts; both have taken the start lines.
    void startGame(const QString &challenge, const QString &acceptance)
    {
        alice->say(challenge);
        bob->rest();
        bob->say(acceptance);
        alice->rest();
    }

    // Plays the moves in turn from alice (seat 1); every line the server
    // sends for a move goes to both players alike.
    QStringList play(const QStringList &moves)
    {
        QStringList all;
        for (int i = 0; i < moves.size(); ++i) {
            Player &mover = i % 2 == 0 ? *alice : *bob;
            Player &other = i % 2 == 0 ? *bob : *alice;
            const QStringList got = mover.say(moves[i]);
            EXPECT_EQ(other.rest(), got) << moves[i].toStdString();
            all << got;
        }
        return all;
    }

    // The end lines for the player in seat, scores as seat 1's and seat 2's.
    static QStringList result(int seat, int score1, int score2, const QString &opponent, int forfeitedBy = 0)
    {
        return practicetest::FirstSideGameEndLines(seat, score1, score2, opponent, forfeitedBy);
    }
};

}  // namespace

TEST_F(PracticeSideGames, TicTacToeIsPlayedToThreeInARow)
{
    alice->say("TTTCHALLENGE bob");
    bob->rest();
    EXPECT_EQ(bob->say("TTTCHALLENGEYES alice"), QStringList{"TTTTURN 1"});
    EXPECT_EQ(alice->rest(), QStringList({"TTTYES", "TTTTURN 1"}));

    const QStringList lines = play({"TTTSPOT 4", "TTTSPOT 0", "TTTSPOT 2", "TTTSPOT 6", "TTTSPOT 3", "TTTSPOT 8"});
    EXPECT_EQ(lines, QStringList({"TTTSPOT 4 X", "TTTTURN 2", "TTTSPOT 0 O", "TTTTURN 1", "TTTSPOT 2 X",
                                  "TTTTURN 2", "TTTSPOT 6 O", "TTTTURN 1", "TTTSPOT 3 X", "TTTTURN 2",
                                  "TTTSPOT 8 O", "TTTTURN 1"}));
    // X: 2, 3, 4. Now 5 makes the middle row.
    EXPECT_EQ(alice->say("TTTSPOT 5"), QStringList{"TTTSPOT 5 X"} + result(1, 1, 0, "bob"));
    EXPECT_EQ(bob->rest(), QStringList{"TTTSPOT 5 X"} + result(2, 1, 0, "alice"));

    // Over: a move now is an ordinary lobby line the server has no use for.
    EXPECT_TRUE(bob->say("TTTSPOT 1").isEmpty());
    EXPECT_TRUE(alice->rest().isEmpty());
}

TEST_F(PracticeSideGames, TicTacToeFullBoardIsADraw)
{
    startGame("TTTCHALLENGE bob", "TTTCHALLENGEYES alice");
    // X O X / X O O / O X X
    const QStringList lines = play({"TTTSPOT 0", "TTTSPOT 1", "TTTSPOT 2", "TTTSPOT 4", "TTTSPOT 3", "TTTSPOT 5",
                                    "TTTSPOT 7", "TTTSPOT 6"});
    EXPECT_EQ(lines.last(), "TTTTURN 1");
    EXPECT_EQ(alice->say("TTTSPOT 8"), QStringList{"TTTSPOT 8 X"} + result(1, 0, 0, "bob"));
    EXPECT_EQ(bob->rest(), QStringList{"TTTSPOT 8 X"} + result(2, 0, 0, "alice"));
}

TEST_F(PracticeSideGames, MovesTheServerDoesNotPlay)
{
    startGame("TTTCHALLENGE bob", "TTTCHALLENGEYES alice");
    // Out of turn: nothing at all.
    EXPECT_TRUE(bob->say("TTTSPOT 4").isEmpty());
    EXPECT_TRUE(alice->rest().isEmpty());
    play({"TTTSPOT 4"});
    // A taken spot or no spot: the mover is told again.
    for (const char *move : {"TTTSPOT 4", "TTTSPOT 9", "TTTSPOT -1", "TTTSPOT x", "TTTSPOT 04", "TTTSPOT"}) {
        SCOPED_TRACE(move);
        EXPECT_EQ(bob->say(QLatin1String(move)), QStringList{"TTTTURN 2"});
        EXPECT_EQ(alice->rest(), QStringList{"TTTTURN 2"});
    }

    startGame("CONNECT4CHALLENGE bob", "C4CHALLENGEYES alice");
    EXPECT_TRUE(bob->say("C4PLACE 3").isEmpty());
    EXPECT_TRUE(bob->say("C4TURN").isEmpty()) << "only the mover gives the turn up";
    EXPECT_TRUE(alice->rest().isEmpty());
    play(QStringList(7, "C4PLACE 0"));
    EXPECT_EQ(bob->say("C4PLACE 0"), QStringList{"C4TURN 2"}) << "a full column";
    for (const char *move : {"C4PLACE 7", "C4PLACE", "C4PLACE 1 1"}) {
        SCOPED_TRACE(move);
        EXPECT_EQ(bob->say(QLatin1String(move)), QStringList{"C4TURN 2"});
    }
    alice->rest();
}

TEST_F(PracticeSideGames, ConnectFourIsPlayedToFourInARow)
{
    alice->say("CONNECT4CHALLENGE bob");
    bob->rest();
    EXPECT_EQ(bob->say("C4CHALLENGEYES alice"), QStringList({"C4START", "C4TURN 1"}));
    EXPECT_EQ(alice->rest(), QStringList({"C4YES", "C4START", "C4TURN 1"}));

    EXPECT_EQ(play({"C4PLACE 1"}), QStringList({"C4PLACED 43 1", "C4TURN 2"}));
    // bob's clock runs out: the turn goes back to alice.
    EXPECT_EQ(bob->say("C4TURN"), QStringList{"C4TURN 1"});
    EXPECT_EQ(alice->rest(), QStringList{"C4TURN 1"});
    // Chips fall to the lowest free cell of their column.
    EXPECT_EQ(play({"C4PLACE 2", "C4PLACE 2", "C4PLACE 3", "C4PLACE 3"}),
              QStringList({"C4PLACED 44 1", "C4TURN 2", "C4PLACED 37 2", "C4TURN 1", "C4PLACED 45 1", "C4TURN 2",
                           "C4PLACED 38 2", "C4TURN 1"}));
    // 43, 44, 45 and now 46: four in a row.
    EXPECT_EQ(alice->say("C4PLACE 4"), QStringList{"C4PLACED 46 1"} + result(1, 1, 0, "bob"));
    EXPECT_EQ(bob->rest(), QStringList{"C4PLACED 46 1"} + result(2, 1, 0, "alice"));
    EXPECT_TRUE(bob->say("C4PLACE 4").isEmpty());
}

TEST_F(PracticeSideGames, ConnectFourCountsColumnsAndDiagonalsToo)
{
    struct Game {
        const char *name;
        QStringList moves;  // alternating, alice first; the last one wins
        int winner;
    };
    const Game games[] = {
        {"a column", {"C4PLACE 0", "C4PLACE 1", "C4PLACE 0", "C4PLACE 1", "C4PLACE 0", "C4PLACE 1", "C4PLACE 0"}, 1},
        // bob rises to the right from column 0's bottom: 42, 36, 30, 24.
        {"a diagonal",
         {"C4PLACE 1", "C4PLACE 0", "C4PLACE 2", "C4PLACE 1", "C4PLACE 3", "C4PLACE 2", "C4PLACE 3", "C4PLACE 2",
          "C4PLACE 6", "C4PLACE 3", "C4PLACE 6", "C4PLACE 3"},
         2},
    };
    for (const Game &g : games) {
        SCOPED_TRACE(g.name);
        startGame("CONNECT4CHALLENGE bob", "C4CHALLENGEYES alice");
        play(g.moves.mid(0, g.moves.size() - 1));
        Player &winner = g.winner == 1 ? *alice : *bob;
        Player &loser = g.winner == 1 ? *bob : *alice;
        // Each game goes on from the figures the one before left in the accounts.
        practice::Account aliceBefore = server.accounts().of("alice");
        practice::Account bobBefore = server.accounts().of("bob");
        const QStringList lines = winner.say(g.moves.last());
        const int s1 = g.winner == 1 ? 1 : 0, s2 = g.winner == 2 ? 1 : 0;
        ASSERT_FALSE(lines.isEmpty());
        practice::Account &winnerBefore = g.winner == 1 ? aliceBefore : bobBefore;
        practice::Account &loserBefore = g.winner == 1 ? bobBefore : aliceBefore;
        EXPECT_EQ(lines.mid(1),
                  practice::SideGameEndLines(winnerBefore, g.winner, s1, s2, g.winner == 1 ? "bob" : "alice"));
        EXPECT_EQ(loser.rest(), QStringList{lines[0]} + practice::SideGameEndLines(loserBefore, 3 - g.winner, s1, s2,
                                                                                   g.winner == 1 ? "alice" : "bob"));
    }
}

TEST_F(PracticeSideGames, PlayerWhoQuitsLoses)
{
    startGame("CONNECT4CHALLENGE bob", "C4CHALLENGEYES alice");
    play({"C4PLACE 3"});
    bob->send("QUIT 0 0 0");
    const QStringList won = result(1, 0, 0, "bob", 2);
    EXPECT_TRUE(testutil::waitUntil([&] { return alice->heard(won.last()); }));
    EXPECT_TRUE(won.last().contains(" Win "));
}
