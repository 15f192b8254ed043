#pragma once
// Small helpers the windows share.
#include <QString>

class QWidget;

long ShellOpen(const QString &document);
bool FileExists(const QString &path);
void Pause(double seconds);
void EnsureAppFolder(const QString &name);
void SetLobbyActionsEnabled(int flag);
// Gives the window w the fixed size of its index (twips table); index 6, an
// index outside 0 to 15, or no window change nothing. Each window passes
// itself with its own index.
void ApplyFormSize(int index, QWidget *w);

// The parts of SetLobbyActionsEnabled that belong to windows: each touches
// only a loaded window and never creates one.
void SetLobbyControlsEnabled(bool on);  // lobby: challenge, cmdsell, buy
void SetMenuActionsEnabled(bool on);    // menu: new deck, trade, fuse
void UnloadCardInfo();                  // the card information window
