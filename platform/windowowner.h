#pragma once
// Which window owns which: a box (or any window of its own) kept in front of
// the window it belongs to, and passed on when that window goes.

class QWidget;

namespace platform {

// Makes window (a window of its own) belong to owner's window: the window
// system keeps it in front of that window. On Wayland this is the only way a
// client keeps one of its windows above another: the window is the owner's
// child there, stacked above it. The window never becomes owner's child
// widget, so no style sheet of owner's reaches it. Called before the window
// is shown (the window system learns of the owner as it maps the window;
// X11 and the Wayland compositor are told at once of a window already
// mapped).
//
// When the owner's window goes out of view (hidden, closed, unloaded,
// deleted), the window passes to the owner's own owner, or to the first of
// that one's owners still in view, before the owner's window is taken from
// the screen: on Wayland the toolkit closes every window it still counts as
// the owner's as it destroys the owner's window, so a box left with a board
// that goes would go with it. Should the owner come back into view while
// the window is still open, the window belongs to it again and stands in
// front of it, as it did: a box about a board stays with that board.
void SetOwner(QWidget *window, const QWidget *owner);

}  // namespace platform
