#pragma once
// The states a window can take. A window of a fixed size cannot be maximised
// or shown full screen: it neither offers those states nor keeps them when
// they are asked for anyway.
//
// On X11 the window manager reads the fixed size from the window's size hints
// and offers neither state; nothing more is needed there. On Wayland the
// toolkit draws the title bar itself, with a maximise button on every window,
// and a compositor may maximise any window by a shortcut. The compositor then
// sends the maximised size, the toolkit keeps the window at its fixed size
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

// Whether a window's size is fixed: its least and its greatest size agree.
bool HasFixedSize(const QWindow *window);

// The flags a window shows with: a window of a fixed size leaves out the
// maximise and full-screen hints.
Qt::WindowFlags FlagsForSize(Qt::WindowFlags flags, bool fixedSize);

// Installs the guard on the application: every top-level window, as it is
// about to be mapped, gets FlagsForSize, and a maximised or full-screen state
// that the window system puts a window of a fixed size in (whether the
// window's own title bar asked for it or not) is taken back. On Wayland the
// toolkit has by then acknowledged the compositor's state: the window
// withdraws its surface and maps it anew at its own size (a new surface
// starts in the normal state, and a client may unmap a window at any time),
// rather than draw a frame that contradicts the configured size. The guard belongs to the
// application and goes with it; deleting it removes it.
QObject *GuardWindowStates();

// True where the program runs on Wayland directly (not through XWayland).
bool RunsOnWayland();

}  // namespace platform
