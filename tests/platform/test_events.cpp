// Pumping events, and the platform's codes for the buttons and shift keys of
// mouse events.
#include "platform/events.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Events, ButtonAndShiftCodes)
{
    const struct {
        Qt::MouseButtons buttons;
        int code;
    } buttons[] = {
        {Qt::NoButton, 0},
        {Qt::LeftButton, 1},
        {Qt::RightButton, 2},
        {Qt::MiddleButton, 4},
        {Qt::BackButton, 0},  // no code of its own
        {Qt::LeftButton | Qt::RightButton, 3},
        {Qt::LeftButton | Qt::MiddleButton | Qt::ForwardButton, 5},
    };
    for (const auto &row : buttons)
        EXPECT_EQ(platform::VbButton(row.buttons), row.code) << row.buttons.toInt();

    const struct {
        Qt::KeyboardModifiers modifiers;
        int code;
    } shifts[] = {
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, 1},
        {Qt::ControlModifier, 2},
        {Qt::AltModifier, 4},
        {Qt::MetaModifier, 0},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7},
        {Qt::ShiftModifier | Qt::KeypadModifier, 1},
    };
    for (const auto &row : shifts)
        EXPECT_EQ(platform::VbShift(row.modifiers), row.code) << row.modifiers.toInt();
}

namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Pumps the event loop, as a return to it would, until the condition holds.
template <typename Condition>
bool pumpUntil(Condition done, int deadlineMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < deadlineMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace

TEST(DoEvents, RunsPendingEventsButLeavesPaintsToTheNextReturnToTheLoop)
{
    CountingWidget w;
    w.resize(120, 80);
    w.show();
    ASSERT_TRUE(pumpUntil([&] { return w.paints > 0; }));

    // A handler that changes the window and pumps, line after line: timers and
    // posted calls run inside each pump, the window is not painted there.
    int posted = 0;
    const int before = w.paints;
    for (int line = 0; line < 20; ++line) {
        w.update();
        QMetaObject::invokeMethod(qApp, [&] { ++posted; }, Qt::QueuedConnection);
        platform::DoEvents();
        // A pump inside an event that a pump runs.
        QMetaObject::invokeMethod(qApp, [] { platform::DoEvents(); }, Qt::QueuedConnection);
        platform::DoEvents();
    }
    EXPECT_EQ(posted, 20);
    EXPECT_EQ(w.paints, before);

    // Back in the loop: one paint follows for the whole burst.
    ASSERT_TRUE(pumpUntil([&] { return w.paints > before; }));
    EXPECT_EQ(w.paints, before + 1);

    // And later changes paint as usual.
    w.update();
    EXPECT_TRUE(pumpUntil([&] { return w.paints > before + 1; }));
}

TEST(YieldEvents, PostedEventsRunEveryTimeAndInputFromOutsideIsNeverLeftWaitingLong)
{
    // A timer falling due stands for input from outside the program.
    bool fired = false;
    QTimer due;
    due.setSingleShot(true);
    due.setInterval(0);
    QObject::connect(&due, &QTimer::timeout, [&] { fired = true; });

    // Outside a burst it is DoEvents.
    due.start();
    platform::YieldEvents();
    EXPECT_TRUE(fired);

    const platform::Burst burst;
    int posted = 0;
    for (int line = 1; line <= 50; ++line) {
        QMetaObject::invokeMethod(qApp, [&] { ++posted; }, Qt::QueuedConnection);
        platform::YieldEvents();
        ASSERT_EQ(posted, line);
    }
    // Inside a burst the timer runs by a later pump, a moment later at most.
    fired = false;
    due.start();
    QElapsedTimer waited;
    waited.start();
    while (!fired && waited.elapsed() < 2000)
        platform::YieldEvents();
    EXPECT_TRUE(fired);
    EXPECT_LT(waited.elapsed(), 100);
}

TEST(DoEvents, AWindowClosedBeforeItsPaintIsSimplyForgotten)
{
    auto *w = new CountingWidget;
    w->resize(50, 50);
    w->show();
    ASSERT_TRUE(pumpUntil([&] { return w->paints > 0; }));
    w->update();
    platform::DoEvents();
    delete w;
    // The held request goes nowhere; the loop runs on.
    QCoreApplication::processEvents();
    CountingWidget other;
    other.show();
    EXPECT_TRUE(pumpUntil([&] { return other.paints > 0; }));
}

TEST(DoEvents, ABoxOpenedInsideAPumpIsPaintedWhileItWaits)
{
    // A handler run by a pump opens a box: the box's own loop runs inside the
    // pump, and the box (and the window behind it) must be painted before the
    // player answers, not after.
    CountingWidget behind;
    behind.resize(120, 80);
    behind.show();
    ASSERT_TRUE(pumpUntil([&] { return behind.paints > 0; }));
    const int behindBefore = behind.paints;

    CountingWidget box;
    box.resize(60, 40);
    bool boxPaintedWhileWaiting = false;
    bool behindPaintedWhileWaiting = false;
    QMetaObject::invokeMethod(qApp, [&] {
        behind.update();
        platform::DoEvents();  // holds the window's paint, as a burst does
        box.show();
        QEventLoop boxLoop;
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, &boxLoop, [&] {
            boxPaintedWhileWaiting = box.paints > 0;
            behindPaintedWhileWaiting = behind.paints > behindBefore;
            if ((boxPaintedWhileWaiting && behindPaintedWhileWaiting) || waited.elapsed() > 5000)
                boxLoop.quit();
        });
        poll.start(5);
        boxLoop.exec();
    }, Qt::QueuedConnection);
    platform::DoEvents();
    EXPECT_TRUE(boxPaintedWhileWaiting);
    EXPECT_TRUE(behindPaintedWhileWaiting);
}
