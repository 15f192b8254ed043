/*
 * Supplies time and random numbers through one replaceable current clock. Clock::instance()
 * follows a pointer that starts at the real clock and that install() swaps. FakeClock adds a
 * millisecond counter to a start time, and advance() moves that counter from one due timer to the
 * next.
 */
#include "platform/clock.h"

#include "platform/timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>

namespace platform {

namespace {

class RealClock : public Clock {
public:
    RealClock() { m_elapsed.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override { return m_elapsed.elapsed(); }

private:
    QElapsedTimer m_elapsed;
};

Clock *&current()
{
    static RealClock real;
    static Clock *c = &real;
    return c;
}

}  // namespace

Clock::Clock()
{
    m_rng.seed(QRandomGenerator::system()->generate64());
}

double Clock::secondsSinceMidnight() const
{
    const QTime t = now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

double Clock::rnd()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng);
}

int Clock::randomInt(int lo, int hi)
{
    // The distribution requires lo <= hi, so randomInt(6, 1) draws from 1 to 6.
    if (hi < lo)
        std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(m_rng);
}

Clock &Clock::instance()
{
    return *current();
}

Clock *Clock::install(Clock *clock)
{
    Clock *previous = current();
    current() = clock;
    return previous;
}

FakeClock::FakeClock(const QDateTime &start) : m_start(start)
{
    // Replaces the base class's random seed, so each FakeClock starts the same sequence.
    m_rng.seed(20261214);
}

FakeClock::~FakeClock() = default;

QDateTime FakeClock::now() const
{
    return m_start.addMSecs(m_ms);
}

void FakeClock::setNow(const QDateTime &t)
{
    // Subtracting the elapsed time makes now() return t while steadyMs() stays put: with 5000 ms
    // elapsed, 12:00:00 stores 11:59:55.
    m_start = t.addMSecs(-m_ms);
}

void FakeClock::addTimer(Timer *t)
{
    if (std::find(m_timers.begin(), m_timers.end(), t) == m_timers.end())
        m_timers.push_back(t);
}

void FakeClock::removeTimer(Timer *t)
{
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), t), m_timers.end());
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = m_ms + std::max<qint64>(ms, 0);
    // The search restarts after each firing, since a handler may change the timers. With single
    // firings due at 30 and 70, advance(100) stops at 30, 70 and 100.
    for (;;) {
        Timer *next = nullptr;
        for (Timer *t : m_timers) {
            if (t->Enabled() && t->Interval() > 0 && t->dueAt() <= target && (!next || t->dueAt() < next->dueAt()))
                next = t;
        }
        if (!next)
            break;
        // An overdue timer fires at the current time instead of turning it back.
        m_ms = std::max(m_ms, next->dueAt());
        next->fireFromFakeClock();
        QCoreApplication::processEvents();
    }
    m_ms = target;
}

FakeClockGuard::FakeClockGuard(const QDateTime &start) : m_clock(std::make_unique<FakeClock>(start))
{
    m_previous = Clock::install(m_clock.get());
}

FakeClockGuard::~FakeClockGuard()
{
    // Runs before m_clock is destroyed; nested guards must end in reverse order.
    Clock::install(m_previous);
}

}  // namespace platform
