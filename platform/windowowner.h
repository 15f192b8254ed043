#pragma once
// Which window owns which: a box (or any window of its own) kept in front of
// the window it belongs to.

class QWidget;

namespace platform {

// Makes window (a window of its own) belong to owner's window: the window
// system keeps it in front of that window. On Wayland this is the only way a
// client keeps one of its windows above another: the window is the owner's
// child there, stacked above it. The window never becomes owner's child
// widget, so no style sheet of owner's reaches it. Called before the window
// is shown (the window system learns of the owner as it maps the window;
// X11 is told at once of a window already mapped). Should the owner's window
// go while window stays, window belongs to the owner's own owner, as Wayland
// does with the child of a window that goes.
void SetOwner(QWidget *window, const QWidget *owner);

}  // namespace platform
