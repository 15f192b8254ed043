#pragma once
// The states a window can take. A window whose size is bounded in either
// direction (a fixed height, as a one-line input box has, a fixed width, or
// a greatest size below the screen's) cannot be maximised or shown full
// screen: it neither offers those states nor keeps them when they are asked
// for anyway.
//
// On X11 the window manager reads the bounds from the window's size hints
// and offers neither state; nothing more is needed there. On Wayland the
// toolkit draws the title bar itself, with a maximise button on every window,
// and a compositor may maximise any window by a shortcut. The compositor then
// sends the maximised size, the toolkit keeps the window within its bounds
// and acknowledges the state all the same, and the next frame the window
// draws breaks the protocol: the compositor ends the connection and with it
// the program. One guard, installed once for the whole program, answers such
// a request within the protocol for every top-level window.
#include <QtGlobal>
#include <Qt>

class QObject;
class QWindow;

namespace platform {

// Whether a window with these flags is one the window manager frames and
// stacks: not a menu, tooltip or splash (they stack themselves), nor a
// window that bypasses the window manager.
bool IsManagedWindowType(Qt::WindowFlags flags);

// Whether a window's size is bounded in either direction: its least and its
// greatest width agree, or its least and greatest height, or its greatest
// size falls short of the room its screen gives a window.
bool HasBoundedSize(const QWindow *window);

// The flags a window shows with: a window of a bounded size leaves out the
// maximise and full-screen hints.
Qt::WindowFlags FlagsForSize(Qt::WindowFlags flags, bool bounded);

// Installs the guard on the application: every top-level window, as it is
// about to be mapped, gets FlagsForSize, and a maximised or full-screen state
// that the window system puts a window of a bounded size in (whether the
// window's own title bar asked for it or not) is taken back. On Wayland the
// toolkit has by then acknowledged the compositor's state and stretched the
// window as far as its bounds let it: the window goes back to its own size,
// withdraws its surface and maps it anew (a new surface starts in the normal
// state, and a client may unmap a window at any time), rather than draw a
// frame that contradicts the configured size. The splash, a surface of its
// own on Wayland, is guarded too. On Wayland, a maximised or full-screen
// window that its title bar minimises keeps that state beside the minimised
// one, as on X11, and so comes back as it was. The guard belongs to the
// application and goes with it; deleting it removes it.
QObject *GuardWindowStates();

// True where the program runs on Wayland directly (not through XWayland).
bool RunsOnWayland();

}  // namespace platform
