#pragma once
// The server words subsystem 3 (challenges and rule sets) handles. Each
// handler gets the connection and the line whole (the word included); the
// table is in challengeswords.cpp, grouped by the file that holds the handler.
#include "core/dispatch.h"

#include <QString>

class frmCon;

namespace challenges {

DispatchWordList Words();

// pickcards.cpp: the request to pick cards for an accepted card-game
// challenge (Cairnfold, Orrowind, card war), and the server's confirmation
// of an Orrowind or card-war acceptance to the challenger.
void pickcards(frmCon &con, const QString &line);
void orrowindpickcards(frmCon &con, const QString &line);
void cwpickcards(frmCon &con, const QString &line);
void orrowindyes(frmCon &con, const QString &line);
void cwyes(frmCon &con, const QString &line);

// receivers.cpp: challenges of every kind arriving. Each is refused by the
// fixed tests (AUTODECLINE with its code) or prepared in the hidden challenge
// box while the lobby's reply countdown runs; while one waits for an answer,
// every further challenge is dropped without a reply.
void challenge(frmCon &con, const QString &line);          // CHALLENGE: Cairnfold, with its rule set
void orrowindchallenge(frmCon &con, const QString &line);  // ORROWINDCHALLENGE
void cwchallenge(frmCon &con, const QString &line);        // CWCHALLENGE: card war
void tttchallenge(frmCon &con, const QString &line);       // TTTCHALLENGE: tic-tac-toe
void memorychallenge(frmCon &con, const QString &line);    // MEMORYCHALLENGE
void prschallenge(frmCon &con, const QString &line);       // PRSCHALLENGE: paper-rock-scissors
void connect4challenge(frmCon &con, const QString &line);  // CONNECT4CHALLENGE
void maketrade(frmCon &con, const QString &line);          // MAKETRADE: a request to trade

}  // namespace challenges
