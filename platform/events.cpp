#include "platform/events.h"

#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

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
// on once control is back in an event loop outside every DoEvents. The window
// keeps its request pending meanwhile (it asks for no other), so the request
// handed on is the one paint it needs. Handing them on at the end of each
// DoEvents instead would post them again for every line of a burst, only for
// the next line's pump to hold them once more.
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
        if (!m_held.isEmpty())
            watchLoop();
    }

    void afterPumps(QObject *context, std::function<void()> fn)
    {
        m_after.push_back({QPointer<QObject>(context), std::move(fn)});
        watchLoop();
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
    // An event loop's every round starts with one of the dispatcher's two
    // signals: about to wait, or awake without waiting (DoEvents' own round
    // among them, which is passed over).
    void watchLoop()
    {
        if (m_watching)
            return;
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread());
        if (!dispatcher)
            return;
        m_watching = true;
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PaintDeferral::backInLoop);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &PaintDeferral::backInLoop);
    }

    void backInLoop()
    {
        if (m_depth > 0)
            return;
        handOnHeld();
        // Work a burst left for its end; what it does may ask for more.
        std::vector<After> after = std::exchange(m_after, {});
        for (After &a : after) {
            if (a.context)
                a.fn();
        }
    }

    void handOnHeld()
    {
        const QList<QPointer<QObject>> held = std::exchange(m_held, {});
        for (const QPointer<QObject> &window : held) {
            if (window)
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        }
    }

    struct After {
        QPointer<QObject> context;
        std::function<void()> fn;
    };

    int m_depth = 0;
    int m_loopLevel = 0;  // of the outermost pump's caller
    bool m_watching = false;
    QList<QPointer<QObject>> m_held;
    std::vector<After> m_after;
};

PaintDeferral &paintDeferral()
{
    static PaintDeferral *deferral = new PaintDeferral;  // lives as long as the program
    return *deferral;
}

}  // namespace

namespace {

// Per thread: a burst is opened and closed on the thread whose receive loop
// runs it, and the dispatcher that tells of a wait is that thread's own.
thread_local int t_burstDepth = 0;
thread_local quint64 t_generation = 0;
thread_local QPointer<QAbstractEventDispatcher> t_watched;
thread_local std::chrono::steady_clock::time_point t_lastLook;

struct AtEnd {
    QPointer<QObject> context;
    std::function<void()> fn;
};
thread_local std::vector<AtEnd> t_atBurstEnd;

// What waited for the burst's end runs now; what it does may ask for more
// (it runs at the next end).
void runAtBurstEnd()
{
    std::vector<AtEnd> due = std::exchange(t_atBurstEnd, {});
    for (AtEnd &a : due) {
        if (a.context)
            a.fn();
    }
}

// How long input from outside may wait inside a burst: far below what a
// person notices, far above what a line costs.
constexpr std::chrono::microseconds kLookEvery{1000};

void watchWaits()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher || t_watched == dispatcher)
        return;
    t_watched = dispatcher;
    // Emitted on the dispatcher's own thread, which is this one.
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
        [] {
            ++t_generation;
            if (t_burstDepth > 0)
                runAtBurstEnd();
        },
        Qt::DirectConnection);
}

}  // namespace

Burst::Burst()
{
    if (t_burstDepth++ > 0)
        return;
    ++t_generation;
    watchWaits();
    // The arrival that opens a burst was just handed over by a look.
    t_lastLook = std::chrono::steady_clock::now();
}

Burst::~Burst()
{
    if (--t_burstDepth > 0)
        return;
    ++t_generation;
    // The burst is over: what these write again is done at once.
    runAtBurstEnd();
}

void AtBurstEnd(QObject *context, std::function<void()> fn)
{
    if (t_burstDepth == 0) {
        fn();
        return;
    }
    t_atBurstEnd.push_back({QPointer<QObject>(context), std::move(fn)});
}

bool InsideBurst()
{
    return t_burstDepth > 0;
}

quint64 BurstGeneration()
{
    return t_generation;
}

bool InsideDoEvents()
{
    return paintDeferral().active();
}

void AfterPumps(QObject *context, std::function<void()> fn)
{
    paintDeferral().afterPumps(context, std::move(fn));
}

namespace {

struct PumpScope {
    PumpScope() { paintDeferral().enter(); }
    ~PumpScope() { paintDeferral().leave(); }
};

}  // namespace

void DoEvents()
{
    PumpScope scope;
    if (t_burstDepth > 0)
        t_lastLook = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void YieldEvents()
{
    if (t_burstDepth > 0 && std::chrono::steady_clock::now() - t_lastLook < kLookEvery) {
        PumpScope scope;
        QCoreApplication::sendPostedEvents();
        return;
    }
    DoEvents();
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
    // A pause waited: a burst around it looks at the world afresh after it.
    ++t_generation;
}

}  // namespace platform
