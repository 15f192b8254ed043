#include "platform/events.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace platform {

int VbButton(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int VbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

void DoEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Pause(double seconds)
{
    Clock &clock = Clock::instance();
    const double end = clock.secondsSinceMidnight() + seconds;
    for (;;) {
        if (clock.isFake()) {
            DoEvents();
            // Move the fake time on in small steps so timers fire in order and
            // the midnight rule is seen as it would be on the real clock.
            const double left = (end - clock.secondsSinceMidnight()) * 1000.0;
            const qint64 step = std::clamp<qint64>(static_cast<qint64>(left) + 1, 1, 50);
            static_cast<FakeClock &>(clock).advance(step);
        } else {
            // Wake up at least every few milliseconds to read the clock again.
            // The wake-up is armed only after the pending events ran: a handler
            // that pumps events itself could otherwise fire it before exec(),
            // and the loop would then wait for nothing.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QEventLoop loop;
            QTimer::singleShot(2, &loop, &QEventLoop::quit);
            loop.exec();
        }
        const double t = clock.secondsSinceMidnight();
        if (t > end || t < 3.0)
            break;
    }
}

}  // namespace platform
