#pragma once
// The card-war board's server words: the start of a match, each new round,
// the cards shown, battle values, the round's winner and the scores. They
// only mirror what the server decides onto frmcardwars and send nothing.
//
// A "who" field names a side of the board, "1" player 1 (left, blue) and "2"
// player 2 (right, red), whichever client receives it. A line whose side is
// neither, whose card name is empty or whose value is no whole number is
// ignored; fields after those a word reads are ignored too. Apart from
// CWPLAY, which opens and shows the board, the words act only on a loaded
// board.
#include <QString>

class frmCon;
class frmcardwars;

namespace boards {

void cwplay(frmCon &con, const QString &line);
void cwturn(frmCon &con, const QString &line);
void cwplayed(frmCon &con, const QString &line);
void cwothercard(frmCon &con, const QString &line);
void cwbattle(frmCon &con, const QString &line);
void cwhighcard(frmCon &con, const QString &line);
void cwscore(frmCon &con, const QString &line);

// One step off the turns-left bar, never below 0; at 10 rounds left or fewer
// player 1 holds the shield and player 2 the sword.
void StepCardWarTurnsLeft(frmcardwars &board);

}  // namespace boards
