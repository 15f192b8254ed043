// Public chat as the server relays it: the line in the lobby display with its
// layout, actions, links, the chat log, the ignore list and the bots.
#include "tests/support/richtextprobe.h"
#include "tests/core/frmcon_fixture.h"

#include "admin/frmadmin.h"
#include "core/linebuffer.h"
#include "lobby/chatlog.h"
#include "lobby/chatwriters.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/richtextbox.h"

#include <QDir>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

using platform::RichTextBox;
using testsupport::ScriptedServer;

using testutil::colourAt;
using testutil::formatAt;

namespace {

using platform::clrLightBlue;
using platform::vbGreen;
using platform::vbRed;
using platform::vbWhite;

bool underlinedAt(const RichTextBox &box, int countedPos)
{
    return formatAt(box, countedPos).fontUnderline();
}

class ChatReception : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        gstrNick = QStringLiteral("alice");
        folder.write("wavs/" + SoundFileName(11), "RIFF");
        QDir().mkpath(folder.path() + "/logs");
        lobby = &Forms::get<frmchildchat>();
        gintSessionState = 1;
        con = &connectTo(server);
    }
    void TearDown() override
    {
        // End-match requests are filed into the admin window, which they load.
        Forms::unload<frmadmin>();
        FrmConTest::TearDown();
    }

    // Sends the lines, then a PING: once its answer is back, every line before
    // it has been handled, and the client sent nothing else meanwhile.
    void serve(const QStringList &lines)
    {
        ASSERT_TRUE(frmcontest::ServeLines(server, lines));
    }

    void setOptions(const QByteArray &ini) { folder.write(QStringLiteral("config/alice.kvc"), ini); }

    QString chatText() const { return lobby->chatin->Text(); }
    QString todaysLog() const
    {
        return QString::fromLatin1(
            folder.read(QDir(folder.path()).relativeFilePath(ChatLogPath("mainchat", platform::Clock::instance().now()))));
    }

    platform::FakeClockGuard clock;
    ScriptedServer server;
    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
};

}  // namespace

TEST_F(ChatReception, RelayedLineIsShownUnderTheSendersNickInItsLayout)
{
    lobby->chatin->setText(QStringLiteral("earlier\r\n"));
    serve({"CHAT bob I%20am here"});
    const int at = 9;
    ASSERT_EQ(chatText(), "earlier\r\n<<bob>> I am here \r\n");
    // "<<" red, the nick white, ">> " red, the text white.
    const long expected[] = {vbRed, vbRed, vbWhite, vbWhite, vbWhite, vbRed, vbRed, vbRed, vbWhite};
    for (int i = 0; i < int(std::size(expected)); ++i)
        EXPECT_EQ(colourAt(*lobby->chatin, at + i), expected[i]) << "position " << i;

    // Blanks of the text are kept as they came; an empty text is still a line.
    lobby->chatin->setText(QString());
    serve({"CHAT carol two  blanks%20%20and more ", "CHAT dave ", "CHAT erin"});
    EXPECT_EQ(chatText(), "<<carol>> two  blanks  and more  \r\n<<dave>>  \r\n<<erin>>  \r\n");
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(ChatReception, NothingIsShownOutsideTheLobby)
{
    for (int state : {0, 2}) {
        gintSessionState = state;
        serve({"CHAT bob hello"});
        EXPECT_EQ(chatText(), "") << "state " << state;
    }
}

TEST_F(ChatReception, MarkupInNicknamesAndTextIsShownLiterally)
{
    serve({"CHAT <b>bob</b> <i>hi</i>%20&amp;"});
    EXPECT_EQ(chatText(), "<<<b>bob</b>>> <i>hi</i> &amp; \r\n");
    for (int i = 0; i < lobby->chatin->Length() - 2; ++i) {
        EXPECT_NE(formatAt(*lobby->chatin, i).fontWeight(), QFont::Bold) << i;
        EXPECT_FALSE(formatAt(*lobby->chatin, i).fontItalic()) << i;
    }
}

TEST_F(ChatReception, ActionsAreGreenStarLinesAndOnlyExactSlashMeWithABlankCounts)
{
    struct Case {
        const char *line;
        const char *shown;
        long colour;  // of the line's first character
    };
    const Case cases[] = {
        {"CHAT bob /me waves", "*** bob waves\r\n", vbGreen},
        {"CHAT bob /me%20waves%20twice", "*** bob waves twice\r\n", vbGreen},
        {"CHAT bob /me ", "*** bob \r\n", vbGreen},
        {"CHAT bob /me", "<<bob>> /me \r\n", vbRed},
        {"CHAT bob /Me waves", "<<bob>> /Me waves \r\n", vbRed},
        {"CHAT bob /mewaves", "<<bob>> /mewaves \r\n", vbRed},
        {"CHAT bob  /me waves", "<<bob>>  /me waves \r\n", vbRed},
    };
    for (const Case &c : cases) {
        lobby->chatin->setText(QString());
        serve({c.line});
        EXPECT_EQ(chatText(), c.shown) << c.line;
        EXPECT_EQ(colourAt(*lobby->chatin, 0), c.colour) << c.line;
        if (c.colour == vbGreen) {
            EXPECT_EQ(colourAt(*lobby->chatin, lobby->chatin->Length() - 3), vbGreen) << c.line;
        }
    }
}

TEST_F(ChatReception, LinksAreMarkedInTheNewLineOnly)
{
    struct Case {
        const char *name;
        int filler;  // characters in the display before the line (over 15000: trimmed first)
        const char *line;
        const char *link;
    };
    const Case cases[] = {
        {"spoken", 0, "CHAT bob see www.example.com/x now", "www.example.com/x"},
        {"action", 0, "CHAT bob /me likes HTTP://example.com/a", "HTTP://example.com/a"},
        {"spoken after a trim", 15200, "CHAT bob mail mailto:bob@example.com", "mailto:bob@example.com"},
        {"action after a trim", 15200, "CHAT bob /me fetches ftp.example.com please", "ftp.example.com"},
    };
    for (const Case &c : cases) {
        // An older line with a link that was never marked, then filler lines.
        QString before = QStringLiteral("old www.old.example line\r\n");
        while (before.size() < c.filler)
            before += QString(98, u'f') + QStringLiteral("\r\n");
        lobby->chatin->setText(before);
        serve({c.line});

        const QString text = chatText();
        const int oldLink = static_cast<int>(text.indexOf(QStringLiteral("www.old.example")));
        if (c.filler > 15000) {
            EXPECT_LT(oldLink, 0) << c.name << ": the oldest line goes first";
        } else {
            EXPECT_FALSE(underlinedAt(*lobby->chatin, oldLink)) << c.name;
        }

        const QString link = QString::fromLatin1(c.link);
        const int at = static_cast<int>(text.lastIndexOf(link));
        ASSERT_GE(at, 0) << c.name;
        for (int i = at; i < at + link.size(); ++i) {
            EXPECT_TRUE(underlinedAt(*lobby->chatin, i)) << c.name << " at " << i - at;
            EXPECT_EQ(colourAt(*lobby->chatin, i), clrLightBlue) << c.name << " at " << i - at;
        }
        // The link ends at the blank or at the end of the line.
        EXPECT_FALSE(underlinedAt(*lobby->chatin, at + static_cast<int>(link.size()))) << c.name;
        EXPECT_FALSE(underlinedAt(*lobby->chatin, at - 2)) << c.name;
    }
}

TEST_F(ChatReception, LinesAreLoggedOnlyWhenChatlogIsExactlyOne)
{
    for (const char *value : {"0", "yes", " 1x", ""}) {
        setOptions(QByteArray("[Options]\r\nChatlog=") + value + "\r\n");
        serve({"CHAT bob not logged"});
    }
    setOptions("[Chat]\r\nFont=Arial\r\n");
    serve({"CHAT bob not logged either"});
    EXPECT_FALSE(folder.exists(QDir(folder.path()).relativeFilePath(ChatLogPath("mainchat", clock->now()))));

    setOptions("[Options]\r\nChatlog=1\r\n");
    serve({"CHAT bob hello%20there", "CHAT carol /me waves"});
    clock->advance(61000);
    serve({"CHAT bob "});
    EXPECT_EQ(todaysLog(), "(12:00:00) bob>> hello there\r\n"
                           "(12:00:00) carol>> /me waves\r\n"
                           "(12:01:01) bob>> \r\n");
}

TEST_F(ChatReception, IgnoredSendersAreNeitherShownNorLoggedNorAnswered)
{
    folder.write("bottxt/8ball.txt", "[Stats]\r\nTotal=1\r\n1=Yes.\r\n");
    setOptions("[Options]\r\nChatlog=1\r\nSounds=1\r\n"
               "[Ignore]\r\nmallory=1\r\ntrudy=1.0\r\nbob=0\r\ncarol=yes\r\n");
    gintBotOn = 1;
    gstrBotKind = QStringLiteral("8ball");
    gintAdmin = -1;

    // Nothing is sent back (serve's PING is the next line), no request sound.
    serve({"CHAT mallory hello", "CHAT mallory !8ball", "CHAT trudy !endgame now", "CHAT MALLORY hi"});
    EXPECT_FALSE(played(11));
    EXPECT_EQ(chatText(), "");
    EXPECT_EQ(todaysLog(), "");

    serve({"CHAT bob hi", "CHAT carol hi"});
    EXPECT_EQ(chatText(), "<<bob>> hi \r\n<<carol>> hi \r\n");
    EXPECT_EQ(todaysLog(), "(12:00:00) bob>> hi\r\n(12:00:00) carol>> hi\r\n");
    // The same lines from senders who are not ignored do reach the bots.
    server.sendLine(QStringLiteral("CHAT bob !8ball"));
    EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT bob, Yes.")));
    serve({"CHAT carol !endgame now"});
    EXPECT_TRUE(played(11));
}

TEST_F(ChatReception, EightBallAnswersInPublicAndShowsTheReplyUnderTheOwnNick)
{
    folder.write("bottxt/8ball.txt", "[Stats]\r\nTotal=3\r\n1=Surely.\r\n2=Never.\r\n3=Ask again later.\r\n");
    gintBotOn = 1;
    gstrBotKind = QStringLiteral("8ball");

    const QSet<QString> answers = {"Surely.", "Never.", "Ask again later."};
    QSet<QString> seen;
    for (int i = 0; i < 30; ++i) {
        lobby->chatin->setText(QString());
        server.sendLine(QStringLiteral("CHAT bob !8ball will%20it rain?"));
        const QString sent = server.nextLine();
        ASSERT_TRUE(sent.startsWith("CHAT bob, ")) << sent.toStdString();
        const QString answer = sent.mid(10);
        ASSERT_TRUE(answers.contains(answer)) << answer.toStdString();
        seen << answer;
        serve({});
        EXPECT_EQ(chatText(), "<<bob>> !8ball will it rain? \r\n<<alice>> bob, " + answer + " \r\n");
    }
    EXPECT_EQ(seen, answers) << "every answer comes up";

    // The own lines are answered too, and so is "!8Ball".
    server.sendLine(QStringLiteral("CHAT alice !8Ball"));
    EXPECT_TRUE(answers.contains(server.nextLine().mid(12)));

    // Only "!8ball" and "!8Ball" at the very start, and only with the bot on.
    serve({"CHAT bob !8BALL", "CHAT bob ! 8ball", "CHAT bob  !8ball", "CHAT bob /me !8ball"});
    gstrBotKind = QStringLiteral("trivia");
    serve({"CHAT bob !8ball"});
    gstrBotKind = QStringLiteral("8ball");
    gintBotOn = 0;
    serve({"CHAT bob !8ball"});
}

TEST_F(ChatReception, EightBallWithOneAnswerAlwaysGivesIt)
{
    folder.write("bottxt/8ball.txt", "[Stats]\r\nTotal=1\r\n1=Only this.\r\n2=Never read.\r\n");
    gintBotOn = 1;
    gstrBotKind = QStringLiteral("8ball");
    for (int i = 0; i < 5; ++i) {
        server.sendLine(QStringLiteral("CHAT bob !8ball"));
        EXPECT_TRUE(server.expectLine(QStringLiteral("CHAT bob, Only this.")));
    }
}

TEST_F(ChatReception, EightBallWithoutAnswersSaysNothing)
{
    gintBotOn = 1;
    gstrBotKind = QStringLiteral("8ball");
    const char *files[] = {nullptr, "", "[Stats]\r\nTotal=0\r\n1=Hidden.\r\n", "[Stats]\r\nTotal=2\r\n",
                           "[Stats]\r\nTotal=-4\r\n1=Hidden.\r\n", "[Other]\r\nTotal=1\r\n1=Hidden.\r\n"};
    for (const char *file : files) {
        if (file)
            folder.write("bottxt/8ball.txt", file);
        lobby->chatin->setText(QString());
        serve({"CHAT bob !8ball anyone?"});
        EXPECT_EQ(chatText(), "<<bob>> !8ball anyone? \r\n") << (file ? file : "(no file)");
    }
}

TEST_F(ChatReception, EndMatchRequestsSoundOnlyOnAnAdministratorsClient)
{
    setOptions("[Options]\r\nSounds=1\r\n");
    serve({"CHAT bob !endgame he left"});
    EXPECT_FALSE(played(11));

    gintAdmin = -1;
    serve({"CHAT bob please !endgame", "CHAT bob !EndGame"});
    EXPECT_FALSE(played(11));
    serve({"CHAT bob !Endgame%20he%20left"});
    EXPECT_TRUE(played(11));
    sounds.clear();
    serve({"CHAT bob !endgame"});
    EXPECT_TRUE(played(11));
}

TEST_F(ChatReception, ALineThatCannotBeWrittenNeverEndsTheSession)
{
    gintTriviaRunning = 1;  // a trivia host with no trivia window
    Forms::unload<frmchildchat>();
    serve({"CHAT bob /me waves", "CHAT bob hello", "CHAT bob Paris"});
    EXPECT_EQ(Forms::loaded<frmchildchat>(), nullptr) << "the lobby is never created for a chat line";
    EXPECT_EQ(con->AddText(QStringLiteral("lost"), vbGreen), -1);
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(con->Winsock.State(), platform::Winsock::sckConnected);
}

TEST_F(ChatReception, AHugeLineCostsNoMoreThanTheDisplayHoldsAndThePingIsStillAnswered)
{
    // 300 KB of short words, and one 300 KB word without blanks. However the
    // receive side treats a line that long, the display never takes more than
    // it holds, and the client answers soon after. The longest line the
    // receive side lets through, one word without blanks, reaches the
    // display: it too goes in cut.
    const QString words = QStringLiteral("word%20").repeated(43000);
    const QString word(300000, u'w');
    const QString longestLetThrough(LineBuffer::kDefaultMaxLine - 16, u'v');
    for (const QString &text : {words, word, longestLetThrough}) {
        lobby->chatin->setText(QString());
        server.sendLine("CHAT bob " + text);
        server.sendLine(QStringLiteral("CHAT amy after"));
        server.sendLine(QStringLiteral("PING"));
        ASSERT_TRUE(server.expectLine(QStringLiteral("PING"), 60000));
        EXPECT_LE(lobby->chatin->Length(), 2 * kChatTrimAbove);
        EXPECT_TRUE(chatText().endsWith("<<amy>> after \r\n")) << chatText().right(40).toStdString();
    }
    EXPECT_FALSE(chatText().contains(QStringLiteral("A line was too long.")))
        << "the line under the limit was handled, not dropped";
}
