#pragma once
// The game windows of a match by name, for the steps that act on "the board
// of the match" whichever game it is, and the closings at the end of a match.
// Everything here touches only loaded windows and never creates one.
#include <QString>
#include <QStringList>

class QWidget;

// The loaded window of that name among the game boards (frmplaying,
// frmorrowind, frmcardwars, frmtictactoe, frmmemory, frmprs, frmconnect4) and
// the match's boxes (frmselectcards, frmendmatch, frmdisplaybox); nullptr for
// any other name or a window that is not loaded.
QWidget *LoadedMatchWindow(const QString &name);

// Sets the board of that name to take input or not, when it is loaded.
void SetGameBoardEnabled(const QString &name, bool enabled);

// Every board whose match flag is on takes input again: frmplaying
// (gintKvMatch -1), frmorrowind (gintZdMatch 1), frmcardwars (gintCwMatch
// -1), frmtictactoe, frmmemory, frmprs (their flags -1).
void EnableRunningBoards();

// Unloads the loaded windows of those names, in that order. Unloading may
// run a window's own unload steps; each name is looked up afresh.
void UnloadMatchWindows(const QStringList &names);

