// The practice server's staff: duty with the staff key or a key staff set,
// the staff chat, SP exchanges filed and answered, ranks, pass keys, quick
// figures, and every staff line refused from a player who is not on duty.
// Then the client itself on duty against it.
#include "admin/adminmenu.h"
#include "admin/frmadmin.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "economy/rewardsmenu.h"
#include "lobby/frmchildchat.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/staff.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

namespace {

using namespace practicetest;

const QString kStaffKey = "42424242";

practice::ServiceOptions StaffOptions(int level = 4)
{
    practice::ServiceOptions o;
    o.staffKey = kStaffKey;
    o.staffLevel = level;
    return o;
}

class PracticeStaff : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&server, &PracticeServer::logLine, [this](const QString &l) { log << l; });
        server.setServiceOptions(StaffOptions());
        ASSERT_TRUE(server.listen(0, 0));
        alice = std::make_unique<Player>(server.gamePort(), "alice");
        bob = std::make_unique<Player>(server.gamePort(), "bob");
        alice->rest();  // NEWPLAYER bob
    }
    bool logHolds(const QString &text) const
    {
        return std::any_of(log.begin(), log.end(), [&](const QString &l) { return l.contains(text); });
    }

    platform::FakeClockGuard clock;
    PracticeServer server{kSendShift, kReceiveShift};
    QStringList log;
    std::unique_ptr<Player> alice;
    std::unique_ptr<Player> bob;
};

TEST_F(PracticeStaff, OnlyTheRightKeyPutsAPlayerOnDutyAndAPlainPlayersStaffLinesChangeNothing)
{
    EXPECT_EQ(bob->say("ADMINLOGIN 42424243"), QStringList{"PASSERROR"});
    EXPECT_EQ(bob->say("ADMINLOGIN 0"), QStringList{"PASSERROR"});
    EXPECT_EQ(alice->say("ADMINLOGIN 42424242"), QStringList{"ADMINSTATUS 4"});
    EXPECT_EQ(bob->rest(), QStringList{"LOGADMIN alice 0 @"});

    // bob, not on duty, sends staff lines by hand.
    for (const char *line : {"ADMINSET alice 0", "ADMINSET bob 3", "PASSKEY bob 11112222", "ADMINCHAT hello",
                             "QUICKSTATGP alice", "GRANTTRIVIA bob", "TRIGGERREMOVE SPGP 1 bob", "ENDMATCH alice",
                             "SPAPPROVE bob", "ADMINLOGOUT"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(bob->say(line), QStringList{});
        EXPECT_EQ(alice->rest(), QStringList{});
        EXPECT_TRUE(logHolds(QString("bob is not on admin duty: %1 refused").arg(QString(line).section(' ', 0, 0))));
    }
    EXPECT_EQ(server.accounts().of("alice").staffLevel, 4);
    EXPECT_EQ(server.accounts().of("bob").staffLevel, 0);
    EXPECT_EQ(server.accounts().of("bob").staffRank, 0);
    EXPECT_TRUE(server.accounts().of("bob").passKey.isEmpty());
    EXPECT_EQ(bob->say("ADMINLOGIN 11112222"), QStringList{"PASSERROR"});
}

TEST_F(PracticeStaff, StaffChatRanksKeysAndFigures)
{
    alice->say("ADMINLOGIN 42424242");
    bob->rest();
    // The staff chat reaches the staff only.
    EXPECT_EQ(alice->say("ADMINCHAT hello%20all"), QStringList{"ADMINCHAT alice hello%20all"});
    EXPECT_EQ(bob->rest(), QStringList{});

    // A request's line leaves every staff member's list on one decision.
    EXPECT_EQ(alice->say("TRIGGERREMOVE SPGP 200 bob"), QStringList{"REMOVETRIGGER SPGP 200 bob"});

    // Quick figures from the server's own counts.
    server.accounts().of("bob").sp = 300;
    EXPECT_EQ(alice->say("QUICKSTATSP bob"), QStringList{"QUICKSTATSP bob 300"});
    EXPECT_EQ(alice->say("QUICKSTATGP nobody"), QStringList{"QUICKSTATGP nobody 0"});
    EXPECT_EQ(alice->say("QUICKPLAY bob"), QStringList{"QUICKPLAY bob false"});

    // A rank and a key set by staff let bob on duty at his rank's level.
    alice->say("ADMINSET bob 2");
    EXPECT_EQ(bob->rest(), QStringList{"NEWADMIN bob level 1"});
    EXPECT_EQ(alice->say("PASSKEY bob 1357"), QStringList{"PASS 0"});
    EXPECT_EQ(alice->say("PASSKEY bob 13572468"), QStringList{"PASS 1"});
    EXPECT_EQ(bob->say("ADMINLOGIN 13572468"), QStringList{"ADMINSTATUS 1"});
    EXPECT_EQ(alice->rest(), QStringList{"LOGADMIN bob 0 *"});
    alice->say("GRANTTRIVIA bob");
    EXPECT_EQ(bob->rest(), QStringList{"GRANTTRIVIA"});

    // Off duty: ADMINLOGOUT to everyone, and the staff lines are refused again.
    EXPECT_EQ(alice->say("ADMINLOGOUT"), QStringList{"ADMINLOGOUT alice"});
    EXPECT_EQ(bob->rest(), QStringList{"ADMINLOGOUT alice"});
    EXPECT_EQ(alice->say("ADMINCHAT anyone"), QStringList{});
    EXPECT_TRUE(logHolds("alice is not on admin duty: ADMINCHAT refused"));

    // No pass key ever reaches the log.
    for (const QString &l : log) {
        EXPECT_FALSE(l.contains("42424242")) << l.toStdString();
        EXPECT_FALSE(l.contains("13572468")) << l.toStdString();
    }
}

// A key staff set puts its holder on duty: at the level the lobby was told
// when its rank was given ("appointed to level <n> staff"), at a helper's
// when it has none. Each row is a player of its own; alice, on duty at
// level 4, gives the rank and the key.
TEST_F(PracticeStaff, APassKeyStaffSetPutsItsHolderOnDutyAtTheLevelTheAppointmentNamed)
{
    alice->say("ADMINLOGIN 42424242");
    bob->rest();
    struct Row {
        const char *what;
        QStringList staffLines;  // alice's, %1 the row's player
        QStringList staffHears;  // what alice hears of them (bob hears the same, PASS aside)
        int wrongKeysFirst;      // wrong keys the player tries before its own
        int waitSeconds;         // the time that passes after them
        QString sent;            // what the player's client sends for the key typed
        QString answer;          // what the player hears
        QString listed;          // what bob hears of it
    };
    const QString key = "13572468";
    const Row rows[] = {
        {"a key alone: a helper's level", {"PASSKEY %1 13572468"}, {"PASS 1"}, 0, 0, key, "ADMINSTATUS 3",
         "LOGADMIN %1 0 +"},
        {"helper", {"ADMINSET %1 1", "PASSKEY %1 13572468"}, {"NEWADMIN %1 level 3", "PASS 1"}, 0, 0, key,
         "ADMINSTATUS 3", "LOGADMIN %1 0 +"},
        {"sub-administrator", {"ADMINSET %1 2", "PASSKEY %1 13572468"}, {"NEWADMIN %1 level 1", "PASS 1"}, 0, 0, key,
         "ADMINSTATUS 1", "LOGADMIN %1 0 *"},
        {"administrator", {"ADMINSET %1 3", "PASSKEY %1 13572468"}, {"NEWADMIN %1 level 4", "PASS 1"}, 0, 0, key,
         "ADMINSTATUS 4", "LOGADMIN %1 0 @"},
        {"the rank given after the key", {"PASSKEY %1 13572468", "ADMINSET %1 3"}, {"PASS 1", "NEWADMIN %1 level 4"},
         0, 0, key, "ADMINSTATUS 4", "LOGADMIN %1 0 @"},
        {"a rank and no key", {"ADMINSET %1 3"}, {"NEWADMIN %1 level 4"}, 0, 0, key, "PASSERROR", ""},
        {"made a plain player again: the key goes with the rank",
         {"ADMINSET %1 2", "PASSKEY %1 13572468", "ADMINSET %1 0"}, {"NEWADMIN %1 level 1", "PASS 1"}, 0, 0, key,
         "PASSERROR", ""},
        {"a wrong key", {"ADMINSET %1 3", "PASSKEY %1 13572468"}, {"NEWADMIN %1 level 4", "PASS 1"}, 0, 0, "13572469",
         "PASSERROR", ""},
        {"another player's key", {"PASSKEY bob 24681357"}, {"PASS 1"}, 0, 0, "24681357", "PASSERROR", ""},
        // The client sends the number a typed key begins with: leading zeros
        // lost, letters as 0. Such a key is refused as it is set.
        {"a key of another form", {"PASSKEY %1 01357246"}, {"PASS 0"}, 0, 0, "1357246", "PASSERROR", ""},
        {"a key of letters", {"PASSKEY %1 abcdefgh"}, {"PASS 0"}, 0, 0, "0", "PASSERROR", ""},
        {"the own key during the wait after wrong keys", {"ADMINSET %1 2", "PASSKEY %1 13572468"},
         {"NEWADMIN %1 level 1", "PASS 1"}, practice::StaffService::kTriesBeforeWait,
         practice::StaffService::kWaitSeconds - 1, key, "PASSERROR", ""},
        {"the own key once the wait is over", {"ADMINSET %1 2", "PASSKEY %1 13572468"},
         {"NEWADMIN %1 level 1", "PASS 1"}, practice::StaffService::kTriesBeforeWait,
         practice::StaffService::kWaitSeconds, key, "ADMINSTATUS 1", "LOGADMIN %1 0 *"},
    };
    std::vector<std::unique_ptr<Player>> players;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString nick = QString("player%1").arg(players.size() + 1);
        players.push_back(std::make_unique<Player>(server.gamePort(), nick));
        Player &player = *players.back();
        const auto named = [&nick](QString line) { return line.replace("%1", nick); };
        alice->rest();
        bob->rest();
        QStringList staffHears;
        for (const QString &line : r.staffLines)
            staffHears << alice->say(named(line));
        QStringList expected;
        for (const QString &line : r.staffHears)
            expected << named(line);
        EXPECT_EQ(staffHears, expected);
        expected.removeAll("PASS 1");
        expected.removeAll("PASS 0");
        EXPECT_EQ(bob->rest(), expected);
        player.rest();  // the staff on duty listed, the appointment

        for (int i = 0; i < r.wrongKeysFirst; ++i)
            EXPECT_EQ(player.say("ADMINLOGIN 9999999" + QString::number(i)), QStringList{"PASSERROR"});
        clock->advance(r.waitSeconds * 1000);
        EXPECT_EQ(player.say("ADMINLOGIN " + r.sent), QStringList{r.answer});
        EXPECT_EQ(bob->rest(), r.listed.isEmpty() ? QStringList{} : QStringList{named(r.listed)});
        const int level = r.answer.startsWith("ADMINSTATUS ") ? r.answer.section(' ', 1).toInt() : 0;
        EXPECT_EQ(server.accounts().of(nick).staffLevel, level);
    }
    for (const QString &l : log)
        EXPECT_FALSE(l.contains(key)) << l.toStdString();
}

// With staff on duty an exchange waits for them; their grant settles it as
// the exchange settled at once does (SPADD, then GPADD or TOKENADD), their
// denial sets the SP figure the client lowered back. Requests outside the
// limits never reach them.
TEST_F(PracticeStaff, AnExchangeWaitsForStaffAndTheirAnswerSettlesIt)
{
    alice->say("ADMINLOGIN 42424242");
    bob->rest();
    struct Row {
        const char *what;
        QStringList asks;          // bob's requests, in order
        QStringList bobHearsFirst; // what bob hears of his requests
        QStringList staffHears;    // what alice, on duty, hears of them
        QStringList answers;       // alice's answers, in order
        QStringList bobHears;      // what bob hears of the answers
        qint64 gp;                 // bob's account afterwards
        int tokens;
        int sp;
    };
    // bob holds 3000 SP, 1000 GP and no token before each row.
    const Row rows[] = {
        {"granted to GP", {"EXCHANGEGP 200"}, {}, {"SPREQUEST 1 200 bob"}, {"SPAPPROVE bob"},
         {"SPADD 2800", "GPADD 200"}, 1200, 0, 2800},
        {"granted to tokens, one for each 1500 SP", {"EXCHANGETOKEN 2999"}, {}, {"SPREQUEST 2 2999 bob"},
         {"SPAPPROVE bob"}, {"SPADD 1", "TOKENADD 1"}, 1000, 1, 1},
        {"denied", {"EXCHANGEGP 200"}, {}, {"SPREQUEST 1 200 bob"}, {"DENYSP bob"}, {"SPADD 3000"}, 1000, 0, 3000},
        {"the oldest answered first; a grant the SP no longer cover",
         {"EXCHANGEGP 2000", "EXCHANGETOKEN 1500"}, {}, {"SPREQUEST 1 2000 bob", "SPREQUEST 2 1500 bob"},
         {"SPAPPROVE bob", "SPAPPROVE bob"}, {"SPADD 1000", "GPADD 2000", "SPADD 1000"}, 3000, 0, 1000},
        {"an answer with nothing waiting", {}, {}, {}, {"SPAPPROVE bob", "DENYSP bob"}, {}, 1000, 0, 3000},
        {"outside the limits: refused at once",
         {"EXCHANGEGP 9", "EXCHANGEGP 3001", "EXCHANGETOKEN 1499", "EXCHANGEGP 12.5"},
         {"SPADD 3000", "SPADD 3000", "SPADD 3000", "SPADD 3000"}, {}, {}, {}, 1000, 0, 3000},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        practice::Account &account = server.accounts().of("bob");
        account.sp = 3000;
        account.gp = 1000;
        account.tokens = 0;
        account.figures.spTraded = 0;
        QStringList heard;
        for (const QString &ask : r.asks)
            heard << bob->say(ask);
        EXPECT_EQ(heard, r.bobHearsFirst);
        EXPECT_EQ(alice->rest(), r.staffHears);
        for (const QString &answer : r.answers)
            EXPECT_EQ(alice->say(answer), QStringList{});
        EXPECT_EQ(bob->rest(), r.bobHears);
        EXPECT_EQ(account.gp, r.gp);
        EXPECT_EQ(account.tokens, r.tokens);
        EXPECT_EQ(account.sp, r.sp);
        EXPECT_EQ(alice->say("QUICKSP bob"), QStringList{QString("QUICKSP bob %1").arg(3000 - r.sp)});
    }
}

TEST(StaffKeys, OnlyKeysTheClientSendsAsTheyAreAreTaken)
{
    // The client sends the number a typed key begins with.
    const struct {
        const char *key;
        bool sendable;
    } keys[] = {
        {"42424242", true}, {"99999999", true},   {"00424242", false}, {"abcdefgh", false},
        {"4242424", false}, {"424242424", false}, {"4242424a", false}, {" 4242424", false},
        {"-4242424", false}, {"", false},
    };
    for (const auto &k : keys)
        EXPECT_EQ(practice::StaffService::IsSendableKey(k.key), k.sendable) << k.key;
}

TEST_F(PracticeStaff, AKeyOfLettersIsMatchedByNoLogin)
{
    // Set here past the command line's check: still nobody gets in with it.
    practice::ServiceOptions letters;
    letters.staffKey = "abcdefgh";
    server.setServiceOptions(letters);
    EXPECT_EQ(bob->say("ADMINLOGIN 0"), QStringList{"PASSERROR"});
    EXPECT_EQ(server.accounts().of("bob").staffLevel, 0);
}

TEST_F(PracticeStaff, AfterAFewWrongKeysANicknameWaitsBeforeItsNextKeyIsLookedAt)
{
    for (int i = 0; i < practice::StaffService::kTriesBeforeWait; ++i)
        EXPECT_EQ(bob->say("ADMINLOGIN 1234567" + QString::number(i)), QStringList{"PASSERROR"});
    // Even the right key is refused while bob waits; another nickname is not held up.
    EXPECT_EQ(bob->say("ADMINLOGIN 42424242"), QStringList{"PASSERROR"});
    EXPECT_EQ(server.accounts().of("bob").staffLevel, 0);
    EXPECT_EQ(alice->say("ADMINLOGIN 42424242"), QStringList{"ADMINSTATUS 4"});
    EXPECT_EQ(bob->rest(), QStringList{"LOGADMIN alice 0 @"});
    clock->advance(practice::StaffService::kWaitSeconds * 1000 - 1000);
    EXPECT_EQ(bob->say("ADMINLOGIN 42424242"), QStringList{"PASSERROR"});
    clock->advance(1000);
    EXPECT_EQ(bob->say("ADMINLOGIN 42424242"), QStringList{"ADMINSTATUS 4"});
}

TEST_F(PracticeStaff, EachStaffLineNeedsALevelThatShowsItsItem)
{
    // level, line, whether it is taken. A helper of the lowest rank cannot
    // raise itself or set keys.
    const struct {
        int level;
        const char *line;
        bool taken;
    } rows[] = {
        {3, "ADMINSET alice 3", false}, {3, "PASSKEY alice 12345678", false}, {1, "ADMINSET alice 3", false},
        {2, "GRANTTRIVIA bob", false},  {1, "GRANTTRIVIA bob", true},         {4, "ADMINSET carol 1", true},
        {4, "PASSKEY bob 12345678", true}, {5, "ADMINSET carol 2", true},     {3, "WARN bob Spam", false},
        {2, "WARN bob Spam", true},     {2, "BAN bob Spam", false},           {4, "TOPIC Hello", false},
        {5, "TOPIC Hello", true},       {4, "CHANGEVERSION 1.2", false},      {4, "CHATCLEAR", true},
        {1, "CHATCLEAR", false},        {3, "QUICKSTATGP bob", true},         {3, "ADMINCHAT hi", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        server.accounts().of("alice").staffLevel = row.level;
        log.clear();
        alice->say(row.line);
        bob->rest();
        const QString word = QString(row.line).section(' ', 0, 0);
        EXPECT_EQ(!logHolds(word + " refused") && !logHolds(word + " from alice, on staff duty at level"), row.taken)
            << log.join('\n').toStdString();
    }
    EXPECT_EQ(server.accounts().of("alice").staffRank, 0) << "never raised by itself";
    EXPECT_EQ(server.accounts().of("alice").passKey, QString());
}

TEST_F(PracticeStaff, GoingOffDutyNamesThePlayerAsItLoggedIn)
{
    Player carol(server.gamePort(), "Carol");
    alice->rest();
    bob->rest();
    EXPECT_EQ(carol.say("ADMINLOGIN 42424242"), QStringList{"ADMINSTATUS 4"});
    EXPECT_EQ(bob->rest(), QStringList{"LOGADMIN Carol 0 @"});
    carol.say("ADMINLOGOUT");
    EXPECT_EQ(bob->rest(), QStringList{"ADMINLOGOUT Carol"});
    // Lowered to a plain player by staff while on duty: the same.
    EXPECT_EQ(carol.say("ADMINLOGIN 42424242"), QStringList{"ADMINSTATUS 4"});
    alice->say("ADMINLOGIN 42424242");
    bob->rest();
    alice->say("ADMINSET carol 0");
    EXPECT_EQ(bob->rest(), QStringList{"ADMINLOGOUT Carol"});
}

// --- The client on duty --------------------------------------------------------------

class ClientOnDuty : public ClientInLobby {};

TEST_F(ClientOnDuty, TheStaffKeyOpensTheAdminWindowAndAPlainPlayersLinesAreRefused)
{
    server.setServiceOptions(StaffOptions(4));
    ASSERT_TRUE(logIn("alice"));
    boxes.queue(frmcontest::Typed(kStaffKey));
    MenuItems<admin::AdminMenu>().mnuadmin->trigger();
    ASSERT_TRUE(testutil::waitUntil([] {
        const frmadmin *w = Forms::loaded<frmadmin>();
        return w && w->isVisible() && gintAdmin == -1;
    }));
    admin::AdminMenu &m = MenuItems<admin::AdminMenu>();
    EXPECT_TRUE(m.mnuadmincontrols->menuAction()->isVisible());
    EXPECT_TRUE(m.mnubanlist->isVisible()) << "level 4";
    EXPECT_EQ(m.mnuadmin->text(), "Admin Logout");
    EXPECT_EQ(boxes.records().back().echo, platform::Echo::Masked);

    // A plain player in the lobby: his hand-sent rank line changes nothing;
    // his exchange and his end-match request reach the staff's list.
    Player bob(server.gamePort(), "bob");
    frmchildchat &lobby = Forms::get<frmchildchat>();
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.playerlist->containsNick("bob"); }));
    bob.send("ADMINSET alice 0");
    server.accounts().of("bob").sp = 4000;
    bob.send("EXCHANGETOKEN 1500");
    bob.send("CHAT !endgame my opponent left");
    frmadmin &w = *Forms::loaded<frmadmin>();
    ASSERT_TRUE(testutil::waitUntil([&] { return w.Requests().size() == 2; })) << w.Requests().join(",").toStdString();
    EXPECT_EQ(w.Requests(), (QStringList{"ENDGAME bob", "SPTOKEN 1500 bob"}));
    EXPECT_TRUE(log.contains("bob is not on admin duty: ADMINSET refused"));
    EXPECT_EQ(server.accounts().of("alice").staffLevel, 4);
    EXPECT_EQ(gintAdmin, -1);

    // Granting the exchange: the server clears the line in the staff's list.
    w.lstrequests->setCurrentRow(1);
    w.grant_Click();
    EXPECT_TRUE(testutil::waitUntil([&] { return w.Requests() == QStringList{"ENDGAME bob"}; }));
    EXPECT_TRUE(bob.waitFor("TOKENADD 1"));
    EXPECT_TRUE(bob.heard("SPADD 2500"));

    for (const QString &l : log)
        EXPECT_FALSE(l.contains("42424242")) << l.toStdString();
}

// --- The client asking staff ----------------------------------------------------------

class ClientAsksStaff : public ClientInLobby {};

// The player's lobby figures follow a grant at once: the SP figure lowered
// when asking, then the GP or tokens the grant brings.
TEST_F(ClientAsksStaff, AGrantMovesTheLobbysGpOrTokensAtOnce)
{
    server.setServiceOptions(StaffOptions(4));
    server.accounts().of("carol").sp = 4000;
    ASSERT_TRUE(logIn("carol"));
    Player alice(server.gamePort(), "alice");
    alice.send("ADMINLOGIN " + kStaffKey);
    ASSERT_TRUE(alice.skipPast("ADMINSTATUS 4"));
    frmchildchat &lobby = Forms::get<frmchildchat>();
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.lblsp->text() == "4000"; }));

    struct Row {
        const char *what;
        QAction *item;
        QString amount;
        QString request;  // what the staff member hears
        QLabel *figure;   // the lobby's figure the grant moves, and by how much
        qint64 added;
        QString sp;       // the lobby's SP figure after the request and after the grant
    };
    economy::RewardsMenu &menu = MenuItems<economy::RewardsMenu>();
    const Row rows[] = {
        {"to GP", menu.mnuexgp, "200", "SPREQUEST 1 200 carol", lobby.lblgp, 200, "3800"},
        {"to tokens", menu.mnuextokens, "3000", "SPREQUEST 2 3000 carol", lobby.lbltokens, 2, "800"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const qint64 before = r.figure->text().toLongLong();
        boxes.queue(frmcontest::Typed(r.amount));
        r.item->trigger();
        EXPECT_EQ(lobby.lblsp->text(), r.sp) << "lowered when asking";
        ASSERT_TRUE(alice.skipPast(r.request));
        alice.send("SPAPPROVE carol");
        ASSERT_TRUE(testutil::waitUntil([&] { return r.figure->text().toLongLong() == before + r.added; }))
            << r.figure->text().toStdString();
        EXPECT_EQ(lobby.lblsp->text(), r.sp);
    }
}

}  // namespace
