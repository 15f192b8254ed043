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

}  // namespace challenges
