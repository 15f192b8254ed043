/*
 * Builds the staff's share of the menu window once, in its constructor: the login item, the
 * controls submenu of the player list's menu and the two pop-ups the admin window opens. Items are
 * created first and the staff ones are then tied to their click procedures through a table. Later
 * code reaches the same objects by their member pointers: adminstatus shows or hides them by
 * access level, and logOut hides the controls submenu again.
 */
#include "admin/adminmenu.h"

#include "admin/staff.h"

#include <utility>

namespace admin {

// Creation order is display order, since each addAction and addMenu appends to its menu. A new
// item that should depend on the access level also needs a row in kLevelRows in adminlogin.cpp,
// otherwise it keeps its visibility at every level.
AdminMenu::AdminMenu(frmmenu &menu)
{
    // insertAction takes no ownership, so the "Game" menu is given as the parent and deletes the
    // item with itself. The text changes with duty, while the click goes by gintAdmin, not by the
    // text.
    mnuadmin = new QAction(QStringLiteral("Admin Login"), menu.mnugame);
    menu.mnugame->insertAction(menu.mnuaway->menuAction(), mnuadmin);

    mnuadmincontrols = menu.command->addMenu(QStringLiteral("Admin Controls"));
    // Only the submenu's own entry is hidden; the items inside stay visible by their own flags.
    // adminstatus sets those flags for levels 1 to 4: level 3, for example, leaves just End User's
    // Match, Invoke Redeck on User and Quickdata.
    mnuadmincontrols->menuAction()->setVisible(false);
    QMenu *controls = mnuadmincontrols;
    mnuwarn = controls->addAction(QStringLiteral("Warn"));
    mnukick = controls->addAction(QStringLiteral("Kick"));
    mnuban = controls->addAction(QStringLiteral("Ban"));
    mnuspecialbans = controls->addMenu(QStringLiteral("Special Bans"));
    mnunicknameban = mnuspecialbans->addAction(QStringLiteral("Nickname Ban"));
    mnunicknameunban = mnuspecialbans->addAction(QStringLiteral("Nickname Unban"));
    // The submenu and its items have separate level rows: level 2 shows IP Check with the single
    // check in it but hides the mass check.
    mnuipcheck = controls->addMenu(QStringLiteral("IP Check"));
    mnusinglecheck = mnuipcheck->addAction(QStringLiteral("Single IP Check"));
    mnumassipcheck = mnuipcheck->addAction(QStringLiteral("Mass IP Check"));
    mnuendmatch = controls->addAction(QStringLiteral("End User's Match"));
    mnutriviaaccess = controls->addAction(QStringLiteral("Grant Trivia Access"));
    mnuredeck = controls->addAction(QStringLiteral("Invoke Redeck on User"));
    mnuchangetopic = controls->addAction(QStringLiteral("Change Topic"));
    mnubanlist = controls->addAction(QStringLiteral("Ban/Unban List"));
    mnupasskey = controls->addAction(QStringLiteral("Set Pass Key"));
    mnuquickdata = controls->addMenu(QStringLiteral("Quickdata"));
    mnucheckall = mnuquickdata->addAction(QStringLiteral("Check All"));
    mnuqdcards = mnuquickdata->addAction(QStringLiteral("# of Cards Given"));
    mnuqdgp = mnuquickdata->addAction(QStringLiteral("# of GP Given"));
    mnuqdredecks = mnuquickdata->addAction(QStringLiteral("# of Redecks"));
    mnuqdsoldcards = mnuquickdata->addAction(QStringLiteral("# of Sold Cards"));
    mnucheckplaying = mnuquickdata->addAction(QStringLiteral("User Playing/Opponent"));
    mnucheckgp = mnuquickdata->addAction(QStringLiteral("User's GP"));
    mnuchecksp = mnuquickdata->addAction(QStringLiteral("User's SP"));
    mnuservercommands = controls->addMenu(QStringLiteral("Remote Server Commands"));
    // Level 4 shows the surrounding submenu but hides this item, so the two below it remain.
    mnurevision = mnuservercommands->addAction(QStringLiteral("Change Minimum Revision"));
    mnuchatclears = mnuservercommands->addAction(QStringLiteral("Chat Clears"));
    mnuturnoffgames = mnuservercommands->addAction(QStringLiteral("Turn On/Off Games"));
    mnuadminstat = controls->addMenu(QStringLiteral("Set Admin Statuses"));
    // The four rank items stand in the order of the codes their clicks send, 0 for regular up to 3
    // for admin; Helper on a selected player sends "ADMINSET <nick> 1".
    mnusetreg = mnuadminstat->addAction(QStringLiteral("Set User as Regular"));
    mnusethelper = mnuadminstat->addAction(QStringLiteral("Set User as Helper"));
    mnusetsub = mnuadminstat->addAction(QStringLiteral("Set User as SubAdmin"));
    mnusetadmin = mnuadminstat->addAction(QStringLiteral("Set User as Admin"));

    // The admin window's pop-ups are menus of their own, children of the
    // menu window like its top menus.
    mnuendmatches = new QMenu(QStringLiteral("Admin End Matches"), &menu);
    // grant_Click opens this pop-up when the selected request is of kind ENDGAME, instead of
    // removing the request at once.
    mnupenaltyno = mnuendmatches->addAction(QStringLiteral("End Game w/o Penalty"));
    mnupenaltyyes = mnuendmatches->addAction(QStringLiteral("End Game w/ Penalty"));

    // Opened by a right click on the request list. The labels repeat those of Quickdata, but the
    // actions are separate objects with click procedures of their own.
    mnuadminqd = new QMenu(QStringLiteral("QuickData"), &menu);
    mnuadminall = mnuadminqd->addAction(QStringLiteral("Check All"));
    mnuadmincards = mnuadminqd->addAction(QStringLiteral("# of Cards Given"));
    mnuadmingp = mnuadminqd->addAction(QStringLiteral("# of GP Given"));
    mnuadmindecks = mnuadminqd->addAction(QStringLiteral("# of Redecks"));
    mnuadminsold = mnuadminqd->addAction(QStringLiteral("# of Sold Cards"));
    mnuadminplaying = mnuadminqd->addAction(QStringLiteral("User Playing/Opponent"));
    mnuqdgpstat = mnuadminqd->addAction(QStringLiteral("User's GP"));
    mnuqdstatsp = mnuadminqd->addAction(QStringLiteral("User's SP"));

    // The staff's own items: duty, ranks, pass keys, trivia rights, ending
    // matches and quick figures. The moderation items are connected by
    // ModerationMenu.
    const std::pair<QAction *, void (*)()> staffItems[] = {
        {mnuadmin, mnuadmin_Click},
        {mnusetreg, mnusetreg_Click},
        {mnusethelper, mnusethelper_Click},
        {mnusetsub, mnusetsub_Click},
        {mnusetadmin, mnusetadmin_Click},
        {mnupasskey, mnupasskey_Click},
        {mnutriviaaccess, mnutriviaaccess_Click},
        {mnuendmatch, mnuendmatch_Click},
        {mnupenaltyno, mnupenaltyno_Click},
        {mnupenaltyyes, mnupenaltyyes_Click},
        {mnucheckall, mnucheckall_Click},
        {mnuqdcards, mnuqdcards_Click},
        {mnuqdgp, mnuqdgp_Click},
        {mnuqdredecks, mnuqdredecks_Click},
        {mnuqdsoldcards, mnuqdsoldcards_Click},
        {mnucheckplaying, mnucheckplaying_Click},
        {mnucheckgp, mnucheckgp_Click},
        {mnuchecksp, mnuchecksp_Click},
        {mnuadminall, mnuadminall_Click},
        {mnuadmincards, mnuadmincards_Click},
        {mnuadmingp, mnuadmingp_Click},
        {mnuadmindecks, mnuadmindecks_Click},
        {mnuadminsold, mnuadminsold_Click},
        {mnuadminplaying, mnuadminplaying_Click},
        {mnuqdgpstat, mnuqdgpstat_Click},
        {mnuqdstatsp, mnuqdstatsp_Click},
    };
    // The table copied the pointers when it was built, so every item in it must be created above
    // it; one created later would be connected as null.
    for (const auto &[item, click] : staffItems)
        menu.connectItem(item, click);
}

}  // namespace admin
