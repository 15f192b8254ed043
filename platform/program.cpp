#include "platform/program.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
bool g_ended = false;
}  // namespace

void EndProgram()
{
    g_ended = true;
    if (handler()) {
        handler()();
        return;
    }
    // The process ends here without running the libraries' global
    // destructors: the media library's sample cache, for one, waits in its
    // destructor for its loader thread while holding the lock that thread
    // needs to finish loading a sound (a click's sound loads while the program
    // ends), and the program would never end. Nothing of the program's own is
    // left to write by then: profile files, logs and chat logs are closed
    // after every write, so only the C streams hold buffered output.
    std::fflush(nullptr);
    std::_Exit(0);
}

bool programEnded()
{
    return g_ended;
}

void resetProgramEnded()
{
    g_ended = false;
}

std::function<void()> setEndProgramHandler(std::function<void()> h)
{
    auto previous = handler();
    handler() = std::move(h);
    return previous;
}

}  // namespace platform
