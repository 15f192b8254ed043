#pragma once
// The server words the admin subsystem handles. Each handler gets the
// connection and the line whole (the word included); the table is in
// adminwords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace admin {

DispatchWordList Words();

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
