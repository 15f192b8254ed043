#pragma once
// The X11 side of bringing the first copy's window to the front for a later
// start. Window managers that prevent focus stealing (metacity, xfwm4, GNOME's
// and Xfce's) give a window the focus only for a request that carries a time
// after the person's last action elsewhere; the toolkit's own request carries
// the last event this copy saw. Everything here does nothing off X11. The
// toolkit's connection is here too, for the program's other X11 requests.
#include <QtGlobal>

class QWidget;
struct xcb_connection_t;

namespace platform {

struct ActivationProof;

namespace x11 {

// The toolkit's own connection to the X server, nullptr off X11.
xcb_connection_t *ToolkitConnection();

// The X server's time now, 0 when the program does not run on X11 or the
// server does not answer in time.
quint32 ServerTime();

// Asks the window manager to show w in front with the focus, with the proof's
// time (the server's time now when it has none), and completes the startup
// notification the proof names. False when the program does not run on X11.
bool Activate(QWidget *w, const ActivationProof &proof);

}  // namespace x11
}  // namespace platform
