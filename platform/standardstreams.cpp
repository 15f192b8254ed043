#include "platform/standardstreams.h"

#include <csignal>
#include <signal.h>

namespace platform {

namespace {

void brokenPipe(int) {}

}  // namespace

void KeepBrokenPipesFromEndingTheProgram()
{
    struct sigaction action {};
    action.sa_handler = brokenPipe;
    sigemptyset(&action.sa_mask);
    // A call the signal interrupts is taken up again: only the write into the
    // broken pipe itself fails, with EPIPE.
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace platform
