#pragma once
// The frame of a run: the QUIT line and the end of the program.
#include <QString>

// "QUIT <top clicks> <bottom clicks> <admin minutes>", with " 1" added when the
// user leaves of their own accord.
QString QuitLine(bool userLeaving);

// The player's own leaving, shared by View > Exit, the tray's exit and the
// main window's close from the window system: the session turns to quitting
// (state 2) and, while connected, "QUIT ... 1" goes out and the server's
// answer is awaited for frmCon::kQuitAnswerWaitMs at most (a close of the
// connection meanwhile ends the program at once). Pending events are
// processed once after the send, so the answer may already have ended the
// program on return. Returns whether the line went out.
bool SendOwnQuit();

// View > Exit: SendOwnQuit, and with no server to say goodbye to (never
// connected, or the connection is gone) the end at once.
void LeaveService();

// Unloads the program's loaded windows in their fixed order (each window's
// place: core/unloadorder.h), then ends the program.
// In the program it does not return; under a test's program-end recorder it
// returns with every listed window unloaded (frmCon among them).
void ShutDown();
