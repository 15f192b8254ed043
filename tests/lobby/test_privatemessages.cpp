// Private messages: the window pool, writing in a private-message window, and
// INPM as the server hands it over (open windows, the pending queue, the
// ignore list, the away reply and the fixed refusal).
#include "tests/core/frmcon_fixture.h"

#include "core/frmmenu.h"
#include "core/ini.h"
#include "lobby/frmmsgwind.h"
#include "lobby/lobbywords.h"
#include "lobby/privatemessages.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/errors.h"
#include "platform/richtextbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

using testsupport::ScriptedServer;

namespace {

using platform::clrLightBlue;
using platform::vbRed;
using platform::vbWhite;

long colourAt(const platform::RichTextBox &box, int countedPos)
{
    QTextCursor c(box.document());
    c.setPosition(box.toDocPos(countedPos) + 1);
    return platform::ToBGR(c.charFormat().foreground().color());
}

QByteArray languageFile()
{
    QByteArray text(frmcontest::kLanguage);
    text.replace("[Main]\r\n", "[Main]\r\nINPM=sent you a private message.\r\n");
    text.replace("[Blocks]\r\n", "[Blocks]\r\nmessage=Message\r\n");
    return text;
}

void pressKey(QWidget *w, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
}

// Keeps an object's queued calls from running.
class HoldQueuedCalls : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::MetaCall; }
};

class PrivateMessages : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", languageFile());
        folder.write("skins/pm-box.jpg", frmcontest::TinyJpeg());
        folder.write("wavs/pm.wav", "RIFF");
        QDir().mkpath(folder.path() + "/msgs");
        gstrNick = QStringLiteral("alice");
        setOptions("[Options]\r\nSounds=1\r\n");
        PreparePmWindowPool();
        ResetAwayReplies();
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        con = &connectTo(server);
    }

    void TearDown() override
    {
        UnloadPmWindows();
        Forms::unload<frmmenu>();
        ResetAwayReplies();
        FrmConTest::TearDown();
    }

    // Sends the lines, then a PING: once its answer is back every line before
    // it has been handled, and the client sent nothing else meanwhile.
    void serve(const QStringList &lines)
    {
        ASSERT_TRUE(frmcontest::ServeLines(server, lines));
    }

    // The client sent nothing since the last line taken.
    void expectNothingSent()
    {
        con->SendToServer(QStringLiteral("NOOP"));
        EXPECT_TRUE(server.expectLine(QStringLiteral("NOOP")));
    }

    void setOptions(const QByteArray &ini) { folder.write(QStringLiteral("config/alice.kvc"), ini); }

    QStringList pendingLines() const
    {
        QStringList lines;
        for (int i = 0; i < lobby->lstpending->count(); ++i)
            lines << lobby->lstpending->item(i)->text();
        return lines;
    }

    frmMsgWind *open(const QString &nick) { return PmWindow(OpenPmWindow(nick)); }

    QString lobbyChat() const { return lobby->chatin->Text(); }

    platform::FakeClockGuard clock;
    ScriptedServer server;
    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
};

}  // namespace

// --- The window pool -------------------------------------------------------------------

TEST_F(PrivateMessages, PoolKeepsSlotZeroEmptyAndReusesClosedSlots)
{
    const int first = GetFreeMsgWindow();
    const int second = GetFreeMsgWindow();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(PmWindow(0), nullptr);
    EXPECT_EQ(PmWindow(first)->Label1->text(), "1");
    EXPECT_EQ(PmWindow(second)->Slot(), 2);
    EXPECT_EQ(PmWindow(first)->windowTitle(), "Username - Private Message");
    EXPECT_EQ(PmWindow(first)->Tag, "");

    // A closed window goes once its handler is over; its slot is taken again
    // before the pool grows.
    QPointer<frmMsgWind> closed = PmWindow(first);
    closed->trigger_close_Click();
    EXPECT_TRUE(closed->isClosed());
    EXPECT_FALSE(closed->isVisible());
    ASSERT_TRUE(testutil::waitUntil([&] { return closed.isNull(); }));
    EXPECT_EQ(GetFreeMsgWindow(), first);
    EXPECT_EQ(PmWindowPool().size(), 3);
    EXPECT_EQ(PmWindow(first)->chatin->Text(), "");

    // Every slot in use: the pool grows by one.
    EXPECT_EQ(GetFreeMsgWindow(), 3);
}

TEST_F(PrivateMessages, WindowWithoutItsPictureFailsAndLeavesItsSlotFree)
{
    QFile::remove(folder.path() + "/skins/pm-box.jpg");
    EXPECT_THROW(GetFreeMsgWindow(), platform::RuntimeError);
    EXPECT_EQ(PmWindow(1), nullptr);
    folder.write("skins/pm-box.jpg", frmcontest::TinyJpeg());
    EXPECT_EQ(GetFreeMsgWindow(), 1);
}

// --- Writing in a window ------------------------------------------------------------------

TEST_F(PrivateMessages, WireFormEscapesBlanksAndLineBreaksBothWays)
{
    struct Case {
        QString text;
        QString field;
    };
    const Case cases[] = {
        {"hello", "hello"},
        {"two words", "two%20words"},
        {"a  b", "a%20%20b"},
        {"one\r\ntwo", "one%50two"},
        {"<b>x</b> &amp;", "<b>x</b>%20&amp;"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncodePmText(c.text), c.field) << c.text.toStdString();
        EXPECT_EQ(DecodePmText(c.field), c.text) << c.field.toStdString();
    }
    // Lone line breaks go out as breaks too.
    EXPECT_EQ(EncodePmText("a\nb\rc"), "a%50b%50c");
}

TEST_F(PrivateMessages, EnterSendsTheTidiedLineAndShowsItUnderTheOwnNick)
{
    frmMsgWind *w = open(QStringLiteral("bob"));
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "bob - Private Message");

    w->chatout->setText(QStringLiteral("  hello    there <b>you</b> "));
    pressKey(w->chatout, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_TRUE(server.expectLine(QStringLiteral("PM bob hello%20there%20<b>you</b>")));
    EXPECT_EQ(w->chatout->text(), "");
    const QString shown = QStringLiteral("<alice> hello there <b>you</b>\r\n");
    EXPECT_EQ(w->chatin->Text(), shown);
    EXPECT_EQ(colourAt(*w->chatin, 0), vbRed);
    EXPECT_EQ(colourAt(*w->chatin, 8), vbWhite);

    // The send button is Enter.
    w->chatout->setText(QStringLiteral("again"));
    w->trigger_send_Click();
    EXPECT_TRUE(server.expectLine(QStringLiteral("PM bob again")));
    EXPECT_EQ(w->chatin->Text(), shown + "<alice> again\r\n");
}

TEST_F(PrivateMessages, InputThatIsNotSent)
{
    frmMsgWind *w = open(QStringLiteral("bob"));
    // Only blanks: nothing goes out and the box keeps them.
    w->chatout->setText(QStringLiteral("    "));
    w->trigger_send_Click();
    EXPECT_EQ(w->chatout->text(), "    ");
    // A line holding the character 3 is left alone, Escape included.
    w->chatout->setText(QStringLiteral("hi") + QChar(3));
    w->trigger_send_Click();
    pressKey(w->chatout, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(w->isClosed());
    expectNothingSent();
    EXPECT_EQ(w->chatin->Text(), "");

    // Ctrl+V types a blank instead of pasting (but only after some text).
    w->chatout->setText(QStringLiteral("hi"));
    pressKey(w->chatout, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(w->chatout->text(), "hi ");
}

TEST_F(PrivateMessages, EscapeInEitherBoxClosesTheWindow)
{
    frmMsgWind *a = open(QStringLiteral("bob"));
    pressKey(a->chatout, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_TRUE(a->isClosed());
    frmMsgWind *b = open(QStringLiteral("carol"));
    pressKey(b->chatin, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_TRUE(b->isClosed());
    EXPECT_TRUE(testutil::waitUntil([] {
        int loaded = 0;
        PmWindowPool().forEachLoaded([&](int, frmMsgWind *) { ++loaded; });
        return loaded == 0;
    }));
}

// --- Receiving ------------------------------------------------------------------------------

TEST_F(PrivateMessages, MessageGoesIntoEveryOpenWindowOfItsSenderAsPlainText)
{
    frmMsgWind *bob1 = open(QStringLiteral("bob"));
    frmMsgWind *bob2 = open(QStringLiteral("bob"));
    frmMsgWind *other = open(QStringLiteral("Bob"));  // the tag must match exactly
    serve({"INPM bob 7 <b>hi</b>%20&amp;%50next%20line"});

    const QString shown = QStringLiteral("<bob> <b>hi</b> &amp;\r\nnext line\r\n");
    EXPECT_EQ(bob1->chatin->Text(), shown);
    EXPECT_EQ(bob2->chatin->Text(), shown);
    EXPECT_EQ(colourAt(*bob1->chatin, 0), clrLightBlue);
    EXPECT_EQ(colourAt(*bob1->chatin, 6), vbWhite);
    for (int i = 0; i < bob1->chatin->Length(); ++i) {
        QTextCursor c(bob1->chatin->document());
        c.setPosition(bob1->chatin->toDocPos(i) + 1);
        EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold) << i;
    }
    // Delivered: nothing waits, nothing is answered.
    EXPECT_EQ(other->chatin->Text(), "");
    EXPECT_TRUE(pendingLines().isEmpty());
    EXPECT_FALSE(folder.exists("msgs/1.tmf"));
    EXPECT_EQ(gintPendingMsgCount, 0);
}

TEST_F(PrivateMessages, WithoutAWindowTheMessageWaitsInTheListAndAFile)
{
    folder.write("msgs/1.tmf", "left from an earlier run\r\nsecond line\r\n");
    serve({"INPM carol 12 a%20b%50c", "INPM carol 12 <i>again</i>"});

    EXPECT_EQ(pendingLines(), QStringList({"1 carol", "2 carol"}));
    EXPECT_EQ(folder.read("msgs/1.tmf"), "a%20b%50c\r\n");
    EXPECT_EQ(folder.read("msgs/2.tmf"), "<i>again</i>\r\n");
    EXPECT_EQ(sounds.count("pm.wav"), 1) << "one sound for messages within a second";
    EXPECT_EQ(lobbyChat().count("carol sent you a private message."), 2) << lobbyChat().toStdString();
    EXPECT_TRUE(lobbyChat().startsWith("<Message> carol sent you a private message.")) << lobbyChat().toStdString();
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(PrivateMessages, PendingSoundPlaysAtMostOnceASecond)
{
    platform::FakeClockGuard clock;
    ResetAwayReplies();
    serve({"INPM carol 1 a", "INPM carol 1 b"});
    EXPECT_EQ(sounds.count("pm.wav"), 1);
    clock->advance(999);
    serve({"INPM carol 1 c"});
    EXPECT_EQ(sounds.count("pm.wav"), 1);
    clock->advance(1);
    serve({"INPM carol 1 d", "INPM dave 2 e"});
    EXPECT_EQ(sounds.count("pm.wav"), 2);
    EXPECT_EQ(pendingLines().size(), 5) << "every message waits, sound or not";
}

TEST_F(PrivateMessages, AFloodIsBoundedAndNothingIsLost)
{
    // A flood many times the waiting list's bound in one write: such floods
    // used to be stored one file each, with a sound each, for minutes. Now the
    // first ones wait, the rest are shown in the lobby, and the client answers
    // at once afterwards. (Sixteen times the bound shows it as well as more
    // would, and stays quick in the sanitizer build on a busy machine.)
    const int kFlood = 5000;
    QByteArray flood;
    for (int i = 1; i <= kFlood; ++i)
        flood += testsupport::encodeWireLine(QString("INPM mallory 9 flood%20number%50%1").arg(i), 7);
    QElapsedTimer timer;
    timer.start();
    server.sendRaw(flood);
    server.sendLine("PING");
    ASSERT_TRUE(server.expectLine("PING", 110000));
    EXPECT_LT(timer.elapsed(), 110000) << "a generous bound";

    EXPECT_EQ(pendingLines().size(), kMaxPendingMessages);
    EXPECT_EQ(pendingLines().last(), QString("%1 mallory").arg(kMaxPendingMessages));
    EXPECT_EQ(QDir(folder.path() + "/msgs").entryList(QDir::Files).size(), kMaxPendingMessages);
    EXPECT_EQ(folder.read(QString("msgs/%1.tmf").arg(kMaxPendingMessages)),
              QString("flood%20number%50%1\r\n").arg(kMaxPendingMessages).toLatin1());
    // Past the bound a message is a notice line of its own, line break and all.
    EXPECT_TRUE(lobbyChat().contains(QString("mallory flood number %1").arg(kFlood))) << lobbyChat().right(300).toStdString();
    EXPECT_LE(sounds.count("pm.wav"), 1 + timer.elapsed() / kPendingSoundIntervalMs);

    // Reading waiting messages makes room again.
    lobby->lstpending->setCurrentRow(0);
    lobby->lstpending_DblClick();
    EXPECT_EQ(pendingLines().size(), 0) << "every line of the sender opens at once";
    serve({"INPM dave 4 after"});
    EXPECT_EQ(pendingLines().size(), 1);
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(PrivateMessages, MissingFolderLosesOnlyTheFile)
{
    QDir(folder.path() + "/msgs").removeRecursively();
    folder.write("wavs/pm.wav", "RIFF");
    serve({"INPM carol 12 hello"});
    EXPECT_EQ(pendingLines(), QStringList({"1 carol"}));
    EXPECT_EQ(sounds.count("pm.wav"), 1);
    EXPECT_TRUE(lobbyChat().contains("carol sent you a private message."));
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(PrivateMessages, ClosedWindowNeverReceivesAndItsSlotIsReused)
{
    frmMsgWind *bob = open(QStringLiteral("bob"));
    const int slot = bob->Slot();
    QPointer<frmMsgWind> closed(bob);
    // The message comes in after the close but before the window is gone
    // (its queued destruction is held back meanwhile).
    HoldQueuedCalls hold;
    bob->installEventFilter(&hold);
    bob->trigger_close_Click();
    lobby::inpm(*con, QStringLiteral("INPM bob 3 still%20there?"));
    ASSERT_FALSE(closed.isNull());
    EXPECT_EQ(closed->chatin->Text(), "");
    EXPECT_EQ(pendingLines(), QStringList({"1 bob"}));

    PmWindowPool().unload(slot);
    frmMsgWind *again = open(QStringLiteral("bob"));
    EXPECT_EQ(again->Slot(), slot);
    serve({"INPM bob 3 now"});
    EXPECT_EQ(again->chatin->Text(), "<bob> now\r\n");
    EXPECT_EQ(pendingLines(), QStringList({"1 bob"}));
}

TEST_F(PrivateMessages, AwayReplyGoesOncePerSenderIn30Seconds)
{
    setOptions("[Options]\r\nSounds=1\r\n[Away]\r\nStatus=1\r\nReason=gone%20fishing\r\n");
    frmMsgWind *dave = open(QStringLiteral("dave"));

    server.sendLine(QStringLiteral("INPM bob 1 hi"));
    EXPECT_TRUE(server.expectLine(QStringLiteral("PM bob gone%20fishing")));
    // Another client's away reply, ten seconds later: not answered again.
    clock->advance(10000);
    serve({"INPM bob 1 I%20am%20away%20too"});
    // Another sender is answered, and an open window still shows the message.
    server.sendLine(QStringLiteral("INPM dave 2 hello"));
    EXPECT_TRUE(server.expectLine(QStringLiteral("PM dave gone%20fishing")));
    serve({});
    EXPECT_EQ(dave->chatin->Text(), "<dave> hello\r\n");
    // Every message is still delivered or queued.
    EXPECT_EQ(pendingLines(), QStringList({"1 bob", "2 bob"}));

    // Just under the interval: still quiet; at 30 seconds: answered again.
    clock->advance(19999);
    serve({"INPM bob 1 ping"});
    clock->advance(1);
    server.sendLine(QStringLiteral("INPM bob 1 pong"));
    EXPECT_TRUE(server.expectLine(QStringLiteral("PM bob gone%20fishing")));
    serve({});
    EXPECT_EQ(pendingLines().size(), 4);
}

TEST_F(PrivateMessages, EmptyAwayReasonStillAnswers)
{
    setOptions("[Away]\r\nStatus=1\r\n");
    server.sendLine(QStringLiteral("INPM bob 1 hi"));
    EXPECT_TRUE(server.expectLine(QStringLiteral("PM bob ")));
    serve({});
    EXPECT_EQ(pendingLines(), QStringList({"1 bob"}));
}

TEST_F(PrivateMessages, IgnoredSenderLeavesNoTraceEvenWhileAway)
{
    setOptions("[Options]\r\nSounds=1\r\n[Away]\r\nStatus=1\r\nReason=away\r\n[Ignore]\r\nbob=1\r\n");
    frmMsgWind *w = open(QStringLiteral("bob"));
    sounds.clear();
    lobby->chatin->setText(QString());
    serve({"INPM bob 1 hi"});
    EXPECT_EQ(w->chatin->Text(), "");
    EXPECT_TRUE(pendingLines().isEmpty());
    EXPECT_EQ(lobbyChat(), "");
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_EQ(gintPendingMsgCount, 0);

    // "0" (unignored) lets the message through.
    setOptions("[Ignore]\r\nbob=0\r\n");
    serve({"INPM bob 1 hi"});
    EXPECT_EQ(w->chatin->Text(), "<bob> hi\r\n");
}

TEST_F(PrivateMessages, FixedRefusalForTheOneNickUnlessAway)
{
    gstrNick = QStringLiteral("QuillSark");
    folder.write("config/QuillSark.kvc", "");
    server.sendLine(QStringLiteral("INPM bob 1 hi"));
    EXPECT_TRUE(server.expectLine(QStringLiteral(
        "PM bob Due%20to%20insults,%20complaints,%20and%20so%20forth,%20Quillsark%20is%20no%20longer%20accepting%20"
        "PMs.%20%20If%20you%20wish%20to%20talk%20to%20him,%20try%20to%20do%20so%20by%20chat.%20%20Otherwise,%20"
        "direct%20issues%20and%20complaints%20to%20other%20administrators.")));
    serve({});
    EXPECT_TRUE(pendingLines().isEmpty());

    // Away: the away reply instead, and the message is kept.
    folder.write("config/QuillSark.kvc", "[Away]\r\nStatus=1\r\nReason=brb\r\n");
    server.sendLine(QStringLiteral("INPM bob 1 hi"));
    EXPECT_TRUE(server.expectLine(QStringLiteral("PM bob brb")));
    serve({});
    EXPECT_EQ(pendingLines(), QStringList({"1 bob"}));
}

TEST_F(PrivateMessages, MalformedLinesNeverBreakTheSession)
{
    serve({"INPM", "INPM bob", "INPM bob 1", "INPM  1 %5"});
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(pendingLines().size(), 4);
}
