#pragma once
// The windowing system the program asks the toolkit for, chosen before the
// application is made. The program places its windows (beside the lobby,
// clear of its controls) and brings the first copy to the front when a second
// starts; on Wayland the desktop places windows and refuses to raise them, so
// on a Wayland session that also offers an X server (XWayland) the program
// runs through X11. With no X server it runs on Wayland directly. A user's own
// QT_QPA_PLATFORM always wins.
#include <QByteArray>

#include <functional>

namespace platform {

// The value for QT_QPA_PLATFORM ("xcb" or "wayland"), or empty to leave the
// toolkit's own choice. env reads one environment variable (empty when unset).
QByteArray ChooseWindowingSystem(const std::function<QByteArray(const char *)> &env);

// Sets QT_QPA_PLATFORM from the process environment as chosen above.
void ApplyWindowingSystemChoice();

}  // namespace platform
