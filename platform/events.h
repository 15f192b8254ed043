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

// Waits the given seconds while pumping events. The wait ends as soon as the
// clock reads more than the end time, or reads less than 3 seconds after
// midnight (so a pause that runs over midnight ends there). On the fake clock
// the time is advanced in small steps instead of waited for.
void Pause(double seconds);

}  // namespace platform
