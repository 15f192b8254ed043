// Moderation lines as a broken or hostile server might send them: missing,
// extra, empty and huge fields. Each is handled with what it holds, shows
// what the table says and leaves the client up.
#include "tests/admin/moderation_fixture.h"

#include "admin/adminmenu.h"
#include "platform/program.h"

namespace {

using moderationtest::ModerationTest;

// Serves moderation lines with missing, empty, surplus and very long fields and pins down what
// each one leaves in the lobby chat, in the boxes and in the lists. One table covers the short
// answers line by line, a second test holds long fields to the display's bound, and a third looks
// at odd names in an open ban list. In the table no window is open, so a line that loads one is
// caught by the checks after each row.
class ModerationMalformed : public ModerationTest {};

TEST_F(ModerationMalformed, EachWordTakesWhatItsFieldsHold)
{
    struct Row {
        QString line;
        QString shown;  // the lobby chat afterwards
        // Zero unless a row says otherwise; the WARN rows set it to 1, as a warning opens a box
        // even when its fields are missing.
        int boxes = 0;
    };
    const QString huge(60000, QChar('x'));
    // Fields are parted at single blanks, so a doubled blank makes an empty field and shifts the
    // rest: in "TOPIC  bob Hi" the name is empty, "bob" becomes the topic and "Hi" is ignored.
    // CHANGEVERSION succeeds for the exact field "1"; "01" and an empty field are refusals.
    const Row rows[] = {
        {"TOPIC", "<Topic>  set the topic:  12:00:00\r\n"},
        {"TOPIC bob", "<Topic> bob set the topic:  12:00:00\r\n"},
        {"TOPIC bob two words", "<Topic> bob set the topic: two 12:00:00\r\n"},
        {"TOPIC  bob Hi", "<Topic>  set the topic: bob 12:00:00\r\n"},
        {"TOPIC bob %20%20", "<Topic> bob set the topic:    12:00:00\r\n"},
        {"TOPIC bob a%2", "<Topic> bob set the topic: a%2 12:00:00\r\n"},
        {"CHANGEVERSION 01", "<Failed>  Revision refused. 12:00:00\r\n"},
        {"CHANGEVERSION 1 extra", "<Succeeded>  Revision changed. 12:00:00\r\n"},
        {"CHANGEVERSION  1", "<Failed>  Revision refused. 12:00:00\r\n"},
        {"ANNOUNCE", "<> Announcement:  12:00:00\r\n"},
        {"NOTICE", "<notice>  \"\" 12:00:00\r\n"},
        {"NOTICE \"quoted\"%20\tand%20tab", "<notice>  \"\"quoted\" \tand tab\" 12:00:00\r\n"},
        {"KEYWORD", "<Quick Call>  -->  called staff at 12:00:00\r\n"},
        {"SERVERCOMMAND unban", "<Unban> Server sets mode -bx   12:00:00\r\n"},
        {"SERVERCOMMAND  unban bob", ""},
        {"IPRESULT", "<IP>  The IP Number of  is: 12:00:00\r\n"},
        {"IPRESULT bob", "<IP>  The IP Number of bob is: 12:00:00\r\n"},
        {"OPCOMMAND", ""},
        {"OPCOMMAND kick", "<Kick>  was kicked for \"\" by  12:00:00\r\n"},
        {"OPCOMMAND kick bob carol a%20b extra", "<Kick> bob was kicked for \"a b\" by carol 12:00:00\r\n"},
        {"OPCOMMAND kick bob carol A%20%20b%2", "<Kick> bob was kicked for \"A  b%2\" by carol 12:00:00\r\n"},
        {"WARN", "", 1},
        {"WARN a b", "", 1},
        {"BANNEDUSER", ""},
        {"MASSIP", ""},
        // No list is open: nothing is loaded for these.
        {"BANNEDUSER bob " + huge, ""},
        {"MASSIP bob " + huge, ""},
    };
    for (const Row &row : rows) {
        // Cut to 60 characters, or the rows with the huge field would flood the failure message.
        SCOPED_TRACE(row.line.left(60).toStdString());
        // Chat and recorded boxes are both emptied, so each row is judged by its own effect.
        lobby->chatin->setText(QString());
        boxes.clear();
        serve({row.line});
        EXPECT_EQ(chatText(), row.shown);
        EXPECT_EQ(static_cast<int>(boxes.records().size()), row.boxes);
        EXPECT_FALSE(platform::programEnded());
        EXPECT_FALSE(Forms::isLoaded<frmbanlist>());
        EXPECT_FALSE(Forms::isLoaded<frmipcheck>());
    }
}

TEST_F(ModerationMalformed, AHugeFieldIsShownWithinTheDisplaysBound)
{
    const QString huge(60000, QChar('x'));
    for (const QString &line : {"TOPIC bob " + huge, "ANNOUNCE " + huge + " hi", "NOTICE " + huge,
                                "KEYWORD bob " + huge, "OPCOMMAND warn bob carol " + huge,
                                "IPRESULT bob " + huge, "SERVERCOMMAND unban " + huge}) {
        SCOPED_TRACE(line.left(20).toStdString());
        lobby->chatin->setText(QString());
        serve({line});
        // The long notice must be cut to fit and not dropped: something has to be shown, yet no
        // more than the bound.
        EXPECT_GT(lobby->chatin->Length(), 0);
        EXPECT_LE(lobby->chatin->Length(), 2 * kChatTrimAbove);
    }
}

TEST_F(ModerationMalformed, EmptyAndOddBanRowsAreListedOnceEach)
{
    MenuItems<admin::AdminMenu>().mnubanlist->trigger();
    ASSERT_TRUE(server.expectLine("BANLIST"));
    frmbanlist &list = Forms::get<frmbanlist>();
    // The first three lines all carry the empty name. The first of them makes the row, so the
    // "reason" of the third is lost and the row ends at the arrow.
    serve({"BANNEDUSER", "BANNEDUSER", "BANNEDUSER  reason", "BANNEDUSER bob", "BANNEDUSER bob%20x y"});
    QStringList rows;
    for (int i = 0; i < list.lstbanned->count(); ++i)
        rows << list.lstbanned->item(i)->text();
    // An empty name is one name; "bob%20x" is not "bob".
    EXPECT_EQ(rows, QStringList({" ->", "bob ->", "bob%20x ->y"}));
}

}  // namespace
