#include "platform/events.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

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

namespace {

// Holds back the paint requests of windows while DoEvents runs and hands them
// on when the outermost DoEvents returns. The window keeps its request
// pending meanwhile (it asks for no other), so the request handed on is the
// one paint it needs.
class PaintDeferral : public QObject {
public:
    void enter()
    {
        if (m_depth++ == 0 && QCoreApplication::instance()) {
            m_loopLevel = QThread::currentThread()->loopLevel();
            QCoreApplication::instance()->installEventFilter(this);
        }
    }

    void leave()
    {
        if (--m_depth > 0)
            return;
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        handOnHeld();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType())
            return false;
        // A loop of its own was entered inside the pump (a message box, a
        // menu, a pause): the player must see it now, and the windows behind
        // it too, so nothing is held while it runs.
        if (QThread::currentThread()->loopLevel() > m_loopLevel) {
            handOnHeld();
            return false;
        }
        if (!m_held.contains(watched))
            m_held.append(watched);
        return true;
    }

public:
    bool active() const { return m_depth > 0; }

private:
    void handOnHeld()
    {
        const QList<QPointer<QObject>> held = std::exchange(m_held, {});
        for (const QPointer<QObject> &window : held) {
            if (window)
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        }
    }

    int m_depth = 0;
    int m_loopLevel = 0;  // of the outermost pump's caller
    QList<QPointer<QObject>> m_held;
};

PaintDeferral &paintDeferral()
{
    static PaintDeferral *deferral = new PaintDeferral;  // lives as long as the program
    return *deferral;
}

}  // namespace

bool InsideDoEvents()
{
    return paintDeferral().active();
}

void DoEvents()
{
    struct Scope {
        Scope() { paintDeferral().enter(); }
        ~Scope() { paintDeferral().leave(); }
    } scope;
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
