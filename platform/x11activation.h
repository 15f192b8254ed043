#pragma once
// The X11 side of bringing the first copy's window to the front for a later
// start. Window managers that prevent focus stealing (metacity, xfwm4, GNOME's
// and Xfce's) give a window the focus only for a request that carries a time
// after the person's last action elsewhere; the toolkit's own request carries
// the last event this copy saw. Everything here does nothing off X11. The
// toolkit's connection is here too, for the program's other X11 requests.
#include "platform/activationproof.h"

#include <QByteArray>
#include <QtGlobal>

#include <chrono>

class QWidget;
class QWindow;
struct xcb_connection_t;

namespace platform::x11 {

// The toolkit's own connection to the X server, nullptr off X11.
xcb_connection_t *ToolkitConnection();

// Keeps the toolkit's -display option (empty when not given) before the
// toolkit takes it out of the arguments: the X server whose time is asked is
// the one the toolkit connects to, named by that option over DISPLAY.
void KeepToolkitDisplay(const QByteArray &displayOption);

// The time now of the X server the toolkit uses, asked on a short
// connection of its own (the time of a later start, passed on to the first
// copy), 0 when the program does not run on X11 or the server does not answer
// within the bound the start-up check gives a display (kDisplayAnswerBound).
quint32 ServerTime();

// The time now of the X server at display (":1", "host:0"), 0 when the name
// is empty, nothing serves it, or it does not answer within bound.
quint32 ServerTimeAt(const QByteArray &display, std::chrono::milliseconds bound);

// Asks the window manager to show w in front with the focus, with the proof's
// time (the server's time now, asked on the toolkit's own connection, when it
// has none), and completes the startup notification the proof names. False
// when the program does not run on X11.
bool Activate(QWidget *w, const ActivationProof &proof);

// Whether the window manager may hand the window the focus (the input field
// of its WM_HINTS): a window that takes no focus is shown again without it,
// whatever the window manager does with a window it brings back from
// minimised. Does nothing off X11.
void AcceptFocus(QWindow *window, bool accept);

// For a window the person's action opens while another of the program's
// windows, which has the focus, closes. A window manager that learns of the
// closing before it shows w hands the focus to the window used before,
// raising it, then gives w the focus as it shows it without raising it over
// that window. When w first takes the focus, and the window manager still
// names w as the window with the focus while another program's window that
// was there before w came lies above it, w is raised. A window left without
// the focus (the person went on in another program meanwhile), or below a
// window opened since, stays where it was put. Does nothing off X11.
void RaiseOnceFocused(QWidget *w);

// Ends the window's request for attention (_NET_WM_STATE_DEMANDS_ATTENTION),
// whoever set it: the program, or a window manager that refused it the
// focus. Does nothing off X11.
void EndAttention(QWindow *window);

// Writes the owner of a window already mapped (its transient parent, or
// none) as the window manager reads it; the toolkit writes it only as it maps
// the window. Does nothing off X11.
void WriteOwner(QWindow *window);

}  // namespace platform::x11
