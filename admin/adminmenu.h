#pragma once
// The admin part of the menu window: "Admin Login"/"Admin Logout" in the
// "Game" menu, the "Admin Controls" submenu of the player list's menu (hidden
// until an admin login shows it), and the admin window's two pop-up menus.
// Every item is laid out here in the order it is shown; the click procedures
// live with the code they belong to (the staff items in admin/, the
// moderation items in admin/moderationmenu.*), each connected by its own part.
// Reached through MenuItems<admin::AdminMenu>().
#include "core/frmmenu.h"

#include <QAction>
#include <QMenu>

namespace admin {

struct AdminMenu : MenuPart {
    explicit AdminMenu(frmmenu &menu);

    // "Game" menu, just before "Bot Mode".
    QAction *mnuadmin = nullptr;             // "Admin Login"; "Admin Logout" while on duty

    // "Admin Controls" of the player list's menu `command`, hidden at start.
    QMenu *mnuadmincontrols = nullptr;
    QAction *mnuwarn = nullptr;              // "Warn"
    QAction *mnukick = nullptr;              // "Kick"
    QAction *mnuban = nullptr;               // "Ban"
    QMenu *mnuspecialbans = nullptr;         // "Special Bans"
    QAction *mnunicknameban = nullptr;       // "Nickname Ban"
    QAction *mnunicknameunban = nullptr;     // "Nickname Unban"
    QMenu *mnuipcheck = nullptr;             // "IP Check"
    QAction *mnusinglecheck = nullptr;       // "Single IP Check"
    QAction *mnumassipcheck = nullptr;       // "Mass IP Check"
    QAction *mnuendmatch = nullptr;          // "End User's Match"
    QAction *mnutriviaaccess = nullptr;      // "Grant Trivia Access"
    QAction *mnuredeck = nullptr;            // "Invoke Redeck on User"
    QAction *mnuchangetopic = nullptr;       // "Change Topic"
    QAction *mnubanlist = nullptr;           // "Ban/Unban List"
    QAction *mnupasskey = nullptr;           // "Set Pass Key"
    QMenu *mnuquickdata = nullptr;           // "Quickdata"
    QAction *mnucheckall = nullptr;          // "Check All"
    QAction *mnuqdcards = nullptr;           // "# of Cards Given"
    QAction *mnuqdgp = nullptr;              // "# of GP Given"
    QAction *mnuqdredecks = nullptr;         // "# of Redecks"
    QAction *mnuqdsoldcards = nullptr;       // "# of Sold Cards"
    QAction *mnucheckplaying = nullptr;      // "User Playing/Opponent"
    QAction *mnucheckgp = nullptr;           // "User's GP"
    QAction *mnuchecksp = nullptr;           // "User's SP"
    QMenu *mnuservercommands = nullptr;      // "Remote Server Commands"
    QAction *mnurevision = nullptr;          // "Change Minimum Revision"
    QAction *mnuchatclears = nullptr;        // "Chat Clears"
    QAction *mnuturnoffgames = nullptr;      // "Turn On/Off Games"
    QMenu *mnuadminstat = nullptr;           // "Set Admin Statuses"
    QAction *mnusetreg = nullptr;            // "Set User as Regular"
    QAction *mnusethelper = nullptr;         // "Set User as Helper"
    QAction *mnusetsub = nullptr;            // "Set User as SubAdmin"
    QAction *mnusetadmin = nullptr;          // "Set User as Admin"

    // Pop-up of the admin window's grant picture.
    QMenu *mnuendmatches = nullptr;          // "Admin End Matches"
    QAction *mnupenaltyno = nullptr;         // "End Game w/o Penalty"
    QAction *mnupenaltyyes = nullptr;        // "End Game w/ Penalty"

    // Pop-up of the admin window's request list.
    QMenu *mnuadminqd = nullptr;             // "QuickData"
    QAction *mnuadminall = nullptr;          // "Check All"
    QAction *mnuadmincards = nullptr;        // "# of Cards Given"
    QAction *mnuadmingp = nullptr;           // "# of GP Given"
    QAction *mnuadmindecks = nullptr;        // "# of Redecks"
    QAction *mnuadminsold = nullptr;         // "# of Sold Cards"
    QAction *mnuadminplaying = nullptr;      // "User Playing/Opponent"
    QAction *mnuqdgpstat = nullptr;          // "User's GP"
    QAction *mnuqdstatsp = nullptr;          // "User's SP"
};

}  // namespace admin
