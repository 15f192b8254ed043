// Going on and off admin duty, the menus of each access level, the rank
// symbols in the player list, appointments, pass keys and trivia rights.
#include "tests/admin/admin_fixture.h"

#include "admin/staff.h"
#include "platform/dialogs.h"

using frmcontest::Typed;

namespace {

using namespace admintest;

// Adds nothing to the staff client; it only gives these tests a suite name of their own.
class AdminLogin : public AdminTest {};

// The length is checked on the typed text, the number is taken afterwards: "42abcdef" has eight
// characters and goes out as 42, "00001234" as 1234, and "abcdefgh", which begins with no digit,
// as 0.
TEST_F(AdminLogin, TheTypedKeyGoesOutAsTheNumberItBeginsWithInAMaskedBox)
{
    struct Case {
        const char *typed;
        const char *sent;  // nullptr: nothing
        bool badKeyBox;
    };
    // A key of seven or nine characters or an empty one brings the error box. "2" is the
    // exception: nothing is sent and no box follows.
    const Case cases[] = {
        {"12345678", "ADMINLOGIN 12345678", false},
        {"00001234", "ADMINLOGIN 1234", false},
        {"abcdefgh", "ADMINLOGIN 0", false},
        {"42abcdef", "ADMINLOGIN 42", false},
        {"1234567", nullptr, true},
        {"123456789", nullptr, true},
        {"", nullptr, true},
        {"2", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // A key that was sent leaves the item disabled, so each case has to enable it again or its
        // trigger would do nothing.
        items().mnuadmin->setEnabled(true);
        // The answer must be queued before the trigger, because the box is asked and answered
        // while trigger runs.
        boxes.queue(Typed(c.typed));
        items().mnuadmin->trigger();
        // ASSERT and not EXPECT, since the next line reads the first record and must not run
        // without one.
        ASSERT_GE(boxes.records().size(), 1u);
        const platform::DialogRecord &ask = boxes.records()[0];
        EXPECT_EQ(ask.kind, platform::DialogKind::InputBox);
        EXPECT_EQ(ask.echo, platform::Echo::Masked) << "the pass key is never shown as typed";
        EXPECT_EQ(ask.title, "Admin Login");
        EXPECT_EQ(ask.text, "Type your pass key:");
        if (c.badKeyBox) {
            ASSERT_EQ(boxes.records().size(), 2u);
            EXPECT_EQ(boxes.records()[1].text, "A pass key has 8 characters.");
            EXPECT_EQ(boxes.records()[1].style, platform::vbExclamation);
            EXPECT_EQ(boxes.records()[1].title, "Error");
        } else {
            EXPECT_EQ(boxes.records().size(), 1u);
        }
        if (c.sent) {
            EXPECT_EQ(linesUntilQuiet(), QStringList{c.sent});
            EXPECT_FALSE(items().mnuadmin->isEnabled()) << "waiting for the server's answer";
        } else {
            EXPECT_EQ(linesUntilQuiet(), QStringList{});
            EXPECT_TRUE(items().mnuadmin->isEnabled());
        }
        // Sending the key does not put the client on duty; that takes the server's ADMINSTATUS.
        EXPECT_EQ(gintAdmin, 0);
    }
}

// The "Admin Controls" items whose visibility the levels set, by name.
std::vector<std::pair<const char *, QAction *>> levelItems(admin::AdminMenu &m)
{
    // The order is part of the tests: an item's place here is the place of its letter in the
    // strings of the level cases, so a new or moved item means changing every string. Submenus are
    // represented by their menuAction, because a QMenu's own isVisible tells whether it is popped
    // up at the moment.
    return {{"mnuwarn", m.mnuwarn},
            {"mnukick", m.mnukick},
            {"mnuban", m.mnuban},
            {"mnuspecialbans", m.mnuspecialbans->menuAction()},
            {"mnuipcheck", m.mnuipcheck->menuAction()},
            {"mnusinglecheck", m.mnusinglecheck},
            {"mnumassipcheck", m.mnumassipcheck},
            {"mnuendmatch", m.mnuendmatch},
            {"mnutriviaaccess", m.mnutriviaaccess},
            {"mnuredeck", m.mnuredeck},
            {"mnuchangetopic", m.mnuchangetopic},
            {"mnubanlist", m.mnubanlist},
            {"mnupasskey", m.mnupasskey},
            {"mnuquickdata", m.mnuquickdata->menuAction()},
            {"mnuservercommands", m.mnuservercommands->menuAction()},
            {"mnurevision", m.mnurevision},
            {"mnuadminstat", m.mnuadminstat->menuAction()}};
}

// Gives one letter per item, so that a whole menu is compared as one string and a failure shows by
// its position which item is off.
QString visibility(admin::AdminMenu &m)
{
    QString shown;
    for (const auto &[name, item] : levelItems(m))
        shown += item->isVisible() ? u'S' : u'H';
    return shown;
}

// Each case starts with a fresh menu, serves its levels in turn and then compares the whole menu.
// The checks after that hold for every level, even for those that leave the controls hidden.
TEST_F(AdminLogin, EachAccessLevelShowsItsOwnItemsAndPutsTheClientOnDuty)
{
    struct Case {
        QStringList levels;  // in order, one run of the program
        bool controls;       // "Admin Controls" shown
        const char *items;   // each item of levelItems(), S shown or H hidden
    };
    // The 17 letters follow levelItems. Level 1 has an H in fourth place, so mnuspecialbans is
    // hidden; level 4 hides only mnuchangetopic and mnurevision. Level 5 changes no item by
    // itself: after level 3 the string is that of level 3 alone, and on a fresh menu everything
    // shows.
    const Case cases[] = {
        {{"1"}, true, "SSSHSSSSSSHHHSHSH"},
        {{"2"}, true, "SSHHSSHSHSHHHSHSH"},
        {{"3"}, true, "HHHHHHHSHSHHHSHSH"},
        {{"4"}, true, "SSSSSSSSSSHSSSSHS"},
        {{"5"}, true, "SSSSSSSSSSSSSSSSS"},
        // Level 5 keeps what an earlier level left.
        {{"3", "5"}, true, "HHHHHHHSHSHHHSHSH"},
        // Any other level puts the client on duty without the controls.
        {{"0"}, false, "SSSSSSSSSSSSSSSSS"},
        {{"12"}, false, "SSSSSSSSSSSSSSSSS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.levels.join(",").toStdString());
        // The items' visibility lives in the menu form and would carry over to the next case, as
        // the "3", "5" row shows, so the form is dropped and built anew.
        Forms::unload<frmmenu>();
        Forms::unload<frmadmin>();
        gintAdmin = 0;
        gintTriviaAccess = 0;
        // Switched off here so that the check below proves that going on duty starts the timer.
        lobby->tmradmin->setEnabled(false);
        for (const QString &level : c.levels)
            serve({"ADMINSTATUS " + level});
        admin::AdminMenu &m = items();
        EXPECT_EQ(m.mnuadmincontrols->menuAction()->isVisible(), c.controls);
        EXPECT_EQ(visibility(m), c.items);
        // The two flags hold -1 for on and 0 for off, so a comparison with 1 would fail.
        EXPECT_EQ(gintAdmin, -1);
        EXPECT_EQ(gintTriviaAccess, -1);
        EXPECT_EQ(m.mnuadmin->text(), "Admin Logout");
        EXPECT_TRUE(m.mnuadmin->isEnabled());
        EXPECT_TRUE(Forms::get<frmmenu>().mnu8ball->isEnabled());
        EXPECT_TRUE(lobby->tmradmin->Enabled());
        ASSERT_TRUE(Forms::isLoaded<frmadmin>());
        EXPECT_TRUE(Forms::loaded<frmadmin>()->isVisible());
        EXPECT_EQ(Forms::loaded<frmadmin>()->size(), QSize(406, 221));
    }
}

// Sending the key disables the item, so PASSERROR has to enable it again, or the staff member
// could not retry. The staff window must not open on a refusal.
TEST_F(AdminLogin, ARefusedKeyLetsTheStaffMemberTryAgain)
{
    boxes.queue(Typed("87654321"));
    items().mnuadmin->trigger();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"ADMINLOGIN 87654321"});
    serve({"PASSERROR"});
    EXPECT_TRUE(items().mnuadmin->isEnabled());
    EXPECT_EQ(items().mnuadmin->text(), "Admin Login");
    EXPECT_EQ(gintAdmin, 0);
    EXPECT_TRUE(played(sndError));
    EXPECT_TRUE(chatText().startsWith("<Pass Error>  The key was refused. ")) << chatText().toStdString();
    EXPECT_FALSE(Forms::isLoaded<frmadmin>());
}

// No server line is served between the logout and the checks: the client goes off duty by itself
// as soon as it has sent ADMINLOGOUT.
TEST_F(AdminLogin, LogoutEndsDutyAndTriviaButKeepsTheWindowAndTheTimer)
{
    serve({"ADMINSTATUS 4"});
    // Opened only so that its unloading by the logout can be seen.
    Forms::get<frmtrivia>();
    items().mnuadmin->trigger();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"ADMINLOGOUT"});
    EXPECT_EQ(items().mnuadmin->text(), "Admin Login");
    EXPECT_EQ(gintAdmin, 0);
    EXPECT_EQ(gintTriviaAccess, 0);
    EXPECT_FALSE(Forms::isLoaded<frmtrivia>());
    EXPECT_FALSE(items().mnuadmincontrols->menuAction()->isVisible());
    ASSERT_TRUE(Forms::isLoaded<frmadmin>());
    EXPECT_TRUE(Forms::loaded<frmadmin>()->isVisible());
    EXPECT_TRUE(lobby->tmradmin->Enabled());
    EXPECT_TRUE(Forms::get<frmmenu>().mnu8ball->isEnabled());
    EXPECT_TRUE(boxes.records().empty());

    // Off duty the timer counts nothing; on duty a minute a tick.
    glngAdminMinutes = 5;
    // The tick is called directly instead of waiting a minute. Since the logout leaves the timer
    // running, the handler itself has to look at the duty flag: 5 stays 5 off duty and becomes 6
    // on duty.
    lobby->tmradmin_Timer();
    EXPECT_EQ(glngAdminMinutes, 5);
    serve({"ADMINSTATUS 4"});
    lobby->tmradmin_Timer();
    EXPECT_EQ(glngAdminMinutes, 6);
}

// A change of rank takes the player's old entry out and puts a new one in, so the cases look for
// names left twice and for other players hit by mistake.
TEST_F(AdminLogin, RankSymbolsComeAndGoSoEachPlayerIsListedOnce)
{
    struct Case {
        QStringList before;
        const char *line;
        QStringList after;
    };
    // The expected lists are in sorted order, symbols before letters and letter case aside. That
    // is why xbob and alice come back as alice and xbob although no entry changed. Names are
    // compared whole: a rank for bob leaves "@bobby" alone. A line without a name changes nothing.
    const Case cases[] = {
        {{"alice", "bob", "carol"}, "LOGADMIN bob 0 @", {"@bob", "alice", "carol"}},
        // Another letter case is another player.
        {{"Bob", "alice"}, "LOGADMIN bob 0 @", {"@bob", "alice", "Bob"}},
        // A ranked entry of the same player makes way: never listed twice.
        {{"@bob", "alice"}, "LOGADMIN bob 0 +", {"+bob", "alice"}},
        {{"@bob", "bob"}, "LOGADMIN bob 0 *", {"*bob", }},
        {{"@bobby", "alice"}, "LOGADMIN bob 0 +", {"+bob", "@bobby", "alice"}},
        // The logout compares without letter case and lists the name as sent.
        {{"@Bob", "alice"}, "ADMINLOGOUT bob", {"alice", "bob"}},
        {{"@Bob", "alice"}, "ADMINLOGOUT Bob", {"alice", "Bob"}},
        {{"@bob"}, "ADMINLOGOUT Bob", {"Bob"}},
        {{"+bob", "*bob"}, "ADMINLOGOUT bob", {"+bob", "bob"}},
        // Only a ranked entry: a bare name whose tail matches is another player.
        {{"xbob", "alice"}, "ADMINLOGOUT bob", {"alice", "xbob"}},
        {{"alice"}, "ADMINLOGOUT", {"alice"}},
        {{"alice"}, "LOGADMIN", {"alice"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        showPlayers(c.before);
        serve({c.line});
        EXPECT_EQ(players(), c.after) << "from " << c.before.join(",").toStdString();
    }
    // The selection stays on the player whose symbol changed.
    showPlayers({"alice", "bob"}, "bob");
    // The renamed entry also moves, here from second place to first, so a selection kept by row
    // number would end up on alice.
    serve({"LOGADMIN bob 0 @"});
    EXPECT_EQ(lobby->playerlist->Text(), "@bob");
    serve({"ADMINLOGOUT bob"});
    EXPECT_EQ(lobby->playerlist->Text(), "bob");
}

TEST_F(AdminLogin, AppointmentsPassKeyResultsAndTriviaGrantsAreShown)
{
    // The notice is put together from the line and the language texts: the name, "was appointed
    // to", the rest of the line, then "staff."
    serve({"NEWADMIN bob level 2"});
    EXPECT_TRUE(played(sndAppoint));
    EXPECT_TRUE(chatText().startsWith("<New Staff> bob was appointed to level 2 staff. ")) << chatText().toStdString();

    lobby->chatin->setText(QString());
    // Of the three, only 1 reports success; 0 and a missing field both report failure.
    serve({"PASS 1", "PASS 0", "PASS"});
    EXPECT_EQ(chatText(), "<<Pass Key>> The key is set. \r\n<<Pass Key>> The key is not set. \r\n"
                          "<<Pass Key>> The key is not set. \r\n");

    lobby->chatin->setText(QString());
    // Cleared so that the sound found below belongs to the grant and not to the earlier notices.
    sounds.clear();
    frmmenu &menu = Forms::get<frmmenu>();
    // Both items are first set to the opposite of what the grant should leave, or the checks would
    // pass without any change.
    menu.mnu8ball->setEnabled(true);
    menu.mnutriviabot->setEnabled(false);
    serve({"GRANTTRIVIA"});
    EXPECT_EQ(chatText(), "<<Trivia>> You may host trivia. \r\n");
    EXPECT_EQ(gintTriviaAccess, -1);
    // A trivia grant gives the trivia right alone. The player is not on duty, and unlike a staff
    // login it leaves mnu8ball disabled.
    EXPECT_EQ(gintAdmin, 0);
    EXPECT_TRUE(played(sndRequestLog));
    EXPECT_TRUE(menu.mnutriviabot->isEnabled());
    EXPECT_TRUE(menu.mnubotmode->menuAction()->isEnabled());
    EXPECT_FALSE(menu.mnu8ball->isEnabled());
}

// Every row runs twice, first with "@bob" selected and then with no selection. The symbol must be
// cut off, because the server is sent the bare name.
TEST_F(AdminLogin, RankPassKeyAndTriviaItemsActOnTheSelectedPlayerWithoutHisSymbol)
{
    struct Case {
        // A pointer to member, so that the table can name an item while the menu itself is fetched
        // through items at each use.
        QAction *admin::AdminMenu::*item;
        const char *sent;
    };
    const Case cases[] = {
        {&admin::AdminMenu::mnusetreg, "ADMINSET bob 0"},
        {&admin::AdminMenu::mnusethelper, "ADMINSET bob 1"},
        {&admin::AdminMenu::mnusetsub, "ADMINSET bob 2"},
        {&admin::AdminMenu::mnusetadmin, "ADMINSET bob 3"},
        {&admin::AdminMenu::mnutriviaaccess, "GRANTTRIVIA bob"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent);
        showPlayers({"@bob", "alice"}, "@bob");
        (items().*c.item)->trigger();
        EXPECT_EQ(linesUntilQuiet(), QStringList{c.sent});
        showPlayers({"@bob", "alice"});
        (items().*c.item)->trigger();
        EXPECT_EQ(linesUntilQuiet(), QStringList{}) << "nothing selected";
    }
    EXPECT_TRUE(boxes.records().empty());
}

// "abc" is too short and brings the same box again. "0a b 1cd" has eight characters with its two
// blanks and goes out unchanged, blanks and leading zero included, whereas the login key is
// reduced to a number.
TEST_F(AdminLogin, SetPassKeyAsksUntilEightCharactersAndSendsThemAsTyped)
{
    showPlayers({"+bob", "alice"}, "+bob");
    boxes.queue(Typed("abc"));
    boxes.queue(Typed("0a b 1cd"));
    items().mnupasskey->trigger();
    EXPECT_EQ(linesUntilQuiet(), QStringList{"PASSKEY bob 0a b 1cd"});
    ASSERT_EQ(boxes.records().size(), 2u);
    for (const auto &r : boxes.records()) {
        EXPECT_EQ(r.echo, platform::Echo::Masked);
        EXPECT_EQ(r.title, "Set Pass Key");
        EXPECT_EQ(r.text, "The new pass key:");
    }
    // An empty answer at either prompt sends nothing.
    for (const QStringList &answers : {QStringList{""}, QStringList{"abc", ""}}) {
        // An empty answer ends the asking instead of repeating it, so there are exactly as many
        // boxes as answers: one for the first round, two for the second.
        boxes.clear();
        for (const QString &a : answers)
            boxes.queue(Typed(a));
        items().mnupasskey->trigger();
        EXPECT_EQ(boxes.records().size(), size_t(answers.size()));
        EXPECT_EQ(linesUntilQuiet(), QStringList{});
    }
    // No player selected: no box at all.
    boxes.clear();
    // bob is listed but not selected, and that is checked before anything is asked.
    showPlayers({"+bob"});
    items().mnupasskey->trigger();
    EXPECT_TRUE(boxes.records().empty());
}

// Needs no client, as the function works on the text alone. Leading zeros go but a minus sign
// stays, so "-0001234" gives -1234. Blanks between digits are skipped and the first other
// character ends the number: " 1 2 3 x" gives 123.
TEST(AdminLoginNumber, IsTheLeadingNumberWrittenPlainly)
{
    EXPECT_EQ(admin::AdminLoginNumber("12345678"), "12345678");
    EXPECT_EQ(admin::AdminLoginNumber("00000000"), "0");
    EXPECT_EQ(admin::AdminLoginNumber("-0001234"), "-1234");
    EXPECT_EQ(admin::AdminLoginNumber(" 1 2 3 x"), "123");
}

}  // namespace
