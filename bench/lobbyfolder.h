#pragma once
// What a benchmark that loads the lobby needs before it runs: every box
// answered at once (a benchmark never waits on one) and a program folder of
// its own with the pictures the lobby loads.
#include <QString>

// Answers every box, makes folder the program folder and writes the lobby's
// pictures into its skins/.
void PrepareLobbyBenchmark(const QString &folder);
