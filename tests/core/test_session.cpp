// The frame of a run: the QUIT line, ShutDown and the server words that end
// or refuse the end of a session.
#include "frmcon_fixture.h"

#include "challenges/frmchallenge.h"
#include "core/corewords.h"
#include "core/frmmain.h"
#include "core/frmsplash.h"
#include "core/session.h"
#include "lobby/frmconfig.h"
#include "lobby/frmsystray.h"
#include "lobby/privatemessages.h"
#include "platform/clock.h"

#include <QEvent>
#include <memory>
#include <vector>

using frmcontest::FrmConTest;
using testsupport::ScriptedServer;
using testutil::waitUntil;

// The counters are globals that outlive a test, so they are reset before the first check and again
// at the end. The flag only adds the closing 1; the three counters come out the same either way.
TEST(QuitLine, CountersInPlainDecimalAndTheFinalOne)
{
    ResetGlobals();
    EXPECT_EQ(QuitLine(true), "QUIT 0 0 0 1") << "before the lobby the counters are zero";
    gintTopBannerClicks = 3;
    gintBottomBannerClicks = 14;
    // Past the range of 32 bits, so the minutes must stay 64-bit all the way into the text.
    glngAdminMinutes = 5000000000LL;
    EXPECT_EQ(QuitLine(true), "QUIT 3 14 5000000000 1");
    EXPECT_EQ(QuitLine(false), "QUIT 3 14 5000000000");
    ResetGlobals();
}

// The checks use isLoaded because it only asks, whereas get would load the window again and hide
// the result.
TEST_F(FrmConTest, ShutDownUnloadsTheOpenWindowsAndEnds)
{
    Forms::get<frmstart>();
    Forms::get<frmCon>();
    ShutDown();
    EXPECT_FALSE(Forms::isLoaded<frmstart>());
    EXPECT_FALSE(Forms::isLoaded<frmCon>());
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>()) << "a window that was not open is not created";
    EXPECT_TRUE(platform::programEnded());
}

TEST_F(FrmConTest, ShutDownUnloadsInTheProgramsOrderWhateverTheOrderOfLoading)
{
    // Loaded in an order of their own; the PM window is a bare pool window.
    // A window leaves when it is destroyed, or when it is unloaded and only
    // waits to be destroyed.
    QStringList unloaded;
    // Notes the name of one window at the first sign that it leaves. It listens in two ways, since
    // an unloaded window may still be waiting for its destruction when ShutDown returns.
    struct Watch : QObject {
        QStringList *unloaded = nullptr;
        QString name;
        void leave()
        {
            // An unloaded window is usually destroyed later as well; without this check its name
            // would appear twice and spoil the comparison of the order.
            if (!unloaded->contains(name))
                *unloaded << name;
        }
        bool eventFilter(QObject *w, QEvent *e) override
        {
            // Any dynamic property change arrives here, so isGone has to confirm that the window
            // was really unloaded.
            if (e->type() == QEvent::DynamicPropertyChange && Forms::isGone(w))
                leave();
            // False lets the event go on to the window, so watching does not change how it
            // unloads.
            return false;
        }
    };
    // Declared after the list of names, so the watches are destroyed first and never write to a
    // list that is gone.
    std::vector<std::unique_ptr<Watch>> watches;  // end with the test, whatever stays loaded
    auto watch = [&](QObject *w, const QString &name) {
        // A later emplace_back may move the unique_ptrs, but each Watch stays where it is on the
        // heap. That is why the filter and the connection below are given the raw pointer and not
        // this reference.
        auto &watch = watches.emplace_back(std::make_unique<Watch>());
        watch->unloaded = &unloaded;
        watch->name = name;
        w->installEventFilter(watch.get());
        // The watch is also the context of the connection: once it is destroyed, Qt drops the
        // connection, and a window that outlives the test no longer calls into it.
        QObject::connect(w, &QObject::destroyed, watch.get(), [raw = watch.get()] { raw->leave(); });
    };
    // This order differs from the expected one on purpose: frmCon is loaded first yet has to leave
    // last, and frmchildchat the other way round. Unloading in loading order, or in its plain
    // reverse, would fail.
    watch(&Forms::get<frmCon>(), "frmCon");
    watch(&Forms::get<frmmain>(), "frmmain");
    watch(PmWindow(PmWindowPool().create()), "frmMsgWind");
    watch(&Forms::get<frmsystray>(), "frmsystray");
    watch(&Forms::get<frmstart>(), "frmstart");
    watch(&Forms::get<frmsplash>(), "frmsplash");
    watch(&Forms::get<frmconfig>(), "frmconfig");
    watch(&Forms::get<frmchallenge>(), "frmchallenge");
    watch(&Forms::get<frmchildchat>(), "frmchildchat");
    ShutDown();
    EXPECT_EQ(unloaded, (QStringList{"frmchildchat", "frmchallenge", "frmconfig", "frmstart", "frmsplash",
                                     "frmsystray", "frmmain", "frmMsgWind", "frmCon"}));
    EXPECT_TRUE(platform::programEnded());
}

// State 2 stands for quitting and 1 for being in the lobby. The refusal has to put the state back
// to 1 as well as print the notice, because the state also decides how a lost connection is
// treated.
TEST_F(FrmConTest, NoquitWhileQuittingReturnsToTheLobbyWithARedNotice)
{
    platform::FakeClockGuard clock;  // 12:00:00
    ScriptedServer server;
    connectTo(server);
    frmchildchat &lobby = Forms::get<frmchildchat>();
    gintSessionState = 2;
    server.sendLine("NOQUIT");
    ASSERT_TRUE(waitUntil([] { return gintSessionState == 1; }));
    // The empty bold text still leaves its blank.
    EXPECT_EQ(lobby.chatin->Text(), "<Error>  You cannot quit during a game. 12:00:00\r\n");
    // Finds the text again to read its format: the notice is red and not bold, while the word
    // Error before it is white and bold.
    QTextCursor c = lobby.chatin->document()->find("You cannot quit");
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(c.charFormat().font().bold());
    QTextCursor tag = lobby.chatin->document()->find("Error");
    EXPECT_EQ(tag.charFormat().foreground().color(), QColor(255, 255, 255));
    EXPECT_TRUE(tag.charFormat().font().bold());
    EXPECT_FALSE(platform::programEnded());

    // Back in the lobby, a closed connection is no longer quiet.
    server.disconnectClient();
    // In state 1 the lost connection ends the program with a message box; the QUITOKAY test
    // expects no box when the connection goes while quitting.
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "The server closed the connection.");
}

TEST_F(FrmConTest, NoquitNeverOpensTheLobby)
{
    frmCon &con = Forms::get<frmCon>();
    gintSessionState = 2;
    // Calls the handler directly, without a server, so nothing else in the test could have loaded
    // the lobby window.
    core::noquit(con, QStringLiteral("NOQUIT"));
    EXPECT_EQ(gintSessionState, 1);
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
}

// The reason is everything after the word EXIT and its blank, with runs of blanks and markup left
// alone. EXIT without a reason still shuts down, but shows no box.
TEST_F(FrmConTest, ExitShowsTheReasonAsSentAndShutsDown)
{
    const struct {
        const char *line;
        bool box;
        const char *reason;
    } rows[] = {
        {"EXIT you  were   flooding", true, "you  were   flooding"},
        {"EXIT <b>plain</b>", true, "<b>plain</b>"},
        {"EXIT", false, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.line);
        // The row before shut everything down, so each row needs a server, a connection and a
        // start window of its own.
        ScriptedServer server;
        connectTo(server);
        Forms::get<frmstart>();
        boxes.clear();
        // The flag is still set from the row before; left so, the wait below would return before
        // the new line was handled.
        platform::resetProgramEnded();
        server.sendLine(r.line);
        ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
        EXPECT_FALSE(Forms::isLoaded<frmCon>());
        EXPECT_FALSE(Forms::isLoaded<frmstart>());
        if (!r.box) {
            EXPECT_TRUE(boxes.records().empty());
            continue;
        }
        ASSERT_EQ(boxes.records().size(), 1u);
        const auto &box = boxes.records()[0];
        EXPECT_EQ(box.text, QStringLiteral("You were disconnected.\r\n\r\nReason : ") + r.reason);
        EXPECT_EQ(box.title, "Update");
        EXPECT_EQ(box.style, platform::vbOKOnly | platform::vbInformation);
    }
}

// Sounds=1 in the option file of this nick is needed for the leaving sound, as in state 2 effects
// play only with the option on.
TEST_F(FrmConTest, QuitokayClosesPlaysAndEnds)
{
    ScriptedServer server;
    connectTo(server);
    gstrNick = "alice";
    folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
    gintSessionState = 2;
    // Lines after it in the same arrival meet an unloaded window: none is handled.
    server.sendRaw(server.encode("QUITOKAY") + server.encode("PING"));
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    EXPECT_TRUE(played(27));
    EXPECT_FALSE(Forms::isLoaded<frmCon>());
    EXPECT_TRUE(server.waitForDisconnect());
    // The version line sent on connecting is all the server got, so the PING behind QUITOKAY was
    // not answered.
    EXPECT_EQ(server.allLines(), QStringList{testutil::versionLine()});
    EXPECT_TRUE(boxes.records().empty());
}

// A WAV file of silence that plays for ms milliseconds (8000 Hz, 8-bit mono).
QByteArray SilentWave(int ms)
{
    // At 8000 one-byte samples a second, a millisecond takes 8 bytes: 600 ms make 4800.
    const quint32 bytes = quint32(8 * ms);
    // WAV numbers are stored low byte first: le(8000, 4) gives the bytes 40 1F 00 00 in hex.
    const auto le = [](quint32 v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
        return b;
    };
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples. Unsigned 8-bit silence is the middle value 0x80, not
    // zero.
    return "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(bytes, 4) + QByteArray(int(bytes), char(0x80));
}

// The sound lasts 600 ms. With an audio device the end has to wait that long on the fake clock;
// without one it must not wait at all, though the sound still counts as played.
TEST_F(FrmConTest, TheLeavingSoundIsHeardBeforeTheProgramEnds)
{
    struct Row {
        bool audioDevice;
        qint64 waited;
    };
    for (const Row row : {Row{true, 600}, Row{false, 0}}) {
        SCOPED_TRACE(row.audioDevice ? "with an audio device" : "without one");
        platform::FakeClockGuard clock;
        const auto previousCheck = setAudioDeviceCheck([&] { return row.audioDevice; });
        folder.write("wavs/disconnect.wav", SilentWave(600));
        ScriptedServer server;
        connectTo(server);
        gstrNick = "alice";
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
        gintSessionState = 2;
        // Taken before the line is sent, so the whole wait falls inside the measured span.
        const qint64 start = clock->steadyMs();
        server.sendLine("QUITOKAY");
        ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
        EXPECT_TRUE(played(27));
        const qint64 waited = clock->steadyMs() - start;
        EXPECT_GE(waited, row.waited);
        EXPECT_LE(waited, row.waited + 50) << "no longer than the sound (and a pause's last step)";
        setAudioDeviceCheck(previousCheck);
        // Otherwise the second row would find the program already ended and measure nothing.
        platform::resetProgramEnded();
    }
}

TEST_F(FrmConTest, UpdateDisablesTheStartWindowTellsAndEnds)
{
    ScriptedServer server;
    connectTo(server);
    Forms::get<frmstart>();
    // Starts as true, so the test passes only if the responder ran, found the start window still
    // loaded and saw it disabled.
    bool startEnabledAtBox = true;
    // The window has to be looked at while the box is up; once the program has ended it is
    // unloaded and its state can no longer be read.
    auto previous = platform::setDialogResponder([&](const platform::DialogRecord &r) {
        if (frmstart *s = Forms::loaded<frmstart>())
            startEnabledAtBox = s->isEnabled();
        EXPECT_EQ(r.text, "A new version is out.");
        EXPECT_EQ(r.title, "Update");
        EXPECT_EQ(r.style, platform::vbOKOnly | platform::vbInformation);
        return platform::DialogAnswer{};
    });
    // Both lines go out in one write, so PING is already waiting when UPDATE ends the program.
    server.sendRaw(server.encode("UPDATE") + server.encode("PING"));
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }));
    platform::setDialogResponder(previous);
    EXPECT_FALSE(startEnabledAtBox);
    EXPECT_FALSE(Forms::isLoaded<frmstart>());
    EXPECT_FALSE(Forms::isLoaded<frmCon>());
    EXPECT_TRUE(server.waitForDisconnect());
    EXPECT_EQ(server.allLines(), QStringList{testutil::versionLine()}) << "nothing after UPDATE is handled";
}
