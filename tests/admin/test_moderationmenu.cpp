// The moderation items of "Admin Controls" as a staff member uses them: what
// each asks and the one line it sends (or why it sends none).
#include "tests/admin/moderation_fixture.h"

#include "admin/adminmenu.h"
#include "admin/moderationmenu.h"

namespace {

using frmcontest::NothingSent;
using frmcontest::ShowPlayers;
using frmcontest::Typed;
using moderationtest::ModerationTest;
using platform::DialogKind;
using platform::DialogRecord;

// Triggers the moderation items of the admin menu and compares the prompts they show with the one
// line they send. Answers are queued in the recorder before an item is triggered, because the item
// runs its boxes to the end within trigger(). For items that act on a player, select() first fills
// the lobby's player list and picks an entry. Cases that must stay silent end with NothingSent,
// next to those that must send.
class ModerationMenu : public ModerationTest {
protected:
    admin::AdminMenu &items() { return MenuItems<admin::AdminMenu>(); }
    // Fills the list with four players, three of them with a sign before the name, and picks the
    // given entry. "nobody" isn't among them, so passing it leaves no player selected.
    void select(const QString &entry)
    {
        ShowPlayers(*lobby->playerlist, {"@bob", "carol", "+dave", "erin"}, entry);
    }
    // The prompts of the boxes shown, in order.
    QStringList prompts() const
    {
        QStringList out;
        for (const DialogRecord &r : boxes.records())
            out << r.text;
        return out;
    }
};

TEST_F(ModerationMenu, WarnKickAndBanSendTheSelectedPlayerAndTheReason)
{
    struct Row {
        // A pointer to member lets one loop run through several items of the same menu object.
        QAction *admin::AdminMenu::*item;
        const char *prompt;
        const char *line;
    } rows[] = {
        {&admin::AdminMenu::mnuwarn, "Why warn?", "WARN bob too%20%20many%20caps"},
        {&admin::AdminMenu::mnukick, "Reason?", "KICK bob too%20%20many%20caps"},
        {&admin::AdminMenu::mnuban, "Reason?", "BAN bob too%20%20many%20caps"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        boxes.clear();
        // The entry is "@bob" but the line must say "bob": the sign in front isn't part of the
        // name.
        select("@bob");
        boxes.queue(Typed("too  many caps"));
        (items().*row.item)->trigger();
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].kind, DialogKind::InputBox);
        EXPECT_EQ(boxes.records()[0].text, row.prompt);
        EXPECT_EQ(boxes.records()[0].defaultText, "");
        // Every blank of the reason is "%20": the reason travels as one field.
        EXPECT_TRUE(server.expectLine(row.line));
    }
}

TEST_F(ModerationMenu, WarnKickAndBanWithoutAPlayerOrAReasonSendNothing)
{
    for (QAction *admin::AdminMenu::*item : {&admin::AdminMenu::mnuwarn, &admin::AdminMenu::mnukick,
                                              &admin::AdminMenu::mnuban}) {
        boxes.clear();
        select("nobody");
        (items().*item)->trigger();
        EXPECT_TRUE(boxes.records().empty()) << "no player selected: no reason asked";
        select("carol");
        boxes.queue(Typed(""));  // Cancel
        (items().*item)->trigger();
        // One box means the reason was asked for; the empty answer then has to stop the item
        // before it sends.
        EXPECT_EQ(boxes.records().size(), 1u);
    }
    // Checked once after the loop, which covers six triggers: three items, each without a player
    // and without a reason.
    EXPECT_TRUE(NothingSent(server, *con));
}

TEST_F(ModerationMenu, TheMeasureFallsOnThePlayerChosenNotOnTheOneSelectedWhileTheReasonIsTyped)
{
    for (QAction *admin::AdminMenu::*item : {&admin::AdminMenu::mnuwarn, &admin::AdminMenu::mnukick,
                                              &admin::AdminMenu::mnuban}) {
        select("+dave");
        // While the box is up a new player arrives and the selection moves.
        const auto previous = platform::setDialogResponder([this](const DialogRecord &) {
            select("erin");
            return Typed("rude");
        });
        (items().*item)->trigger();
        platform::setDialogResponder(previous);
        const QString line = server.nextLine();
        // Compares the end of the line only, so that the same check serves WARN, KICK and BAN.
        EXPECT_TRUE(line.endsWith(" dave rude")) << line.toStdString();
    }
}

TEST_F(ModerationMenu, NicknameBanAsksTheNickThenTheReason)
{
    // Answers are used in the order they were queued: the nickname first, then the reason.
    boxes.queue(Typed("mallory"));
    boxes.queue(Typed("spam bot"));
    items().mnunicknameban->trigger();
    EXPECT_EQ(prompts(), QStringList({"Whose nickname?", "Reason?"}));
    EXPECT_TRUE(server.expectLine("NICKBAN mallory spam%20bot"));

    // An empty nickname asks no reason; an empty reason sends nothing.
    boxes.clear();
    boxes.queue(Typed(""));
    items().mnunicknameban->trigger();
    // One box after an empty nickname, against two below when the nickname is given and the reason
    // is left empty.
    EXPECT_EQ(boxes.records().size(), 1u);
    boxes.clear();
    boxes.queue(Typed("mallory"));
    boxes.queue(Typed(""));
    items().mnunicknameban->trigger();
    EXPECT_EQ(boxes.records().size(), 2u);
    EXPECT_TRUE(NothingSent(server, *con));
}

TEST_F(ModerationMenu, NicknameBanRefusesANicknameWithABlank)
{
    // "John Smith" would travel as the nickname "John" and a reason
    // "Smith ...": another player would be banned.
    for (const char *typed : {"John Smith", " John", "John "}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        boxes.queue(Typed(typed));
        // A reason stands ready, so an item that went on to ask for one would get its answer and
        // send a line, which the last check would catch.
        boxes.queue(Typed("reason"));
        items().mnunicknameban->trigger();
        ASSERT_EQ(boxes.records().size(), 2u);
        EXPECT_EQ(boxes.records()[1].kind, DialogKind::MessageBox) << "told instead of asked for a reason";
        EXPECT_TRUE(boxes.records()[1].text.contains(typed));
    }
    EXPECT_TRUE(NothingSent(server, *con));
}

TEST_F(ModerationMenu, NicknameUnbanSendsTheNickWithItsBlanksEncoded)
{
    // Here a blank is allowed, unlike in the nickname ban: no reason follows, and encoded as "%20"
    // the name stays one field.
    boxes.queue(Typed("John Smith"));
    items().mnunicknameunban->trigger();
    EXPECT_EQ(prompts(), QStringList{"Whose nickname?"});
    EXPECT_TRUE(server.expectLine("NICKUNBAN John%20Smith"));
    boxes.queue(Typed(""));
    items().mnunicknameunban->trigger();
    EXPECT_TRUE(NothingSent(server, *con));
}

TEST_F(ModerationMenu, SingleIpCheckAsksForTheSelectedPlayer)
{
    select("+dave");
    items().mnusinglecheck->trigger();
    EXPECT_TRUE(server.expectLine("IPCHECK dave"));
    EXPECT_FALSE(Forms::isLoaded<frmipcheck>()) << "no window opens";
    select("nobody");
    items().mnusinglecheck->trigger();
    EXPECT_TRUE(NothingSent(server, *con));
}

TEST_F(ModerationMenu, RedeckAsksFirst)
{
    platform::DialogAnswer yes;
    yes.button = platform::vbYes;
    platform::DialogAnswer no;
    no.button = platform::vbNo;

    select("@bob");
    // "No" is tried first and must send nothing, so that the line further down can be put down to
    // "Yes" alone.
    boxes.queue(no);
    items().mnuredeck->trigger();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "Force a new deck?");
    EXPECT_EQ(boxes.records()[0].title, "Force Redeck");
    EXPECT_EQ(boxes.records()[0].style, platform::vbQuestion | platform::vbYesNo);
    EXPECT_TRUE(NothingSent(server, *con));

    boxes.queue(yes);
    items().mnuredeck->trigger();
    EXPECT_TRUE(server.expectLine("FORCEREDECK bob"));

    boxes.clear();
    // Without a player the question isn't even asked, so the item looks at the selection before it
    // opens the box.
    select("nobody");
    items().mnuredeck->trigger();
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_TRUE(NothingSent(server, *con));
}

TEST_F(ModerationMenu, TopicAnswers)
{
    // Exactly as long as the bound allows; one more character is refused. In the row of blanks and
    // letters 180 characters are typed, but 90 * 3 + 90 = 360 travel.
    const QString longest(admin::kMostTopicCharacters, QChar('a'));
    struct Row {
        QString answer;
        QString line;  // "" for none
        bool tooLong;
    } rows[] = {
        {"Cards tonight", "TOPIC Cards%20tonight", false},
        {"  lead", "TOPIC %20%20lead", false},
        {longest, "TOPIC " + longest, false},
        {longest + "a", "", true},
        // Counted before the blanks are encoded.
        {QString(90, QChar(' ')) + QString(90, QChar('b')), "TOPIC " + QString(90, QChar(' ')).replace(" ", "%20") +
                                                                QString(90, QChar('b')), false},
        {"   ", "", false},
        {"", "", false},
        {"2", "", false},
    };
    // Blanks alone count as no topic, while leading blanks before a word are kept and sent
    // encoded. The answer "2" sends nothing, just like an empty one.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer.toStdString());
        boxes.clear();
        boxes.queue(Typed(row.answer));
        items().mnuchangetopic->trigger();
        ASSERT_FALSE(boxes.records().empty());
        EXPECT_EQ(boxes.records()[0].text, "New topic?");
        EXPECT_EQ(boxes.records()[0].title, "Set Topic");
        // A topic that is too long brings a second box after the prompt and nothing is sent; the
        // other answers end with the prompt, whether or not a line goes out.
        if (row.tooLong) {
            ASSERT_EQ(boxes.records().size(), 2u);
            EXPECT_EQ(boxes.records()[1].text, "Too long.");
        } else {
            EXPECT_EQ(boxes.records().size(), 1u);
        }
        if (row.line.isEmpty())
            EXPECT_TRUE(NothingSent(server, *con));
        else
            EXPECT_TRUE(server.expectLine(row.line));
    }
}

TEST_F(ModerationMenu, RevisionIsSentAsTyped)
{
    // Blanks are not encoded here, unlike in the topic: " 4" goes out with two blanks, the one
    // after the word and the one typed. As with the topic, "2" and an empty answer send nothing.
    struct Row {
        const char *answer;
        const char *line;
    } rows[] = {{"1.2 3", "CHANGEVERSION 1.2 3"}, {" 4", "CHANGEVERSION  4"}, {"", ""}, {"2", ""}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer);
        boxes.clear();
        boxes.queue(Typed(row.answer));
        items().mnurevision->trigger();
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, "Lowest revision?");
        EXPECT_EQ(boxes.records()[0].title, "Minimum Revision");
        // Looks at the first character of the expected line; an empty string stands for no line at
        // all.
        if (*row.line)
            EXPECT_TRUE(server.expectLine(row.line));
        else
            EXPECT_TRUE(NothingSent(server, *con));
    }
}

TEST_F(ModerationMenu, ServerCommandsGoOutAlone)
{
    // No player is selected and no answer queued: these two items need neither. Both are triggered
    // before a line is read, so their order is checked as well.
    items().mnuchatclears->trigger();
    items().mnuturnoffgames->trigger();
    EXPECT_TRUE(server.expectLine("CHATCLEAR"));
    EXPECT_TRUE(server.expectLine("GAMESOFF"));
    EXPECT_TRUE(boxes.records().empty());
}

}  // namespace
