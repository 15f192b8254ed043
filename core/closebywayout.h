#pragma once
// On a desktop the window manager closes windows too (the title bar, Alt+F4,
// a task bar's Close), even windows that show no close box of their own. Such
// a close must never leave a window hidden while its game, music, clock or
// hold on the lobby runs on: it does what the window's own way out does, or
// nothing while the window has no way out (a board during its match).
//
//   void frmlottery::closeEvent(QCloseEvent *event)
//   {
//       CloseByWayOut(event, this, [this] { cmdexit_Click(); });
//   }
#include "core/forms.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace closebywayout {
// Marks a window whose way out is running: a way out may pump events (a
// sound, a send), and a second close waiting there must not start it again.
inline constexpr char kTakingWayOut[] = "corvanthTakingWayOut";
}  // namespace closebywayout

// Refuses the close (the window system never hides or destroys the window
// behind the program's back) and runs the window's way out once the close
// event is over, so the window is unloaded outside its own handler. A second
// close before the first one is handled (a key pressed twice) takes the way
// out once: not while it runs, nor once it has unloaded the window.
template <class WayOut>
void CloseByWayOut(QCloseEvent *event, QWidget *window, WayOut wayOut)
{
    event->ignore();
    QMetaObject::invokeMethod(
        window,
        [window, wayOut = std::move(wayOut)] {
            using closebywayout::kTakingWayOut;
            if (Forms::isGone(window) || window->property(kTakingWayOut).toBool())
                return;
            QPointer<QWidget> still(window);
            window->setProperty(kTakingWayOut, true);
            wayOut();
            // A way out that leaves the window open lets a later close take it
            // again.
            if (still)
                still->setProperty(kTakingWayOut, false);
        },
        Qt::QueuedConnection);
}

// The same when the way out is one of the window's controls: while that
// control is hidden or off (an OK that comes with the server's answer, a
// cancel switched off while a challenge is drawn), the window has no way out
// and the close is refused.
template <class WayOut>
void CloseByWayOut(QCloseEvent *event, QWidget *window, const QWidget *control, WayOut wayOut)
{
    if (!control || !control->isEnabled() || !control->isVisibleTo(window)) {
        event->ignore();
        return;
    }
    CloseByWayOut(event, window, std::move(wayOut));
}
