#pragma once
// The game windows of a match by name, for the steps that act on "the board
// of the match" whichever game it is, and the closings at the end of a match.
// Everything here touches only loaded windows and never creates one.
#include <QString>
#include <QStringList>

class QWidget;

// The loaded window of that name among the game boards (those of
// MatchKinds()) and the match's boxes (frmselectcards, frmendmatch,
// frmdisplaybox); nullptr for any other name or a window that is not loaded.
QWidget *LoadedMatchWindow(const QString &name);

// Sets the board of that name to take input or not, when it is loaded.
void SetGameBoardEnabled(const QString &name, bool enabled);

// Every board the end-match box answers for (every kind with an end-match
// id: not connect four) takes input again when its match is running.
void EnableRunningBoards();

// Unloads the loaded windows of those names, in that order. Unloading may
// run a window's own unload steps; each name is looked up afresh.
void UnloadMatchWindows(const QStringList &names);

