#pragma once
// The server words of the Cairnfold match and the flow shared by the card
// matches handle. Each handler gets the connection and the line whole (the
// word included); the table is in cardmatchwords.cpp, grouped by the file that
// holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace cardmatch {

DispatchWordList Words();

// boardevents.cpp: the running Cairnfold match.
void element(frmCon &con, const QString &line);
void starter(frmCon &con, const QString &line);
void yourturn(frmCon &con, const QString &line);
void turnover(frmCon &con, const QString &line);
void placedcard(frmCon &con, const QString &line);
void bluecard(frmCon &con, const QString &line);
void redcard(frmCon &con, const QString &line);
void opencard(frmCon &con, const QString &line);
void points(frmCon &con, const QString &line);
void same(frmCon &con, const QString &line);
void plus(frmCon &con, const QString &line);
void minus(frmCon &con, const QString &line);
void combo(frmCon &con, const QString &line);
void cardflip(frmCon &con, const QString &line);
void haste(frmCon &con, const QString &line);
void pluselement(frmCon &con, const QString &line);
void minuselement(frmCon &con, const QString &line);
void death(frmCon &con, const QString &line);
// results.cpp: the end of a card match of any kind. GP, experience and the
// result fill the lobby's figures and the result box and close every game
// window; the card lines answer the winner's take; a match the server kills
// or drops closes what belongs to it and returns the player to the lobby.
void gpwin(frmCon &con, const QString &line);     // GPWIN <amount>
void gplost(frmCon &con, const QString &line);    // GPLOST <amount>: added as sent
void gpdraw(frmCon &con, const QString &line);    // GPDRAW <amount>
void exp(frmCon &con, const QString &line);       // EXP <gain> <exp> <level> <next>
void display(frmCon &con, const QString &line);   // DISPLAY and 36 fields
void cardgain(frmCon &con, const QString &line);  // CARDGAIN <c1> .. <c5> | Nothing
void cardlost(frmCon &con, const QString &line);  // CARDLOST <c1> .. <c5> | Nothing
void dropgame(frmCon &con, const QString &line);  // DROPGAME
void killmatch(frmCon &con, const QString &line); // KILLMATCH

}  // namespace cardmatch
