// The lobby's chat input line over a scripted server: what a typed line sends,
// the commands, logging, away mode and the flood control.
#include "lobby/chatinput.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "lobby/chatlog.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// The tests below quote these texts word for word, in the warning boxes and in the chat display,
// so a value changed here must be changed there too.
const QByteArray kChatTexts =
    "floodtimer=Slow down or you will be removed.\r\n"
    "floodkick=You were removed for flooding.\r\n"
    "noadminqc=Only administrators look up keywords.\r\n"
    "nokeywordqc=Name a keyword.\r\n"
    "doesntexist=is not here.\r\n"
    "backmode=You are back.\r\n";
const QByteArray kChatBlocks =
    "flooding=Flooding\r\n"
    "back=Back\r\n";

// Gives each test a client connected to the scripted server, with the lobby loaded, its input
// enabled and two players listed. Tests press keys in the input box and then compare what the
// server received with what the display and the box hold.
class ChatInput : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        // The language file replaces the folder's own, so that the flood and command messages have
        // known wording.
        folder.write("data/english.clt", frmcontest::LanguageWith(kChatTexts, kChatBlocks));
        gstrNick = QStringLiteral("alice");
        con = &connectTo(server);
        lobby = &Forms::get<frmchildchat>();
        EnableChatInput();
        // One entry carries a rank mark and the other does not. The command cases name bob without
        // the mark and in capitals, so the lookup has to cope with both.
        lobby->playerlist->AddItem(QStringLiteral("+bob"));
        lobby->playerlist->AddItem(QStringLiteral("carol"));
    }

    void TearDown() override
    {
        // The away mode test loads the menu form through Forms::get. Unloading it here, before the
        // base class tears down, keeps a checked away item from reaching the next test.
        Forms::unload<frmmenu>();
        FrmConTest::TearDown();
    }

    void key(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
    {
        // sendEvent delivers the key at once, so the box has finished handling it when this
        // returns and a test can check the result on the next line.
        QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(lobby->chatout, &press);
    }
    // Types text one key at a time, as the keyboard would.
    void type(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character beyond the basic plane arrives as one key.
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            // Each press carries its character as event text with key code 0. A surrogate pair
            // goes as one two-unit text, and the step after it skips the second half.
            key(0, Qt::NoModifier, text.mid(i, n));
            i += n - 1;
        }
    }
    void enter(const QString &text)
    {
        type(text);
        key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }

    // Every line the client sent from here on, up to a marker sent now.
    QStringList sentLines()
    {
        // The marker travels over the same connection as the client's own lines, so whatever was
        // sent earlier arrives before it. Reading uses the lines up, so a second call returns only
        // what was sent since the first. A null line also ends the loop, so a missing marker gives
        // a short list instead of an endless wait.
        con->SendToServer(QStringLiteral("MARK"));
        QStringList lines;
        for (QString line = server.nextLine(); !line.isNull() && line != "MARK"; line = server.nextLine())
            lines << line;
        return lines;
    }

    QString display() const { return lobby->chatin->Text(); }

    platform::FakeClockGuard clock;  // before the lobby, so its timers run on it
    testsupport::ScriptedServer server;
    // Both forms belong to Forms. The flood kick unloads them, and from then on neither pointer
    // may be used.
    frmCon *con = nullptr;
    frmchildchat *lobby = nullptr;
};

TEST_F(ChatInput, TypedLineGoesOutTidiedAndIsNotShownUntilItComesBack)
{
    // Outer blanks are dropped and each inner run shrinks to one, so three blanks before "luck"
    // and two before "everyone" both go out as single blanks.
    enter(QStringLiteral("   good   luck  everyone   "));
    EXPECT_EQ(sentLines(), QStringList{"CHAT good luck everyone"});
    EXPECT_EQ(lobby->chatout->text(), "");
    EXPECT_FALSE(display().contains("good")) << "the server's echo shows it";
    EXPECT_EQ(lobby->chatin->SelColor(), 0xFFFFFF);
    // The count goes up by one for the entered line.
    EXPECT_EQ(gintFloodCount, 1);

    // Ctrl+Enter sends as well.
    type(QStringLiteral("again"));
    key(Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\n"));
    EXPECT_EQ(sentLines(), QStringList{"CHAT again"});
}

TEST_F(ChatInput, LinesThatMayNotGoOutStayInTheBoxAndSendNothing)
{
    // A blank line and the "!newdeck" forms are refused before anything happens: nothing is sent,
    // counted or reported. The box is emptied on each pass because the refused line is still in
    // it.
    for (const QString &typed : {QString(), QStringLiteral("    "), QStringLiteral("!newdeck please"),
                                 QStringLiteral("!newdeck")}) {
        SCOPED_TRACE(typed.toStdString());
        lobby->chatout->clear();
        enter(typed);
        EXPECT_EQ(sentLines(), QStringList{});
        // The text stays exactly as typed, so four blanks are still four blanks and have not been
        // tidied.
        EXPECT_EQ(lobby->chatout->text(), typed);
    }
    EXPECT_EQ(gintFloodCount, 0) << "nothing was entered";
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(ChatInput, CtrlVInALineWithTextTypesABlank)
{
    type(QStringLiteral("abc"));
    // Character 22 is the control code that comes with Ctrl+V. It must become a blank whatever the
    // clipboard holds, hence "abc d".
    key(Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    type(QStringLiteral("d"));
    EXPECT_EQ(lobby->chatout->text(), "abc d");
}

TEST_F(ChatInput, CtrlAEmptiesTheChatDisplayOnly)
{
    lobby->addmsg(QStringLiteral("an old line"), 0xFFFFFF);
    type(QStringLiteral("draft"));
    key(Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(display(), "");
    EXPECT_EQ(lobby->chatout->text(), "draft");
    // A Qt line edit normally selects all its text on Ctrl+A, so an empty selection shows that the
    // key was taken before the box could act on it.
    EXPECT_EQ(lobby->chatout->selectedText(), "") << "the key does nothing in the line itself";
    EXPECT_EQ(sentLines(), QStringList{});
}

TEST_F(ChatInput, CharactersTheWireCannotCarryAreNotTyped)
{
    // e-acute and the euro sign are in the code page; omega and the emoji are not.
    type(QStringLiteral("caf\u00E9 \u03A9\u20AC") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("!"));
    EXPECT_EQ(lobby->chatout->text(), QStringLiteral("caf\u00E9 \u20AC!"));

    // A paste keeps the rest of its characters; control characters stay out.
    lobby->chatout->insert(QStringLiteral(" x\u03A9y\bz\r\n"));
    EXPECT_EQ(lobby->chatout->text(), QStringLiteral("caf\u00E9 \u20AC! xyz"));

    key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The accented letter and the euro sign must also survive the trip to the server, not just
    // appear in the box.
    EXPECT_EQ(sentLines(), QStringList{QStringLiteral("CHAT caf\u00E9 \u20AC! xyz")});
}

// One typed command with the rights of the player who types it and the traces it must leave on the
// wire, in the display and in the box.
struct CommandCase {
    const char *typed;
    bool admin;
    QStringList sent;
    const char *shown;     // text the display must hold afterwards ("" = nothing written)
    bool keptInBox;        // the line stays for correction
};

TEST_F(ChatInput, Commands)
{
    // In the moderation rows the nick goes out as typed and the reason is tidied first, then its
    // blanks become %20, so "spamming  the   room" is sent as "spamming%20the%20room". A keyword
    // lookup sends its chat line first and the KEYWORD request second. "/ban" in the middle of a
    // sentence holds the line back as well, so "i got /banned once" sends nothing.
    const CommandCase cases[] = {
        {"?? cards", false, {"CHAT ?? cards"}, "Only administrators look up keywords.", false},
        {"?? cards", true, {"CHAT ?? cards", "KEYWORD cards"}, "", false},
        {"??", true, {"CHAT ??"}, "Name a keyword.", false},
        {"/me waves", false, {"CHAT /me waves"}, "", false},
        {"/action dances", false, {"CHAT /action dances"}, "", false},
        {"/kick BOB spamming  the   room", true, {"KICK BOB spamming%20the%20room"}, "", false},
        {"/warn carol mind your words", true, {"WARN carol mind%20your%20words"}, "", false},
        {"/ban carol cheating", true, {"BAN carol cheating"}, "", false},
        {"/kick bob spamming", false, {}, "", false},  // not an administrator: silence
        {"/warn bob", true, {}, "", true},            // no reason
        {"/ban dave rude", true, {}, "--> dave is not here.", true},
        {"/where dave", false, {"WHERE dave"}, "", false},
        {"/where", false, {"WHERE "}, "", false},
        {"i got /banned once", false, {}, "", false},
        {"/admin", false, {}, "", false},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.typed);
        // Administrator rights are stored as -1, and 0 means an ordinary player.
        gintAdmin = c.admin ? -1 : 0;
        // There are more than five cases, so without this reset the fifth entered line would raise
        // the flood warning and the check for no boxes at the end would fail.
        gintFloodCount = 0;
        lobby->chatin->setText(QString());
        lobby->chatout->clear();
        enter(QString::fromLatin1(c.typed));
        EXPECT_EQ(sentLines(), c.sent);
        // An empty expectation is a strict one: the display must hold nothing at all, which is why
        // it is cleared before each case.
        if (*c.shown)
            EXPECT_TRUE(display().contains(QLatin1String(c.shown))) << display().toStdString();
        else
            EXPECT_EQ(display(), "");
        // A line left for correction stays in its tidied form, unlike a refused blank line, which
        // keeps its blanks.
        EXPECT_EQ(lobby->chatout->text(), c.keptInBox ? TidySpaces(QString::fromLatin1(c.typed)) : QString());
    }
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(ChatInput, EveryEnteredLineIsLoggedWhenLoggingIsOn)
{
    // LogLine does not create the folder, so it has to exist before a line can be logged.
    folder.write("logs/.keep", "");
    const QString log = ChatLogPath(QStringLiteral("mainchat"), platform::Clock::instance().now());

    enter(QStringLiteral("not yet"));
    EXPECT_FALSE(QFile::exists(log)) << "logging is off";

    // The option file is written while the lobby is already open and the very next line is logged,
    // so the setting must be read for each line and not kept from loading.
    folder.write("config/alice.kvc", "[Options]\r\nChatlog=1\r\n");
    enter(QStringLiteral("hello  there"));
    enter(QStringLiteral("/where carol"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLatin1(f.readAll());
    // The log holds the tidied text, with one blank where two were typed.
    EXPECT_TRUE(logged.contains("alice>> hello there\r\n")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("alice>> /where carol\r\n")) << "commands are logged too";
    EXPECT_FALSE(logged.contains("not yet"));
}

TEST_F(ChatInput, AnEnteredLineEndsAwayModeButALineLeftForCorrectionDoesNot)
{
    frmmenu &menu = Forms::get<frmmenu>();
    menu.mnuawayon->setChecked(true);
    // Rights are needed here, because an ordinary player's "/warn" is dropped in silence and its
    // line does not stay in the box.
    gintAdmin = -1;

    enter(QStringLiteral("/warn bob"));  // no reason: left in the box
    EXPECT_EQ(sentLines(), QStringList{});
    EXPECT_TRUE(menu.mnuawayon->isChecked());

    // The refused command is still in the box, and typing would otherwise add to it.
    lobby->chatout->clear();
    enter(QStringLiteral("back now"));
    // The entered line goes out first and the announcement follows it. The extra parentheses keep
    // the macro from splitting the list at its comma.
    EXPECT_EQ(sentLines(), (QStringList{"CHAT back now", "CHAT /me is back."}));
    EXPECT_FALSE(menu.mnuawayon->isChecked());
}

TEST_F(ChatInput, FloodWarningThenKick)
{
    // Three different values, so that the QUIT line at the end shows which number stands where.
    gintTopBannerClicks = 2;
    gintBottomBannerClicks = 3;
    glngAdminMinutes = 7;

    for (int i = 1; i <= 4; ++i)
        enter(QStringLiteral("line %1").arg(i));
    EXPECT_TRUE(boxes.records().empty());
    // The fifth line goes out, the warning comes, and its command still runs.
    enter(QStringLiteral("?? cards"));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].title, "Flooding");
    EXPECT_EQ(boxes.records()[0].text, "Slow down or you will be removed.");
    EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly | platform::vbCritical);
    EXPECT_TRUE(display().contains("Only administrators look up keywords."));
    // The warning sets its flag and starts the count again at 0, so another five lines are needed
    // to reach the next limit.
    EXPECT_EQ(gintFloodWarned, 1);
    EXPECT_EQ(gintFloodCount, 0);
    EXPECT_EQ(sentLines(), (QStringList{"CHAT line 1", "CHAT line 2", "CHAT line 3", "CHAT line 4",
                                        "CHAT ?? cards"}));

    // Within the same period, five more lines end the run.
    for (int i = 1; i <= 4; ++i)
        enter(QStringLiteral("again %1").arg(i));
    EXPECT_EQ(boxes.records().size(), 1u);
    EXPECT_FALSE(platform::programEnded());
    // This is the fifth line since the warning. With the flag still set, reaching the limit ends
    // the program instead of warning again.
    enter(QStringLiteral("last"));
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_EQ(boxes.records()[1].title, "Flooding");
    EXPECT_EQ(boxes.records()[1].text, "You were removed for flooding.");
    EXPECT_EQ(boxes.records()[1].style, platform::vbOKOnly | platform::vbCritical);
    EXPECT_TRUE(platform::programEnded());
    EXPECT_EQ(Forms::loaded<frmchildchat>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmCon>(), nullptr);

    ASSERT_TRUE(server.waitForDisconnect());
    // The connection form is gone, so no marker can be sent, and the lines are taken from the
    // server once the client has left. The last line still goes out, followed by the kick notice
    // and then QUIT with the top banner clicks, bottom banner clicks and administrator minutes.
    EXPECT_EQ(server.pending(), (QStringList{"CHAT again 1", "CHAT again 2", "CHAT again 3", "CHAT again 4", "CHAT last",
                                 "CHAT /me has been kicked for flooding.", "QUIT 2 3 7"}));
}

TEST_F(ChatInput, TheFloodPeriodRunsOnItsOwnAndItsEndStartsTheCountAgain)
{
    // The period began when the lobby loaded; lines do not restart it.
    clock->advance(15000);
    for (int i = 1; i <= 4; ++i)
        enter(QStringLiteral("early %1").arg(i));
    EXPECT_EQ(gintFloodCount, 4);
    // 15 seconds and these 5 make 20 since the lobby loaded, which ends the period. Had the early
    // lines restarted it, the count would still be 4 here.
    clock->advance(5000);
    EXPECT_EQ(gintFloodCount, 0);
    for (int i = 1; i <= 4; ++i)
        enter(QStringLiteral("late %1").arg(i));
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(gintFloodWarned, 0);

    // Nine lines have been entered in all, but this is only the fifth since the reset, so it
    // brings the first warning and not the kick.
    enter(QStringLiteral("one too many"));
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "Slow down or you will be removed.");
    EXPECT_FALSE(platform::programEnded());
}

TEST(ChatInputPieces, ModerationReason)
{
    // The reason is what follows the command and the nick. When nothing follows, with or without a
    // trailing blank, or when there is no nick either, the result is empty.
    struct Row {
        const char *text, *command, *nick, *reason;
    } rows[] = {
        {"/kick bob spamming the room", "/kick", "bob", "spamming the room"},
        {"/warn bob x", "/warn", "bob", "x"},
        {"/warn bob", "/warn", "bob", ""},
        {"/warn bob ", "/warn", "bob", ""},
        {"/ban", "/ban", "", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ModerationReason(r.text, r.command, r.nick), QString::fromLatin1(r.reason)) << r.text;
}

}  // namespace
