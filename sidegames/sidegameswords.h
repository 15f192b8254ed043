#pragma once
// The server words of the two-player side games handle. Each handler gets the
// connection and the line whole (the word included); the table is in
// sidegameswords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace sidegames {

DispatchWordList Words();

// tictactoeevents.cpp: the challenger's opening (refused after a withdrawn
// challenge), the turn line and the server's marks.
void tttyes(frmCon &con, const QString &line);   // TTTYES
void tttturn(frmCon &con, const QString &line);  // TTTTURN: field 1 the mover
void tttspot(frmCon &con, const QString &line);  // TTTSPOT: field 1 the spot, field 2 the mark

// sidegames/memoryevents.cpp
void memoryyes(frmCon &con, const QString &line);
void memoryturn(frmCon &con, const QString &line);
void memoryslot(frmCon &con, const QString &line);
void memoryscore(frmCon &con, const QString &line);
void memorymatch(frmCon &con, const QString &line);

// sidegames/prsevents.cpp
void prsyes(frmCon &con, const QString &line);
void prsturns(frmCon &con, const QString &line);
void prschoice(frmCon &con, const QString &line);
void prsscore(frmCon &con, const QString &line);
// connect4events.cpp: the challenger's seat (refused after a withdrawn
// challenge), the board opened on both sides, the turn line with the move
// clock, and a chip's fall to its landing cell.
void c4yes(frmCon &con, const QString &line);     // C4YES
void c4start(frmCon &con, const QString &line);   // C4START
void c4turn(frmCon &con, const QString &line);    // C4TURN: field 1 the mover
void c4placed(frmCon &con, const QString &line);  // C4PLACED: field 1 the landing cell, field 2 the player

}  // namespace sidegames
