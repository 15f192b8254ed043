#pragma once
// Letting pending window, timer and socket events run, and the platform's
// codes for mouse buttons and shift keys in mouse events.
#include <QObject>
#include <Qt>
#include <functional>

namespace platform {

// The button code of a mouse event: 1 left, 2 right, 4 middle, added up when
// several are held; 0 for any other button.
int VbButton(Qt::MouseButtons buttons);

// The shift code of a mouse or key event: 1 Shift, 2 Ctrl, 4 Alt, added up.
int VbShift(Qt::KeyboardModifiers modifiers);

// Runs pending events once. Windows are not painted from inside it: a paint
// asked for meanwhile is delivered by the next return to the event loop (or
// by a Pause), so a burst of lines whose handlers pump events paints once
// after the burst instead of once per line.
void DoEvents();
// True while DoEvents runs (at any depth): what is left for the next return
// to the event loop (a paint, a relayout) may wait until then.
bool InsideDoEvents();
// Runs fn once control is next back in an event loop outside every DoEvents
// (the loop about to wait, or any processEvents outside a DoEvents), unless
// context is gone by then. What a burst leaves for its end (a relayout, a
// label showing a count) is done there once instead of once per line.
void AfterPumps(QObject *context, std::function<void()> fn);

// A burst: the receive loop working through the lines of one arrival. While
// one is open on a thread, what the program learnt of the world outside it
// may be kept for the rest of the burst: the status of a file (FileStatusOf
// in platform/filestatus.h) is looked up once, and YieldEvents looks for new
// input only now and then. All of it is looked at afresh when the burst ends
// and whenever an event loop is about to wait inside it (a box, a pause), so
// whatever changed meanwhile is seen by the first look after the return to an
// event loop, as before.
class Burst {
public:
    Burst();
    ~Burst();
    Burst(const Burst &) = delete;
    Burst &operator=(const Burst &) = delete;
};
bool InsideBurst();
// Runs fn when the burst open on this thread ends, or sooner when an event
// loop is about to wait inside it (a box, a pause: what the burst held back
// must show before the program waits), unless context is gone by then.
// Outside a burst fn runs at once. What a burst may gather up (a display's
// edits laid out once) is so handed on before anyone can look at it.
void AtBurstEnd(QObject *context, std::function<void()> fn);
// Changes whenever what a burst kept must be looked at afresh: a burst began
// or ended, or an event loop was about to wait. Only meaningful inside one.
quint64 BurstGeneration();

// Lets pending events run once where a routine offers them a moment without
// waiting for any (GetIniFile reading the options). Outside a burst it is
// DoEvents. Inside one, events the program posted itself run every time, but
// new input from outside (the socket, the display, timers falling due) is
// looked for at most once a millisecond: input that arrives meanwhile runs at
// the next look, as it would had it arrived that moment later. So a burst of
// lines pays for no poll of the system per line.
void YieldEvents();

// Waits the given seconds while pumping events. The wait ends as soon as the
// clock reads more than the end time, or reads less than 3 seconds after
// midnight (so a pause that runs over midnight ends there). On the fake clock
// the time is advanced in small steps instead of waited for.
void Pause(double seconds);

}  // namespace platform
