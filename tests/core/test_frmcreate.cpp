// The account window with its e-mail test and hand-over to the Login path,
// and the password change window.
#include "startwindow_fixture.h"

#include "core/frmeditaccount.h"
#include "core/frmmain.h"

#include <QGuiApplication>
#include <QScreen>

using startwindowtest::StartWindowTest;

TEST(CheckEmailAddress, ReasonsInTheirOrder)
{
    const struct {
        const char *address;
        const char *reason;  // nullptr: passes
    } rows[] = {
        {"a@b.com", "Too short"},
        {"ab@cd.ef", nullptr},
        {"a@bc.d.e", "Suffix too short"},
        {"abcdefgh", "Missing the @"},
        {"ab@cd@ef.com", "Too many @"},
        {"abcd@efgh", "Missing the period"},
        {"@abcd.com", "Invalid format"},
        {"abcd.com@", "Invalid format"},
        {".abc@def.com", "Invalid format"},
        {"abc@defcom.", "Invalid format"},
        {"ab c@de.com", "Invalid character"},
        {"abc@dé.com", "Invalid character"},
        {"a_b-c@d-e.com", nullptr},
        {"abc@def.co", nullptr},
        {"abc@def.info", "Suffix too long"},
        {"abc@defg.x", "Suffix too short"},
        {"abc@de.fgh.", "Suffix too long"},
        {"abc@d.fg.", nullptr},
        {"abc@de.f.", nullptr},
        {"abc.def@ghij", "Suffix too long"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.address);
        QString address = r.address;
        // Neither null nor one of the reasons, so the null test below proves that a pass clears
        // the caller's string instead of leaving it alone.
        QString reason = "unset";
        const bool ok = CheckEmailAddress(address, &reason);
        EXPECT_EQ(ok, r.reason == nullptr);
        if (r.reason) {
            EXPECT_EQ(reason, r.reason);
        } else {
            EXPECT_TRUE(reason.isNull());
        }
    }
}

// The address is trimmed in place, so a caller that must keep the text as typed has to pass a
// copy. The reason argument may be left out.
TEST(CheckEmailAddress, TestsTheTrimmedAddressAndTrimsIt)
{
    QString address = "  abc@def.com  ";
    EXPECT_TRUE(CheckEmailAddress(address));
    EXPECT_EQ(address, "abc@def.com");
    // Twelve characters with the blanks but six without them: a length test made before the
    // trimming would let this one through.
    QString shortOne = "   a@b.cd   ";
    QString reason;
    EXPECT_FALSE(CheckEmailAddress(shortOne, &reason));
    EXPECT_EQ(reason, "Too short");
}

class AccountWindowTest : public StartWindowTest {
protected:
    // Goes through the start window's own click, because that click also disables the start window
    // and moves it aside. The reference is good until cancel_Click, which unloads the form.
    frmcreate &openAccountWindow(frmstart &start)
    {
        start.newuser_Click();
        return Forms::get<frmcreate>();
    }
};

// A refusal must leave no trace of a hand-over: the Tag stays empty, the connect timer stays off
// and Login stays usable, so the user can correct the box that has the focus and try again.
TEST_F(AccountWindowTest, RefusalsShowTheirBoxAndGiveLoginBack)
{
    frmstart &start = load();
    frmcreate &create = openAccountWindow(start);
    // The nicknames of 2 and 13 characters lie just outside the limits. The underscore is refused
    // here although an e-mail address may hold one, and "abc@def" gets one general text instead of
    // the reason from CheckEmailAddress.
    const struct {
        const char *nick;
        const char *email;
        const char *text;
        bool nickBox;
    } rows[] = {
        {"", "abc@def.com", "Type a nickname.", true},
        {"ab", "abc@def.com", "3 to 12 characters.", true},
        {"abcdefghijklm", "abc@def.com", "3 to 12 characters.", true},
        {"abc", "", "Type an e-mail address.", false},
        {"ab_c", "abc@def.com", "Letters, digits and - only.", true},
        {"abc", "abc@def", "That address is not valid.", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.nick + std::string(" / ") + r.email);
        boxes.clear();
        sounds.clear();
        create.txtcreate_username->setText(r.nick);
        create.txtcreate_email->setText(r.email);
        create.createaccount_Click();
        EXPECT_TRUE(played(2));
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, r.text);
        EXPECT_EQ(boxes.records()[0].title, "Corvanth");
        EXPECT_EQ(create.focusWidget(), r.nickBox ? create.txtcreate_username : create.txtcreate_email);
        // The start window is disabled while the account window is open, so isEnabled() would be
        // false whatever the button's own state. isEnabledTo() leaves the window itself out of the
        // question.
        EXPECT_TRUE(start.publicjoin->isEnabledTo(&start));
        EXPECT_TRUE(start.Tag.isEmpty());
        EXPECT_FALSE(start.Timer1->Enabled());
    }
}

// The address is bad on purpose. The nickname is tested first, so the box about the address proves
// that 3 and 12 characters passed, and the click stops before any connection is made.
TEST_F(AccountWindowTest, NicknameLengthLimitsPass)
{
    frmstart &start = load();
    frmcreate &create = openAccountWindow(start);
    for (const char *nick : {"abc", "abcdefghijkl"}) {
        SCOPED_TRACE(nick);
        boxes.clear();
        create.txtcreate_username->setText(nick);
        create.txtcreate_email->setText("bad");
        create.createaccount_Click();
        ASSERT_EQ(boxes.records().size(), 1u);
        EXPECT_EQ(boxes.records()[0].text, "That address is not valid.") << "past the length test";
    }
}

// Creating an account has no connection code of its own: the click marks the start window's Tag
// with "create" and runs Login there. So the start window needs a picked server and a local port
// before the account window is used.
TEST_F(AccountWindowTest, AValidAccountHandsOverToTheLoginPath)
{
    frmstart &start = load();
    pick(start, "Practice");
    start.txtproxy_port->setText("0");
    frmcreate &create = openAccountWindow(start);
    create.txtcreate_username->setText("newbie");
    // The leading blank tells the box from the tested copy: the address is valid only in its
    // trimmed form, yet the box must not change.
    create.txtcreate_email->setText(" newbie@example.com");
    create.createaccount_Click();
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_EQ(start.Tag, "create");
    EXPECT_FALSE(start.publicjoin->isEnabledTo(&start)) << "the Login path holds the button";
    EXPECT_EQ(start.strConnectState, "debut");
    EXPECT_EQ(gstrNick, "") << "set again from the start window's nickname box";
    EXPECT_EQ(create.txtcreate_email->text(), " newbie@example.com") << "the box keeps the address as typed";
    EXPECT_TRUE(server.expectLine(testutil::versionLine()));
}

// The account window cannot know beforehand whether Login will accept the start window's boxes. If
// Login refuses, the Tag has to be cleared again, or the next plain login would be taken for a new
// account.
TEST_F(AccountWindowTest, WhenTheLoginPathRefusesLoginIsGivenBack)
{
    frmstart &start = load();
    frmcreate &create = openAccountWindow(start);
    create.txtcreate_username->setText("newbie");
    create.txtcreate_email->setText("newbie@example.com");

    // No server picked in the start window.
    create.createaccount_Click();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "You must select a server in order to login.");
    EXPECT_TRUE(start.publicjoin->isEnabledTo(&start));
    EXPECT_TRUE(start.Tag.isEmpty()) << "a later Login is a plain login";

    // The start window's own nickname box holds a character Login refuses.
    boxes.clear();
    pick(start, "Practice");
    start.txtlogin_username->setText("bad nick");
    // The same account window is used a second time, so the first refusal must have left it open
    // and able to start over.
    create.createaccount_Click();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].text, "Letters, digits and - only.");
    EXPECT_TRUE(start.publicjoin->isEnabledTo(&start));
    EXPECT_FALSE(start.Timer1->Enabled());
}

TEST_F(AccountWindowTest, NewAccountStandsBesideTheStartWindowAndCancelGivesItBack)
{
    frmstart &start = load();
    // Far enough from the left edge that the start window can move left by the account window's
    // whole width without being held at the edge.
    start.move(500, 200);
    const QPoint home = start.pos();
    frmcreate &create = openAccountWindow(start);
    EXPECT_FALSE(start.isEnabled());
    EXPECT_TRUE(create.isVisible());
    EXPECT_EQ(create.windowTitle(), "Create an Account");
    EXPECT_EQ(start.intLeft, home.x());
    EXPECT_EQ(start.intTop, home.y());
    // Side by side, frames and all, 6 pixels apart, where the screen has room.
    EXPECT_EQ(start.x(), home.x() - create.frameGeometry().width());
    // QRect::right() is the last column inside the rectangle, hence the 1 before the gap of 6.
    EXPECT_EQ(create.x(), start.frameGeometry().right() + 1 + 6);
    EXPECT_EQ(create.y(), start.y());

    // Set by hand to stand for a hand-over that is still running when the user cancels. Clearing
    // it there would turn that connection into a plain login.
    start.Tag = "create";
    create.cancel_Click();
    EXPECT_FALSE(Forms::isLoaded<frmcreate>());
    EXPECT_TRUE(start.isEnabled());
    EXPECT_EQ(start.pos(), home);
    EXPECT_EQ(start.Tag, "create") << "Cancel leaves the start window's Tag alone";
}

// The Tag decides what answers SHOWMENU, and it outlives the account window. Cancelling in between
// must therefore not fall back to the login in the start window's boxes.
TEST_F(AccountWindowTest, CancelWhileConnectingStillCreatesRatherThanLogsIn)
{
    frmstart &start = load();
    pick(start, "Practice");
    start.txtproxy_port->setText("0");
    // Filled in so that a mistaken login would have a name and a password to send and would show
    // up as LOADGAME.
    start.txtlogin_username->setText("someone");
    start.txtlogin_password->setText("secret");
    frmcreate &create = openAccountWindow(start);
    create.txtcreate_username->setText("newbie");
    create.txtcreate_email->setText("newbie@example.com");
    create.createaccount_Click();
    ASSERT_TRUE(server.expectLine(testutil::versionLine()));

    create.cancel_Click();
    server.sendLine("SHOWMENU");
    // The account window is gone, so its boxes are empty: the server refuses
    // the account, and nobody is logged in with the start window's boxes.
    EXPECT_TRUE(server.expectLine("NEWUSER  ")) << server.lastError().toStdString();
    EXPECT_TRUE(testutil::waitUntil([&] { return start.Tag.isEmpty(); })) << "SHOWMENU ends the hand-over";
    EXPECT_FALSE(server.allLines().join('|').contains("LOADGAME"));
}

class PasswordWindowTest : public StartWindowTest {};

TEST_F(PasswordWindowTest, SendsTheChangeOrRefusesIt)
{
    frmCon &con = connectTo(server);
    (void)con;
    // Has to be set before the window is loaded, which copies it into the read-only name box.
    gstrNick = "alice";
    frmeditaccount &edit = Forms::get<frmeditaccount>();
    EXPECT_EQ(edit.windowTitle(), "Edit Your Account");
    EXPECT_EQ(edit.txtedit_username->text(), "alice");
    EXPECT_TRUE(edit.txtedit_username->isReadOnly());
    EXPECT_EQ(edit.txtedit_password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit.txtedit_confirm->echoMode(), QLineEdit::Password);

    // An empty box is passed over without a word, while the other refusals show a text. Twelve
    // characters are the longest that pass. The old password is sent unchecked, "wrong-old"
    // included, so judging it is left to the server. txtedit_confirm holds the new password.
    const struct {
        const char *current;
        const char *replacement;
        const char *box;   // nullptr: no box
        const char *sent;  // nullptr: nothing sent
    } rows[] = {
        {"", "newpass", nullptr, nullptr},
        {"old", "", nullptr, nullptr},
        {"old", "abcdefghijklm", "Your password cannot be more than 12 characters long", nullptr},
        {"same", "same", "Your new password cannot be the same as the old one.", nullptr},
        {"old", "new pass", "Letters, digits and - only.", nullptr},
        {"old", "new_pass", "Letters, digits and - only.", nullptr},
        {"wrong-old", "abcdefghijkl", nullptr, "CHPASS alice wrong-old abcdefghijkl"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.current + std::string(" -> ") + r.replacement);
        boxes.clear();
        edit.txtedit_password->setText(r.current);
        edit.txtedit_confirm->setText(r.replacement);
        edit.trigger_confirm_Click();
        if (r.box) {
            ASSERT_EQ(boxes.records().size(), 1u);
            EXPECT_EQ(boxes.records()[0].text, r.box);
        } else {
            EXPECT_TRUE(boxes.records().empty());
        }
        if (r.sent) {
            EXPECT_TRUE(server.expectLine(r.sent));
        }
        EXPECT_TRUE(Forms::isLoaded<frmeditaccount>()) << "the window stays open";
    }
    // The refused rows are checked here: the accepted row comes last and lines arrive in order, so
    // anything sent for an earlier row would stand before it in the list.
    EXPECT_EQ(server.allLines(), (QStringList{testutil::versionLine(), "CHPASS alice wrong-old abcdefghijkl"}));
}

TEST_F(PasswordWindowTest, CancelEnablesTheMainWindowAndCloses)
{
    frmmain &main = Forms::get<frmmain>();
    main.setEnabled(false);
    frmeditaccount &edit = Forms::get<frmeditaccount>();
    edit.trigger_cancel_Click();
    EXPECT_FALSE(Forms::isLoaded<frmeditaccount>());
    EXPECT_TRUE(main.isEnabled());
    // Unloading the main window marks the program as ended. The mark outlives this test and has to
    // be taken back for the next one.
    Forms::unload<frmmain>();
    platform::resetProgramEnded();
}

// "New Account" on the screens people have: both windows whole on the screen
// and apart, wherever the start window stood.
TEST(PlaceAccountWindow, BothWindowsWholeOnTheScreenAndApartWhereThereIsRoom)
{
    const QSize start(405, 428);  // a start window's frame with a window manager's borders
    const QSize create(405, 428);
    // "At the right edge": 619 - 405 puts the start window at 214 and the account window at 214 +
    // 405 + 6 = 625, which would end at 1030. Both move left by 6, to 208 and 619. "Too low": the
    // area ends at 30 + 708 = 738, so the top is held at 738 - 428 = 310.
    const struct {
        const char *what;
        QRect area;
        QPoint startAt;
        QPoint expectStart, expectCreate;
    } rows[] = {
        {"room on the left: as before", QRect(0, 0, 1920, 1080), {900, 300}, {495, 300}, {906, 300}},
        {"centred on 1024x768", QRect(0, 0, 1024, 768), {310, 170}, {0, 170}, {411, 170}},
        {"at the right edge", QRect(0, 0, 1024, 768), {619, 0}, {208, 0}, {619, 0}},
        {"below a top panel, too low", QRect(0, 30, 1366, 708), {480, 500}, {75, 310}, {486, 310}},
        {"second screen", QRect(1280, 0, 1024, 768), {1590, 170}, {1280, 170}, {1691, 170}},
        {"too narrow for both: overlapping, whole", QRect(0, 0, 640, 480), {100, 20}, {0, 20}, {235, 20}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const AccountWindowPlaces p = PlaceAccountWindow(QRect(r.startAt, start), create, r.area, 6);
        EXPECT_EQ(p.start, r.expectStart);
        EXPECT_EQ(p.create, r.expectCreate);
        EXPECT_TRUE(r.area.contains(QRect(p.start, start)));
        EXPECT_TRUE(r.area.contains(QRect(p.create, create)));
        // Both need 405 + 6 + 405 = 816 pixels. The 640 pixel row falls short, and there staying
        // whole on the screen wins over staying apart.
        if (r.area.width() >= start.width() + 6 + create.width()) {
            EXPECT_FALSE(QRect(p.start, start).intersects(QRect(p.create, create)));
        }
    }
}

TEST_F(AccountWindowTest, OnA1024By768ScreenBothWindowsAreWholeAndApart)
{
    frmstart &start = load();
    QScreen *small = nullptr;
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == QLatin1String("1024x768"))
            small = s;
    if (!small)
        GTEST_SKIP() << "the tests' desktop has no 1024x768 screen";
    const QRect area = small->availableGeometry();
    // Centred, the start window has less room on its left than the account window needs, so the
    // plain move to the left would push it off the screen.
    start.move(area.center() - start.rect().center());
    start.show();
    frmcreate &create = openAccountWindow(start);
    const QRect startPlace = start.frameGeometry();
    const QRect createPlace = create.frameGeometry();
    EXPECT_TRUE(area.contains(startPlace)) << startPlace.x() << "," << startPlace.y();
    EXPECT_TRUE(area.contains(createPlace)) << createPlace.x() << "," << createPlace.y();
    EXPECT_FALSE(startPlace.intersects(createPlace));
    EXPECT_LT(startPlace.left(), createPlace.left()) << "the account window on the right";

    // Cancel puts the start window back where it stood.
    create.cancel_Click();
    EXPECT_EQ(start.pos(), area.center() - start.rect().center());
}
