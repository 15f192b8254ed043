#pragma once
// The program's standard streams may outlive their reader: a terminal's
// "| head", a launcher whose log reader ended. A write into a pipe nobody
// reads raises SIGPIPE, whose default ends the process; the program's own
// lines and the toolkit's warnings would end it that way.

namespace platform {

// Makes a write into a pipe or socket whose reader has gone fail with EPIPE
// instead of ending this process, the standard streams' writes (the
// program's own lines and the toolkit's messages) alike. Called first thing
// in main. The signal gets a handler that does nothing rather than being
// ignored: an ignored signal stays ignored across exec, a handled one is
// reset to its default, so every program this one starts (a server, a
// browser) still ends at a broken pipe as it expects to.
void KeepBrokenPipesFromEndingTheProgram();

}  // namespace platform
