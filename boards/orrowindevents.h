#pragma once
// The handlers of the Orrowind board's server words (orrowindevents.cpp).
// Each gets the connection and the line whole. They write into frmorrowind
// only while it is loaded: a line about a board that is not there is
// dropped, and so is a line with a cell outside 0..15, a slot outside 0..4,
// an unknown starter or any other field that cannot be what it must be.
#include <QString>

class frmCon;

namespace boards {

// "ORROYOURTURN": the own marker, the countdown running.
void orroyourturn(frmCon &con, const QString &line);
// "ORROTURNOVER": the opponent's marker, the countdown stopped, every battle
// number and attack label emptied.
void orroturnover(frmCon &con, const QString &line);
// "ORROPLACEDCARD <cell> <slot> <card>": the opponent's placement.
void orroplacedcard(frmCon &con, const QString &line);
// "CARDBLOCK <cell>": the cell shows the block and takes no card.
void cardblock(frmCon &con, const QString &line);
// The battle steps, each shown for a second:
// "CARDBATTLE": a battle starts (pause, then its sound).
void cardbattle(frmCon &con, const QString &line);
// "CARDBATTLENUMBER <cell> <value>": the number shown on the cell, then the pause.
void cardbattlenumber(frmCon &con, const QString &line);
// "ORROCLEAR <cellA> <cellB>": the pause, then both numbers gone.
void orroclear(frmCon &con, const QString &line);
// "ORROBLUECARD <cell> <card>", "ORROREDCARD <cell> <card>": the pause, then
// the cell's card in that colour.
void orrobluecard(frmCon &con, const QString &line);
void orroredcard(frmCon &con, const QString &line);
// "ORROCOMBO <cell>": the bolt on the cell and its sound for the pause.
void orrocombo(frmCon &con, const QString &line);
// "ORROCARDFLIP": the pause, then the flip sound while the board is shown.
void orrocardflip(frmCon &con, const QString &line);
// "ORROPOINTS <p1> <p2>": the two counts, as sent.
void orropoints(frmCon &con, const QString &line);

}  // namespace boards
