#pragma once
// What a staff member does from the menus: going on and off duty, setting
// ranks, pass keys and trivia rights, ending matches, answering requests and
// asking for a player's quick figures. Each click procedure is named after
// its menu item (admin/adminmenu.h), which AdminMenu connects to it.
//
// Every request is one line to the server, which decides whether the staff
// member may make it; a pass key typed here is sent once and kept nowhere.
#include <QString>

namespace admin {

// --- Requests in the admin window's list ----------------------------------------------

// One line of the request list: "ENDGAME <nick>", "SPGP <amount> <nick>" or
// "SPTOKEN <amount> <nick>". The line's text is also its name on the wire.
struct Request {
    QString line;    // as listed; empty: no line
    QString kind;    // its first word
    QString player;  // who asked: the second word of ENDGAME, the third of SPGP and SPTOKEN
};
Request ReadRequest(const QString &line);

// Files a request line in the admin window's list, loading the window hidden
// when it is not loaded yet.
void AddAdminRequest(const QString &line);

// --- Duty, ranks, pass keys, trivia ("Game" menu and "Admin Controls") ----------------

void mnuadmin_Click();  // "Admin Login" / "Admin Logout"
void mnusetreg_Click();
void mnusethelper_Click();
void mnusetsub_Click();
void mnusetadmin_Click();
void mnupasskey_Click();
void mnutriviaaccess_Click();

// --- Ending matches ---------------------------------------------------------------------

void mnuendmatch_Click();   // "End User's Match", for the player list's player
void mnupenaltyno_Click();  // "End Game w/o Penalty", for the selected request
void mnupenaltyyes_Click(); // "End Game w/ Penalty"

// --- Quick figures ----------------------------------------------------------------------

// The player list's "Quickdata" items, for the selected player.
void mnucheckall_Click();
void mnuqdcards_Click();
void mnuqdgp_Click();
void mnuqdredecks_Click();
void mnuqdsoldcards_Click();
void mnucheckplaying_Click();
void mnucheckgp_Click();
void mnuchecksp_Click();
// The admin window's "QuickData" items, for the requesting player of the
// selected request line.
void mnuadminall_Click();
void mnuadmincards_Click();
void mnuadmingp_Click();
void mnuadmindecks_Click();
void mnuadminsold_Click();
void mnuadminplaying_Click();
void mnuqdgpstat_Click();
void mnuqdstatsp_Click();

// The admin login answer as it is sent: the number the typed key begins with,
// written as plain decimal text ("0" when it begins with none).
QString AdminLoginNumber(const QString &key);

}  // namespace admin
