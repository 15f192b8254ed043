// Moderation on the practice server: what staff ask and what every player is
// told, the ban list at login, the IP checks and the server commands; a plain
// player's hand-made admin lines change nothing. Then end to end: a staff
// member kicks the client itself, which shows its box and leaves with its
// QUIT, and the client on staff duty kicks a player from its menu.
#include "admin/adminmenu.h"
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "platform/richtextbox.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/moderation.h"

#include <gtest/gtest.h>

using practicetest::Player;

namespace {

class PracticeModeration : public practicetest::TwoPracticePlayers {
protected:
    void SetUp() override
    {
        TwoPracticePlayers::SetUp();
        server.accounts().of("alice").staffLevel = 5;  // every item
    }
    // A login's answer for a nickname, on a connection of its own.
    QStringList loginAnswer(const QString &nick)
    {
        Player outsider(server.gamePort(), QString());
        return outsider.say("LOADGAME " + nick + " pw").mid(0, 1);
    }
};

TEST_F(PracticeModeration, AWarningGoesToThePlayerAndItsNoticeToEveryone)
{
    alice->send("WARN bob Be%20nice");
    EXPECT_EQ(bob->rest(), QStringList({"WARN Be%20nice", "OPCOMMAND warn bob alice Be%20nice"}));
    EXPECT_EQ(alice->rest(), QStringList{"OPCOMMAND warn bob alice Be%20nice"});
    // The warned player stays.
    EXPECT_TRUE(bob->settle());
    EXPECT_EQ(server.lobby(), QStringList({"alice", "bob"}));
}

TEST_F(PracticeModeration, AKickedPlayerLeavesWithItsQuitOrIsCutOff)
{
    alice->send("KICK Bob Flood");  // any letter case names the player
    EXPECT_EQ(bob->rest(), QStringList({"KICK Flood", "OPCOMMAND kick bob alice Flood"}));
    bob->send("QUIT 0 0 0");
    EXPECT_TRUE(bob->waitFor("QUITOKAY"));
    EXPECT_TRUE(alice->waitFor("REMPLAYER bob"));

    // One that stays is cut off once its time to leave is over.
    Player carol(server.gamePort(), "carol");
    alice->send("KICK carol Again");
    EXPECT_TRUE(carol.waitFor("KICK Again"));
    clock->advance(practice::Moderation::kLeaveSeconds * 1000 - 1000);
    EXPECT_TRUE(carol.settle()) << "still connected before its time is over";
    clock->advance(1000);
    EXPECT_TRUE(testutil::waitUntil([&] { return !server.lobby().contains("carol"); }));
    EXPECT_FALSE(carol.settle());
}

TEST_F(PracticeModeration, ABanKeepsTheNicknameOutUntilItIsLifted)
{
    alice->send("BAN bob Cheating");
    EXPECT_EQ(bob->rest(), QStringList({"BAN Cheating", "OPCOMMAND ban bob alice Cheating"}));
    bob->send("QUIT 0 0 0");
    ASSERT_TRUE(alice->waitFor("REMPLAYER bob"));
    alice->rest();

    // Refused at login with its BAN, in any letter case.
    EXPECT_EQ(loginAnswer("bob"), QStringList{"BAN Cheating"});
    EXPECT_EQ(loginAnswer("BOB"), QStringList{"BAN Cheating"});
    EXPECT_EQ(alice->say("BANLIST"), QStringList{"BANNEDUSER bob Cheating"});

    EXPECT_EQ(alice->say("UNBAN bob"), QStringList{"SERVERCOMMAND unban bob"});
    EXPECT_EQ(alice->say("BANLIST"), QStringList{});
    Player back(server.gamePort(), "bob");
    EXPECT_TRUE(server.lobby().contains("bob"));
}

TEST_F(PracticeModeration, NicknameBansNeedNoPlayerOnline)
{
    EXPECT_EQ(alice->say("NICKBAN mallory spam%20bot"), QStringList{});
    EXPECT_EQ(loginAnswer("mallory"), QStringList{"BAN spam%20bot"});
    // A name no nickname can have is not listed.
    EXPECT_EQ(alice->say("NICKBAN bad%20name x"), QStringList{});
    EXPECT_EQ(alice->say("BANLIST"), QStringList{"BANNEDUSER mallory spam%20bot"});
    // Unbanned by name, blanks encoded as the item sends them.
    EXPECT_EQ(alice->say("NICKUNBAN mallory"), QStringList{"SERVERCOMMAND unban mallory"});
    EXPECT_EQ(alice->say("NICKUNBAN nobody"), QStringList{});
    EXPECT_EQ(bob->rest(), QStringList{"SERVERCOMMAND unban mallory"});
}

TEST_F(PracticeModeration, IpChecksAnswerWithTheConnectionsAddress)
{
    EXPECT_EQ(alice->say("IPCHECK bob"), QStringList{"IPRESULT bob 127.0.0.1"});
    EXPECT_EQ(alice->say("IPCHECK nobody"), QStringList{});
    EXPECT_EQ(alice->say("MASSIP"), QStringList({"MASSIP alice 127.0.0.1", "MASSIP bob 127.0.0.1"}));
    EXPECT_EQ(bob->rest(), QStringList{});
}

TEST_F(PracticeModeration, TopicAnnouncementsQuickCallsAndServerCommands)
{
    struct Row {
        const char *line;
        QStringList toAlice;
        QStringList toBob;
    } rows[] = {
        {"TOPIC Cards%20tonight", {"TOPIC alice Cards%20tonight"}, {"TOPIC alice Cards%20tonight"}},
        {"ANNOUNCE Restart%20soon", {"ANNOUNCE alice Restart%20soon"}, {"ANNOUNCE alice Restart%20soon"}},
        {"KEYWORD cheater", {"KEYWORD alice cheater"}, {"KEYWORD alice cheater"}},
        {"CHANGEVERSION 1.2.3", {"CHANGEVERSION 1"}, {}},
        {"CHANGEVERSION 1.2 3", {"CHANGEVERSION 0"}, {}},
        {"CHATCLEAR", {"CHATCLEAR"}, {"CHATCLEAR"}},
        {"GAMESOFF", {"NOTICE Games%20are%20switched%20off."}, {"NOTICE Games%20are%20switched%20off."}},
        {"GAMESOFF", {"NOTICE Games%20are%20switched%20on."}, {"NOTICE Games%20are%20switched%20on."}},
        {"FORCEREDECK bob", {"DECKCOMMAND bob"}, {"DECKCOMMAND bob"}},
        {"FORCEREDECK nobody", {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(alice->say(row.line), row.toAlice);
        EXPECT_EQ(bob->rest(), row.toBob);
    }
}

TEST_F(PracticeModeration, APlainPlayersAdminLinesChangeNothing)
{
    const char *lines[] = {"KICK alice x", "BAN alice x",    "WARN alice x", "NICKBAN alice x", "TOPIC x",
                           "ANNOUNCE x",   "KEYWORD x",      "CHATCLEAR",    "GAMESOFF",        "FORCEREDECK alice",
                           "MASSIP",       "IPCHECK alice",  "BANLIST",      "UNBAN x",         "CHANGEVERSION 1"};
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(bob->say(line), QStringList{});
        EXPECT_EQ(alice->rest(), QStringList{});
    }
    EXPECT_EQ(server.lobby(), QStringList({"alice", "bob"}));
    EXPECT_EQ(loginAnswer("alice").value(0, "LOAD-ONLINE"), "LOAD-ONLINE") << "alice was not banned";
    EXPECT_EQ(log.filter("who is not on staff duty: refused").size(), static_cast<qsizetype>(std::size(lines)));
}

// --- The client itself ------------------------------------------------------------

class PracticeModerationClient : public practicetest::ClientInLobby {
protected:
    void TearDown() override
    {
        Forms::unload<frmbanlist>();
        Forms::unload<frmipcheck>();
        ClientInLobby::TearDown();
    }
    bool logged(const QString &text)
    {
        return testutil::waitUntil([&] { return log.contains(text); });
    }
};

TEST_F(PracticeModerationClient, AKickedClientShowsItsBoxAndLeavesWithItsQuit)
{
    ASSERT_TRUE(logIn("bob"));
    Player alice(server.gamePort(), "alice");
    Player carol(server.gamePort(), "carol");
    server.accounts().of("alice").staffLevel = 4;

    // A plain player's KICK by hand is refused: nothing reaches the client.
    carol.send("KICK bob Hand%20made");
    ASSERT_TRUE(logged("KICK from carol, who is not on staff duty: refused"));
    EXPECT_FALSE(log.filter("-> bob: KICK").size());
    EXPECT_TRUE(boxes.records().empty());

    alice.send("KICK bob Flooding%20chat");
    ASSERT_TRUE(testutil::waitUntil([] { return platform::programEnded(); }));
    ASSERT_FALSE(boxes.records().empty());
    EXPECT_EQ(boxes.records().back().title, "Kicked");
    EXPECT_TRUE(boxes.records().back().text.endsWith("Reason: Flooding chat")) << boxes.records().back().text.toStdString();
    // The exact last line, then the lobby is told it left.
    EXPECT_TRUE(logged("<- bob: QUIT 0 0 0"));
    EXPECT_TRUE(alice.waitFor("REMPLAYER bob"));
    EXPECT_TRUE(carol.waitFor("OPCOMMAND kick bob alice Flooding%20chat"));
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
}

TEST_F(PracticeModerationClient, TheClientOnStaffDutyKicksAPlayerFromItsMenu)
{
    ASSERT_TRUE(logIn("alice"));
    Player bob(server.gamePort(), "bob");
    frmchildchat &lobby = Forms::get<frmchildchat>();
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.playerlist->containsNick("bob"); }));
    frmcontest::ShowPlayers(*lobby.playerlist, {"bob"}, "bob");

    // Not yet on staff duty: the server refuses the request.
    boxes.queue(frmcontest::Typed("Spamming links"));
    MenuItems<admin::AdminMenu>().mnukick->trigger();
    ASSERT_TRUE(logged("KICK from alice, who is not on staff duty: refused"));
    EXPECT_EQ(bob.rest(), QStringList{});

    server.accounts().of("alice").staffLevel = 1;
    boxes.queue(frmcontest::Typed("Spamming links"));
    MenuItems<admin::AdminMenu>().mnukick->trigger();
    EXPECT_TRUE(bob.waitFor("KICK Spamming%20links"));
    // The client's lobby shows the notice of the kick.
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.chatin->Text().contains("bob was kicked for \"Spamming links\""); }));

    // bob does not leave: it is cut off, and the client's list lets it go.
    clock->advance(practice::Moderation::kLeaveSeconds * 1000);
    EXPECT_TRUE(testutil::waitUntil([&] { return !lobby.playerlist->containsNick("bob"); }));
}

}  // namespace
