#pragma once
// What a benchmark that loads the lobby needs before it runs: a program
// folder of its own with the pictures the lobby loads.
#include <QString>

// Makes folder the program folder and writes the lobby's pictures into its
// skins/.
void PrepareLobbyBenchmark(const QString &folder);
