// The user's menu items: leaving, away mode, the 8-ball bot, the player list's
// buddy, ignore, statistics and private-message items, and the menus the
// lobby pops up.
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmeditaccount.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/sound.h"
#include "economy/frmplayerstats.h"
#include "lobby/away.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmmsgwind.h"
#include "lobby/frmsystray.h"
#include "lobby/privatemessages.h"
#include "lobby/usermenu.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QPushButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testsupport::ScriptedServer;

namespace {

// Texts that SetUp writes as the language file, so later checks can name exact wording. Entries
// are combined: `buddy=Buddy` from [Blocks] and `addbuddy=is now a buddy.` from [Main] yield the
// chat notice "<Buddy> bob is now a buddy.". Changing a text here means changing the expectations
// that quote it.
const char *kMenuLanguage =
    "[Main]\r\n"
    "awayreason=Why are you away?\r\n"
    "toomanychars=Too long.\r\n"
    "backmode=Welcome back.\r\n"
    "no8ball=No 8-ball file.\r\n"
    "addbuddy=is now a buddy.\r\n"
    "removebuddy=is no longer a buddy.\r\n"
    "ignore=is now ignored.\r\n"
    "unignorelist=is no longer ignored.\r\n"
    "closewinsock=The server closed the connection.\r\n"
    "[Blocks]\r\n"
    "error=Error\r\n"
    "away=Away\r\n"
    "back=Back\r\n"
    "buddy=Buddy\r\n"
    "ignore=Ignore\r\n"
    "unignore=Unignore\r\n";

// The text the away question must offer as its prefilled answer; it is compared with the recorded
// input box, so it has to match word for word.
const QString kDefaultReason =
    QStringLiteral("I am away from my computer, please try to reach me later or leave a message");

using frmcontest::Typed;

// One call of the menu popper: which menu was asked for and at which point. The menu pointer is
// only compared, not owned.
struct PopupRecord {
    QMenu *menu;
    QPoint pos;
};

// Fixture for the menu tests. It adds a language file, sound files, a nickname and a recording
// menu popper to the connection fixture, and unloads the forms these tests open before the base
// class tears down the rest.
class UserMenu : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", kMenuLanguage);
        // Stub files for sounds 1 to 5, the numbers the tests pass to played().
        for (int id = 1; id <= 5; ++id)
            folder.write("wavs/" + SoundFileName(id), "RIFF");
        // The 8-ball test expects this nickname in the user's own chat line, as "<<me>>".
        gstrNick = QStringLiteral("me");
        // Popups are recorded instead of shown, so no test has to dismiss a menu. The lambda
        // captures this fixture, which is why the previous popper is kept and must be put back
        // before the fixture goes away.
        previousPopper = setMenuPopper([this](QMenu *m, const QPoint &p) { popups.push_back({m, p}); });
    }
    void TearDown() override
    {
        setMenuPopper(previousPopper);
        Forms::unload<frmplayerstats>();
        Forms::unload<frmeditaccount>();
        Forms::unload<frmmenu>();
        FrmConTest::TearDown();
    }

    frmmenu &menu() { return Forms::get<frmmenu>(); }
    // Getting the form also loads it, so a bare `lobby();` in a test is there to bring the lobby
    // into existence.
    frmchildchat &lobby() { return Forms::get<frmchildchat>(); }

    // Connected, in the lobby, with counters the own quit line reports.
    void inLobbyWithCounters(ScriptedServer &server)
    {
        connectTo(server);
        lobby();
        // With these values the quit line begins "QUIT 2 0 7": top banner clicks, bottom banner
        // clicks, minutes. The bottom count is not set here and is expected to be 0.
        gintSessionState = 1;
        gintTopBannerClicks = 2;
        glngAdminMinutes = 7;
    }

    // The player list with entries, the given one selected (-1: none).
    void players(const QStringList &entries, const QString &selected)
    {
        // An empty `selected` is how the test for a missing selection asks for a list with nothing
        // chosen.
        frmcontest::ShowPlayers(*lobby().playerlist, entries, selected);
    }

    QString options(const QString &section, const QString &key) { return ReadIni(section, key, GetIniFile()); }
    // Buddies live in a file of their own, while away and ignore settings are read from the
    // options file through options() or GetIniFile().
    QString buddyFile() const { return platform::AppPath("config/buddy.idx"); }
    QString chat() { return lobby().chatin->Text(); }

    // Nothing went out before this: the next line the server sees is a marker.
    void expectNothingSent(ScriptedServer &server, frmCon &con) { EXPECT_TRUE(frmcontest::NothingSent(server, con)); }

    // Filled by the popper from SetUp, in call order; loops clear it before each case so that the
    // size counts that case alone.
    std::vector<PopupRecord> popups;
    MenuPopper previousPopper;
};

// --- Leaving ---------------------------------------------------------------------

TEST_F(UserMenu, ExitWhileConnectedSendsTheOwnQuitAndWaitsForTheAnswer)
{
    ScriptedServer server;
    connectTo(server);
    gintSessionState = 1;
    // The three counters must come out in this order as the first three numbers of the quit line:
    // 3, 1, 42.
    gintTopBannerClicks = 3;
    gintBottomBannerClicks = 1;
    glngAdminMinutes = 42;

    menu().exit->trigger();

    // The state moves from 1 to 2 as soon as the exit is taken, before the server has said
    // anything; the program itself must still be running.
    EXPECT_EQ(gintSessionState, 2);
    EXPECT_TRUE(server.expectLine(QStringLiteral("QUIT 3 1 42 1"))) << server.lastError().toStdString();
    EXPECT_FALSE(platform::programEnded()) << "the server's QUITOKAY ends the program";
}

TEST_F(UserMenu, ExitWithoutAConnectionEndsTheProgram)
{
    // Two ways of having no connection: the connection window was not loaded at all, or it is
    // loaded but has not connected. Neither has a server to wait for, so the end must come within
    // the call.
    struct Case {
        const char *name;
        bool loadConnectionWindow;
    } cases[] = {{"no connection window", false}, {"never connected", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The ended flag outlives a row, so without this reset the second row would pass on the
        // first row's result.
        platform::resetProgramEnded();
        gintSessionState = 1;
        lobby();
        if (c.loadConnectionWindow)
            Forms::get<frmCon>();

        menu().exit_Click();

        EXPECT_EQ(gintSessionState, 2);
        EXPECT_TRUE(platform::programEnded());
        EXPECT_FALSE(Forms::isLoaded<frmchildchat>()) << "ended through the ordinary shut-down";
        // In the second row this shows that the loaded window was taken down; in the first, that
        // leaving did not leave a new one behind.
        EXPECT_FALSE(Forms::isLoaded<frmCon>());
    }
}

// What the own quit sends with the counters inLobbyWithCounters sets.
const QString kOwnQuitLine = QStringLiteral("QUIT 2 0 7 1");

// The player's own ways out: View > Exit, the tray's exit and the main
// window's close from the window system (title bar, Alt+F4).
const struct {
    const char *name;
    // Looks its form up when called and captures nothing, so the same entry works again after an
    // earlier row has ended the program and unloaded the forms.
    std::function<void()> take;
} kOwnExits[] = {
    {"View > Exit", [] { Forms::get<frmmenu>().exit->trigger(); }},
    {"the tray's exit", [] { Forms::get<frmsystray>().mnucexit->trigger(); }},
    {"the main window's close", [] { Forms::get<frmmain>().close(); }},
};

// Runs each of the player's exits against three server behaviours, nine combinations in all. The
// program must ask the server first, yet end by itself once the connection closes or the waiting
// time is over.
TEST_F(UserMenu, AfterTheOwnQuitAServerThatClosesOrStaysSilentNoLongerHoldsTheProgram)
{
    enum class Server { Closes, Silent, RefusesThenSilent };
    const struct {
        const char *server;
        Server behaviour;
    } rows[] = {
        {"closes the connection instead of answering", Server::Closes},
        {"answers nothing", Server::Silent},
        {"refuses (NOQUIT), then answers the next exit with nothing", Server::RefusesThenSilent},
    };
    for (const auto &exit : kOwnExits) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(exit.name) + ", the server " + row.server);
            // In place before the exit is taken, so the wait for an answer runs on this clock and
            // the test can step it to the exact millisecond. Every row gets a new one.
            platform::FakeClockGuard clock;
            platform::resetProgramEnded();
            boxes.clear();
            ScriptedServer server;
            inLobbyWithCounters(server);

            exit.take();
            // Seeing the line arrive first matters: if the server closed earlier, the row would
            // test a lost connection and not an unanswered quit.
            ASSERT_TRUE(server.expectLine(kOwnQuitLine)) << server.lastError().toStdString();
            EXPECT_EQ(gintSessionState, 2);
            EXPECT_FALSE(platform::programEnded()) << "the server is asked first";
            // The clock is not advanced in this branch, so the end can only come from the closed
            // connection and not from the waiting time.
            if (row.behaviour == Server::Closes) {
                server.disconnectClient();
                ASSERT_TRUE(testutil::waitUntil([] { return platform::programEnded(); }))
                    << "no QUITOKAY can come any more";
            } else {
                if (row.behaviour == Server::RefusesThenSilent) {
                    server.sendLine("NOQUIT");
                    // The refusal puts the session state back from 2 to 1, which also tells the
                    // test that the client has processed the line before the clock moves.
                    ASSERT_TRUE(testutil::waitUntil([] { return gintSessionState == 1; }));
                    // Twice the waiting time passes, so a wait left running from the refused quit
                    // would show up here by ending the program.
                    clock->advance(frmCon::kQuitAnswerWaitMs * 2);
                    EXPECT_FALSE(platform::programEnded()) << "a refused quit leaves the player in the lobby";
                    // The next exit waits afresh.
                    exit.take();
                    ASSERT_TRUE(server.expectLine(kOwnQuitLine));
                }
                // Checks both sides of the limit: one millisecond short of kQuitAnswerWaitMs the
                // program still runs, and the last millisecond ends it. After a refusal this also
                // proves that the second wait started from zero.
                clock->advance(frmCon::kQuitAnswerWaitMs - 1);
                ASSERT_FALSE(platform::programEnded()) << "the server still has time to answer";
                clock->advance(1);
                ASSERT_TRUE(platform::programEnded());
                EXPECT_TRUE(server.waitForDisconnect()) << "the connection is closed";
            }
            // The language file has a text for a server that closes the connection; after the
            // player's own quit no box may appear.
            EXPECT_TRUE(boxes.records().empty());
            EXPECT_FALSE(Forms::isLoaded<frmchildchat>()) << "ended through the ordinary shut-down";
            EXPECT_FALSE(Forms::isLoaded<frmmain>());
            EXPECT_FALSE(Forms::isLoaded<frmCon>());
        }
    }
}

TEST_F(UserMenu, TheMainWindowOffersTheWindowSystemItsCloseAndTheCloseIsViewExit)
{
    ScriptedServer server;
    inLobbyWithCounters(server);
    frmmain &main = Forms::get<frmmain>();
    // The window has to be shown first, because windowHandle() is null until Qt has created the
    // native window.
    main.show();

    // The platform writes the window manager's hints from the native
    // window's flags: the title bar's close, the window menu's Close and
    // Alt+F4 are offered beside minimising and maximising.
    ASSERT_NE(main.windowHandle(), nullptr);
    // Both sets are checked: the flags the widget was given and those that reached the native
    // window.
    for (const Qt::WindowFlags flags : {main.windowFlags(), main.windowHandle()->flags()}) {
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    // Its close asks the server as View > Exit does; a refusal (a match)
    // leaves the player with the window.
    main.close();
    ASSERT_TRUE(server.expectLine(kOwnQuitLine)) << server.lastError().toStdString();
    server.sendLine("NOQUIT");
    ASSERT_TRUE(testutil::waitUntil([] { return gintSessionState == 1; }));
    // The close request must not hide the window while the question is open or after the refusal,
    // otherwise the player would be in the lobby without a main window.
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(UserMenu, TheMainWindowsCloseWithoutAConnectionEndsTheProgram)
{
    gintSessionState = 1;
    lobby();
    Forms::get<frmmain>().close();
    // The end is waited for here, whereas a direct call of exit_Click without a connection must
    // have ended the program on return.
    ASSERT_TRUE(testutil::waitUntil([] { return platform::programEnded(); }));
    EXPECT_EQ(gintSessionState, 2);
    EXPECT_FALSE(Forms::isLoaded<frmmain>());
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
}

// --- Away mode -------------------------------------------------------------------

TEST(AwayReasonStorage, BlanksBecomeEscapesAndALongFormIsCutBetweenCharacters)
{
    // 85 blanks become 85 * 3 = 255 characters, one more than the 254 that may be stored.
    const QString b85(85, u' ');
    // Each row pairs a reason with its stored form. "ab" and 84 blanks make 2 + 252 = 254 and just
    // fit; "abc" makes 255, so the last escape goes and 252 remain. After 253 letters a blank
    // would reach 256, so the cut falls there, and the "b" behind it is dropped too although one
    // character is free.
    struct Row {
        QString reason;
        QString stored;
    } rows[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("out to  lunch "), QStringLiteral("out%20to%20%20lunch%20")},
        // 84 escapes are 252 characters; the 85th would pass 254.
        {b85, QStringLiteral("%20").repeated(84)},
        {QStringLiteral("ab") + QString(84, u' '), QStringLiteral("ab") + QStringLiteral("%20").repeated(84)},
        {QStringLiteral("abc") + QString(84, u' '), QStringLiteral("abc") + QStringLiteral("%20").repeated(83)},
        {QString(253, u'a') + QStringLiteral(" b"), QString(253, u'a')},
        {QString(254, u'a') + QStringLiteral("b"), QString(254, u'a')},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.reason.toStdString());
        const QString stored = AwayReasonForStorage(r.reason);
        EXPECT_EQ(stored, r.stored);
        EXPECT_LE(stored.size(), 254);
        // Reading back must give the beginning of the reason. Half an escape at the end, or a
        // character skipped in the middle, would break this.
        EXPECT_TRUE(r.reason.startsWith(AwayReasonFromStorage(stored)));
    }
}

TEST_F(UserMenu, AwayOnAsksForAReasonStoresItAndTellsTheLobby)
{
    ScriptedServer server;
    connectTo(server);
    lobby();
    // Queued before the click because the question is asked and answered inside it.
    boxes.queue(Typed(QStringLiteral("gone  fishing")));

    // Through the item, as a click: the procedure sees the tick as it was.
    menu().mnuawayon->trigger();

    ASSERT_EQ(boxes.records().size(), 1u);
    const platform::DialogRecord &box = boxes.records()[0];
    EXPECT_EQ(box.kind, platform::DialogKind::InputBox);
    EXPECT_EQ(box.text, "Why are you away?");
    EXPECT_EQ(box.title, "Away");
    EXPECT_EQ(box.defaultText, kDefaultReason);

    EXPECT_EQ(options("Away", "Status"), "1");
    // Only the stored form carries escapes. The chat line and the lobby display below show the
    // reason as typed, with both blanks.
    EXPECT_EQ(options("Away", "Reason"), "gone%20%20fishing");
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT /me is away.  Reason: gone  fishing")))
        << server.lastError().toStdString();
    EXPECT_TRUE(chat().contains("You are now on away. Reason: gone  fishing"));
    EXPECT_TRUE(menu().mnuawayon->isChecked());
    EXPECT_FALSE(menu().mnuawayoff->isChecked());
    EXPECT_TRUE(played(4));

    // Already away: no second question.
    boxes.clear();
    // Triggering a checkable item can flip its tick, so this second click also checks that the
    // tick is still set afterwards, besides asking nothing.
    menu().mnuawayon->trigger();
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_TRUE(menu().mnuawayon->isChecked());
}

// Cancelling, answering "2" and exceeding 150 characters all leave the options file, the ticks,
// the sounds and the server alone. Only the overlong answer gets a second box that says why.
TEST_F(UserMenu, AwayReasonsThatEndTheCommandChangeNothing)
{
    struct Case {
        const char *name;
        // A null string stands for the cancelled box. 151 characters is one more than the longest
        // reason, which the next test shows to be accepted.
        QString answer;
        bool tooLong;
    } cases[] = {
        {"cancel", QString(), false},
        {"the answer 2", QStringLiteral("2"), false},
        {"151 characters", QString(151, u'x'), true},
    };
    ScriptedServer server;
    frmCon &con = connectTo(server);
    lobby();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        sounds.clear();
        // Gives each row the same starting tick, so the checks below can tell whether the command
        // moved it.
        menu().mnuawayoff->setChecked(true);
        boxes.queue(Typed(c.answer));

        // Called directly and not through the item, so no click touches the tick before the
        // procedure runs.
        menu().mnuawayon_Click();

        ASSERT_EQ(boxes.records().size(), c.tooLong ? 2u : 1u);
        if (c.tooLong) {
            const platform::DialogRecord &box = boxes.records()[1];
            EXPECT_EQ(box.kind, platform::DialogKind::MessageBox);
            EXPECT_EQ(box.text, "Too long.");
            EXPECT_EQ(box.title, "Error");
            EXPECT_EQ(box.style, platform::vbInformation);
        }
        // The file does not exist yet at this point, so its absence proves that nothing was
        // written, not even a status of "0".
        EXPECT_FALSE(QFileInfo::exists(GetIniFile())) << "the options file is untouched";
        EXPECT_FALSE(menu().mnuawayon->isChecked());
        EXPECT_TRUE(menu().mnuawayoff->isChecked());
        EXPECT_TRUE(sounds.isEmpty());
        expectNothingSent(server, con);
    }
}

TEST_F(UserMenu, AwayReasonOfTheLongestLengthIsStoredWithinWhatAReadReturns)
{
    ScriptedServer server;
    connectTo(server);
    lobby();
    // 150 characters, 100 of them blanks: 350 characters once escaped.
    const QString reason = QStringLiteral("a  ").repeated(50);
    ASSERT_EQ(reason.size(), 150);
    boxes.queue(Typed(reason));

    menu().mnuawayon_Click();

    const QString stored = options("Away", "Reason");
    EXPECT_EQ(stored, AwayReasonForStorage(reason));
    EXPECT_LE(stored.size(), 254);
    // Each "a" with its two blanks takes 7 characters. 36 of them are 252, the next "a" makes 253,
    // and another escape would reach 256.
    EXPECT_EQ(stored, QStringLiteral("a%20%20").repeated(36) + "a") << "cut before the escape that does not fit";
    EXPECT_TRUE(reason.startsWith(AwayReasonFromStorage(stored)));
    // Sent and shown whole.
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT /me is away.  Reason: ") + reason));
    EXPECT_TRUE(chat().contains(reason));
    EXPECT_TRUE(menu().mnuawayon->isChecked());
}

TEST_F(UserMenu, AwayOffEndsAwayModeOnlyWhileAway)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    lobby();

    // Not away: every line the user sends calls this, and nothing happens.
    sounds.clear();
    menu().mnuawayoff_Click();
    EXPECT_FALSE(QFileInfo::exists(GetIniFile()));
    EXPECT_TRUE(sounds.isEmpty());
    expectNothingSent(server, con);

    // Sets up away mode by hand, with the stored status and the tick, so the test does not depend
    // on the command that switches it on.
    WriteIni("Away", "Status", "1", GetIniFile());
    WriteIni("Away", "Reason", "out%20now", GetIniFile());
    menu().mnuawayon->setChecked(true);
    menu().mnuawayoff->trigger();

    EXPECT_EQ(options("Away", "Status"), "0");
    // Leaving away mode empties the stored reason as well as resetting the status.
    EXPECT_EQ(options("Away", "Reason"), "");
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT /me is back."))) << server.lastError().toStdString();
    EXPECT_TRUE(chat().contains("Welcome back."));
    EXPECT_FALSE(menu().mnuawayon->isChecked());
    EXPECT_TRUE(menu().mnuawayoff->isChecked());
    EXPECT_TRUE(played(5));
}

// --- The 8-ball bot --------------------------------------------------------------

TEST_F(UserMenu, EightBallSwitchesOnlyWithItsAnswerFile)
{
    ScriptedServer server;
    connectTo(server);
    lobby();
    EXPECT_FALSE(menu().mnu8ball->isEnabled()) << "an administrator's status enables it";
    menu().mnu8ball->setEnabled(true);

    // Without the answer file the click has to leave the item unticked and the bot off, and say so
    // in chat with sound 1.
    menu().mnu8ball->trigger();
    EXPECT_TRUE(chat().contains("No 8-ball file."));
    EXPECT_FALSE(menu().mnu8ball->isChecked());
    EXPECT_EQ(gintBotOn, 0);
    EXPECT_TRUE(played(1));

    // The file appears between two clicks, so the item must look for it on each click and not
    // remember the first result.
    folder.write("bottxt/8ball.txt", "Yes.\r\n");
    menu().mnu8ball->trigger();
    const QString on = QStringLiteral(
        "8-Ball is activated.  Type !8Ball yourquestion to trigger it.  - Powered by Kilnward Bots");
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT ") + on)) << server.lastError().toStdString();
    // The announcement goes to the server and is also shown locally under the user's own nickname.
    EXPECT_TRUE(chat().contains(QStringLiteral("<<me>> ") + on)) << chat().toStdString();
    EXPECT_TRUE(chat().contains("8-Ball is activated"));
    EXPECT_TRUE(menu().mnu8ball->isChecked());
    EXPECT_EQ(gintBotOn, 1);
    EXPECT_EQ(gstrBotKind, "8ball");
    EXPECT_TRUE(played(4));

    menu().mnu8ball->trigger();
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT 8-Ball is de-activated")));
    EXPECT_TRUE(chat().contains("8-Ball is de-activated"));
    EXPECT_FALSE(menu().mnu8ball->isChecked());
    EXPECT_EQ(gintBotOn, 0);
    // The kind is cleared together with the switch, so no bot stays named while gintBotOn is 0.
    EXPECT_EQ(gstrBotKind, "");
}

TEST_F(UserMenu, EightBallFindsItsAnswerFileWhateverTheCaseOfItsName)
{
    ScriptedServer server;
    connectTo(server);
    lobby();
    menu().mnu8ball->setEnabled(true);
    // The bot reads this file too (its lookup ignores the case of names).
    folder.write("BotTxt/8Ball.TXT", "[Stats]\r\nTotal=1\r\n1=Yes.\r\n");
    // Folder and file differ in case from the "bottxt/8ball.txt" of the test above, which matters
    // on file systems that tell the two apart.
    menu().mnu8ball->trigger();
    EXPECT_TRUE(menu().mnu8ball->isChecked()) << chat().toStdString();
    EXPECT_EQ(gintBotOn, 1);
    EXPECT_FALSE(chat().contains("No 8-ball file."));
}

// --- The player list's items -----------------------------------------------------

TEST_F(UserMenu, BuddyAndIgnoreItemsMarkTheSelectedPlayer)
{
    lobby();
    struct Case {
        const char *name;
        // A pointer to member, so the table needs no loaded menu and the item is looked up when
        // its row runs.
        QAction *frmmenu::*item;
        QString section;
        QString value;
        QString notice;
    } cases[] = {
        {"add buddy", &frmmenu::mnubuddyadd, "Buddy", "1", "<Buddy> bob is now a buddy."},
        {"remove buddy", &frmmenu::mnubuddydelete, "Buddy", "0", "<Buddy> bob is no longer a buddy."},
        {"ignore", &frmmenu::ignore, "Ignore", "1", "<Ignore> bob is now ignored."},
        {"unignore", &frmmenu::UnIgnore, "Ignore", "0", "<Unignore> bob is no longer ignored."},
    };
    // Shown once for all rows; the selection must survive each command. Because adding runs before
    // removing, the last check sees "1" overwritten by "0".
    players({"@bob", "carol"}, "@bob");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        // Emptied for each row, because the notice is expected at the very start of the display.
        lobby().chatin->setText(QString());
        (menu().*c.item)->trigger();

        const QString file = c.section == "Buddy" ? buddyFile() : GetIniFile();
        EXPECT_EQ(ReadIni(c.section, "bob", file), c.value) << "the rank mark is not part of the key";
        EXPECT_TRUE(chat().startsWith(c.notice)) << chat().toStdString();
        EXPECT_TRUE(played(2));
    }
    // Removing keeps the entry, set to "0".
    EXPECT_TRUE(folder.read("config/buddy.idx").contains("bob=0"));
}

TEST_F(UserMenu, PlayerItemsRefuseNicknamesThatWouldChangeTheFile)
{
    lobby();
    // Written as `nick=value`, these would not read back as the same key: "=" moves the split, ";"
    // and "[" start a comment or a section, and a line break begins an entry of its own. "+" is a
    // rank mark with no name behind it, which leaves an empty key.
    const QString unsafe[] = {"a=b", ";x", "[x", "x\ny=1", "x\r", QString(QChar(0)) + "x", "+"};
    for (const QString &entry : unsafe) {
        SCOPED_TRACE(entry.toStdString());
        players({entry}, entry);
        // Makes sure the list gives the odd entry back unchanged; otherwise the items would be
        // tried on a different name.
        ASSERT_EQ(lobby().playerlist->Text(), entry);
        for (QAction *item : {menu().mnubuddyadd, menu().ignore}) {
            lobby().chatin->setText(QString());
            item->trigger();
            EXPECT_TRUE(chat().isEmpty()) << "nothing reported as done";
        }
        // Neither file may even be created, since nothing has been written to them before.
        EXPECT_FALSE(QFileInfo::exists(buddyFile()));
        EXPECT_FALSE(QFileInfo::exists(GetIniFile()));
    }
}

TEST_F(UserMenu, PlayerItemsWithoutASelectionOnlyPlayTheirSound)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    players({"bob"}, QString());
    for (QAction *item : {menu().mnubuddyadd, menu().mnubuddydelete, menu().ignore, menu().UnIgnore,
                          menu().mnuplayer, menu().mnupm}) {
        SCOPED_TRACE(item->text().toStdString());
        sounds.clear();
        item->trigger();
        // Compares two truth values: sound 2 is required for five of the items and must be absent
        // for Player's Stats.
        EXPECT_EQ(played(2), item != menu().mnuplayer) << "Player's Stats plays nothing";
    }
    EXPECT_FALSE(QFileInfo::exists(buddyFile()));
    EXPECT_FALSE(QFileInfo::exists(GetIniFile()));
    EXPECT_TRUE(chat().isEmpty());
    EXPECT_FALSE(Forms::isLoaded<frmplayerstats>());
    // Player's Stats marks the user busy when it opens its window, so without a selection that
    // must not happen either.
    EXPECT_EQ(gintBusy, 0);
    expectNothingSent(server, con);
}

TEST_F(UserMenu, PlayersStatsAsksTheServerAndShowsTheStatisticsWindowUntilOk)
{
    ScriptedServer server;
    connectTo(server);
    players({"bob", "*carol"}, "*carol");
    menu().mnuplayer->trigger();
    // The "*" in front of the list entry is a rank mark and must not reach the server.
    EXPECT_TRUE(server.expectLine(QStringLiteral("STATS carol"))) << server.lastError().toStdString();
    EXPECT_TRUE(played(2));
    // While the statistics window is open the user counts as busy (-1) and cannot challenge;
    // closing it with OK must undo both.
    EXPECT_EQ(gintBusy, -1);
    EXPECT_FALSE(lobby().challenge->isEnabled());
    // Uses loaded(), not get(), because get() would create the window and hide a command that
    // failed to open it.
    frmplayerstats *stats = Forms::loaded<frmplayerstats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());

    emit stats->okay->Click();
    // The window may unload after the click handler has returned, so its end is waited for before
    // the restored state is checked.
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmplayerstats>(); }));
    EXPECT_EQ(gintBusy, 0);
    EXPECT_TRUE(lobby().challenge->isEnabled());
}

TEST_F(UserMenu, PrivateMessageOpensAWindowToTheSelectedPlayer)
{
    folder.write("skins/pm-box.jpg", frmcontest::TinyJpeg());
    PreparePmWindowPool();
    players({"+bob", "carol"}, "+bob");

    menu().mnupm->trigger();
    menu().mnupm->trigger();

    std::vector<frmMsgWind *> windows;
    // Walks the pool instead of assuming slots, so the test does not depend on which windows the
    // pool hands out.
    PmWindowPool().forEachLoaded([&](int, frmMsgWind *w) { windows.push_back(w); });
    ASSERT_EQ(windows.size(), 2u) << "each click opens a window of its own";
    for (frmMsgWind *w : windows) {
        EXPECT_EQ(w->windowTitle(), "bob - Private Message");
        // Title and Tag both carry the nickname without its "+" mark.
        EXPECT_EQ(w->Tag, "bob");
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(played(2));
    // These windows are not among the forms TearDown names, so the test closes them itself.
    UnloadPmWindows();
}

// --- Chat and account ------------------------------------------------------------

TEST_F(UserMenu, ClearChatEmptiesTheLobbyDisplayAndEditAccountShowsItsWindow)
{
    lobby().chatin->setText(QStringLiteral("old line\r\n"));
    menu().mnuclearchat->trigger();
    EXPECT_TRUE(chat().isEmpty());
    EXPECT_TRUE(played(2));

    menu().mnueditpass->trigger();
    ASSERT_TRUE(Forms::isLoaded<frmeditaccount>());
    EXPECT_TRUE(Forms::loaded<frmeditaccount>()->isVisible());
}

TEST_F(UserMenu, TriviaBotWithoutAccessOnlyPlaysItsSound)
{
    lobby();
    // Set explicitly so that the later check shows the refused command did not mark the user busy.
    gintBusy = 0;
    menu().mnutriviabot->trigger();
    EXPECT_TRUE(played(2));
    EXPECT_EQ(gintBusy, 0);
}

// --- The menus -------------------------------------------------------------------

TEST_F(UserMenu, MenusHoldTheirItems)
{
    frmmenu &m = menu();
    struct Row {
        QMenu *menu;
        QAction *item;
        const char *caption;
        // The state right after loading. "8 Ball" and "See Rules" start disabled; the other items
        // listed can be used at once.
        bool enabled;
        bool checkable;
    } rows[] = {
        {m.mnuview, m.exit, "Exit", true, false},
        {m.mnuaway, m.mnuawayon, "On", true, true},
        {m.mnuaway, m.mnuawayoff, "Off", true, true},
        {m.mnubotmode, m.mnu8ball, "8 Ball", false, true},
        {m.mnubotmode, m.mnutriviabot, "Trivia Bot", true, false},
        {m.mnugame, m.mnuclearchat, "Clear Chat", true, false},
        {m.mnugame, m.mnufavrules, "Customize Favorite Rules", true, false},
        {m.mnugame, m.mnueditpass, "Edit your Account/Password", true, false},
        {m.mnugame, m.mnurules, "See Rules", false, false},
        {m.command, m.mnubuddyadd, "Add to Buddy List", true, false},
        {m.command, m.mnubuddydelete, "Remove from Buddy Alert", true, false},
        {m.command, m.ignore, "Ignore", true, false},
        {m.command, m.UnIgnore, "UnIgnore", true, false},
        {m.command, m.mnuplayer, "Player's Stats", true, false},
        {m.command, m.mnupm, "Private Message", true, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_TRUE(r.menu->actions().contains(r.item));
        EXPECT_EQ(r.item->text(), r.caption);
        EXPECT_EQ(r.item->isEnabled(), r.enabled);
        EXPECT_EQ(r.item->isCheckable(), r.checkable);
    }
    EXPECT_EQ(m.mnuview->title(), "View");
    EXPECT_EQ(m.mnugame->title(), "Game");
    EXPECT_EQ(m.command->title(), "Command");
    // Qt lists a submenu among its parent's actions through its menuAction(), so that is what has
    // to be looked up for the Away and bot menus.
    EXPECT_TRUE(m.mnugame->actions().contains(m.mnuaway->menuAction()));
    EXPECT_TRUE(m.mnugame->actions().contains(m.mnubotmode->menuAction()));
    EXPECT_EQ(m.mnuclearchat->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

// The lobby's two labels act as menu buttons on release of the left mouse button. Any popup or
// sound on another button counts as a failure.
TEST_F(UserMenu, ViewAndGameButtonsPopTheirMenusOnTheLeftButtonOnly)
{
    frmchildchat &l = lobby();
    struct Case {
        ClickLabel *button;
        QMenu *menu;
    } cases[] = {{l.trigger_view, menu().mnuview}, {l.trigger_game, menu().mnugame}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu->title().toStdString());
        popups.clear();
        sounds.clear();
        // Buttons 2 and 4 are the right and middle button, 1 below is the left one.
        emit c.button->MouseUp(2, 0, 5, 6);
        emit c.button->MouseUp(4, 0, 5, 6);
        EXPECT_TRUE(popups.empty());
        EXPECT_TRUE(sounds.isEmpty());

        emit c.button->MouseUp(1, 0, 5, 6);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].menu, c.menu);
        // The signal gives the point relative to the label, here (5, 6), while the popper has to
        // receive it in screen coordinates.
        EXPECT_EQ(popups[0].pos, c.button->mapToGlobal(QPoint(5, 6)));
        EXPECT_TRUE(played(3));
    }
}

TEST_F(UserMenu, ShowUserMenuPopsThePlayerCommandsUp)
{
    ShowUserMenu(QPoint(40, 50));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, menu().command);
    // The point is handed on unchanged, so callers must already pass screen coordinates.
    EXPECT_EQ(popups[0].pos, QPoint(40, 50));
}

TEST_F(UserMenu, SelectedPlayerNickIsTheEntryWithoutItsRankMark)
{
    // Has to come first, since players() loads the lobby. Without a lobby the answer is an empty
    // string.
    EXPECT_EQ(SelectedPlayerNick(), "") << "lobby not loaded";
    players({"#dave", "erin"}, "#dave");
    EXPECT_EQ(SelectedPlayerNick(), "dave");
    // Index -1 removes the selection while the entries stay, which must give the same empty answer
    // as a lobby that is not loaded.
    lobby().playerlist->setListIndex(-1);
    EXPECT_EQ(SelectedPlayerNick(), "");
}

}  // namespace
