#pragma once
// The server words subsystem 1 handles: the connection, the session frame,
// logging in and the password window. Each handler gets the connection and the
// line whole (the word included); the table is in corewords.cpp.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace core {

DispatchWordList Words();

// --- The receive loop (core/frmcon.cpp) ---
void ping(frmCon &con, const QString &line);

// --- Session frame (core/session.cpp) ---
void quitokay(frmCon &con, const QString &line);
void noquit(frmCon &con, const QString &line);
void update(frmCon &con, const QString &line);
void exit(frmCon &con, const QString &line);

// --- Login and session entry (core/login.cpp) ---
void showmenu(frmCon &con, const QString &line);
void loadgameok(frmCon &con, const QString &line);
void variables(frmCon &con, const QString &line);
void motd(frmCon &con, const QString &line);
void card(frmCon &con, const QString &line);
void newplayer(frmCon &con, const QString &line);
void showmain(frmCon &con, const QString &line);
void newuserok(frmCon &con, const QString &line);
void loadgamenosuchnick(frmCon &con, const QString &line);
void loadgamewrongpass(frmCon &con, const QString &line);
void newusernickexist(frmCon &con, const QString &line);
void newuseremailexist(frmCon &con, const QString &line);
void loadonline(frmCon &con, const QString &line);
void regfailed(frmCon &con, const QString &line);

// --- The password window (core/frmeditaccount.cpp) ---
void chpassok(frmCon &con, const QString &line);
void chpasswrongpass(frmCon &con, const QString &line);

}  // namespace core
