#include "platform/clock.h"
#include "platform/events.h"
#include "platform/program.h"
#include "platform/timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// Records which timer ticked at which fake time.
struct TickLog {
    std::vector<std::pair<char, qint64>> ticks;
    void watch(Timer &t, char name)
    {
        t.onTick = [this, name] { ticks.emplace_back(name, Clock::instance().steadyMs()); };
    }
};

}  // namespace

TEST(FakeClock, TimersFireInTheOrderTheyFallDue)
{
    FakeClockGuard clock;
    const QDateTime start = clock->now();
    Timer a, b, off;
    TickLog log;
    log.watch(a, 'a');
    log.watch(b, 'b');
    log.watch(off, 'x');
    a.setInterval(300);
    a.setEnabled(true);
    b.setInterval(500);
    b.setEnabled(true);
    off.setInterval(100);  // never enabled
    int signalTicks = 0;
    QObject::connect(&b, &Timer::Tick, [&] { ++signalTicks; });

    clock->advance(250);
    EXPECT_TRUE(log.ticks.empty());
    clock->advance(1250);
    const std::vector<std::pair<char, qint64>> want = {{'a', 300},  {'b', 500},  {'a', 600}, {'a', 900},
                                                       {'b', 1000}, {'a', 1200}, {'a', 1500}, {'b', 1500}};
    EXPECT_EQ(log.ticks, want);
    EXPECT_EQ(signalTicks, 3);
    EXPECT_EQ(clock->steadyMs(), 1500);
    EXPECT_EQ(start.msecsTo(clock->now()), 1500);
}

TEST(FakeClock, DisablingStopsAndReEnablingRestartsTheInterval)
{
    FakeClockGuard clock;
    Timer t;
    TickLog log;
    log.watch(t, 't');
    t.setInterval(1000);
    t.setEnabled(true);
    clock->advance(700);
    t.setEnabled(false);
    clock->advance(5000);
    EXPECT_TRUE(log.ticks.empty()) << "a disabled timer never fires";

    t.setEnabled(true);  // at 5700: the next tick is a whole interval later
    clock->advance(999);
    EXPECT_TRUE(log.ticks.empty());
    clock->advance(1);
    ASSERT_EQ(log.ticks.size(), 1u);
    EXPECT_EQ(log.ticks[0].second, 6700);

    // A new interval starts counting again from now.
    clock->advance(400);  // 7100
    t.setInterval(200);
    clock->advance(450);
    EXPECT_EQ(log.ticks, (std::vector<std::pair<char, qint64>>{{'t', 6700}, {'t', 7300}, {'t', 7500}}));

    // A handler that switches its own timer off ends the ticking at once.
    log.ticks.clear();
    t.onTick = [&] {
        log.ticks.emplace_back('t', clock->steadyMs());
        t.setEnabled(false);
    };
    clock->advance(10000);
    EXPECT_EQ(log.ticks.size(), 1u);

    Timer zero;
    int zeroTicks = 0;
    zero.onTick = [&] { ++zeroTicks; };
    zero.setEnabled(true);  // interval 0: off, as the old timer was
    clock->advance(1000);
    EXPECT_EQ(zeroTicks, 0);
}

TEST(FakeClock, TimerDeletedByItsOwnHandler)
{
    // A window unloading itself from its timer's handler deletes the timer
    // while it is ticking.
    FakeClockGuard clock;
    auto *t = new Timer;
    QPointer<Timer> guard(t);
    int ticks = 0;
    int emitted = 0;
    QObject::connect(t, &Timer::Tick, [&] { ++emitted; });
    t->onTick = [&] {
        ++ticks;
        delete t;
    };
    t->setInterval(100);
    t->setEnabled(true);
    clock->advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(emitted, 0);
    EXPECT_TRUE(guard.isNull());
}

TEST(Pause, OnTheFakeClockMovesTimeAndFiresTimers)
{
    FakeClockGuard clock;
    Timer t;
    int ticks = 0;
    t.onTick = [&] { ++ticks; };
    t.setInterval(500);
    t.setEnabled(true);
    bool posted = false;
    QTimer::singleShot(0, [&] { posted = true; });

    Pause(10);
    EXPECT_GE(clock->steadyMs(), 10000);
    EXPECT_LE(clock->steadyMs(), 10060);
    EXPECT_EQ(ticks, 20);
    EXPECT_TRUE(posted) << "events are pumped during the pause";

    // A pause of 0 returns once the clock has moved on from its first reading.
    const qint64 before = clock->steadyMs();
    Pause(0);
    EXPECT_GT(clock->steadyMs(), before);
    EXPECT_LE(clock->steadyMs(), before + 50);
}

TEST(Pause, MidnightEndsAPause)
{
    struct Row {
        QTime start;
        double seconds;
        QDate endDate;
        QTime endNoLaterThan;
    };
    const QDate day(2026, 1, 5);
    const Row rows[] = {
        // Runs over midnight: ends there, not at 00:00:01.
        {QTime(23, 59, 59), 2, day.addDays(1), QTime(0, 0, 0, 100)},
        // Starts within the first 3 seconds of a day: one pass, then back.
        {QTime(0, 0, 1), 5, day, QTime(0, 0, 1, 100)},
        // An ordinary pause is not cut short.
        {QTime(12, 0, 0), 2, day, QTime(12, 0, 2, 60)},
    };
    for (const Row &r : rows) {
        FakeClockGuard clock(QDateTime(day, r.start));
        Pause(r.seconds);
        const QDateTime end = clock->now();
        EXPECT_EQ(end.date(), r.endDate) << r.start.toString().toStdString();
        EXPECT_LE(end.time(), r.endNoLaterThan) << r.start.toString().toStdString();
        EXPECT_GT(end, QDateTime(day, r.start)) << r.start.toString().toStdString();
    }
    FakeClockGuard clock(QDateTime(day, QTime(12, 0, 0)));
    Pause(2);
    EXPECT_GE(clock->now().time(), QTime(12, 0, 2));
}

TEST(Pause, OnTheRealClockWaitsAboutThatLong)
{
    ASSERT_FALSE(Clock::instance().isFake());
    QElapsedTimer t;
    t.start();
    Pause(0.1);
    EXPECT_GE(t.elapsed(), 90);
    EXPECT_LT(t.elapsed(), 1500);

    t.restart();
    Pause(0);
    EXPECT_LT(t.elapsed(), 500);
}

TEST(Pause, SurvivesAHandlerThatPumpsEventsItself)
{
    // A handler run by the pause that is slow and lets events run (a server
    // line handled during the wait calling DoEvents) must not leave the pause
    // waiting for a wake-up that already came and went.
    bool hung = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        hung = true;
        QCoreApplication::exit(0);
    });
    watchdog.start(3000);
    QTimer::singleShot(0, [] {
        QThread::msleep(20);
        DoEvents();
    });
    QElapsedTimer t;
    t.start();
    Pause(0.05);
    watchdog.stop();
    EXPECT_FALSE(hung);
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(Program, EndProgramWithAHandlerRecordsAndReturns)
{
    int calls = 0;
    auto previous = setEndProgramHandler([&] { ++calls; });
    resetProgramEnded();
    EXPECT_FALSE(programEnded());
    EndProgram();
    EXPECT_TRUE(programEnded());
    EXPECT_EQ(calls, 1);
    resetProgramEnded();
    EXPECT_FALSE(programEnded());
    setEndProgramHandler(previous);
}

TEST(Clock, RandomNumbersStayInRange)
{
    const auto check = [](Clock &c) {
        bool lo = false, hi = false;
        for (int i = 0; i < 20000; ++i) {
            const double r = c.rnd();
            ASSERT_GE(r, 0.0);
            ASSERT_LT(r, 1.0);
            const int n = c.randomInt(6, 1);  // bounds in either order
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 6);
            lo = lo || n == 1;
            hi = hi || n == 6;
        }
        EXPECT_TRUE(lo && hi) << "both ends of the range are drawn";
    };
    check(Clock::instance());
    FakeClockGuard clock(QDateTime(QDate(2026, 1, 5), QTime(1, 2, 3, 500)));
    check(clock.clock());
    EXPECT_DOUBLE_EQ(clock->secondsSinceMidnight(), 3723.5);
}
