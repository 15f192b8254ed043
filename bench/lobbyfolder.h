#pragma once
// What a benchmark that loads the lobby needs before it runs: a program
// folder of its own with the pictures the lobby loads.
#include <QString>

// Makes folder the program folder and writes the lobby's pictures into its
// skins/.
void PrepareLobbyBenchmark(const QString &folder);

// The set-up of a benchmark that feeds server lines to the lobby: folder made
// the lobby's program folder and the player named "me". False when the
// settings' receive shift is not the one the benchmarks' wires are scrambled
// with: nothing may be measured then.
bool PrepareServedLobby(const QString &folder);
