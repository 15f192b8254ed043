#pragma once
// The frame of a run: the QUIT line and the end of the program.
#include <QString>

// "QUIT <top clicks> <bottom clicks> <admin minutes>", with " 1" added when the
// user leaves of their own accord.
QString QuitLine(bool userLeaving);

// Unloads the program's loaded windows in their fixed order (each window's
// place: core/unloadorder.h), then ends the program.
// In the program it does not return; under a test's program-end recorder it
// returns with every listed window unloaded (frmCon among them).
void ShutDown();
