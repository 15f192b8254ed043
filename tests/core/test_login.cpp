// Logging in, as the scripted server leads it: the credentials asked for, the
// burst of session data, the line that opens the lobby, the deck check, the
// account answers and every refusal.
#include "frmcon_fixture.h"

#include "core/cards.h"
#include "core/frmcreate.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/ini.h"
#include "lobby/chatlog.h"
#include "platform/clock.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <array>

using testsupport::ScriptedServer;
using testutil::waitUntil;

namespace {

// The language file written for each test. The wording differs from the client's built-in texts
// where both are checked, so a box shows which source it came from: the title "Trouble" is read
// from here, "Error" also appears without the file.
const char *kLoginLanguage =
    "[Main]\r\n"
    "connected=Connected to the server.\r\n"
    "closewinsock=The server closed the connection.\r\n"
    "programerror=Error\r\n"
    "subprocedure=in\r\n"
    "pickserver=Pick a server.\r\n"
    "filereceived=Server list received.\r\n"
    "connecting=Connecting...\r\n"
    "loggingin=Logging in...\r\n"
    "createaccount=Creating your account...\r\n"
    "datasent=Data sent.\r\n"
    "datareceived=Data received.\r\n"
    "gettingcardlist=Getting your cards...\r\n"
    "listplayers=Listing the players...\r\n"
    "loadviewer=Loading the card viewer...\r\n"
    "nicknoexist=No such nickname.\r\n"
    "wrongpassword=Wrong password.\r\n"
    "newuserexist=That nickname is taken.\r\n"
    "newuseremail=That address is taken.\r\n"
    "carddeck=The deck of this server is missing.\r\n"
    "joined=has joined.\r\n"
    "isonline=is online.\r\n"
    "[Blocks]\r\n"
    "error=Trouble\r\n"
    "join=Join\r\n"
    "buddy=Buddy\r\n";

constexpr const char *kSupport = "help@corvanth.example";

// The twenty SHOWMAIN fields with one or more replaced (index from 1).
QString ShowmainLine(const QMap<int, QString> &changes = {})
{
    QStringList f = {"1500", "321", "4",  "250",      "1",        "0", "6", "10", "7", "2",
                     "1",    "250", "Practice", "Isle-of-Tests", "0", "3", "5", "1000", "42", "12.50"};
    // Keys count from 1 and the list from 0, so {13, "Nowhere"} replaces "Practice" at f[12]. An
    // empty value leaves two blanks in a row, which keeps the later fields in their places.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        f[it.key() - 1] = it.value();
    return "SHOWMAIN " + f.join(' ');
}

// Sets up a folder with settings, pictures, a deck and a sound, plus a scripted server, so that
// the real windows can run a login. Tests either go through the start window's button or connect
// directly with connectTo(), then send lines with serve() and read the windows and globals that
// result. The globals outlive a test, so the ones a test relies on are set first.
class LoginTest : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", kLoginLanguage);
        // The service address points at the scripted server, so the start window gets its server
        // list locally. The support address and deck site come back in the texts of two boxes.
        folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + list.httpBaseUrl().toUtf8() +
                                         "\r\nSupportEmail=" + kSupport +
                                         "\r\nDeckSite=http://decks.corvanth.example/get\r\n");
        for (const char *jpg : {"server.jpg", "create.jpg", "control-panel.jpg"})
            folder.write(QStringLiteral("skins/") + jpg, frmcontest::TinyJpeg());
        for (const char *gif : {"progress-bar.gif", "lorrel-laugh.gif"})
            folder.write(QStringLiteral("skins/") + gif, frmcontest::TinyGif());
        folder.write("wavs/" + SoundFileName(10), "RIFF");
        // Matches the deck name in the default SHOWMAIN line. Without this file, each test that
        // sends the line unchanged would end in the missing-deck box.
        folder.write("decks/Practice/Practice.db", "[Cinder Newt]\r\nLevel=1\r\n");
        QDir().mkpath(folder.path() + "/element");
        // Records addresses instead of handing them to the desktop, and reports success. The
        // handler replaced here is kept so that TearDown can put it back.
        previousOpener = platform::setShellOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        // The collection is global. Cards left by an earlier test would shift the positions and
        // counts that the card tests compare.
        CardCollection.reset();
    }

    void TearDown() override
    {
        Forms::unload<frmcreate>();
        Forms::unload<frmmenu>();
        Forms::unload<frmmain>();
        // The handler installed in SetUp captures this fixture, so it has to be replaced before
        // the fixture is destroyed.
        platform::setShellOpener(previousOpener);
        CardCollection.reset();
        FrmConTest::TearDown();
    }

    // The start window as the player leaves it before Login: the server list
    // loaded, a nickname and a password typed.
    frmstart &startWindow(const QString &nick = "alice", const QString &password = "s3cret")
    {
        frmstart &start = Forms::get<frmstart>();
        // GoogleTest evaluates the streamed message only when the check fails, so records()[0] is
        // not reached while the list is empty.
        EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
        start.txtlogin_username->setText(nick);
        start.txtlogin_password->setText(password);
        return start;
    }

    // Sends the lines, then a PING: once its answer is back, every line before
    // it has been handled.
    void serve(ScriptedServer &server, const QStringList &lines)
    {
        // An empty list of lines is allowed and makes this a bare PING round trip, used to show
        // that the connection is alive or that earlier lines are done.
        for (const QString &line : lines)
            server.sendLine(line);
        server.sendLine("PING");
        // A failed ASSERT here leaves only serve(), not the test that called it, so later checks
        // in that test still run and may fail as well.
        ASSERT_TRUE(server.expectLine("PING")) << lines.join(" | ").toStdString();
        // The answer can reach the server while the client is still inside
        // its receive loop; what a burst leaves for its end (the players
        // label) follows the client's return to the event loop.
        QCoreApplication::processEvents();
    }

    QString chatText() const
    {
        // Uses loaded() and not get(), so asking for the text does not create the lobby. A lobby
        // that is not loaded reads as empty text.
        const frmchildchat *lobby = Forms::loaded<frmchildchat>();
        return lobby ? lobby->chatin->Text() : QString();
    }

    // Gives the tests a time they control: the connect timer is reached by advancing it, and the
    // lobby's clock label can be compared with a fixed 12:00:00.
    platform::FakeClockGuard clock;
    ScriptedServer list;  // serves the start window's server list
    QStringList opened;
    std::function<bool(const QUrl &)> previousOpener;
};

}  // namespace

// --- The whole conversation ------------------------------------------------

TEST_F(LoginTest, LoginButtonToLobby)
{
    frmstart &start = startWindow();
    // The one entry comes from the list the scripted server delivered. It has to be there before
    // row 0 can be selected and clicked.
    ASSERT_EQ(start.grid->count(), 1);
    start.grid->setCurrentRow(0);
    start.grid_Click();
    start.txtproxy_port->setText("0");
    gintBusy = -1;  // an error report before login left the player busy

    start.publicjoin_Click();
    clock->advance(600);  // the connect timer's first tick connects
    // The same object that served the list now plays the game server. The client speaks first with
    // its version line and sends the credentials only when SHOWMENU asks for them.
    ASSERT_TRUE(list.waitForClient());
    ASSERT_TRUE(list.expectLine(testutil::versionLine()));
    list.sendLine("SHOWMENU");
    ASSERT_TRUE(list.expectLine("LOADGAME alice s3cret"));

    // The burst in one arrival, as a busy server sends it.
    QByteArray burst;
    // The order matters: LOADGAME-OK sets the nickname, so NEWPLAYER alice can be recognised as
    // this player, and SHOWMAIN comes last because it opens the lobby on what the other lines have
    // stored.
    for (const QString &line :
         {QString("LOADGAME-OK"), QString("VARIABLES 15"), QString("MOTD Welcome,  friends"),
          QString("CARD Cinder%20Newt 2 1"), QString("CARD Brine%20Wisp 1 3"), QString("NEWPLAYER @bob"),
          QString("NEWPLAYER carol"), QString("NEWPLAYER alice"), ShowmainLine()})
        burst += list.encode(line);
    list.sendRaw(burst);
    ASSERT_TRUE(list.expectLine("EXTRACHECK"));

    EXPECT_EQ(gstrNick, "alice");
    EXPECT_EQ(gstrMotd, "Welcome,  friends");
    // The collection counts from 1, so UBound() is also the number of cards and the first card is
    // at index 1.
    ASSERT_EQ(CardCollection.UBound(), 2);
    EXPECT_EQ(CardCollection[1].cardname, "Cinder Newt");
    EXPECT_EQ(CardCollection[2].cardname, "Brine Wisp");
    EXPECT_EQ(CardCollection[2].cardlevel, 3);

    EXPECT_FALSE(Forms::isLoaded<frmstart>());
    ASSERT_TRUE(Forms::isLoaded<frmmain>());
    EXPECT_TRUE(Forms::loaded<frmmain>()->isVisible());
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->isVisible());
    // Bob and carol are listed, and alice is only counted. That is why the list holds 2 while the
    // label below shows 3.
    EXPECT_EQ(lobby->playerlist->ListCount(), 2);
    EXPECT_TRUE(lobby->playerlist->containsNick("bob"));
    EXPECT_TRUE(lobby->playerlist->containsNick("carol"));
    // The players label shows the burst's count once the burst is handled.
    EXPECT_TRUE(testutil::waitUntil([&] { return lobby->lblactive->text() == "3"; })) << lobby->lblactive->text().toStdString();
    EXPECT_TRUE(lobby->chatout->isEnabled());
    EXPECT_EQ(gintSessionState, 1);
    // Entering the lobby must clear the -1 set before the login, or the player would arrive marked
    // as busy.
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());

    // The connection lives on in the lobby.
    serve(list, {});
}

// --- Credentials -----------------------------------------------------------

TEST_F(LoginTest, ShowmenuSendsTheCredentialsOfTheWindowThatStartedTheLogin)
{
    frmstart &start = startWindow("alice", "s3cret");
    ScriptedServer server;
    connectTo(server);

    server.sendLine("SHOWMENU");
    ASSERT_TRUE(server.expectLine("LOADGAME alice s3cret"));
    // The server can see the line before the client has updated its label, so the label is waited
    // for and not read at once.
    ASSERT_TRUE(waitUntil([&] { return start.label1->text() == "Data sent."; }));

    frmcreate &create = Forms::get<frmcreate>();
    create.txtcreate_username->setText("newbie");
    create.txtcreate_email->setText(" newbie@example.com");  // sent as typed
    // The tag selects the answer to the next SHOWMENU: "create" sends NEWUSER with the account
    // window's fields in place of LOADGAME.
    start.Tag = "create";
    server.sendLine("SHOWMENU");
    // The two blanks are the separator and the one typed before the address, which shows that the
    // client does not trim it.
    ASSERT_TRUE(server.expectLine("NEWUSER newbie  newbie@example.com"));
    ASSERT_TRUE(waitUntil([&] { return start.Tag.isEmpty(); }));
    EXPECT_EQ(start.label1->text(), "Data sent.");

    // The tag is gone: the next request is a login again.
    server.sendLine("SHOWMENU");
    ASSERT_TRUE(server.expectLine("LOADGAME alice s3cret"));
}

TEST_F(LoginTest, LoadgameOkTakesTheNickAndTheAwayState)
{
    struct Case {
        const char *away;
        bool on;
    };
    for (const Case &c : {Case{"1", true}, Case{"0", false}, Case{"", false}}) {
        SCOPED_TRACE(c.away);
        // Decline starts at 1, so the 0 read back later must have been written by the login. Of
        // the Away values tried, only "1" turns the away state on; "0" and an empty value leave it
        // off.
        folder.write("config/alice.kvc", QByteArray("[Challenge]\r\nDecline=1\r\n[Away]\r\nStatus=") + c.away + "\r\n");
        frmstart &start = startWindow("alice");
        ScriptedServer server;
        connectTo(server);
        // A wrong nickname is put in first, so "alice" can only have come from the name typed in
        // the start window.
        gstrNick = "somebody";
        Forms::get<frmcreate>();

        serve(server, {"LOADGAME-OK"});
        EXPECT_EQ(gstrNick, "alice");
        EXPECT_EQ(start.label1->text(), "Data received.");
        EXPECT_EQ(ReadIni("Challenge", "Decline", folder.path() + "/config/alice.kvc"), "0");
        ASSERT_TRUE(Forms::isLoaded<frmmenu>());
        EXPECT_EQ(Forms::loaded<frmmenu>()->mnuawayon->isChecked(), c.on);
        EXPECT_EQ(Forms::loaded<frmmenu>()->mnuawayoff->isChecked(), !c.on);
        EXPECT_FALSE(Forms::isLoaded<frmcreate>());
        // Drops the connection window, so the next round connects afresh to its own server.
        Forms::unload<frmCon>();
    }
}

// --- The burst ---------------------------------------------------------------

TEST_F(LoginTest, VariablesAndMessageOfTheDay)
{
    ScriptedServer server;
    connectTo(server);
    // The closing MOTD has no text and must empty the message just stored. The message is
    // therefore sent again below, to be compared by itself.
    serve(server, {"VARIABLES 12.5", "MOTD  two  blanks <b>bold</b> ", "MOTD"});
    EXPECT_EQ(ReadIni("Variables", "SP-GP", folder.path() + "/data.ini"), "12.5");
    EXPECT_EQ(gstrMotd, "");

    serve(server, {"MOTD  two  blanks <b>bold</b> "});
    // Only the single blank after the word MOTD is removed. The second blank stays as the first
    // character, and the inner blanks, the markup and the trailing blank are kept.
    EXPECT_EQ(gstrMotd, " two  blanks <b>bold</b> ");
}

TEST_F(LoginTest, CardLinesStoreAndUpdateOwnedCards)
{
    frmstart &start = startWindow();
    ScriptedServer server;
    connectTo(server);
    // The third line names the first card in lower case. It must update that entry to 4 and 3,
    // keeping the spelling "Fire Drake" and adding no fourth card. A bare CARD adds nothing.
    serve(server, {"CARD Fire%20Drake 3 2", "CARD Sky%20Serpent%20King 1 5", "CARD fire%20drake 4 3",
                   "CARD Odd 2.6 level", "CARD"});
    EXPECT_EQ(start.label1->text(), "Getting your cards...");

    struct Row {
        const char *name;
        int amount;
        int level;
    };
    // "Odd" came with 2.6 and a word: the amount is rounded to 3, and a level that is no number
    // reads as 0.
    const Row rows[] = {{"Fire Drake", 4, 3}, {"Sky Serpent King", 1, 5}, {"Odd", 3, 0}};
    ASSERT_EQ(CardCollection.UBound(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(CardCollection[i + 1].cardname, rows[i].name);
        EXPECT_EQ(CardCollection[i + 1].CardAmount, rows[i].amount);
        EXPECT_EQ(CardCollection[i + 1].cardlevel, rows[i].level);
    }
}

TEST_F(LoginTest, NewplayerListsEachPlayerOnceWhateverTheirRank)
{
    frmstart &start = startWindow("alice");
    ScriptedServer server;
    connectTo(server);
    gstrNick = "alice";
    frmchildchat &lobby = Forms::get<frmchildchat>();
    // Put in with their rank marks, while the arrivals below have bare names. The comparison has
    // to look past the mark, or carol would be listed again beside @carol.
    for (const char *entry : {"@carol", "#dave", "+erin", "*fred", "gina"})
        lobby.playerlist->AddItem(entry);
    // A marker text shows whether the label is written at all. A burst that brings nobody new has
    // to leave it alone.
    lobby.lblactive->setText("untouched");

    serve(server, {"NEWPLAYER carol", "NEWPLAYER dave", "NEWPLAYER erin", "NEWPLAYER fred", "NEWPLAYER gina",
                   "NEWPLAYER", "NEWPLAYER  "});
    EXPECT_EQ(lobby.playerlist->ListCount(), 5);
    EXPECT_EQ(lobby.lblactive->text(), "untouched");
    EXPECT_EQ(start.label1->text(), "Listing the players...");

    // The own nickname counts but is not listed.
    serve(server, {"NEWPLAYER alice"});
    // Five are listed and this player is added on top, which makes 6 although the list does not
    // grow.
    EXPECT_EQ(lobby.lblactive->text(), "6");
    EXPECT_EQ(lobby.playerlist->ListCount(), 5);

    // The second bob is ignored, but Dave is not the dave already listed, as nicknames are
    // compared with their case. So 5 + 2 gives 7.
    serve(server, {"NEWPLAYER bob", "NEWPLAYER bob", "NEWPLAYER Dave"});
    EXPECT_EQ(lobby.playerlist->ListCount(), 7);
    EXPECT_EQ(lobby.lblactive->text(), "8") << "the seven listed and this player";
    EXPECT_TRUE(lobby.playerlist->containsNick("bob"));
    EXPECT_TRUE(lobby.playerlist->containsNick("Dave"));

    // A departure handled in the same burst counts from the arrivals before it.
    server.sendRaw(server.encode("NEWPLAYER hank") + server.encode("REMPLAYER bob"));
    serve(server, {});
    EXPECT_EQ(lobby.playerlist->ListCount(), 7);
    EXPECT_EQ(lobby.lblactive->text(), "8");
    EXPECT_FALSE(lobby.isVisible());
    EXPECT_TRUE(chatText().isEmpty());  // no join notices unless asked for
}

TEST_F(LoginTest, ThePlayersCountHoldsEachNewcomerAndThisPlayerOnce)
{
    ScriptedServer server;
    connectTo(server);
    gstrNick = "alice";
    frmchildchat &lobby = Forms::get<frmchildchat>();
    // The first to log in, then one more player, then two more in one burst
    // with this player's own line among them.
    const struct {
        QStringList lines;
        const char *count;
    } steps[] = {
        {{"NEWPLAYER alice"}, "1"},
        {{"NEWPLAYER bob"}, "2"},
        {{"NEWPLAYER carol", "NEWPLAYER alice", "NEWPLAYER @dave"}, "4"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.lines.join(" | ").toStdString());
        serve(server, step.lines);
        EXPECT_EQ(lobby.lblactive->text(), step.count);
    }
    // Bob, carol and dave. The label shows one more because this player is counted without being
    // listed.
    EXPECT_EQ(lobby.playerlist->ListCount(), 3);
}

TEST_F(LoginTest, JoinNoticesAndBuddyAlertsOnlyOnceTheSponsorPanesHaveLoaded)
{
    ScriptedServer server;
    connectTo(server);
    gstrNick = "alice";
    folder.write("config/alice.kvc", "[Chat]\r\nShowJoinPart=1\r\n");
    folder.write("config/buddy.idx", "[Buddy]\r\nbob=1\r\ncarol=1\r\n");
    Forms::get<frmchildchat>();

    // Bob is also a buddy, yet at 4 he only gets the join notice, which depends on the option
    // alone. The buddy alert and its sound are held back until the count reaches 5.
    glngSponsorRefreshes = 4;  // still the login burst
    serve(server, {"NEWPLAYER bob"});
    EXPECT_TRUE(chatText().contains("<Join> bob has joined.")) << chatText().toStdString();
    EXPECT_FALSE(chatText().contains("Buddy"));
    EXPECT_FALSE(played(10));

    glngSponsorRefreshes = 5;
    // Carol is in the buddy file and now gets the alert and sound 10. Eve is not, so she gets the
    // plain join notice.
    serve(server, {"NEWPLAYER carol", "NEWPLAYER <i>eve</i>"});
    EXPECT_TRUE(chatText().contains("<Buddy> carol is online.")) << chatText().toStdString();
    EXPECT_TRUE(played(10));
    // Nicknames are text, never markup.
    EXPECT_TRUE(chatText().contains("<Join> <i>eve</i> has joined.")) << chatText().toStdString();
}

TEST_F(LoginTest, TheNextBurstReadsAnOptionChangedByHandAndRemakesARemovedConfigFolder)
{
    ScriptedServer server;
    connectTo(server);
    gstrNick = "alice";
    folder.write("config/alice.kvc", "[Chat]\r\nShowJoinPart=0\r\n");
    Forms::get<frmchildchat>();
    glngSponsorRefreshes = 5;

    // serve() waits for the PING answer and then lets the event loop run, so each call is a burst
    // of its own. The changed file therefore has to be read again for the next one.
    serve(server, {"NEWPLAYER bob", "NEWPLAYER carol"});
    EXPECT_TRUE(chatText().isEmpty()) << chatText().toStdString();

    // Changed by hand (or by another program) between two bursts.
    folder.write("config/alice.kvc", "[Chat]\r\nShowJoinPart=1\r\n");
    serve(server, {"NEWPLAYER dave", "NEWPLAYER erin"});
    EXPECT_TRUE(chatText().contains("<Join> dave has joined.")) << chatText().toStdString();
    EXPECT_TRUE(chatText().contains("<Join> erin has joined.")) << chatText().toStdString();

    // This takes alice.kvc away with the folder. The next arrival must cope with both missing: the
    // folder is made again, and the absent option counts as off.
    ASSERT_TRUE(QDir(folder.path() + "/config").removeRecursively());
    serve(server, {"NEWPLAYER fred"});
    EXPECT_TRUE(QFileInfo(folder.path() + "/config").isDir());
    EXPECT_FALSE(chatText().contains("fred")) << "no options file: no join notices";
    // Bob, carol, dave, erin and fred: listing a player does not depend on the options file.
    EXPECT_EQ(Forms::get<frmchildchat>().playerlist->ListCount(), 5);
}

// --- Into the lobby --------------------------------------------------------------

TEST_F(LoginTest, ShowmainFillsTheLobbyAndTheSession)
{
    ScriptedServer server;
    connectTo(server);
    gstrNick = "alice";
    folder.write("config/alice.kvc", "[Options]\r\nChatlog=1\r\n");
    // The chat log needs both this folder and the Chatlog option above for the ">> LOGIN" entry
    // checked below.
    QDir().mkpath(folder.path() + "/logs");
    gintKvOnly = 1;
    gintZdOnly = 0;
    gintCwOnly = 0;

    // The changed fields test how values are read: 40000 and 70000 are past the 16-bit limit of
    // 32767 and must arrive whole, "true" must not count as "1", and "007" must become the number
    // 7.
    server.sendLine(ShowmainLine({{3, "40000"}, {5, "true"}, {6, "1"}, {7, "70000"}, {15, "2"}, {16, "007"}}));
    ASSERT_TRUE(server.expectLine("EXTRACHECK"));

    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    ASSERT_NE(lobby, nullptr);
    const std::pair<QLabel *, const char *> labels[] = {
        {lobby->lblgp, "1500"},      {lobby->lblmembers, "321"},          {lobby->lblexp, "250"},
        {lobby->lbltokens, "7"},     {lobby->lbllevel, "5"},              {lobby->lblnextlvl, "1000"},
        {lobby->lblsp, "42"},        {lobby->lblcash, "$12.50"},          {lobby->lblnick, "alice"},
        {lobby->lblservername, "Isle-of-Tests"}, {lobby->lbltime, "12:00:00"},
    };
    for (const auto &[label, text] : labels)
        EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
    EXPECT_EQ(lobby->Tag, "alice");
    // 250 * 110 / 1000 is 27.5, which is rounded to 28.
    EXPECT_EQ(lobby->imgbar->width(), 28);  // 250 / 1000 of 110 pixels
    EXPECT_TRUE(lobby->tmrchecktime->Enabled());

    EXPECT_EQ(gintTopBannerClicks, 40000);
    EXPECT_EQ(gintBottomBannerClicks, 70000);
    EXPECT_EQ(gstrShopLevelPrice, "250");
    EXPECT_EQ(gintSellOpen, 0);  // only "1" opens
    // An open flag is stored as -1 and a closed one as 0, so code that compares with 1 would take
    // an open shop for closed.
    EXPECT_EQ(gintShopOpen, -1);
    EXPECT_EQ(gstrWins, "10");
    EXPECT_EQ(gstrLosses, "7");
    EXPECT_EQ(gstrDraws, "2");
    EXPECT_EQ(gstrIllegalQuits, "1");
    EXPECT_EQ(gstrDeckName, "Practice");
    EXPECT_EQ(gstrServerName, "Isle-of-Tests");
    // Field 15 is "2", which sets the second and third flag. The first is 1 because it was 1
    // before the line came.
    EXPECT_EQ((std::array{gintKvOnly, gintZdOnly, gintCwOnly}), (std::array{1, 1, 1}));
    EXPECT_EQ(gintTokens, 7);
    ASSERT_TRUE(Forms::isLoaded<frmmenu>());
    EXPECT_TRUE(Forms::loaded<frmmenu>()->mnutreasurehunter->isEnabled());

    EXPECT_TRUE(QFileInfo(folder.path() + "/stats/alice").isDir());
    // The path is built from the fake clock's time, so it names the same log file the client wrote
    // at login.
    QFile logFile(ChatLogPath("mainchat", clock->now()));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QByteArray log = logFile.readAll();
    EXPECT_TRUE(log.contains(">> LOGIN")) << log.toStdString();
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(LoginTest, ShowmainGameModes)
{
    struct Case {
        const char *mode;
        std::array<int, 3> before;  // Kv, Zd, Cw
        std::array<int, 3> after;
    };
    // Mode 2 appears twice because it leaves the first flag alone: it stays 1 in one row and 0 in
    // the other. Mode 4 and an empty field clear all three, whatever was set before.
    const Case cases[] = {
        {"1", {0, 1, 0}, {1, 1, 1}}, {"2", {1, 0, 0}, {1, 1, 1}}, {"2", {0, 0, 0}, {0, 1, 1}},
        {"3", {0, 0, 0}, {1, 1, 0}}, {"4", {1, 1, 1}, {0, 0, 0}}, {"", {1, 1, 1}, {0, 0, 0}},
    };
    ScriptedServer server;
    connectTo(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        gintKvOnly = c.before[0];
        gintZdOnly = c.before[1];
        gintCwOnly = c.before[2];
        // The rounds share one connection, so a later SHOWMAIN has to be processed as fully as the
        // first, including its EXTRACHECK answer.
        server.sendLine(ShowmainLine({{15, c.mode}}));
        ASSERT_TRUE(server.expectLine("EXTRACHECK"));
        EXPECT_EQ((std::array{gintKvOnly, gintZdOnly, gintCwOnly}), c.after);
    }
}

TEST_F(LoginTest, ShowmainWithOddFiguresKeepsTheSession)
{
    struct Case {
        const char *exp;
        const char *next;
        const char *tokens;
        int barWidth;  // the bar was 40 wide before
        const char *tokenText;
        bool treasureHunter;
    };
    // The bar is exp / next of 110 pixels, held between 0 and 110: -20 of 100 gives 0, and 300 of
    // 100 would be 330 but stops at 110. "x" and "y" read as 0, so there is no next level to
    // divide by.
    const Case cases[] = {
        {"500", "0", "40000", 40, "40000", true},  // no next level: the bar keeps its width
        {"-20", "100", "0", 0, "0", false},
        {"300", "100", "-3", 110, "-3", false},
        {"x", "y", "", 40, "0", false},
    };
    ScriptedServer server;
    connectTo(server);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exp + std::string("/") + c.next);
        frmchildchat &lobby = Forms::get<frmchildchat>();
        // Bar and menu entry are reset before each line, so a width of 40 means the bar was not
        // touched, and an enabled entry was enabled by this round's tokens.
        lobby.imgbar->resize(40, lobby.imgbar->height());
        Forms::get<frmmenu>().mnutreasurehunter->setEnabled(false);
        server.sendLine(ShowmainLine({{12, c.exp}, {16, c.tokens}, {18, c.next}}));
        ASSERT_TRUE(server.expectLine("EXTRACHECK"));
        // The EXTRACHECK answer may arrive while the client is still working on the line. The PING
        // round trip makes sure the widgets are final before they are read.
        serve(server, {});
        EXPECT_EQ(Forms::get<frmchildchat>().imgbar->width(), c.barWidth);
        EXPECT_EQ(Forms::get<frmchildchat>().lbltokens->text(), c.tokenText);
        EXPECT_EQ(Forms::get<frmmenu>().mnutreasurehunter->isEnabled(), c.treasureHunter);
        EXPECT_EQ(gintSessionState, 1);
    }
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(LoginTest, MissingDeckEndsTheSessionWithItsBox)
{
    // Deck names that are no plain file name fail the check even when a file
    // of that spelling exists.
    QDir().mkpath(folder.path() + "/decks/*");
    // Used as a search pattern, "*" would also match the Practice deck from SetUp. The name has to
    // be refused before any search is made with it.
    folder.write("decks/*/*.db", "[x]\r\n");
    folder.write("decks/...db", "[x]\r\n");
    for (const char *deck : {"Nowhere", "*", ".."}) {
        SCOPED_TRACE(deck);
        boxes.clear();
        opened.clear();
        // Otherwise the wait below would be satisfied at once by the end flag of the round before,
        // and the checks would run too early.
        platform::resetProgramEnded();
        ScriptedServer server;
        connectTo(server);
        server.sendLine(ShowmainLine({{13, deck}}));
        // The answer is sent even when the deck is missing. It only shows that the line arrived,
        // so the end of the program is waited for separately.
        ASSERT_TRUE(server.expectLine("EXTRACHECK"));
        ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, "The deck of this server is missing.");
        EXPECT_EQ(boxes.records()[0].title, "Trouble");
        EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly | platform::vbCritical);
        // Ending this way also opens one page through the recording opener. The list is emptied in
        // each round, so a second page or a missing one would be noticed.
        EXPECT_EQ(opened, QStringList{"http://127.0.0.1:6061/"});
        EXPECT_FALSE(Forms::isLoaded<frmCon>());
        EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
        EXPECT_TRUE(server.waitForDisconnect());
    }
}

TEST_F(LoginTest, MissingDeckWithoutLanguageFileNamesTheDeckSite)
{
    ScriptedServer server;
    connectTo(server);
    // Removed after the connection is made, so the texts must be looked up when the box is shown.
    // With the file gone, the built-in wording and the title "Error" take over.
    QFile::remove(folder.path() + "/data/english.clt");
    server.sendLine(ShowmainLine({{13, "Nowhere"}}));
    ASSERT_TRUE(server.expectLine("EXTRACHECK"));
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    ASSERT_EQ(boxes.records().size(), 1u);
    // The deck name from the line is used for the folder, the file and the closing words, while
    // the site is the DeckSite setting reduced to its host name.
    EXPECT_EQ(boxes.records()[0].text,
              "The Card DB required for this server does not exist on your HDD.  The required deck must be in your "
              "/decks/Nowhere folder and must contain a Nowhere.db file.  Please go to decks.corvanth.example to "
              "find the Nowhere card deck.");
    EXPECT_EQ(boxes.records()[0].title, "Error");
    EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly | platform::vbCritical);
}

// --- Account answers and refusals ----------------------------------------------------

TEST_F(LoginTest, NewAccountAnswerClosesTheAccountWindowAndKeepsTheConnection)
{
    frmstart &start = startWindow();
    // The client has to accept both spellings with the same result. Each gets a server and a
    // connection window of its own.
    for (const char *word : {"NEWUSEROK", "NEWUSER-OK"}) {
        SCOPED_TRACE(word);
        boxes.clear();
        ScriptedServer server;
        frmCon &con = connectTo(server);
        Forms::get<frmcreate>();
        // Disabled beforehand to show that success does not give the button back. The connection
        // stays open here, unlike after a refusal.
        start.publicjoin->setEnabled(false);
        serve(server, {word});
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, "Your password has been sent to you.");
        EXPECT_EQ(boxes.records()[0].title, "Registration Successful");
        EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly);
        EXPECT_FALSE(Forms::isLoaded<frmcreate>());
        EXPECT_FALSE(start.publicjoin->isEnabled());
        EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckConnected);
        Forms::unload<frmCon>();
    }
}

TEST_F(LoginTest, EachRefusalShowsItsBoxAndGivesLoginBack)
{
    // One row for each refusal: the word the server sends, and the text, icon and title of the box
    // it must bring up.
    struct Case {
        const char *word;
        QString text;
        int icon;
        const char *title;
    };
    // The first four texts come from the language file. The last two have wording of their own,
    // and REGFAILED adds the support address from the settings.
    const Case cases[] = {
        {"LOADGAME-NOSUCHNICK", "No such nickname.", platform::vbCritical, "Error"},
        {"LOADGAME-WRONGPASS", "Wrong password.", platform::vbCritical, "Error"},
        {"NEWUSER-NICKEXIST", "That nickname is taken.", platform::vbCritical, "Error"},
        {"NEWUSER-EMAILEXIST", "That address is taken.", platform::vbCritical, "Error"},
        {"LOAD-ONLINE",
         "There is currently someone logged on as the nickname you provided.  Wait for them to timeout (3 minutes) "
         "or reboot to close your sockets if the problem persists.",
         platform::vbInformation, "User already online"},
        {"REGFAILED",
         QString("Your registration request failed because either the server is misconfigured or the registration "
                 "realm is down.  Check back in 10-30 minutes.  If problem persists for several hours, email ") +
             kSupport + ".",
         platform::vbInformation, "Registration Failed"},
    };
    // One start window serves all the rounds, so a refusal must leave it loaded and usable for the
    // next attempt.
    frmstart &start = startWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        boxes.clear();
        ScriptedServer server;
        frmCon &con = connectTo(server);
        // The state during a login attempt. The button must come back with the refusal, or the
        // player could not try again.
        start.publicjoin->setEnabled(false);
        server.sendLine(c.word);
        // The client closes the connection itself after a refusal. Waiting for that on the
        // server's side ensures the answer was handled before the boxes are counted.
        ASSERT_TRUE(server.waitForDisconnect());
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, c.text);
        EXPECT_EQ(boxes.records()[0].title, c.title);
        EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly | c.icon);
        EXPECT_TRUE(start.publicjoin->isEnabled());
        // Only the socket is closed. The connection window is still there to be asked, and neither
        // the start window nor the program ends.
        EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckClosed);
        EXPECT_TRUE(Forms::isLoaded<frmstart>());
        EXPECT_FALSE(platform::programEnded());
    }
}
