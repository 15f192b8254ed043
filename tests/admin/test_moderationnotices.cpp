// The server's broadcast notices as they arrive over the connection: topic
// changes, the revision answer, announcements, plain notices, staff quick
// calls and unbans; and the notices that come before the lobby exists.
#include "tests/admin/moderation_fixture.h"

#include "admin/adminwords.h"
#include "core/globals.h"
#include "platform/colors.h"
#include "tests/support/richtextprobe.h"

using testutil::colourAt;
using testutil::formatAt;

namespace {

using moderationtest::ModerationTest;
using platform::vbRed;
using platform::vbWhite;
using platform::vbYellow;
// Colours are longs with red in the low byte, so 0x008080 is equal red and green without blue.
constexpr long kOlive = 0x008080;

class ModerationNotices : public ModerationTest {};

// Each row is served alone and its whole chat text compared, so a changed space, quote or line end
// fails. The expected times also need the fixture's clock to stand at 12:00:00.
TEST_F(ModerationNotices, EachNoticeReadsAsTheServerMeantIt)
{
    struct Row {
        const char *line;
        const char *shown;
        long colour;
        int sound;  // 0: none
    } rows[] = {
        {"TOPIC bob Cards%20tonight%20at%20nine", "<Topic> bob set the topic: Cards tonight at nine 12:00:00\r\n", vbRed,
         0},
        {"CHANGEVERSION 1", "<Succeeded>  Revision changed. 12:00:00\r\n", vbYellow, sndRequestLog},
        {"CHANGEVERSION 0", "<Failed>  Revision refused. 12:00:00\r\n", vbRed, sndRequestLog},
        {"CHANGEVERSION", "<Failed>  Revision refused. 12:00:00\r\n", vbRed, sndRequestLog},
        {"ANNOUNCE carol Server%20restarts%20soon", "<carol> Announcement: Server restarts soon 12:00:00\r\n", vbYellow,
         sndRequestLog},
        {"NOTICE Be%20kind", "<notice>  \"Be kind\" 12:00:00\r\n", vbYellow, sndPmChat},
        {"KEYWORD dave cheat%20report", "<Quick Call> dave --> cheat report called staff at 12:00:00\r\n", kOlive, 0},
        // The unban notice puts its plain part before the nick.
        {"SERVERCOMMAND unban erin", "<Unban> Server sets mode -bx  erin 12:00:00\r\n", vbYellow, 0},
    };
    // Chat and sounds are emptied before each line. Otherwise position 0 would still belong to the
    // first row's notice and the sound list would grow from row to row.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        lobby->chatin->setText(QString());
        sounds.clear();
        serve({row.line});
        EXPECT_EQ(chatText(), row.shown);
        EXPECT_EQ(colourAt(*lobby->chatin, 0), row.colour);  // "<"
        // Only the bracket, the text and the time take the notice's colour; the word inside the
        // brackets stays white for all of them.
        EXPECT_EQ(colourAt(*lobby->chatin, 1), vbWhite);     // the tag
        EXPECT_EQ(colourAt(*lobby->chatin, chatText().indexOf("12:00:00")), row.colour);
        if (row.sound) {
            // Comparing with a one-element list also catches a sound played twice.
            EXPECT_EQ(sounds, QStringList{SoundFileName(row.sound)});
        } else {
            EXPECT_TRUE(sounds.isEmpty());
        }
    }
}

// Both notices share one chat, so the searched words must not occur earlier in it: the first "bob"
// is the nick in the topic notice, the first "dave" the one in the quick call.
TEST_F(ModerationNotices, TheNamedPartIsBold)
{
    serve({"TOPIC bob Hi", "KEYWORD dave help"});
    const QString text = chatText();
    EXPECT_TRUE(formatAt(*lobby->chatin, text.indexOf("bob")).fontWeight() >= QFont::Bold);
    EXPECT_FALSE(formatAt(*lobby->chatin, text.indexOf("set the")).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(formatAt(*lobby->chatin, text.indexOf("dave")).fontWeight() >= QFont::Bold);
    EXPECT_FALSE(formatAt(*lobby->chatin, text.indexOf("-->")).fontWeight() >= QFont::Bold);
}

// The same line is served in each session state, and only whether something shows is compared.
// NOTICE is the strictest, shown in state 1 alone; quick calls and unbans are hidden in state 0
// only.
TEST_F(ModerationNotices, WhichStatesShowWhich)
{
    // Logging in (0), in the lobby (1), quitting (2).
    struct Row {
        const char *line;
        bool shown[3];
    } rows[] = {
        {"TOPIC bob Hi", {true, true, true}},
        {"ANNOUNCE bob Hi", {true, true, true}},
        {"CHANGEVERSION 1", {true, true, true}},
        {"NOTICE Hi", {false, true, false}},
        {"KEYWORD bob help", {false, true, true}},
        {"SERVERCOMMAND unban bob", {false, true, true}},
    };
    for (const Row &row : rows) {
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(std::string(row.line) + " in state " + std::to_string(state));
            lobby->chatin->setText(QString());
            sounds.clear();
            // Set before the line is served, because the state at its arrival decides whether it
            // shows.
            gintSessionState = state;
            serve({row.line});
            EXPECT_EQ(!chatText().isEmpty(), row.shown[state]) << chatText().toStdString();
            // A notice that is not shown plays nothing either.
            if (!row.shown[state]) {
                EXPECT_TRUE(sounds.isEmpty());
            }
        }
    }
}

TEST_F(ModerationNotices, ServerCommandsOtherThanUnbanShowNothing)
{
    // The second word must be exactly "unban": another command, a capital letter, no word at all
    // and a longer word beginning with it are each tried.
    serve({"SERVERCOMMAND ban bob", "SERVERCOMMAND Unban bob", "SERVERCOMMAND", "SERVERCOMMAND unbanned bob"});
    EXPECT_EQ(chatText(), "");
}

TEST_F(ModerationNotices, NoticesBeforeTheLobbyWaitForItAndNeverLoadIt)
{
    // The fixture's lobby pointer must not be used from here until it is set again below.
    Forms::unload<frmchildchat>();
    gintSessionState = 0;
    sounds.clear();
    serve({"TOPIC bob Welcome%20all", "ANNOUNCE carol Restart", "CHANGEVERSION 1", "NOTICE lost"});
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
    // The sounds are heard when the lines come.
    EXPECT_EQ(sounds, QStringList({SoundFileName(sndRequestLog), SoundFileName(sndRequestLog)}));
    // Four lines came but three are kept: NOTICE does not show in state 0, so it is dropped rather
    // than saved for later.
    EXPECT_EQ(KeptNoticeCount(), 3);

    // Later, at 12:00:05, the lobby opens: the notices show with the time
    // they came, in the order they came.
    clock->advance(5000);
    lobby = &Forms::get<frmchildchat>();
    // The kept notices may be written after the form is loaded, so the test waits for the count to
    // reach zero before it reads the chat.
    ASSERT_TRUE(testutil::waitUntil([&] { return KeptNoticeCount() == 0; }));
    EXPECT_EQ(chatText(), "<Topic> bob set the topic: Welcome all 12:00:00\r\n"
                          "<carol> Announcement: Restart 12:00:00\r\n"
                          "<Succeeded>  Revision changed. 12:00:00\r\n");
    EXPECT_EQ(colourAt(*lobby->chatin, 0), vbRed);
}

// The store of kept notices is bounded and drops the oldest first, so the end of the flood
// survives.
TEST_F(ModerationNotices, AFloodBeforeTheLobbyKeepsOnlyTheLatest)
{
    Forms::unload<frmchildchat>();
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QString("TOPIC bob topic%1").arg(i);
    serve(lines);
    EXPECT_EQ(KeptNoticeCount(), kMostKeptNotices);
    lobby = &Forms::get<frmchildchat>();
    ASSERT_TRUE(testutil::waitUntil([&] { return KeptNoticeCount() == 0; }));
    EXPECT_EQ(chatText().count("\r\n"), kMostKeptNotices);
    // With a limit of 100, for example, the first line left would be topic400. The space after the
    // number keeps topic40 from matching topic400.
    EXPECT_TRUE(chatText().startsWith(QString("<Topic> bob set the topic: topic%1 ").arg(500 - kMostKeptNotices)));
    EXPECT_TRUE(chatText().contains("topic499 "));
}

}  // namespace
