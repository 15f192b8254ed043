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
    std::fflush(nullptr);
    std::exit(0);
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
