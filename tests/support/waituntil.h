#pragma once
// The one way the tests and the scripted server wait: pumping events until a
// condition holds, with a deadline, never a fixed sleep.
#include <functional>

namespace testutil {

// Pumps events until pred() holds or the deadline passes; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);

}  // namespace testutil
