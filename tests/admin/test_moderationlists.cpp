// The ban list and the IP checks as a staff member uses them: the items that
// open the windows and ask the server, the rows the server sends, lifting a
// ban, closing the windows, and the single check's notice.
#include "tests/admin/moderation_fixture.h"

#include "admin/adminmenu.h"
#include "admin/adminwords.h"
#include "lobby/snapshot.h"
#include "platform/colors.h"
#include "tests/support/richtextprobe.h"
#include "tests/support/shownbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWindow>

namespace {

using frmcontest::NothingSent;
using moderationtest::ModerationTest;
using platform::DialogRecord;

// Follows the ban list and the IP checks from the menu item through the request line to the rows
// the server's answers leave behind. The open helpers trigger an item, wait for its request to
// reach the test server and hand back the window; serve() then plays the server's part, and the
// lists are compared as plain row texts in display order. The tests also hold gintBusy to its two
// values, the windows to their bounds on rows and row length, and the unban box to its owner. Rows
// count only while their window is loaded, so a test opens the window before it serves any.
QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

class ModerationLists : public ModerationTest {
protected:
    admin::AdminMenu &items() { return MenuItems<admin::AdminMenu>(); }
    // Uses EXPECT, not ASSERT, because a fatal assertion can't be used in a function that returns
    // a value. A missing request is therefore reported and the test still gets its window.
    frmbanlist &openBanList()
    {
        items().mnubanlist->trigger();
        EXPECT_TRUE(server.expectLine("BANLIST"));
        return Forms::get<frmbanlist>();
    }
    frmipcheck &openIpCheck()
    {
        items().mnumassipcheck->trigger();
        EXPECT_TRUE(server.expectLine("MASSIP"));
        return Forms::get<frmipcheck>();
    }
    // Finds the row by its whole text, reason included. The ASSERT leaves this helper alone: when
    // the row is missing, the failure is reported and the calling test runs on with the selection
    // it had.
    void selectRow(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }
};

// --- Ban list ---------------------------------------------------------------------

TEST_F(ModerationLists, TheBanListOpensWithTheLobbyActionsOffAndAsksTheServer)
{
    EXPECT_FALSE(Forms::isLoaded<frmbanlist>());
    frmbanlist &list = openBanList();
    EXPECT_FALSE(list.isHidden());
    EXPECT_EQ(list.windowTitle(), "Ban List");
    // gintBusy is -1 while the window is open and 0 again once okay_Click has closed it.
    EXPECT_EQ(gintBusy, -1);
}

TEST_F(ModerationLists, EachNameIsListedOnceWithItsReason)
{
    frmbanlist &list = openBanList();
    // Four lines make three rows. The second "mallory" is dropped along with its new reason,
    // "Mallory" differs in case and so counts as another name, and "trent" without a reason ends
    // at the arrow.
    serve({"BANNEDUSER mallory spam%20bot%20links", "BANNEDUSER mallory other", "BANNEDUSER Mallory x",
           "BANNEDUSER trent"});
    EXPECT_EQ(rowsOf(list.lstbanned), QStringList({"mallory ->spam bot links", "Mallory ->x", "trent ->"}));

    // Asking again keeps the rows and adds the names not yet listed.
    openBanList();
    // "mallory" is already listed, so only "oscar" is added: 3 + 1 = 4 rows.
    serve({"BANNEDUSER mallory spam%20bot%20links", "BANNEDUSER oscar flood"});
    EXPECT_EQ(rowsOf(list.lstbanned).size(), 4);
    EXPECT_EQ(rowsOf(list.lstbanned).last(), "oscar ->flood");
}

TEST_F(ModerationLists, RowsForAClosedOrHiddenListAreLostAndLoadNothing)
{
    serve({"BANNEDUSER mallory spam"});
    EXPECT_FALSE(Forms::isLoaded<frmbanlist>());

    frmbanlist &list = openBanList();
    // A hidden list is still loaded, so this is a different case from the one above: there the row
    // must not load the form, here it must not reach a form that exists.
    list.hide();
    serve({"BANNEDUSER mallory spam"});
    EXPECT_EQ(list.lstbanned->count(), 0);
    // Hidden, the name was not listed: shown again it takes the row.
    list.show();
    serve({"BANNEDUSER mallory spam"});
    EXPECT_EQ(rowsOf(list.lstbanned), QStringList{"mallory ->spam"});
}

TEST_F(ModerationLists, UnbanSendsTheNameAndTakesTheRowAway)
{
    frmbanlist &list = openBanList();
    serve({"BANNEDUSER mallory spam%20bot", "BANNEDUSER trent flood"});
    selectRow(list.lstbanned, "mallory ->spam bot");
    sounds.clear();
    bool areaHiddenDuringBox = false;
    std::vector<DialogRecord> shown;
    // The responder runs while the box is up, which is the one moment at which the hidden Unban
    // button can be seen; after the click returns the button is back.
    const auto previous = platform::setDialogResponder([&](const DialogRecord &r) {
        shown.push_back(r);
        areaHiddenDuringBox = list.cmdunban->isHidden();
        return platform::DialogAnswer{};
    });
    list.cmdunban_Click();
    // The responder refers to locals of this test, so the previous one is put back before an
    // ASSERT below could leave the function.
    platform::setDialogResponder(previous);

    // Only the first word of the row, whatever the reason holds.
    EXPECT_TRUE(server.expectLine("UNBAN mallory"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "mallory is queued for an unban.");
    EXPECT_EQ(shown[0].style, platform::vbOKOnly);
    EXPECT_TRUE(areaHiddenDuringBox);
    EXPECT_FALSE(list.cmdunban->isHidden());
    EXPECT_EQ(sounds, QStringList{SoundFileName(sndCommand)});
    EXPECT_EQ(rowsOf(list.lstbanned), QStringList{"trent ->flood"});

    // The name can be listed again once lifted.
    serve({"BANNEDUSER mallory again"});
    // Rows stand in order of arrival: "mallory" was first before the unban and now comes after
    // "trent".
    EXPECT_EQ(rowsOf(list.lstbanned), QStringList({"trent ->flood", "mallory ->again"}));

    // With no row selected nothing goes out.
    list.lstbanned->clearSelection();
    list.cmdunban_Click();
    EXPECT_TRUE(NothingSent(server, *con));
    EXPECT_FALSE(list.cmdunban->isHidden());
}

TEST_F(ModerationLists, TheUnbanBoxBelongsToTheBanListWhileAnotherProgramIsActive)
{
    frmbanlist &list = openBanList();
    serve({"BANNEDUSER mallory spam%20bot"});
    list.show();
    selectRow(list.lstbanned, "mallory ->spam bot");
    // The person goes on in another program as the unban goes out. (The ban
    // list comes back in front of any window of the program's own.)
    QApplication::setActiveWindow(nullptr);
    // The click runs inside CatchBox, which reports the box it saw, or nothing if none came up;
    // hence the check for a value before the box is looked at.
    const std::optional<testsupport::ShownBox> shown = testsupport::CatchBox([&] { list.cmdunban_Click(); });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->topLevel);
    // Compares native windows: a box owned by the lobby, or by no window at all, fails here.
    EXPECT_EQ(shown->owner, list.window()->windowHandle());
    EXPECT_TRUE(server.expectLine("UNBAN mallory"));
}

TEST_F(ModerationLists, ASecondUnbanNeedsANewPick)
{
    frmbanlist &list = openBanList();
    serve({"BANNEDUSER mallory spam", "BANNEDUSER oscar flood", "BANNEDUSER trent bots"});
    // The middle row is picked so that it has a neighbour on both sides. Qt moves the current item
    // to a neighbour when the current row is removed, and a second click must not take that for a
    // choice.
    selectRow(list.lstbanned, "oscar ->flood");
    list.cmdunban_Click();
    EXPECT_TRUE(server.expectLine("UNBAN oscar"));

    // The rows beside the one lifted stay unpicked: the next Unban lifts no ban.
    EXPECT_TRUE(list.lstbanned->selectedItems().isEmpty());
    list.cmdunban_Click();
    EXPECT_TRUE(NothingSent(server, *con));
    EXPECT_EQ(rowsOf(list.lstbanned), QStringList({"mallory ->spam", "trent ->bots"}));
}

TEST_F(ModerationLists, OkClosesTheListAndGivesTheLobbyItsActionsBack)
{
    frmbanlist &list = openBanList();
    sounds.clear();
    list.okay_Click();
    EXPECT_FALSE(Forms::isLoaded<frmbanlist>());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_EQ(sounds, QStringList{SoundFileName(sndCommand)});
}

TEST_F(ModerationLists, CtrlSInTheBanListTakesASnapshot)
{
    QPixmap screen(7, 5);
    screen.fill(Qt::red);
    // The grabber is replaced by one that returns a small pixmap, held by value in the lambda, so
    // the test doesn't depend on a real screen.
    const ScreenGrabber previous = setScreenGrabber([screen] { return screen; });
    frmbanlist &list = openBanList();
    sounds.clear();
    // A plain letter goes first and must not even create the snapshots folder, which shows that
    // the key handler waits for the combination.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(list.lstbanned, &other);
    EXPECT_FALSE(QDir(folder.path() + "/snapshots").exists());
    // Character 19 is the control character that Ctrl+S produces, S being the 19th letter.
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
    QCoreApplication::sendEvent(list.lstbanned, &ctrlS);
    setScreenGrabber(previous);
    EXPECT_TRUE(sounds.contains(SoundFileName(sndSnapshot)));
    EXPECT_EQ(QDir(folder.path() + "/snapshots").entryList(QDir::Files), QStringList{"snap0.bmp"});
}

TEST_F(ModerationLists, AFloodOfBanRowsStaysBounded)
{
    frmbanlist &list = openBanList();
    QByteArray burst;
    // 500 names more than the list may hold, each different, so that the row bound and not the
    // check for duplicates stops the growth.
    const int names = frmbanlist::kMostRows + 500;
    for (int i = 0; i < names; ++i)
        burst += server.encode(QString("BANNEDUSER name%1 spam").arg(i));
    // One reason as long as a line may be.
    burst += server.encode("BANNEDUSER longest " + QString(60000, QChar('r')));
    // All rows go out in one block with PING behind them. Lines are handled in order, so the
    // client's answer to PING shows that the whole block has been worked through before the rows
    // are counted.
    server.sendRaw(burst);
    server.sendLine("PING");
    ASSERT_TRUE(server.expectLine("PING", 60000));
    // The first rows are kept and later ones dropped: the last row is number kMostRows - 1, and
    // "longest" found no room.
    EXPECT_EQ(list.lstbanned->count(), frmbanlist::kMostRows);
    EXPECT_EQ(list.lstbanned->item(frmbanlist::kMostRows - 1)->text(),
              QString("name%1 ->spam").arg(frmbanlist::kMostRows - 1));

    // A row is cut to its bound, its name kept.
    list.okay_Click();
    // The full list was closed, so this one starts empty and has room for the long row that was
    // refused above.
    frmbanlist &again = openBanList();
    serve({"BANNEDUSER longest " + QString(60000, QChar('r'))});
    ASSERT_EQ(again.lstbanned->count(), 1);
    EXPECT_EQ(again.lstbanned->item(0)->text().size(), frmbanlist::kMostRowLength);
    // Name and arrow take the first 10 characters of the row, so the cut falls in the reason and
    // the name can still be read back for an unban.
    EXPECT_EQ(frmbanlist::NameOfRow(again.lstbanned->item(0)->text()), "longest");
}

// --- Mass IP check -----------------------------------------------------------------

TEST_F(ModerationLists, TheMassCheckListsEachAnswerAsReceived)
{
    frmipcheck &window = openIpCheck();
    EXPECT_FALSE(window.isHidden());
    EXPECT_EQ(window.windowTitle(), "Mass IP Check");
    EXPECT_EQ(gintBusy, -1);
    // Unlike the ban list, this one keeps repeated answers and shows "%20" undecoded. A line
    // without fields still gives a row, with nothing on either side of the arrow.
    serve({"MASSIP bob 127.0.0.1", "MASSIP bob 127.0.0.1", "MASSIP carol 10%200.0.1", "MASSIP"});
    EXPECT_EQ(rowsOf(window.lstips),
              QStringList({"bob -> 127.0.0.1", "bob -> 127.0.0.1", "carol -> 10%200.0.1", " -> "}));

    // Asked again, the list starts empty before any answer.
    openIpCheck();
    EXPECT_EQ(window.lstips->count(), 0);

    sounds.clear();
    window.okay_Click();
    EXPECT_FALSE(Forms::isLoaded<frmipcheck>());
    EXPECT_EQ(gintBusy, 0);
    EXPECT_EQ(sounds, QStringList{SoundFileName(sndCommand)});

    // An answer that arrives after closing is dropped and must not bring the window back.
    serve({"MASSIP dave 127.0.0.2"});
    EXPECT_FALSE(Forms::isLoaded<frmipcheck>());
}

TEST_F(ModerationLists, AFloodOfAddressesStaysBounded)
{
    frmipcheck &window = openIpCheck();
    QByteArray burst;
    for (int i = 0; i < frmipcheck::kMostRows + 100; ++i)
        burst += server.encode(QString("MASSIP p%1 127.0.0.1").arg(i));
    burst += server.encode("MASSIP huge " + QString(60000, QChar('9')));
    server.sendRaw(burst);
    server.sendLine("PING");
    ASSERT_TRUE(server.expectLine("PING", 60000));
    EXPECT_EQ(window.lstips->count(), frmipcheck::kMostRows);
    // The long line in the block came when the list was full. Emptying the list makes room, so the
    // same line is now taken and its length can be checked.
    window.lstips->clear();
    serve({"MASSIP huge " + QString(60000, QChar('9'))});
    ASSERT_EQ(window.lstips->count(), 1);
    EXPECT_EQ(window.lstips->item(0)->text().size(), frmipcheck::kMostRowLength);
}

// --- Single IP check's answer ----------------------------------------------------------

TEST_F(ModerationLists, TheAddressComesBeforeTheSentenceNamingThePlayer)
{
    // The notice has to read the same in all three session states tried; the display is emptied
    // each time so that one line is compared.
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        gintSessionState = state;
        lobby->chatin->setText(QString());
        serve({"IPRESULT bob 127.0.0.1"});
        EXPECT_EQ(chatText(), "<IP> 127.0.0.1 The IP Number of bob is: 12:00:00\r\n");
    }
    const platform::RichTextBox &d = *lobby->chatin;
    // Offset 0 is the bracket and offset 1 the first letter of "IP", so the tag has yellow
    // brackets around a white word. The text is the one left by the last round.
    EXPECT_EQ(testutil::colourAt(d, 0), platform::vbYellow);
    EXPECT_EQ(testutil::colourAt(d, 1), platform::vbWhite);
    EXPECT_TRUE(testutil::formatAt(d, chatText().indexOf("127")).fontWeight() >= QFont::Bold);
    EXPECT_EQ(testutil::colourAt(d, chatText().indexOf("127")), platform::vbYellow);
    EXPECT_EQ(testutil::colourAt(d, chatText().indexOf("The IP")), platform::vbYellow);
}

}  // namespace
