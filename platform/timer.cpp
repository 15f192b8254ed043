#include "platform/timer.h"

#include "platform/clock.h"

#include <QPointer>

namespace platform {

Timer::Timer(QObject *parent) : QObject(parent)
{
    m_qtimer.setTimerType(Qt::PreciseTimer);
    connect(&m_qtimer, &QTimer::timeout, this, [this] { fire(); });
}

Timer::~Timer()
{
    if (m_onFake) {
        Clock &c = Clock::instance();
        if (c.isFake())
            static_cast<FakeClock &>(c).removeTimer(this);
    }
}

void Timer::setInterval(int ms)
{
    m_interval = ms < 0 ? 0 : ms;
    restart();
}

void Timer::setEnabled(bool on)
{
    m_enabled = on;
    restart();
}

void Timer::restart()
{
    m_qtimer.stop();
    Clock &c = Clock::instance();
    if (c.isFake()) {
        auto &fake = static_cast<FakeClock &>(c);
        fake.addTimer(this);
        m_onFake = true;
        m_due = c.steadyMs() + m_interval;
        return;
    }
    if (m_enabled && m_interval > 0)
        m_qtimer.start(m_interval);
}

void Timer::fireFromFakeClock()
{
    m_due += m_interval;
    fire();
}

void Timer::fire()
{
    if (!m_enabled || m_interval <= 0)
        return;
    // The handler may delete this timer (a window unloading itself from its
    // own tick): keep the handler alive while it runs, and send no signal from
    // a timer that is gone.
    QPointer<Timer> alive(this);
    if (onTick) {
        const std::function<void()> handler = onTick;
        handler();
    }
    if (alive)
        emit Tick();
}

}  // namespace platform
