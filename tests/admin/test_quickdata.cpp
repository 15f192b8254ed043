// Quick figures: the queries of both "Quickdata" menus and the notices of the
// answers.
#include "tests/admin/admin_fixture.h"

#include "platform/colors.h"
#include "tests/support/testutil.h"

namespace {

using namespace admintest;

class QuickData : public AdminTest {};

// The order counts: the tests compare the lines sent by the "all" items with this list one by one.
const QStringList kAllFor = {"QUICKSP", "QUICKSOLD", "QUICKDECK", "QUICKGP",
                             "QUICKCARDS", "QUICKSTATGP", "QUICKSTATSP", "QUICKPLAY"};

// Pairs a menu item with the query words it sends. The item is a pointer to member, looked up in
// the current menu at each use, so the table holds no pointer to a live action.
struct Item {
    QAction *admin::AdminMenu::*action;
    QStringList words;
};

// Every item is triggered twice: with "@bob" selected, where the symbol must be gone from the line
// ("QUICKGP bob"), and with nobody selected, where no line may go out. None of these items plays a
// sound.
TEST_F(QuickData, PlayerListItemsAskForTheSelectedPlayerWithoutHisSymbol)
{
    const Item list[] = {
        {&admin::AdminMenu::mnucheckall, kAllFor},
        {&admin::AdminMenu::mnuqdcards, {"QUICKCARDS"}},
        {&admin::AdminMenu::mnuqdgp, {"QUICKGP"}},
        {&admin::AdminMenu::mnuqdredecks, {"QUICKDECK"}},
        {&admin::AdminMenu::mnuqdsoldcards, {"QUICKSOLD"}},
        {&admin::AdminMenu::mnucheckplaying, {"QUICKPLAY"}},
        {&admin::AdminMenu::mnucheckgp, {"QUICKSTATGP"}},
        {&admin::AdminMenu::mnuchecksp, {"QUICKSTATSP"}},
    };
    for (const Item &item : list) {
        SCOPED_TRACE(item.words.join(",").toStdString());
        showPlayers({"@bob", "alice"}, "@bob");
        sounds.clear();
        (items().*item.action)->trigger();
        QStringList expected;
        for (const QString &w : item.words)
            expected << w + " bob";
        EXPECT_EQ(linesUntilQuiet(), expected);
        EXPECT_TRUE(sounds.isEmpty());
        showPlayers({"@bob", "alice"});
        (items().*item.action)->trigger();
        EXPECT_EQ(linesUntilQuiet(), QStringList{});
    }
}

// Here the player comes from the selected request, not from the player list. His name is its last
// word: third in "SPGP 500 bob", second in "ENDGAME erin", and "@dave" loses his symbol.
TEST_F(QuickData, AdminWindowItemsAskForTheRequestingPlayerWhileOnDuty)
{
    const Item list[] = {
        {&admin::AdminMenu::mnuadminall, kAllFor},
        {&admin::AdminMenu::mnuadmincards, {"QUICKCARDS"}},
        {&admin::AdminMenu::mnuadmingp, {"QUICKGP"}},
        {&admin::AdminMenu::mnuadmindecks, {"QUICKDECK"}},
        {&admin::AdminMenu::mnuadminsold, {"QUICKSOLD"}},
        {&admin::AdminMenu::mnuadminplaying, {"QUICKPLAY"}},
        {&admin::AdminMenu::mnuqdgpstat, {"QUICKSTATGP"}},
        {&admin::AdminMenu::mnuqdstatsp, {"QUICKSTATSP"}},
    };
    for (const Item &item : list) {
        SCOPED_TRACE(item.words.join(",").toStdString());
        // This one item plays no command sound, unlike the other seven.
        const bool silent = item.action == &admin::AdminMenu::mnuqdstatsp;
        struct Case {
            QString selected;
            int admin;
            QString player;  // empty: nothing sent
        };
        for (const Case &c : {Case{"SPGP 500 bob", -1, "bob"}, Case{"ENDGAME erin", -1, "erin"},
                              Case{"SPTOKEN 9 @dave", -1, "dave"}, Case{"SPGP 500 bob", 0, ""},
                              Case{"", -1, ""}}) {
            SCOPED_TRACE(c.selected.toStdString());
            // Unloading drops the requests of the case before, so each case begins with the same
            // three lines.
            Forms::unload<frmadmin>();
            withRequests({"SPGP 500 bob", "ENDGAME erin", "SPTOKEN 9 @dave"}, c.selected);
            gintAdmin = c.admin;
            sounds.clear();
            (items().*item.action)->trigger();
            QStringList expected;
            if (!c.player.isEmpty())
                for (const QString &w : item.words)
                    expected << w + " " + c.player;
            EXPECT_EQ(linesUntilQuiet(), expected);
            // The sound does not depend on a query being sent: it is also expected off duty and
            // with nothing selected.
            EXPECT_EQ(sounds.contains(SoundFileName(sndCommand)), !silent);
        }
    }
}

// The figures are shown as the text they came as, so "5x" passes unchanged and a missing one
// leaves two spaces in "bob has  SP". For QUICKPLAY only the lower-case word "true" means playing;
// "True" or no word gives "not playing".
TEST_F(QuickData, AnswersAreLightCyanNoticesNamingThePlayer)
{
    struct Case {
        const char *line;
        const char *shown;
    };
    const Case cases[] = {
        {"QUICKSP bob 120", "bob has traded 120 SP"},
        {"QUICKSOLD bob 12", "bob has sold 12 cards"},
        {"QUICKDECK carol 3", "carol has had 3 redecks"},
        {"QUICKGP bob 5x", "bob has given 5x gp"},
        {"QUICKCARDS bob 7", "bob has given 7 cards"},
        {"QUICKSTATGP bob 1000", "bob has 1000 GP"},
        {"QUICKSTATSP bob", "bob has  SP"},
        {"QUICKPLAY bob true carol 3 4 6 Cairnfold", "bob is playing against carol. The score is: 3-4 with 6 cards "
                                                     "have been played in the Cairnfold game."},
        {"QUICKPLAY bob True carol 3 4 6 Cairnfold", "bob is not playing."},
        {"QUICKPLAY bob", "bob is not playing."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        lobby->chatin->setText(QString());
        serve({c.line});
        // The added space marks the end of the sentence before the time, so extra words would
        // fail.
        EXPECT_TRUE(chatText().startsWith(QString("<Quick Data> ") + c.shown + " ")) << chatText().toStdString();
        // In hexadecimal 0xFFFFC0, which with red in the low byte is red 192, green 255 and blue
        // 255.
        EXPECT_EQ(testutil::colourAt(*lobby->chatin, 0), 16777152);
    }
    // Shown in any state, off duty too.
    gintSessionState = 0;
    lobby->chatin->setText(QString());
    serve({"QUICKSOLD bob 1"});
    EXPECT_TRUE(chatText().contains("bob has sold 1 cards"));
}

}  // namespace
