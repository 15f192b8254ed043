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

}  // namespace admin
