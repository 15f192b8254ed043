#pragma once
// One injectable source of time and random numbers. The program runs on the
// real clock; tests install a FakeClock, whose time moves only when a test (or
// Pause) advances it, firing the timers that fall due in order.
#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace platform {

class Timer;

class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual QDateTime now() const = 0;
    // Milliseconds on a steady scale (never goes back).
    virtual qint64 steadyMs() const = 0;
    virtual bool isFake() const { return false; }

    // Seconds since local midnight, as the old Timer function gave them.
    double secondsSinceMidnight() const;

    // Random numbers: one well-seeded generator.
    double rnd();                          // in [0, 1)
    int randomInt(int lo, int hi);         // inclusive
    void seed(quint64 s) { m_rng.seed(s); }

    static Clock &instance();
    // Installs a clock; the previous one is returned (tests restore it).
    static Clock *install(Clock *clock);

protected:
    Clock();
    std::mt19937_64 m_rng;
};

// The clock of a test: time moves only through advance() (Pause advances it too).
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0)));
    ~FakeClock() override;
    QDateTime now() const override;
    qint64 steadyMs() const override { return m_ms; }
    bool isFake() const override { return true; }

    // Moves time forward by ms, firing every timer that falls due on the way,
    // in the order they fall due; events are pumped after each firing.
    void advance(qint64 ms);
    void setNow(const QDateTime &t);

    // Timers register themselves here while this clock is installed.
    void addTimer(Timer *t);
    void removeTimer(Timer *t);

private:
    QDateTime m_start;
    qint64 m_ms = 0;
    std::vector<Timer *> m_timers;
};

// Installs a FakeClock for the lifetime of the guard (tests).
class FakeClockGuard {
public:
    explicit FakeClockGuard(const QDateTime &start = QDateTime(QDate(2026, 1, 5), QTime(12, 0, 0)));
    ~FakeClockGuard();
    FakeClock &clock() { return *m_clock; }
    FakeClock *operator->() { return m_clock.get(); }

private:
    std::unique_ptr<FakeClock> m_clock;
    Clock *m_previous;
};

}  // namespace platform
