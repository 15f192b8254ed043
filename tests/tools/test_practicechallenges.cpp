// Challenges between two players of the practice lobby, as plain sockets see
// them: every kind relayed to the challenged player with the challenger's
// nickname and information put in, each acceptance with the start lines it
// leads to, and refusals and withdrawals passed on with their code; and the
// client itself challenging and declining another player there.
#include "challenges/frmchallenge.h"
#include "challenges/challengemenu.h"
#include "challenges/frmchallengewaiting.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/practice.h"
#include "tools/practiceserver/referee.h"
#include "tools/practiceserver/relay.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using practice::PracticeServer;
using practicetest::Player;

namespace {

class PracticeChallenges : public practicetest::TwoPracticePlayers {
protected:
    // alice challenges, bob accepts; both have taken the start lines.
    void startMatch(const char *challenge, const char *acceptance)
    {
        alice->say(challenge);
        bob->rest();
        bob->say(acceptance);
        alice->rest();
    }
};

// Every kind of match, as alice challenges bob and he accepts; the game as
// the log names it.
struct MatchRow {
    const char *challenge;
    const char *acceptance;
    const char *game;
};
const MatchRow kEveryKindOfMatch[] = {
    {"CHALLENGE bob Basic Normal 0", "CHALLENGEYES alice 0 0", "Cairnfold"},
    {"ORROWINDCHALLENGE bob 1", "ORROWINDYES alice 1", "Orrowind"},
    {"CWCHALLENGE bob 1", "CWCHALLENGEYES alice 1", "card war"},
    {"TTTCHALLENGE bob", "TTTCHALLENGEYES alice", "tic-tac-toe"},
    {"MEMORYCHALLENGE bob", "MEMORYCHALLENGEYES alice", "memory"},
    {"PRSCHALLENGE bob", "PRSCHALLENGEYES alice", "paper-rock-scissors"},
    {"CONNECT4CHALLENGE bob", "C4CHALLENGEYES alice", "connect four"},
};

}  // namespace

TEST_F(PracticeChallenges, CairnfoldFieldsMoveToTheirPlacesAroundThePlayerInformation)
{
    // The challenger's line with every field naming itself, an empty value
    // among them (two blanks in a row) and the board kind as field 42.
    QStringList sent{"CHALLENGE", "Bob"};
    for (int i = 2; i <= 42; ++i)
        sent << (i == 14 ? QString() : QString("s%1").arg(i));
    alice->say(sent.join(' '));
    const QStringList got = bob->rest();
    ASSERT_EQ(got.size(), 1);
    const QStringList f = got[0].split(' ');
    ASSERT_EQ(f.size(), 49) << got[0].toStdString();
    EXPECT_EQ(f[0], "CHALLENGE");
    EXPECT_EQ(f[1], "alice");
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(f[i], QString("s%1").arg(i));
    EXPECT_EQ(f.mid(5, 5), practice::kPlayerInfo);
    for (int i = 5; i <= 15; ++i)
        EXPECT_EQ(f[i + 5], i == 14 ? QString() : QString("s%1").arg(i)) << i;
    EXPECT_FALSE(f[21].isEmpty());
    for (int i = 16; i <= 42; ++i)
        EXPECT_EQ(f[i + 6], QString("s%1").arg(i)) << i;
    EXPECT_EQ(f[48], "s42") << "the board kind";

    // The composer's line has no board kind: field 48 stays absent. Fields
    // past 42 are dropped.
    const QStringList composer = sent.mid(0, 42);
    alice->say(composer.join(' '));
    EXPECT_EQ(bob->rest().value(0).split(' ').size(), 48);
    alice->say(sent.join(' ') + " extra more");
    EXPECT_EQ(bob->rest().value(0).split(' ').size(), 49);
}

TEST_F(PracticeChallenges, EveryOtherKindReachesTheChallengedPlayerWithTheChallengerInFront)
{
    const QString info = practice::kPlayerInfo.join(' ');
    struct Row {
        QString sent;
        QString received;
    };
    const Row rows[] = {
        {"ORROWINDCHALLENGE bob 1", "ORROWINDCHALLENGE alice " + info + " 0 1"},
        {"ORROWINDCHALLENGE bob", "ORROWINDCHALLENGE alice " + info + " 0"},
        {"CWCHALLENGE bob 1", "CWCHALLENGE alice " + info + " 0 1"},
        {"CWCHALLENGE bob 0", "CWCHALLENGE alice " + info + " 0 0"},
        {"TTTCHALLENGE bob", "TTTCHALLENGE alice " + info},
        {"MEMORYCHALLENGE bob", "MEMORYCHALLENGE alice " + info},
        {"PRSCHALLENGE bob", "PRSCHALLENGE alice " + info},
        {"CONNECT4CHALLENGE bob", "CONNECT4CHALLENGE alice " + info},
        {"MAKETRADE bob", "MAKETRADE alice " + info},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.sent.toStdString());
        EXPECT_TRUE(alice->say(row.sent).isEmpty());
        EXPECT_EQ(bob->rest(), QStringList{row.received});
    }
    // The field layout the challenge box reads: nick, four values, one value,
    // one unread field, the mode.
    const QStringList f = rows[0].received.split(' ');
    EXPECT_EQ(f.size(), 9);
    EXPECT_EQ(f[8], "1");
}

TEST_F(PracticeChallenges, EachAcceptanceLeadsToItsStartLines)
{
    struct Row {
        QString challenge;
        QString acceptance;
        QStringList toChallenger;
        QStringList toAccepter;
    };
    const Row rows[] = {
        {"CHALLENGE bob Basic Normal 0", "CHALLENGEYES alice 0 0", {"PICKCARDS"}, {"PICKCARDS"}},
        {"ORROWINDCHALLENGE bob 1", "ORROWINDYES alice 1", {"ORROWINDYES", "ORROWINDPICKCARDS"}, {"ORROWINDPICKCARDS"}},
        {"CWCHALLENGE bob 1", "CWCHALLENGEYES alice 1", {"CWYES", "CWPICKCARDS"}, {"CWPICKCARDS"}},
        // The refereed games go on with the first turn.
        {"TTTCHALLENGE bob", "TTTCHALLENGEYES alice", {"TTTYES", "TTTTURN 1"}, {"TTTTURN 1"}},
        {"MEMORYCHALLENGE bob", "MEMORYCHALLENGEYES alice", {"MEMORYYES", "MEMORYTURN 1"}, {"MEMORYTURN 1"}},
        {"PRSCHALLENGE bob", "PRSCHALLENGEYES alice", {"PRSYES 1", "PRSTURNS 10"}, {"PRSYES 0", "PRSTURNS 10"}},
        {"CONNECT4CHALLENGE bob", "C4CHALLENGEYES alice", {"C4YES", "C4START", "C4TURN 1"}, {"C4START", "C4TURN 1"}},
        {"MAKETRADE bob", "INITIATETRADE alice", {"TRADEYES", "TRADESTART"}, {"TRADESTART"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.acceptance.toStdString());
        alice->say(row.challenge);
        ASSERT_EQ(bob->rest().size(), 1);
        EXPECT_EQ(bob->say(row.acceptance), row.toAccepter);
        EXPECT_EQ(alice->rest(), row.toChallenger);
        // Accepted once: the same acceptance again starts nothing.
        EXPECT_TRUE(bob->say(row.acceptance).isEmpty());
        EXPECT_TRUE(alice->rest().isEmpty());
        // A refereed match ends agreed, so that the next row starts afresh
        // instead of giving this one up.
        alice->say("STALEMATE");
        bob->say("STALEMATE 1");
        alice->rest();
    }
}

TEST_F(PracticeChallenges, EveryKindOfMatchEndsOnAStalemateBothPlayersAgree)
{
    for (const MatchRow &row : kEveryKindOfMatch) {
        SCOPED_TRACE(row.game);
        startMatch(row.challenge, row.acceptance);

        // An answer with no offer standing counts for nothing.
        EXPECT_TRUE(bob->say("STALEMATE 1").isEmpty());
        // The offer goes to the other player alone; an answer to one's own
        // offer counts for nothing either.
        alice->send("STALEMATE");
        EXPECT_TRUE(bob->upTo("STALEMATE").isEmpty());
        EXPECT_TRUE(alice->say("STALEMATE 1").isEmpty());
        // The other player's answer ends the match for both.
        bob->send("STALEMATE 1");
        EXPECT_TRUE(bob->upTo("STALEMATE 1").isEmpty());
        EXPECT_TRUE(alice->upTo("STALEMATE 1").isEmpty());
        const QString ended = QString("%1 match between alice and bob ended: agreed stalemate").arg(row.game);
        EXPECT_TRUE(testutil::waitUntil([&] { return log.contains(ended); })) << ended.toStdString();

        // Once ended, an offer reaches nobody.
        EXPECT_TRUE(alice->say("STALEMATE").isEmpty());
        EXPECT_TRUE(bob->rest().isEmpty());
        EXPECT_TRUE(alice->rest().isEmpty());
        log.clear();
    }
    EXPECT_TRUE(alice->say("STALEMATE").isEmpty()) << "no match, no offer";
    EXPECT_TRUE(log.contains("STALEMATE from alice, who plays no match; dropped"));
}

TEST_F(PracticeChallenges, APlayerWhoAsksToLeaveDuringAMatchStaysUntilItsResult)
{
    for (const MatchRow &row : kEveryKindOfMatch) {
        SCOPED_TRACE(row.game);
        // The card games are still in the card selection.
        startMatch(row.challenge, row.acceptance);

        // Either player, as View > Exit asks: refused, and nothing reaches
        // the other.
        EXPECT_EQ(alice->say("QUIT 0 0 0 1"), QStringList{"NOQUIT"});
        EXPECT_EQ(bob->say("QUIT 2 1 0 1"), QStringList{"NOQUIT"});
        EXPECT_TRUE(alice->rest().isEmpty());
        EXPECT_EQ(server.lobby(), QStringList({"alice", "bob"}));
        EXPECT_TRUE(log.contains(QString("alice asked to leave during the %1 match with bob; refused (NOQUIT)")
                                     .arg(row.game)));

        // The match goes on: a stalemate offer still reaches the other
        // player, and the agreement ends it.
        alice->send("STALEMATE");
        EXPECT_TRUE(bob->upTo("STALEMATE").isEmpty());
        bob->send("STALEMATE 1");
        EXPECT_TRUE(alice->upTo("STALEMATE 1").isEmpty());
        bob->rest();
        log.clear();
    }

    // After a match played to its result, both may leave.
    startMatch("TTTCHALLENGE bob", "TTTCHALLENGEYES alice");
    // X takes the top row.
    const QStringList moves = {"TTTSPOT 0", "TTTSPOT 3", "TTTSPOT 1", "TTTSPOT 4", "TTTSPOT 2"};
    for (int i = 0; i < moves.size(); ++i)
        (i % 2 == 0 ? *alice : *bob).say(moves[i]);
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return log.contains("tic-tac-toe match between alice and bob ended: played out"); }));
    alice->send("QUIT 0 0 0 1");
    EXPECT_TRUE(alice->waitFor("QUITOKAY"));
    EXPECT_FALSE(alice->heard("NOQUIT"));
    bob->send("QUIT 0 0 0 1");
    EXPECT_TRUE(bob->waitFor("QUITOKAY"));
    EXPECT_TRUE(testutil::waitUntil([&] { return server.lobby().isEmpty(); }));
}

TEST_F(PracticeChallenges, TheEventsTellLoginsChallengesMatchesAndRefusalsWithoutTheLines)
{
    QStringList events;
    QObject guard;
    QObject::connect(&server, &PracticeServer::happened, &guard, [&](const QString &e) { events << e; });

    auto carol = std::make_unique<Player>(server.gamePort(), "carol");
    alice->say("TTTCHALLENGE bob");
    bob->rest();
    bob->say("TTTCHALLENGEYES alice");
    alice->say("TTTCHALLENGE nobody");
    bob->send("STALEMATE");
    ASSERT_TRUE(alice->waitFor("STALEMATE"));
    alice->send("STALEMATE 1");
    ASSERT_TRUE(bob->waitFor("STALEMATE 1"));
    carol->close();
    ASSERT_TRUE(testutil::waitUntil([&] { return !server.lobby().contains("carol"); }));
    Player dave(server.gamePort(), QString());
    EXPECT_EQ(dave.say("LOADGAME bad!nick pw"), QStringList{"LOADGAME-NOSUCHNICK"});
    EXPECT_EQ(dave.say("LOADGAME Alice pw"), QStringList{"LOAD-ONLINE"});

    EXPECT_EQ(events, QStringList({
                          "carol logged in (3 in the lobby)",
                          "alice challenges bob: tic-tac-toe",
                          "tic-tac-toe match between alice and bob started",
                          "TTTCHALLENGE from alice to nobody: nobody to ask; dropped",
                          "bob offers alice a stalemate",
                          "tic-tac-toe match between alice and bob ended: agreed stalemate",
                          "carol left",
                          "login as \"bad!nick\" refused: a nickname holds only letters, digits and \"-\"",
                          "login as Alice refused: already online",
                      }));
    // The whole log holds the events among the lines.
    for (const QString &e : events)
        EXPECT_TRUE(log.contains(e)) << e.toStdString();
    EXPECT_TRUE(log.contains("<- alice: TTTCHALLENGE bob"));
}

TEST_F(PracticeChallenges, OnlyAnOpenChallengeOfThatKindToThatPlayerCanBeAccepted)
{
    Player carol(server.gamePort(), "carol");
    alice->rest();
    bob->rest();

    // Nothing asked yet.
    EXPECT_TRUE(bob->say("TTTCHALLENGEYES alice").isEmpty());
    alice->say("TTTCHALLENGE bob");
    bob->rest();
    // The wrong kind, the wrong player, the challenger itself.
    EXPECT_TRUE(bob->say("MEMORYCHALLENGEYES alice").isEmpty());
    EXPECT_TRUE(carol.say("TTTCHALLENGEYES alice").isEmpty());
    EXPECT_TRUE(alice->say("TTTCHALLENGEYES alice").isEmpty());
    EXPECT_TRUE(alice->rest().isEmpty());
    // Still open for bob.
    EXPECT_EQ(bob->say("TTTCHALLENGEYES alice"), QStringList{"TTTTURN 1"});
    EXPECT_EQ(alice->rest(), QStringList({"TTTYES", "TTTTURN 1"}));

    // A newer challenge replaces the older one.
    alice->say("MEMORYCHALLENGE bob");
    alice->say("PRSCHALLENGE carol");
    bob->rest();
    carol.rest();
    EXPECT_TRUE(bob->say("MEMORYCHALLENGEYES alice").isEmpty());
    EXPECT_EQ(carol.say("PRSCHALLENGEYES alice"), QStringList({"PRSYES 0", "PRSTURNS 10"}));
    EXPECT_EQ(alice->rest(), QStringList({"PRSYES 1", "PRSTURNS 10"}));
}

TEST_F(PracticeChallenges, RefusalsAndWithdrawalsPassTheirCodeAndCloseTheChallenge)
{
    // The challenged player refuses: the challenger gets the word and the code.
    alice->say("CWCHALLENGE bob 0");
    bob->rest();
    EXPECT_TRUE(bob->say("AUTODECLINE 9 alice").isEmpty());
    EXPECT_EQ(alice->rest(), QStringList{"AUTODECLINE 9"});
    EXPECT_TRUE(bob->say("CWCHALLENGEYES alice 0").isEmpty());
    EXPECT_TRUE(alice->rest().isEmpty()) << "a refused challenge cannot be accepted";

    // The challenger withdraws: the challenged player is told. An acceptance
    // that crossed the withdrawal still starts the match; the challenger's
    // client calls it off with a second withdrawal.
    alice->say("ORROWINDCHALLENGE bob");
    bob->rest();
    EXPECT_TRUE(alice->say("AUTODECLINE 12 bob").isEmpty());
    EXPECT_EQ(bob->rest(), QStringList{"AUTODECLINE 12"});
    EXPECT_EQ(bob->say("ORROWINDYES alice 0"), QStringList{"ORROWINDPICKCARDS"});
    EXPECT_EQ(alice->rest(), QStringList({"ORROWINDYES", "ORROWINDPICKCARDS"}));
    alice->say("AUTODECLINE 12 bob");
    EXPECT_EQ(bob->rest(), QStringList{"AUTODECLINE 12"});

    // During the match (card pick failed, a withdrawal after the pick-cards
    // line): passed on as well.
    alice->say("CHALLENGE bob Basic Normal 0");
    bob->rest();
    bob->say("CHALLENGEYES alice");
    alice->rest();
    EXPECT_TRUE(alice->say("AUTODECLINE 13 bob").isEmpty());
    EXPECT_EQ(bob->rest(), QStringList{"AUTODECLINE 13"});

    // Nobody to tell.
    EXPECT_TRUE(alice->say("AUTODECLINE 8 nobody").isEmpty());
    EXPECT_TRUE(alice->say("AUTODECLINE 8").isEmpty());
    EXPECT_TRUE(bob->rest().isEmpty());
}

// A withdrawal that crosses the acceptance, as the client sends it: the
// challenger withdraws, and refuses the acceptance that then reaches it with
// a second withdrawal. Whichever of the two the server takes after the
// acceptance ends the match, and the accepting player, whose side-game board
// the Accept click opened, gets KILLMATCH, which closes it; a card game's
// selection closes on the withdrawal itself. The challenger, which opened no
// board, gets nothing more.
TEST_F(PracticeChallenges, AWithdrawalCrossingTheAcceptanceEndsTheMatchAndClosesTheAcceptersBoard)
{
    struct Kind {
        const char *challenge;
        const char *acceptance;
        QStringList toChallenger;  // the start lines
        QStringList toAccepter;
        bool sideGame;  // a board that only KILLMATCH closes
    };
    const Kind kinds[] = {
        {"TTTCHALLENGE bob", "TTTCHALLENGEYES alice", {"TTTYES", "TTTTURN 1"}, {"TTTTURN 1"}, true},
        {"MEMORYCHALLENGE bob", "MEMORYCHALLENGEYES alice", {"MEMORYYES", "MEMORYTURN 1"}, {"MEMORYTURN 1"}, true},
        {"CONNECT4CHALLENGE bob", "C4CHALLENGEYES alice", {"C4YES", "C4START", "C4TURN 1"}, {"C4START", "C4TURN 1"},
         true},
        {"PRSCHALLENGE bob", "PRSCHALLENGEYES alice", {"PRSYES 1", "PRSTURNS 10"}, {"PRSYES 0", "PRSTURNS 10"}, true},
        {"CWCHALLENGE bob 1", "CWCHALLENGEYES alice 1", {"CWYES", "CWPICKCARDS"}, {"CWPICKCARDS"}, false},
        {"CHALLENGE bob Basic Normal 0", "CHALLENGEYES alice 0 0", {"PICKCARDS"}, {"PICKCARDS"}, false},
    };
    const QString withdrawal = "AUTODECLINE 12 bob";
    for (const Kind &kind : kinds) {
        for (const bool acceptedFirst : {true, false}) {
            SCOPED_TRACE(QString("%1, the acceptance taken %2 the first withdrawal")
                             .arg(kind.acceptance, acceptedFirst ? "before" : "after")
                             .toStdString());
            const QStringList ended = kind.sideGame ? QStringList{"KILLMATCH", "AUTODECLINE 12"}
                                                    : QStringList{"AUTODECLINE 12"};
            alice->say(kind.challenge);
            ASSERT_EQ(bob->rest().size(), 1);
            if (acceptedFirst) {
                EXPECT_EQ(bob->say(kind.acceptance), kind.toAccepter);
                EXPECT_EQ(alice->rest(), kind.toChallenger);
                EXPECT_TRUE(alice->say(withdrawal).isEmpty());
                EXPECT_EQ(bob->rest(), ended);
                // The second withdrawal finds no match: passed on as it is.
                EXPECT_TRUE(alice->say(withdrawal).isEmpty());
                EXPECT_EQ(bob->rest(), QStringList{"AUTODECLINE 12"});
            } else {
                EXPECT_TRUE(alice->say(withdrawal).isEmpty());
                EXPECT_EQ(bob->rest(), QStringList{"AUTODECLINE 12"});
                EXPECT_EQ(bob->say(kind.acceptance), kind.toAccepter);
                EXPECT_EQ(alice->rest(), kind.toChallenger);
                EXPECT_TRUE(alice->say(withdrawal).isEmpty());
                EXPECT_EQ(bob->rest(), ended);
            }
            EXPECT_TRUE(log.contains(QString("%1 match between alice and bob ended: called off by alice")
                                         .arg(practice::GameName(QString(kind.challenge).section(' ', 0, 0)))))
                << log.join('\n').toStdString();
            // Over for both: a new challenge starts afresh, nothing of this one is left.
            EXPECT_TRUE(bob->rest().isEmpty());
            EXPECT_TRUE(alice->rest().isEmpty());
            log.clear();
        }
    }
}

TEST_F(PracticeChallenges, ChallengesToNobodyOrFromOutsideTheLobbyGoNowhere)
{
    EXPECT_TRUE(alice->say("TTTCHALLENGE nobody").isEmpty());
    EXPECT_TRUE(alice->say("TTTCHALLENGE alice").isEmpty());
    EXPECT_TRUE(alice->say("CHALLENGE").isEmpty());
    Player stranger(server.gamePort(), QString());
    EXPECT_TRUE(stranger.say("TTTCHALLENGE bob").isEmpty());
    EXPECT_TRUE(stranger.say("AUTODECLINE 8 bob").isEmpty());
    EXPECT_TRUE(bob->rest().isEmpty());
    EXPECT_TRUE(log.contains("TTTCHALLENGE from alice to nobody: nobody to ask; dropped"));

    // A challenger that leaves takes its challenge along; the name may come
    // back, the challenge does not.
    auto carol = std::make_unique<Player>(server.gamePort(), "carol");
    bob->rest();
    carol->say("TTTCHALLENGE bob");
    bob->rest();
    carol->close();
    ASSERT_TRUE(testutil::waitUntil([&] { return server.lobby() == QStringList({"alice", "bob"}); }));
    carol = std::make_unique<Player>(server.gamePort(), "carol");
    bob->rest();  // REMPLAYER and NEWPLAYER carol
    EXPECT_TRUE(bob->say("TTTCHALLENGEYES carol").isEmpty());
    EXPECT_TRUE(carol->rest().isEmpty());
}

// The client itself in the practice lobby, and a second player beside it: a
// challenge goes out, is refused, is withdrawn; a challenge comes in and is
// declined from the challenge box's menu.
namespace {

class PracticeTwoPlayers : public practicetest::ClientInLobby {};

}  // namespace

TEST_F(PracticeTwoPlayers, ChallengesAndRefusalsTravelBetweenTheClientAndAnotherPlayer)
{
    ASSERT_TRUE(logIn("alice"));
    frmchildchat &lobby = *Forms::loaded<frmchildchat>();
    Player bob(server.gamePort(), "bob");
    auto bobHears = [&](const QString &line) { return testutil::waitUntil([&] { return bob.heard(line); }); };

    // Alice challenges bob; bob's client is busy and refuses.
    lobby.chatin->setText(QString());
    practicetest::SendChallenge("TTTCHALLENGE bob", "bob", practicetest::MarkCreator::yes);
    ASSERT_TRUE(bobHears("TTTCHALLENGE alice " + practice::kPlayerInfo.join(' ')));
    bob.send("AUTODECLINE 4 alice");
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmchallengewaiting>(); }));
    EXPECT_TRUE(lobby.chatin->Text().contains(GetLangText("challengereading"))) << lobby.chatin->Text().toStdString();
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby.challenge->isEnabled());

    // Alice challenges again and withdraws: bob is told.
    practicetest::SendChallenge("MEMORYCHALLENGE bob", "bob", practicetest::MarkCreator::yes);
    ASSERT_TRUE(bobHears("MEMORYCHALLENGE alice " + practice::kPlayerInfo.join(' ')));
    Forms::get<frmchallengewaiting>().cancel_Click();
    ASSERT_TRUE(bobHears("AUTODECLINE 12"));

    // Bob challenges alice: the challenge reaches her client, which declines
    // it from the challenge box's menu.
    bob.send("PRSCHALLENGE alice");
    ASSERT_TRUE(sentTo("alice", "PRSCHALLENGE bob " + practice::kPlayerInfo.join(' ')));
    ASSERT_TRUE(testutil::waitUntil([] {
        return gintChallengePending == -1 && Forms::isLoaded<frmchallenge>() &&
               Forms::get<frmchallenge>().Tag == QLatin1String("bob");
    }));
    MenuItems<challenges::DeclineMenu>().decline->trigger();
    ASSERT_TRUE(bobHears("AUTODECLINE 8"));
    EXPECT_FALSE(Forms::isLoaded<frmchallenge>());
    EXPECT_EQ(gintChallengePending, 0);

    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(PracticeChallenges, EveryPlayerOwnsEnoughCardsForACardWar)
{
    // The client counts the copies of its cards of levels 1 to 10 and
    // refuses a card war below thirty, on either side; the deck it then
    // picks holds twenty cards, at most three copies of each.
    Player carol(server.gamePort(), QString());
    const QStringList burst = carol.say("LOADGAME carol pw");
    int usable = 0;
    int pickable = 0;
    for (const QString &line : burst) {
        const QStringList f = line.split(' ');
        if (f[0] == "CARD" && f.value(3).toInt() >= 1 && f.value(3).toInt() <= 10) {
            usable += f.value(2).toInt();
            pickable += std::min(f.value(2).toInt(), 3);
        }
    }
    EXPECT_GE(usable, 30) << burst.join(" | ").toStdString();
    EXPECT_GE(pickable, 20);
}
