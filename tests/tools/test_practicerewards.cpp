// The practice server's rewards: what a player on a plain socket hears for
// gambling, fusing, a won match and its reward, the ladder, the lottery and
// its draw, treasure digs and SP exchanges settled at once; and the client
// itself gambling and digging for treasure through it.
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "economy/frmgamble.h"
#include "economy/frmth.h"
#include "economy/rewardsmenu.h"
#include "lobby/frmchildchat.h"
#include "platform/paths.h"
#include "platform/richtextbox.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/rewards.h"

#include <QLabel>
#include <QMovie>
#include <QRegularExpression>
#include <gtest/gtest.h>

using practicetest::Player;

namespace {

class PracticeRewards : public practicetest::TwoPracticePlayers {
protected:
    void SetUp() override
    {
        practice::ServiceOptions options;
        options.rewardNotices = true;
        options.lotteryDrawSeconds = 60;
        server.setServiceOptions(options);
        TwoPracticePlayers::SetUp();
        // What each heard at login (tokens, SP, enchanting): told elsewhere.
        alice->rest();
        bob->rest();
    }
};

TEST_F(PracticeRewards, AGambleAndAnEnchantmentGiveACopyOfADeckCard)
{
    const int before = server.accounts().of("alice").cards.value("Cinder%20Newt");
    EXPECT_EQ(alice->say("GAMBLECARD"), QStringList({QStringLiteral("CARD Cinder%20Newt %1 1").arg(before + 1),
                                                      "GAMBLECARD Cinder%20Newt"}));
    EXPECT_EQ(alice->say("ENCHANT"), QStringList({"CARD Brine%20Wisp 4 1", "ENCHANTEDCARD Brine%20Wisp"}));
}

TEST_F(PracticeRewards, FusingMakesAStoneOrACardOrIsRefused)
{
    // Fewer than three copies, or copies not owned: refused, nothing taken.
    EXPECT_EQ(alice->say("FUSE Spindlehog Spindlehog"), QStringList{"NOFUSE"});
    EXPECT_EQ(alice->say("FUSE Spindlehog Spindlehog Spindlehog Spindlehog"), QStringList{"NOFUSE"});
    EXPECT_EQ(server.accounts().of("alice").cards.value("Spindlehog"), 3);

    // Three copies of level 2: a stone.
    EXPECT_EQ(alice->say("FUSE Spindlehog Spindlehog Spindlehog"),
              QStringList({"CARD Spindlehog 0 2", "FUSE Gamble"}));
    // Six copies: a card.
    const QStringList lines =
        alice->say("FUSE Galewing%20Heron Galewing%20Heron Galewing%20Heron Glimmer%20Ooze Glimmer%20Ooze "
                   "Glimmer%20Ooze");
    EXPECT_EQ(lines.last(), "FUSE Cinder%20Newt");
    EXPECT_TRUE(lines.contains("CARD Galewing%20Heron 0 3"));
    EXPECT_TRUE(lines.contains("CARD Glimmer%20Ooze 0 3"));
}

TEST_F(PracticeRewards, AWonMatchIsALevelWithOneReward)
{
    // Alice wins a game of tic-tac-toe against bob.
    const auto aliceWins = [&] {
        alice->say("TTTCHALLENGE bob");
        bob->rest();
        bob->say("TTTCHALLENGEYES alice");
        alice->rest();
        const char *moves[] = {"TTTSPOT 4", "TTTSPOT 0", "TTTSPOT 2", "TTTSPOT 6", "TTTSPOT 3", "TTTSPOT 8"};
        for (int i = 0; i < 6; ++i) {
            (i % 2 == 0 ? *alice : *bob).say(moves[i]);
            (i % 2 == 0 ? *bob : *alice).rest();
        }
        alice->send("TTTSPOT 5");
    };
    server.accounts().of("alice").gp = 850;
    aliceWins();
    // The result box, the lobby's panel and the chat all read the account's
    // figures: 850 GP and 10 experience more, and the level the win brought,
    // settled before the end lines; the level-up itself is told after them.
    ASSERT_TRUE(alice->waitFor("LEVELUP 2 10 200")) << alice->lines().join(" | ").toStdString();
    const QStringList &heard = alice->lines();
    const qsizetype exp = heard.indexOf("EXP 10 10 2 200");
    ASSERT_GE(exp, 0) << heard.join(" | ").toStdString();
    ASSERT_LT(exp + 1, heard.size());
    EXPECT_TRUE(heard[exp + 1].startsWith("DISPLAY 860 10 10 10 ")) << heard[exp + 1].toStdString();
    EXPECT_GT(heard.indexOf("LEVELUP 2 10 200"), exp + 1) << "after the end lines";
    EXPECT_FALSE(bob->heardStartOf("LEVELUP"));
    ASSERT_TRUE(bob->waitFor("GPLOST -5"));
    alice->rest();
    bob->rest();
    EXPECT_EQ(server.accounts().of("alice").gp, 860);
    EXPECT_EQ(server.accounts().of("bob").gp, 995) << "the loss is taken from the account";

    EXPECT_EQ(alice->say("LEVELTOKENS"), QStringList({"LEVELTOKEN 4", "TOKENADD 4"}));
    EXPECT_TRUE(alice->say("LEVELGP").isEmpty()) << "one reward a level";

    // The next match goes on from there; a login shows the same figures.
    aliceWins();
    ASSERT_TRUE(alice->waitFor("LEVELUP 3 20 300")) << alice->lines().join(" | ").toStdString();
    EXPECT_TRUE(alice->heard("EXP 10 20 3 300"));
    EXPECT_TRUE(alice->heardStartOf("DISPLAY 870 10 20 10 "));
    practicetest::Player carol(server.gamePort(), "carol");
    carol.send("STATS alice");
    const QString stats = carol.next("STATS ");
    EXPECT_TRUE(stats.contains(" 870 3000 20 3 300 ")) << stats.toStdString();
    const QStringList ladder = carol.say("GETLADDER");
    EXPECT_EQ(ladder.filter(QRegularExpression(" alice 3 20$")).size(), 1) << ladder.join(" | ").toStdString();
}

// The ladder's twenty rows: the lobby's players among practice rivals (from
// level 12 down to level 4 with 920 experience, with two players in the
// lobby), all ranked together, the highest level first and within a level
// the most experience.
TEST_F(PracticeRewards, TheLadderRanksRivalsAndPlayersByLevelThenExperience)
{
    struct Row {
        const char *what;
        int aliceLevel;
        qint64 aliceExp;
        int bobLevel;
        qint64 bobExp;
        int aliceRank;
        int bobRank;
    };
    const Row rows[] = {
        {"a higher level first, whatever the lobby's order", 2, 36, 4, 55, 20, 19},
        {"above every rival", 13, 0, 1, 0, 1, 20},
        {"within a level, the more experience first", 4, 1000, 4, 1200, 19, 17},
        {"an equal behind the rival", 4, 920, 1, 0, 19, 20},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        server.accounts().of("alice").level = r.aliceLevel;
        server.accounts().of("alice").exp = r.aliceExp;
        server.accounts().of("bob").level = r.bobLevel;
        server.accounts().of("bob").exp = r.bobExp;
        const QStringList ladder = alice->say("GETLADDER");
        ASSERT_EQ(ladder.size(), 20) << ladder.join(" | ").toStdString();
        int aliceRank = 0, bobRank = 0;
        for (int i = 0; i < ladder.size(); ++i) {
            const QStringList f = ladder[i].split(' ');
            ASSERT_EQ(f.size(), 5) << ladder[i].toStdString();
            EXPECT_EQ(f[1], QString::number(i + 1));
            if (i > 0) {
                const QStringList above = ladder[i - 1].split(' ');
                const bool inOrder = above[3].toInt() > f[3].toInt()
                                     || (above[3] == f[3] && above[4].toLongLong() >= f[4].toLongLong());
                EXPECT_TRUE(inOrder) << ladder[i - 1].toStdString() << " above " << ladder[i].toStdString();
            }
            if (f[2] == "alice")
                aliceRank = i + 1;
            if (f[2] == "bob")
                bobRank = i + 1;
        }
        EXPECT_EQ(aliceRank, r.aliceRank);
        EXPECT_EQ(bobRank, r.bobRank);
    }
}

TEST_F(PracticeRewards, TheLotteryDrawsAWinnerAfterItsFirstEntry)
{
    const QString state = alice->say("LOTTERYDATA 0").value(0);
    EXPECT_TRUE(state.startsWith("LOTTERYDATA 0 ")) << state.toStdString();
    EXPECT_TRUE(state.endsWith(" 1000")) << "alice's GP";

    // Below the least, more than owned, or not one whole amount: refused.
    for (const char *entry : {"LOTTERYDATA 1 49", "LOTTERYDATA 1 5000", "LOTTERYDATA 1 60 1", "LOTTERYDATA 1 6e1"})
        EXPECT_TRUE(alice->say(entry).isEmpty()) << entry;
    EXPECT_EQ(alice->say("LOTTERYDATA 1 200"), QStringList{"GPADD -200"});
    EXPECT_EQ(bob->say("LOTTERYDATA 1 50"), QStringList{"GPADD -50"});
    EXPECT_TRUE(alice->say("LOTTERYDATA 0").value(0).startsWith("LOTTERYDATA 250 "));

    clock->advance(60 * 1000);
    const QString winner = bob->next("LOTTERYDATA X ");
    ASSERT_FALSE(winner.isEmpty());
    EXPECT_TRUE(winner == "LOTTERYDATA X alice 250" || winner == "LOTTERYDATA X bob 250") << winner.toStdString();
    // The draw went to alice's connection before her own round trip's answer.
    ASSERT_TRUE(alice->settle());
    EXPECT_TRUE(alice->heard("LOTTERYDATA Y"));
    EXPECT_EQ(server.accounts().of("alice").gp + server.accounts().of("bob").gp, 2000);
}

TEST_F(PracticeRewards, DigsAndExchangesKeepTheAccounts)
{
    EXPECT_EQ(server.accounts().of("alice").tokens, practice::RewardsService::kStartTokens);
    EXPECT_EQ(alice->say("GETTOKENS"), QStringList{"GETTOKENS 5"});
    const QStringList kinds = {alice->say("TREASUREHUNTER").join(" | "), alice->say("TREASUREHUNTER").join(" | "),
                               alice->say("TREASUREHUNTER").join(" | "), alice->say("TREASUREHUNTER").join(" | ")};
    EXPECT_TRUE(kinds[0].startsWith("TREASUREHUNTER GP 25 "));
    EXPECT_TRUE(kinds[1].endsWith("TREASUREHUNTER Card 0 Cinder%20Newt.jpg none"));
    EXPECT_EQ(kinds[2], "TREASUREHUNTER Whammy 0 none none");
    EXPECT_EQ(kinds[3], "TREASUREHUNTER Token 0 none One_token_back | TOKENADD 1");
    EXPECT_EQ(server.accounts().of("alice").tokens, 2);

    // SP: 3000 to start; within the limits granted, beyond them refused.
    EXPECT_EQ(alice->say("EXCHANGEGP 9"), QStringList{"SPADD 3000"});
    EXPECT_EQ(alice->say("EXCHANGEGP 10"), QStringList({"SPADD 2990", "GPADD 10"}));
    EXPECT_EQ(alice->say("EXCHANGETOKEN 1499"), QStringList{"SPADD 2990"});
    EXPECT_EQ(alice->say("EXCHANGETOKEN 1500"), QStringList({"SPADD 1490", "TOKENADD 1"}));
    EXPECT_EQ(alice->say("EXCHANGEGP 1491"), QStringList{"SPADD 1490"});
    EXPECT_EQ(alice->say("EXCHANGEGP 12.5"), QStringList{"SPADD 1490"});
}

// --- The client itself ---------------------------------------------------------

class PracticeRewardsClient : public practicetest::ClientInLobby {
protected:
    void SetUp() override
    {
        practice::ServiceOptions options;
        options.rewardNotices = true;
        server.setServiceOptions(options);
        ClientInLobby::SetUp();
    }
};

TEST_F(PracticeRewardsClient, TheClientGamblesAndDigsForTreasure)
{
    ASSERT_TRUE(logIn("carol"));
    frmchildchat &lobby = *Forms::loaded<frmchildchat>();
    ASSERT_TRUE(testutil::waitUntil([] { return gintTokens == practice::RewardsService::kStartTokens; }));
    ASSERT_TRUE(Forms::get<frmmenu>().mnutreasurehunter->isEnabled());

    MenuItems<economy::RewardsMenu>().mnugamble->trigger();
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmgamble>(); }));
    clock->advance(2000);  // the card alone, then the animation and the notice
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.chatin->Text().contains("You got a(n) Cinder Newt at"); }));
    frmgamble &gamble = *Forms::loaded<frmgamble>();
    EXPECT_EQ(gamble.windowTitle(), "Card Gamble");
    EXPECT_FALSE(gamble.imgcardwon->pixmap().isNull()) << "the practice deck's picture";
    EXPECT_TRUE(gamble.movie->isValid());
    gamble.trigger_cancel_Click();

    // The month's map comes from the practice server's web side.
    folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + server.httpBaseUrl().toUtf8()
                                     + "\r\nImageHost=" + server.httpBaseUrl().toUtf8() + "\r\n");
    Forms::get<frmmenu>().mnutreasurehunter->trigger();
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmth>(); }));
    frmth &game = *Forms::loaded<frmth>();
    clock->advance(frmth::kTimerIntervalMs);
    ASSERT_TRUE(testutil::waitUntil([&] { return game.picture1->isEnabled(); }));
    EXPECT_TRUE(QFileInfo::exists(platform::AppPath(economy::TreasureMapImage())));

    game.picture1_Click();
    EXPECT_EQ(gintTokens, practice::RewardsService::kStartTokens - 1);
    ASSERT_TRUE(testutil::waitUntil([&] { return game.lblyouwin->text() == "You Win 25GP"; }));
    game.picture1_Click();
    ASSERT_TRUE(testutil::waitUntil([&] { return game.lblyouwin->text() == "You got a(n) Brine Wisp"; }));
    game.trigger_exit_Click();
    EXPECT_EQ(gintBusy, 0);
}

}  // namespace
