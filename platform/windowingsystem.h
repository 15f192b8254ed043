#pragma once
// The windowing system the program asks the toolkit for, chosen before the
// application is made. The program places its windows (beside the lobby,
// clear of its controls) and brings the first copy to the front when a second
// starts; on Wayland the desktop places windows and refuses to raise them, so
// on a Wayland session that also offers an X server (XWayland) the program
// runs through X11. With no X server it runs on Wayland directly. A user's own
// choice (QT_QPA_PLATFORM, or the toolkit's -platform option) always wins.
//
// With no display to reach, the toolkit aborts as it starts; the program asks
// first and says so in a line of its own instead.
#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// What the choice reads: the environment and whether a display answers.
struct DesktopReach {
    // One environment variable, empty when unset.
    std::function<QByteArray(const char *)> env;
    // Whether an X server answers at this display name (":0", "host:1").
    std::function<bool(const QByteArray &display)> xServerAnswers;
    // Whether a Wayland compositor answers at this WAYLAND_DISPLAY name
    // ("wayland-0", or an absolute path).
    std::function<bool(const QByteArray &waylandDisplay)> compositorAnswers;
};

struct WindowingSystemChoice {
    // The value for QT_QPA_PLATFORM ("xcb" or "wayland"), or empty to leave
    // the toolkit's own choice.
    QByteArray platform;
    // Not empty when no display the toolkit would use answers: says that the
    // program needs a graphical desktop and which variables were tried.
    QString noDesktop;
};

// platformOption and displayOption are the toolkit's -platform and -display
// options from the command line, empty when not given.
WindowingSystemChoice ChooseWindowingSystem(const DesktopReach &reach, const QByteArray &platformOption = {},
                                            const QByteArray &displayOption = {});

// Chooses from the process environment and the real displays, and sets
// QT_QPA_PLATFORM as chosen. Returns the line saying no display answers, or
// an empty string.
QString ApplyWindowingSystemChoice(const QByteArray &platformOption, const QByteArray &displayOption);

}  // namespace platform
