// The request queue: filing end-match and SP-exchange requests, granting and
// denying them, the removal that the server sends, the end of a match by a
// staff member, the notices of these decisions and the list's keys and menu.
#include "tests/admin/admin_fixture.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "tests/support/readability.h"
#include "tests/support/shownbox.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QWindow>

#include <functional>

using frmcontest::Typed;

namespace {

using namespace admintest;

class AdminRequests : public AdminTest {};

// Follows requests from both sources, SPREQUEST lines and chat words, into one sorted list. Type 1
// is filed as SPGP and type 2 as SPTOKEN; type 3 is not filed but still counts among the three
// sounds.
TEST_F(AdminRequests, RequestsAreFiledSortedWhateverTheirOrderAndSoundedEvenWhenNotFiled)
{
    serve({"SPREQUEST 2 1500 carol", "SPREQUEST 1 500 bob", "SPREQUEST 3 700 dave"});
    ASSERT_TRUE(Forms::isLoaded<frmadmin>()) << "a request loads the window";
    EXPECT_FALSE(Forms::loaded<frmadmin>()->isVisible()) << "hidden until a login shows it";
    EXPECT_EQ(sounds.count(SoundFileName(sndRequestLog)), 3);

    // "!endgame" lines are filed while on duty only, as written twice over.
    gintAdmin = -1;
    // Just the spellings "!endgame" and "!Endgame" file a request, so erin gets two identical
    // lines and fred none.
    serve({"CHAT erin !endgame my opponent left", "CHAT erin !Endgame again", "CHAT fred !ENDGAME no",
           "CHAT fred !endgam"});
    gintAdmin = 0;
    serve({"CHAT gina !endgame off duty"});
    EXPECT_EQ(Forms::get<frmadmin>().Requests(),
              (QStringList{"ENDGAME erin", "ENDGAME erin", "SPGP 500 bob", "SPTOKEN 1500 carol"}));

    // One removal takes every identical line; a text not listed changes nothing.
    serve({"REMOVETRIGGER ENDGAME erin", "REMOVETRIGGER SPGP 500", "REMOVETRIGGER   SPTOKEN 1500 carol  "});
    // "SPGP 500" is only part of a line and removes nothing, while the spaces around the SPTOKEN
    // text are ignored.
    EXPECT_EQ(Forms::get<frmadmin>().Requests(), (QStringList{"SPGP 500 bob"}));
}

TEST_F(AdminRequests, ARemovalNeverCreatesTheWindow)
{
    // Tried with and without a text, since neither may load the window as a request does.
    serve({"REMOVETRIGGER SPGP 500 bob", "REMOVETRIGGER"});
    EXPECT_FALSE(Forms::isLoaded<frmadmin>());
}

// Granting only tells the server. The list changes when REMOVETRIGGER comes back, so both lines
// are still there after the click.
TEST_F(AdminRequests, GrantingAnExchangeApprovesItAndTheLineStaysUntilTheServerRemovesIt)
{
    frmadmin &w = withRequests({"SPGP 500 bob", "ENDGAME erin"}, "SPGP 500 bob");
    w.grant_Click();
    // The removal goes out before the approval, and the order is checked.
    EXPECT_EQ(linesUntilQuiet(), (QStringList{"TRIGGERREMOVE SPGP 500 bob", "SPAPPROVE bob"}));
    EXPECT_TRUE(chatText().startsWith("<Request>  Exchange granted. ")) << chatText().toStdString();
    EXPECT_EQ(testutil::colourAt(*lobby->chatin, 0), platform::clrRequestBlue);
    EXPECT_TRUE(sounds.contains("command.wav"));
    EXPECT_EQ(w.Requests().size(), 2);
    serve({"REMOVETRIGGER SPGP 500 bob"});
    EXPECT_EQ(w.Requests(), QStringList{"ENDGAME erin"});
}

// An exchange is denied in three lines, ending with DENYSP; an end-match request has no such third
// line. An empty answer to the box still denies, with nothing after "Reason:". Spaces in the
// message are sent as %20, so it stays one word.
TEST_F(AdminRequests, DenyingSendsTheReasonAsAPrivateMessage)
{
    struct Case {
        const char *line;
        const char *answer;
        QStringList sent;
    };
    const Case cases[] = {
        {"SPTOKEN 1500 carol", "Request Denied",
         {"TRIGGERREMOVE SPTOKEN 1500 carol",
          "PM carol Your%20request%20for%20an%20sp%20exchange%20by%20this%20admin%20was%20denied.%20%20%20Reason:%20"
          "Request%20Denied",
          "DENYSP carol"}},
        {"ENDGAME erin", "",
         {"TRIGGERREMOVE ENDGAME erin",
          "PM erin Your%20request%20for%20an%20ended%20match%20by%20this%20admin%20was%20denied.%20%20%20Reason:%20"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Forms::unload<frmadmin>();
        boxes.clear();
        withRequests({c.line}, c.line);
        // The answer must be waiting before the click, because the box is asked and answered
        // within it.
        boxes.queue(Typed(c.answer));
        Forms::get<frmadmin>().deny_Click();
        EXPECT_EQ(linesUntilQuiet(), c.sent);
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].title, "Reason");
        EXPECT_EQ(boxes.records()[0].text, "What reason do you wish to give this user");
        EXPECT_EQ(boxes.records()[0].defaultText, "Request Denied");
    }
}

// A box that took the active window as its owner would attach itself to the board. The board is
// therefore made active first, and the owner is compared with the admin window's handle.
TEST_F(AdminRequests, TheReasonBoxBelongsToTheAdminWindowWhileAnotherWindowIsActive)
{
    frmadmin &w = withRequests({"SPGP 500 bob"}, "SPGP 500 bob");
    w.show();
    // A board of the admin's own match, active.
    QWidget board;
    board.show();
    QApplication::setActiveWindow(&board);
    const std::optional<testsupport::ShownBox> shown = testsupport::CatchBox([&] { w.deny_Click(); });
    // Empty if no box came up, so the test must stop here before it reads the box.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->title, "Reason");
    EXPECT_TRUE(shown->topLevel);
    EXPECT_EQ(shown->owner, w.window()->windowHandle());
    linesUntilQuiet();
}

// The player and the kind of request must be taken before the box opens. By the time it returns
// the line has left the list, and reading the selection again would find nothing.
TEST_F(AdminRequests, TheRemovalMayComeWhileTheReasonIsAskedWithoutChangingWhatIsSent)
{
    withRequests({"SPGP 500 bob"}, "SPGP 500 bob");
    // Runs while deny_Click waits for its answer, which also proves that TRIGGERREMOVE was sent
    // before the box opened.
    platform::DialogResponder previous = platform::setDialogResponder([this](const platform::DialogRecord &) {
        // The server's answer to TRIGGERREMOVE arrives while the box is open.
        EXPECT_EQ(server.nextLine(), "TRIGGERREMOVE SPGP 500 bob");
        server.sendLine("REMOVETRIGGER SPGP 500 bob");
        testutil::waitUntil([] { return Forms::get<frmadmin>().Requests().isEmpty(); });
        return Typed("no");
    });
    Forms::get<frmadmin>().deny_Click();
    platform::setDialogResponder(previous);
    // Two lines remain, because the responder has already read the first.
    const QStringList rest = linesUntilQuiet();
    ASSERT_EQ(rest.size(), 2);
    EXPECT_TRUE(rest[0].startsWith("PM bob Your%20request%20for%20an%20sp"));
    EXPECT_EQ(rest[1], "DENYSP bob");
}

// Grant on an end-match request sends nothing itself; it opens a menu, and the chosen item sends
// the removal and then the end, with or without a penalty.
TEST_F(AdminRequests, GrantingAnEndGamePopsTheMenuAndItsItemsEndTheMatch)
{
    frmadmin &w = withRequests({"ENDGAME erin", "SPGP 5 bob"}, "ENDGAME erin");
    w.grant_Click();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, items().mnuendmatches);
    EXPECT_EQ(linesUntilQuiet(), QStringList{}) << "nothing until an item is chosen";

    struct Case {
        QAction *admin::AdminMenu::*item;
        const char *word;
    };
    // Both items can use the same request, since the test's server never answers with a
    // REMOVETRIGGER and the line stays selected.
    for (const Case c : {Case{&admin::AdminMenu::mnupenaltyno, "ENDMATCH erin"},
                         Case{&admin::AdminMenu::mnupenaltyyes, "ENDMATCHPENALTY erin"}}) {
        SCOPED_TRACE(c.word);
        lobby->chatin->setText(QString());
        (items().*c.item)->trigger();
        EXPECT_EQ(linesUntilQuiet(), (QStringList{"TRIGGERREMOVE ENDGAME erin", c.word}));
        EXPECT_TRUE(chatText().startsWith("<Request>  End of match asked. ")) << chatText().toStdString();
    }
}

// Covers every way to decide without a selection, in the request list and in the player list: no
// line, menu, box or notice may follow.
TEST_F(AdminRequests, NothingSelectedDoesNothing)
{
    frmadmin &w = withRequests({"ENDGAME erin", "SPGP 5 bob"});
    w.grant_Click();
    w.deny_Click();
    items().mnupenaltyno->trigger();
    items().mnupenaltyyes->trigger();
    showPlayers({"bob"});
    items().mnuendmatch->trigger();
    EXPECT_EQ(linesUntilQuiet(), QStringList{});
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(chatText(), "");
}

TEST_F(AdminRequests, ARequestDecidedElsewhereLeavesNoRequestForTheNextAction)
{
    // Removed while selected: Grant and Deny find nothing selected, not the
    // next line.
    frmadmin &w = withRequests({"ENDGAME erin", "ENDGAME fred", "SPGP 5 bob"}, "ENDGAME fred");
    serve({"REMOVETRIGGER ENDGAME fred"});
    // Removing the selected line must clear the selection. If it moved on to "SPGP 5 bob", the
    // next click would decide a request nobody had chosen.
    EXPECT_EQ(w.SelectedRequest(), "");
    w.grant_Click();
    w.deny_Click();
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(linesUntilQuiet(), QStringList{});

    // Removed while the end-match menu of its Grant is open: neither item
    // ends the match of the player on the next line.
    for (QAction *admin::AdminMenu::*item : {&admin::AdminMenu::mnupenaltyno, &admin::AdminMenu::mnupenaltyyes}) {
        // Adds to the list rather than replacing it: "SPGP 5 bob" from above is still there, and
        // is the line a wrong selection would fall on.
        withRequests({"ENDGAME erin"}, "ENDGAME erin");
        popups.clear();
        w.grant_Click();
        ASSERT_EQ(popups.size(), 1u);
        serve({"REMOVETRIGGER ENDGAME erin"});
        (items().*item)->trigger();
        EXPECT_EQ(linesUntilQuiet(), QStringList{});
        EXPECT_EQ(w.Requests(), QStringList{"SPGP 5 bob"});
    }
    EXPECT_EQ(chatText(), "");
}

// Two separate paths: the menu item sends ENDMATCH with just the player, without his symbol, and
// shows this admin a notice; the server's ENDMATCH names the staff member and both players. The
// second notice is hidden while logging in.
TEST_F(AdminRequests, EndUsersMatchEndsTheSelectedPlayersMatchAndEveryoneSeesIt)
{
    showPlayers({"+bob", "alice"}, "+bob");
    items().mnuendmatch->trigger();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"ENDMATCH bob"});
    EXPECT_TRUE(chatText().startsWith("<Request>  End of match asked. "));

    lobby->chatin->setText(QString());
    serve({"ENDMATCH alice bob carol"});
    EXPECT_TRUE(chatText().startsWith("<Match Ended> alice ended the match between bob and carol "))
        << chatText().toStdString();
    EXPECT_EQ(testutil::colourAt(*lobby->chatin, 0), platform::RGB(128, 128, 255));
    lobby->chatin->setText(QString());
    gintSessionState = 0;
    serve({"ENDMATCH alice bob carol"});
    EXPECT_EQ(chatText(), "");
}

// What staff read of their own decisions and of a match staff ended stands
// out from the black lobby chat, as every other notice does.
TEST_F(AdminRequests, TheNoticesOfDecisionsAreReadableOnTheChat)
{
    // Each row holds its action as a function, so that nothing runs until the loop has emptied the
    // chat for it.
    const struct {
        const char *what;
        std::function<void()> decide;
    } rows[] = {
        {"an exchange granted", [&] { withRequests({"SPGP 500 bob"}, "SPGP 500 bob").grant_Click(); }},
        {"an end-match request granted",
         [&] {
             withRequests({"ENDGAME erin"}, "ENDGAME erin").grant_Click();
             items().mnupenaltyno->trigger();
         }},
        {"End User's Match",
         [&] {
             showPlayers({"bob"}, "bob");
             items().mnuendmatch->trigger();
         }},
        {"a match ended by staff", [&] { serve({"ENDMATCH alice bob carol"}); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        lobby->chatin->setText(QString());
        row.decide();
        // Only the wait matters here; the lines themselves are checked in other tests.
        linesUntilQuiet();
        readability::expectReadableFormats(lobby, lobby->chatin, row.what);
    }
}

// A key sounds only if there is a row to go to: Up is silent on row 0 and Down on row 2, the last
// of three.
TEST_F(AdminRequests, UpAndDownScrollWithASoundExceptAtTheEndsAndTheRightButtonPopsQuickData)
{
    frmadmin &w = withRequests({"ENDGAME a", "ENDGAME b", "ENDGAME c"}, "ENDGAME a");
    struct Case {
        int row;
        int key;
        bool sound;
    };
    for (const Case c : {Case{0, Qt::Key_Up, false}, Case{0, Qt::Key_Down, true}, Case{1, Qt::Key_Up, true},
                         Case{2, Qt::Key_Down, false}, Case{2, Qt::Key_Up, true}}) {
        // The row is set before the sounds are cleared, so nothing played by selecting it can
        // count as the key's sound.
        w.lstrequests->setCurrentRow(c.row);
        sounds.clear();
        w.lstrequests_KeyDown(c.key);
        EXPECT_EQ(sounds.contains("scroll.wav"), c.sound) << c.row << " " << c.key;
    }
    // Two buttons are tried and one menu is expected, so button 1 must open nothing.
    w.lstrequests_MouseUp(2, QPoint(10, 20));
    w.lstrequests_MouseUp(1, QPoint(10, 20));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, items().mnuadminqd);
}

}  // namespace
