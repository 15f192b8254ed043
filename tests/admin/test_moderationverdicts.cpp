// The server's verdicts as they arrive: this player warned, kicked or banned
// (a box, and for a kick or ban the last QUIT and the end of the program),
// and the notice every other client shows of another player's verdict.
#include "tests/admin/moderation_fixture.h"

#include "admin/adminwords.h"
#include "core/globals.h"
#include "platform/colors.h"
#include "platform/program.h"
#include "tests/support/richtextprobe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

namespace {

using moderationtest::ModerationTest;
using platform::DialogRecord;

// Gives the session three different figures, so that the last line of a kick or ban, "QUIT 3 4
// 12", shows their order: top banner clicks, bottom banner clicks, minutes. Equal figures would
// hide a swap.
class ModerationVerdicts : public ModerationTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that nothing it does can overwrite the figures below.
        ModerationTest::SetUp();
        gintTopBannerClicks = 3;
        gintBottomBannerClicks = 4;
        glngAdminMinutes = 12;
    }
};

// Follows one warning through the fixture's recorded boxes. Unlike a kick or ban it must leave the
// program running, the lobby loaded and the connection silent.
TEST_F(ModerationVerdicts, AWarningIsABoxAndThePlayerStays)
{
    sounds.clear();
    serve({"WARN Mind%20your%20%20language"});
    // An assertion that stops the test, since the next line reads the first record.
    ASSERT_EQ(boxes.records().size(), 1u);
    const DialogRecord &box = boxes.records()[0];
    EXPECT_EQ(box.title, "Warning");
    // The two %20 in a row come out as two spaces; the reason is decoded but not tidied.
    EXPECT_EQ(box.text, "You were warned.\r\n\r\nReason: Mind your  language");
    EXPECT_EQ(box.style, platform::vbCritical | platform::vbOKOnly);
    EXPECT_EQ(sounds, QStringList{SoundFileName(sndWarned)});
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(Forms::isLoaded<frmchildchat>());
    EXPECT_TRUE(frmcontest::NothingSent(server, *con));
}

// Sends a hundred warnings and then a PING, and measures whether the answer comes without anyone
// closing a box. A client that blocked on each box would reach the PING only after the simulated
// player had closed them.
TEST_F(ModerationVerdicts, AStreamOfWarningsShowsOneBoxAndThePingBehindThemIsAnswered)
{
    // The real boxes, as a player sees them.
    const auto previous = platform::setDialogResponder({});
    // Looks through the top-level windows for visible message boxes titled "Warning", so a box
    // that was closed but not yet deleted is not counted.
    auto warningBoxes = [] {
        QList<QMessageBox *> shown;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible() && box->windowTitle() == QLatin1String("Warning"))
                shown << box;
        }
        return shown;
    };
    // A player who gives up waiting closes every box that still holds the
    // session, so a client that waits for each OK ends this test too.
    int closedByPlayer = 0;
    QTimer player;
    player.setInterval(10);
    // Each tick closes at most the one modal window that is active now, so stacked boxes go one by
    // one and the count tells how many had to be closed.
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            box->close();
            ++closedByPlayer;
        }
    });
    // The player starts only after two seconds, scaled for slow machines. A client that keeps
    // handling lines has answered long before, which leaves the count at zero.
    QTimer::singleShot(2000 * testutil::timeScale(), &player, qOverload<>(&QTimer::start));

    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 1; i <= 100; ++i)
        server.sendLine(QStringLiteral("WARN reason%20") + QString::number(i));
    server.sendLine(QStringLiteral("PING"));
    // The client answers a PING with the same word. The long limit leaves time for the player to
    // clear a hundred boxes, so a blocking client fails on the count below and not here.
    ASSERT_TRUE(server.expectLine("PING", 60000 * testutil::timeScale()));
    const qint64 pingMs = elapsed.elapsed();
    // Boxes and count are taken at once, before more events can run and let the player change
    // either.
    const QList<QMessageBox *> shown = warningBoxes();
    const int closed = closedByPlayer;
    RecordProperty("ms_to_ping", QString::number(pingMs).toStdString());
    EXPECT_EQ(closed, 0) << "boxes held the PING for " << pingMs << " ms until the player closed " << closed;
    ASSERT_EQ(shown.size(), 1);
    // A newer warning replaces the text of the open box, so the box reads 100 and not 1.
    EXPECT_EQ(shown[0]->text(), "You were warned.\r\n\r\nReason: reason 100") << "the latest warning";
    // Stopped here, or the player could close the box of the next warning before the test sees it.
    player.stop();

    // Closed with its OK: the next warning opens a box again.
    shown[0]->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(warningBoxes().isEmpty());
    serve({"WARN again"});
    ASSERT_EQ(warningBoxes().size(), 1);
    EXPECT_TRUE(warningBoxes()[0]->text().endsWith("Reason: again"));
    warningBoxes()[0]->button(QMessageBox::Ok)->click();
    // The fixture's responder goes back in place, so later boxes are answered by it again and not
    // shown for real.
    platform::setDialogResponder(previous);
    EXPECT_FALSE(platform::programEnded());
}

// Runs both verdicts through the whole ending: box, last line, program end, forms unloaded,
// connection closed. They differ in words and sound, and in gintBusy, which is -1 during the
// kick's box but still 0 during the ban's.
TEST_F(ModerationVerdicts, AKickOrABanShowsItsBoxThenQuitsAndEndsTheProgram)
{
    struct Row {
        const char *line;
        const char *title;
        const char *text;
        int sound;
        bool actionsOffDuringBox;
    } rows[] = {
        {"KICK Spamming%20links", "Kicked", "You were kicked.\r\n\r\nReason: Spamming links", sndKicked, true},
        {"BAN Cheating", "Banned", "You were banned.\r\n\r\nReason: Cheating", sndBanned, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        // The first row ends the program and unloads its forms, so the second must build a new
        // session: clear the ended flag, load the lobby, connect again. On the first pass the
        // fixture's own session is used.
        if (!Forms::isLoaded<frmCon>()) {
            platform::resetProgramEnded();
            lobby = &Forms::get<frmchildchat>();
            con = &connectTo(server);
        }
        // Starts from 0, so a -1 seen in the box can only have been set while this line was
        // handled.
        gintBusy = 0;
        sounds.clear();
        std::vector<DialogRecord> shown;
        int busyDuringBox = 0;
        // The busy flag has to be read inside the responder, because only there is the box still
        // up; a later look would show whatever the ending left behind.
        const auto previous = platform::setDialogResponder([&](const DialogRecord &r) {
            shown.push_back(r);
            busyDuringBox = gintBusy;
            return platform::DialogAnswer{};
        });
        server.sendLine(row.line);
        // The exact last line, without the final 1 of a player's own exit.
        EXPECT_TRUE(server.expectLine("QUIT 3 4 12"));
        // The QUIT reaches the server before the ending is necessarily complete, so the test waits
        // for the flag before it looks at the forms.
        ASSERT_TRUE(testutil::waitUntil([] { return platform::programEnded(); }));
        platform::setDialogResponder(previous);

        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, row.title);
        EXPECT_EQ(shown[0].text, row.text);
        EXPECT_EQ(shown[0].style, platform::vbCritical | platform::vbOKOnly);
        EXPECT_EQ(busyDuringBox, row.actionsOffDuringBox ? -1 : 0);
        // Only the first sound is fixed; the ending may play others after it.
        EXPECT_EQ(sounds.first(), SoundFileName(row.sound));
        EXPECT_FALSE(Forms::isLoaded<frmCon>());
        EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
        // The old connection must be gone before the next row connects to the same server.
        ASSERT_TRUE(server.waitForDisconnect());
    }
}

// With the socket closed but the connection form still loaded, both handlers stop after their
// sound: no box, no program end, form kept.
TEST_F(ModerationVerdicts, AKickOrBanAfterTheConnectionClosedOnlyPlaysItsSound)
{
    con->Winsock.Close();
    for (const auto &[line, sound] : {std::pair{"KICK late", sndKicked}, std::pair{"BAN late", sndBanned}}) {
        SCOPED_TRACE(line);
        sounds.clear();
        // No line can arrive over a closed connection, so the handlers are called directly, with
        // the whole line including its first word.
        if (QString(line).startsWith("KICK"))
            admin::kick(*con, line);
        else
            admin::ban(*con, line);
        EXPECT_EQ(sounds, QStringList{SoundFileName(sound)});
        EXPECT_TRUE(boxes.records().empty());
        EXPECT_FALSE(platform::programEnded());
        EXPECT_TRUE(Forms::isLoaded<frmCon>());
    }
}

// A kick whose box returns to find the connection form unloaded must not go on to its QUIT,
// because the object it worked on is gone.
TEST_F(ModerationVerdicts, ASessionThatEndsWhileTheBoxIsUpSendsNothingMore)
{
    // The connection window goes while the player reads the box (the
    // server closed the connection meanwhile, say).
    const auto previous = platform::setDialogResponder([](const DialogRecord &) {
        // Runs inside the kick's handling, between showing the box and sending the last line.
        Forms::unload<frmCon>();
        return platform::DialogAnswer{};
    });
    server.sendLine("KICK bye");
    ASSERT_TRUE(server.waitForDisconnect());
    platform::setDialogResponder(previous);
    // These are the figures from the set-up, the exact line a kick sends when the session is still
    // there.
    EXPECT_FALSE(server.allLines().contains("QUIT 3 4 12"));
}

// --- Another player's verdict ----------------------------------------------------

class OtherPlayersVerdicts : public ModerationTest {
protected:
    // Rewrites the player's whole settings file, with the given line at the end of its [Options]
    // section. An empty value leaves the option out, which is a different case from Chatlog=0.
    void chatLog(const char *value)
    {
        folder.write("config/alice.kvc", QByteArray("[Options]\r\nSounds=1\r\n") + value);
    }
    QByteArray logged() const { return folder.read("logs/mainchat_01-05-2026.log"); }
};

// Chat and log word the same event differently: the chat has for "Flood", the log for: "Flood",
// with the time in front. A missing reason gives empty quotes in both, as the ban row shows.
TEST_F(OtherPlayersVerdicts, EachActionIsARedNoticeAndALogLine)
{
    QDir(folder.path()).mkpath("logs");
    chatLog("Chatlog=1\r\n");
    struct Row {
        const char *line;
        const char *shown;
        const char *log;
    } rows[] = {
        {"OPCOMMAND warn bob carol Bad%20words", "<Warn> bob was warned for \"Bad words\" by carol 12:00:00\r\n",
         "(12:00:00) !WARN! bob was warned for: \"Bad words\" by carol\r\n"},
        {"OPCOMMAND kick bob carol Flood", "<Kick> bob was kicked for \"Flood\" by carol 12:00:00\r\n",
         "(12:00:00) !KICK! bob was kicked for: \"Flood\" by carol\r\n"},
        {"OPCOMMAND ban Bob carol", "<Ban> Bob was banned for \"\" by carol 12:00:00\r\n",
         "(12:00:00) !BAN! Bob was banned for: \"\" by carol\r\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        lobby->chatin->setText(QString());
        // Emptied for each row, so that the log can be compared whole and holds just this row's
        // line.
        folder.write("logs/mainchat_01-05-2026.log", "");
        sounds.clear();
        serve({row.line});
        EXPECT_EQ(chatText(), row.shown);
        EXPECT_EQ(testutil::colourAt(*lobby->chatin, chatText().indexOf("was")), platform::vbRed);
        EXPECT_EQ(logged(), row.log);
        EXPECT_EQ(sounds, QStringList{SoundFileName(sndKick)});
    }
}

// Showing, logging and sound are decided separately. An unknown action word still sounds though
// nothing shows, while a line about this player, or one during login, does nothing at all. Both
// the action word and the player's own name are matched by exact case, so "Warn" is unknown and
// "Alice" is somebody else to alice.
TEST_F(OtherPlayersVerdicts, WhatIsShownLoggedAndHeard)
{
    QDir(folder.path()).mkpath("logs");
    struct Row {
        const char *name;
        int state;
        const char *options;
        const char *line;
        bool shown;
        bool logged;
        bool heard;
    } rows[] = {
        {"the log off", 1, "Chatlog=0\r\n", "OPCOMMAND kick bob carol x", true, false, true},
        {"no log option", 1, "", "OPCOMMAND kick bob carol x", true, false, true},
        {"another word", 1, "Chatlog=1\r\n", "OPCOMMAND mute bob carol x", false, false, true},
        {"a word in capitals", 1, "Chatlog=1\r\n", "OPCOMMAND Warn bob carol x", false, false, true},
        // This player's own verdict comes as its WARN, KICK or BAN.
        {"this player", 1, "Chatlog=1\r\n", "OPCOMMAND kick alice carol x", false, false, false},
        {"this player in other letters", 1, "Chatlog=1\r\n", "OPCOMMAND kick Alice carol x", true, true, true},
        {"while logging in", 0, "Chatlog=1\r\n", "OPCOMMAND kick bob carol x", false, false, false},
        {"while quitting", 2, "Chatlog=1\r\n", "OPCOMMAND kick bob carol x", true, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The file changes between rows with no reload in the test, so the results hold only if
        // the option is read as it stands when the line comes.
        chatLog(row.options);
        folder.write("logs/mainchat_01-05-2026.log", "");
        lobby->chatin->setText(QString());
        sounds.clear();
        gintSessionState = row.state;
        serve({row.line});
        EXPECT_EQ(!chatText().isEmpty(), row.shown);
        EXPECT_EQ(!logged().isEmpty(), row.logged);
        EXPECT_EQ(sounds.contains(SoundFileName(sndKick)), row.heard);
    }
}

}  // namespace
