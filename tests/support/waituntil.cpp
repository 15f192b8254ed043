/*
 * Checks a condition between rounds of event processing until it holds or time runs out.
 */
#include "tests/support/waituntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace testutil {

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        // A last check, since time has passed since the previous one.
        if (t.elapsed() > timeoutMs)
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

}  // namespace testutil
