// The staff chat: lines as the server relays them, the chat log, typing and
// sending, the keys of the display, the bounds of the display and of the
// request list, staff warnings in the lobby, and the window's own life.
#include "tests/admin/admin_fixture.h"

#include "core/session.h"
#include "lobby/chatlog.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/program.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using namespace admintest;
using testutil::colourAt;

// Adds an open staff window and a log folder to the staff client. The window is shown because
// closing it works differently for a visible and a hidden one.
class AdminChat : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        QDir().mkpath(folder.path() + "/logs");
        window = &Forms::get<frmadmin>();
        window->show();
    }
    QString display() const { return window->chatin->Text(); }
    // ChatLogPath's result is turned into a path relative to the test folder, which is what
    // folder.read is given. The day comes from the same clock that the fixture holds still, so the
    // name cannot change at midnight.
    QString todaysLog() const
    {
        return QString::fromLatin1(folder.read(
            QDir(folder.path()).relativeFilePath(ChatLogPath("adminchat", platform::Clock::instance().now()))));
    }
    // sendEvent delivers straight to the target and returns when it has been handled, so a test
    // can check the result at once and the widget needs no focus.
    void press(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &e);
    }
    // Replaces whatever the input held, then presses Return with the "\r" a real key press
    // carries.
    void typeLine(const QString &text)
    {
        window->chatout->setText(text);
        press(window->chatout, Qt::Key_Return, Qt::NoModifier, "\r");
    }

    platform::FakeClockGuard clock;
    frmadmin *window = nullptr;
};

TEST_F(AdminChat, RelayedLinesAreSpokenLinesOrGreenActionsAndGoToTheLogWhenAsked)
{
    // The options are rewritten here while the client is already connected, and again further
    // down; both times the change counts from the next served line.
    folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\nAdminChatlog=1\r\n[Ignore]\r\ncarol=1\r\n");
    // An encoded blank and plain blanks both arrive: "hi%20there  you" is shown as "hi there  you"
    // plus a closing blank. A sender without words still gives a line, while the last two lines
    // have no sender and give none.
    serve({"ADMINCHAT bob hi%20there  you", "ADMINCHAT bob /me waves", "ADMINCHAT carol psst", "ADMINCHAT dave",
           "ADMINCHAT ", "ADMINCHAT"});
    EXPECT_EQ(display(), "<<bob>> hi there  you \r\n*** bob waves\r\n<<dave>>  \r\n");
    // The first line is 24 characters long with its "\r\n", so offset 24 is the first star of the
    // action line.
    const int action = int(QStringLiteral("<<bob>> hi there  you \r\n").size());
    EXPECT_EQ(colourAt(*window->chatin, action), platform::vbGreen);
    // Offset 0 is a bracket and offset 2 the first letter of the name, which have different
    // colours.
    EXPECT_EQ(colourAt(*window->chatin, 0), platform::vbRed);
    EXPECT_EQ(colourAt(*window->chatin, 2), platform::vbWhite);
    // The ignored sender is not shown but logged; "/me " stays in the log.
    const QString log = todaysLog();
    for (const char *line : {"bob>> hi there  you", "bob>> /me waves", "carol>> psst", "dave>> "})
        EXPECT_TRUE(log.contains(line)) << line << " in " << log.toStdString();
    // Four line ends mean four entries: the two lines without a sender are not logged either.
    EXPECT_EQ(log.count("\r\n"), 4);

    // Without the option nothing is logged; outside the lobby nothing shown.
    folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
    serve({"ADMINCHAT bob unlogged"});
    EXPECT_FALSE(todaysLog().contains("unlogged"));
    gintSessionState = 0;
    serve({"ADMINCHAT bob early"});
    EXPECT_FALSE(display().contains("early"));
    // The admin display only: the lobby chat shows none of it.
    EXPECT_EQ(chatText(), "");
}

// Covers three outcomes of Enter: sent and cleared, cleared without sending, and left alone
// because there are only blanks.
TEST_F(AdminChat, EnterSendsTheTidiedLineButNeverAStaffCommandAndEndsAwayMode)
{
    struct Case {
        const char *typed;
        const char *sent;      // nullptr: nothing
        const char *leftOver;  // in the input afterwards
    };
    // Outer blanks go and a double blank becomes one before the rest is encoded. A staff command
    // is caught anywhere in the line, so "please /bans now" is held back, but only in small
    // letters: "/Ban is fine" goes out.
    const Case cases[] = {
        {"hello  there", "ADMINCHAT hello%20there", ""},
        {" spaced out ", "ADMINCHAT spaced%20out", ""},
        {"   ", nullptr, "   "},
        {"please /bans now", nullptr, ""},
        {"/kick bob", nullptr, ""},
        {"see /soldcards", nullptr, ""},
        {"/Ban is fine", "ADMINCHAT /Ban%20is%20fine", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typeLine(c.typed);
        // Waiting until the connection is quiet is what makes an empty list mean that nothing was
        // sent.
        EXPECT_EQ(linesUntilQuiet(), c.sent ? QStringList{c.sent} : QStringList{});
        EXPECT_EQ(window->chatout->text(), c.leftOver);
    }
    // The sender's own line is not written: it comes back from the server.
    EXPECT_EQ(display(), "");
}

TEST_F(AdminChat, ThePasteKeyTypesABlankInALineThatHoldsText)
{
    QApplication::clipboard()->setText("pasted");
    window->chatout->setText("ab");
    window->chatout->setCursorPosition(2);
    // Ctrl+V carries character 22 as its text. With "ab" in the line the key adds one blank and
    // the clipboard is not used.
    press(window->chatout, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(window->chatout->text(), "ab ");
    window->chatout->clear();
    press(window->chatout, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    EXPECT_EQ(window->chatout->text(), "pasted") << "an empty line takes the paste";
}

// The display passes printable keys on to the input line. The control keys carry the characters 3,
// 22 and 8 for C, V and H, and these must not end up in the line, where they would be sent along
// with it.
TEST_F(AdminChat, KeysInTheDisplayTypeIntoTheLineButNoControlCharacterEverDoes)
{
    window->chatin->setText("copy me\r\n");
    window->chatout->setText("x");
    press(window->chatin, Qt::Key_A, Qt::NoModifier, "a");
    press(window->chatin, Qt::Key_Exclam, Qt::NoModifier, "!");
    EXPECT_EQ(window->chatout->text(), "xa!");
    EXPECT_EQ(display(), "copy me\r\n") << "typing never changes the display";

    // Copy copies the display's selection; it and every other control key
    // leave the line as it was.
    window->chatin->selectAll();
    // Emptied first, so that text left from an earlier test cannot pass for the copy.
    QApplication::clipboard()->clear();
    press(window->chatin, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("copy me"));
    press(window->chatin, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    press(window->chatin, Qt::Key_Return, Qt::NoModifier, "\r");
    press(window->chatin, Qt::Key_H, Qt::ControlModifier, QString(QChar(8)));
    EXPECT_EQ(window->chatout->text(), "xa!");
    // So a line typed after a copy is still sent.
    press(window->chatout, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(linesUntilQuiet(), QStringList{"ADMINCHAT xa!"});
}

// Sends far more than the window may hold, once as chat and once as requests, and checks that the
// newest chat survives while surplus requests are refused.
TEST_F(AdminChat, AFloodKeepsTheDisplayAndTheRequestListBounded)
{
    // 40 times 5 characters make 200. With "<<bob99>> " in front and " \r\n" behind, a shown line
    // has 213 characters, so the 220 used below is a little more than one line. The bound thus
    // allows about two lines above the trimming mark.
    const QString words = QString("word ").repeated(40);
    // The second round starts from a display that has already been trimmed, which shows that the
    // trimming goes on working.
    for (int round = 0; round < 2; ++round) {
        QStringList lines;
        for (int i = 0; i < 100; ++i)
            lines << QString("ADMINCHAT bob%1 %2").arg(i).arg(EncodeBlanks(words));
        serve(lines);
        EXPECT_LE(window->chatin->Length(), kChatTrimAbove + 2 * 220) << "round " << round;
    }
    EXPECT_TRUE(display().endsWith("<<bob99>> " + words + " \r\n"));

    // The last 50 requests find the list full, yet the notice about it must appear once and not 50
    // times.
    QStringList requests;
    for (int i = 0; i < frmadmin::kMostRequests + 50; ++i)
        requests << QString("SPREQUEST 1 %1 player%2").arg(i).arg(i);
    serve(requests);
    EXPECT_EQ(window->lstrequests->count(), frmadmin::kMostRequests);
    EXPECT_EQ(display().count("The request list is full"), 1) << "said once";
    // Room again once a line goes.
    serve({"REMOVETRIGGER SPGP 0 player0", "SPREQUEST 2 9 late"});
    EXPECT_TRUE(window->Requests().contains("SPTOKEN 9 late"));
}

// The sender's name decides whether the warning is ignored, as carol's is, but it is never written
// to the chat.
TEST_F(AdminChat, StaffWarningsAreRedLobbyNoticesWithoutTheStaffName)
{
    folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n[Ignore]\r\ncarol=1\r\n");
    serve({"ADMINWARN bob Please%20keep%20it%20civil", "ADMINWARN carol ignored"});
    EXPECT_TRUE(chatText().startsWith("<Admin>  Please keep it civil ")) << chatText().toStdString();
    EXPECT_FALSE(chatText().contains("ignored"));
    EXPECT_FALSE(chatText().contains("bob"));
    EXPECT_EQ(colourAt(*lobby->chatin, 0), platform::RGB(255, 0, 0));
    EXPECT_TRUE(played(sndWarning));
    gintSessionState = 0;
    lobby->chatin->setText(QString());
    serve({"ADMINWARN bob early"});
    EXPECT_EQ(chatText(), "");
}

// Besides its answer, userexist writes the notice into the staff display when the player is
// missing. The rank symbol in "@Bob" does not count in the comparison.
TEST_F(AdminChat, UserExistFindsAListedPlayerInAnyCaseAndSaysSoWhenNot)
{
    showPlayers({"@Bob", "alice"});
    EXPECT_TRUE(window->userexist("bob"));
    EXPECT_EQ(display(), "");
    EXPECT_FALSE(window->userexist("carol"));
    EXPECT_EQ(display(), "--> carol is not here.\r\n");
    EXPECT_EQ(colourAt(*window->chatin, 0), platform::RGB(255, 255, 0));
}

// The first close only hides the window, so its text and requests stay loaded; the second finds it
// hidden and unloads it. That may happen after close has returned, hence the wait.
TEST_F(AdminChat, ACloseHidesTheVisibleWindowAndEndsAHiddenOne)
{
    window->close();
    EXPECT_TRUE(Forms::isLoaded<frmadmin>());
    EXPECT_FALSE(window->isVisible());
    window->close();
    EXPECT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmadmin>(); }));
}

TEST_F(AdminChat, AVisibleWindowDoesNotKeepTheProgramAliveAtShutDown)
{
    // The window has to be visible here: a hidden one would end on any close and the test would
    // prove nothing about ShutDown.
    ASSERT_TRUE(window->isVisible());
    ShutDown();
    EXPECT_FALSE(Forms::isLoaded<frmadmin>());
    EXPECT_TRUE(platform::programEnded());
}

}  // namespace
