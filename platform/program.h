#pragma once
// Every end of the program passes through here. The program exits at once,
// without the libraries' global destructors (what it writes is written by
// then); tests and fuzz targets install a recorder instead and see "the
// program ended".
#include <functional>

namespace platform {

void EndProgram();
bool programEnded();               // true once EndProgram ran (with a recorder installed)
void resetProgramEnded();
// Installs a handler called instead of exiting; returns the previous one.
std::function<void()> setEndProgramHandler(std::function<void()> handler);

}  // namespace platform
