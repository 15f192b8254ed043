#pragma once
// How far a window's frame reaches on the screen.
#include <QRect>

class QWidget;

namespace platform {

// The whole area of the screen the window manager's frame of w takes, in the
// toolkit's coordinates: the borders it draws (w's frame geometry) and the
// resize borders it does not draw around them. A compositing metacity's
// frame reaches some twenty pixels beyond what it draws; what lies under that
// reach cannot be clicked, and without a compositor it is painted over. w's
// frame geometry where the reach cannot be learned (off X11, not yet framed).
QRect WindowReach(QWidget *w);

}  // namespace platform
