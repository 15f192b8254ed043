#pragma once
// The server words the admin subsystem handles. Each handler gets the
// connection and the line whole (the word included); the table is in
// adminwords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace admin {

DispatchWordList Words();

// --- Duty, ranks and appointments (admin/adminlogin.cpp) ---------------------------
void adminstatus(frmCon &con, const QString &line);
void passerror(frmCon &con, const QString &line);
void logadmin(frmCon &con, const QString &line);
void adminlogout(frmCon &con, const QString &line);
void newadmin(frmCon &con, const QString &line);
void pass(frmCon &con, const QString &line);
void granttrivia(frmCon &con, const QString &line);

// --- Staff chat and staff warnings (admin/adminchat.cpp) -----------------------------
void adminchat(frmCon &con, const QString &line);
void adminwarn(frmCon &con, const QString &line);

// --- The request queue (admin/requests.cpp) ---------------------------------------------
void sprequest(frmCon &con, const QString &line);
void removetrigger(frmCon &con, const QString &line);
void endmatch(frmCon &con, const QString &line);

// --- Quick figures (admin/quickdata.cpp) -------------------------------------------------
void quicksp(frmCon &con, const QString &line);
void quicksold(frmCon &con, const QString &line);
void quickdeck(frmCon &con, const QString &line);
void quickgp(frmCon &con, const QString &line);
void quickcards(frmCon &con, const QString &line);
void quickstatgp(frmCon &con, const QString &line);
void quickstatsp(frmCon &con, const QString &line);
void quickplay(frmCon &con, const QString &line);
// --- Moderation: what every client shows of the staff's measures -------------

// admin/servernotices.cpp: broadcast notices in the lobby chat.
void topic(frmCon &con, const QString &line);          // TOPIC <nick> <text>
void changeversion(frmCon &con, const QString &line);  // CHANGEVERSION <result>
void announce(frmCon &con, const QString &line);       // ANNOUNCE <nick> <text>
void notice(frmCon &con, const QString &line);         // NOTICE <text>
void keyword(frmCon &con, const QString &line);        // KEYWORD <caller> <keyword>
void servercommand(frmCon &con, const QString &line);  // SERVERCOMMAND <sub-command> <nick>

// admin/punishments.cpp: this player warned, kicked or banned, and the notice
// of another player's.
void warn(frmCon &con, const QString &line);       // WARN <reason>
void kick(frmCon &con, const QString &line);       // KICK <reason>
void ban(frmCon &con, const QString &line);        // BAN <reason>
void opcommand(frmCon &con, const QString &line);  // OPCOMMAND <action> <target> <admin> <reason>

// admin/frmbanlist.cpp: one row of the ban list.
void banneduser(frmCon &con, const QString &line);  // BANNEDUSER <name> <reason>

// admin/frmipcheck.cpp: the answers to the IP checks.
void massip(frmCon &con, const QString &line);    // MASSIP <nick> <address>
void ipresult(frmCon &con, const QString &line);  // IPRESULT <nick> <address>

}  // namespace admin
