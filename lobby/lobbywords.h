#pragma once
// The server words subsystem 2 (the lobby) handles. Each handler gets the
// connection and the line whole (the word included); the table is in
// lobbywords.cpp.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace lobby {

DispatchWordList Words();

// --- Chat writers (lobby/chatwriters.cpp) ---
void chatclear(frmCon &con, const QString &line);

// --- Private messages (lobby/privatemessages.cpp) ---
void inpm(frmCon &con, const QString &line);

// --- Chat reception (lobby/chatreception.cpp) ---
void chat(frmCon &con, const QString &line);

// --- Stalemate and records (lobby/stalemate.cpp) ---
// STALEMATE: an offer of the opponent (field 1 not "1") or both sides'
// agreement (field 1 "1").
void stalemate(frmCon &con, const QString &line);

// --- Notices (lobby/notices.cpp) ---
void remplayer(frmCon &con, const QString &line);
void match(frmCon &con, const QString &line);
void deckcommand(frmCon &con, const QString &line);
void addblock(frmCon &con, const QString &line);
void challengestart(frmCon &con, const QString &line);
void allgames(frmCon &con, const QString &line);
void kvogames(frmCon &con, const QString &line);
void orrowindgames(frmCon &con, const QString &line);
void cwgames(frmCon &con, const QString &line);
void invalidcommand(frmCon &con, const QString &line);
void wordcommand(frmCon &con, const QString &line);
void where(frmCon &con, const QString &line);
void soundwav(frmCon &con, const QString &line);
void textad(frmCon &con, const QString &line);

// --- Rooms (lobby/rooms.cpp) ---
// ROOMLIST: one room and its player count for the room list window.
void roomlist(frmCon &con, const QString &line);
// CHATROOM: the player is in a room; the lobby starts afresh with its banner.
void chatroom(frmCon &con, const QString &line);

// --- Sponsor panes (lobby/sponsorpanes.cpp) ---
void intcheck(frmCon &con, const QString &line);

}  // namespace lobby
