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

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// What an X server said to a connection.
struct XServerReply {
    enum class Kind {
        Accepted,
        Absent,   // nothing takes the connection (or the name is no display's)
        Refused,  // a server took it and turned it down (no key, no such screen)
        Silent,   // a server took it and did not answer in time
    };
    Kind kind = Kind::Absent;
    QString reason;  // Refused: why, in the server's own words where it gave any
    std::chrono::milliseconds waited{0};  // Silent: how long it was given
};

// What the choice reads: the environment and whether a display answers.
struct DesktopReach {
    // One environment variable, empty when unset.
    std::function<QByteArray(const char *)> env;
    // What the X server at this display name (":0", "host:1") says.
    std::function<XServerReply(const QByteArray &display)> xServer;
    // Whether a Wayland compositor answers at this WAYLAND_DISPLAY name
    // ("wayland-0", or an absolute path).
    std::function<bool(const QByteArray &waylandDisplay)> compositorAnswers;
};

struct WindowingSystemChoice {
    // The value for QT_QPA_PLATFORM ("xcb" or "wayland"), or empty to leave
    // the toolkit's own choice.
    QByteArray platform;
    // Not empty when no display the toolkit would use answers: says that the
    // program needs a graphical desktop and what each display tried said.
    QString noDesktop;
};

// platformOption and displayOption are the toolkit's -platform and -display
// options from the command line, empty when not given.
WindowingSystemChoice ChooseWindowingSystem(const DesktopReach &reach, const QByteArray &platformOption = {},
                                            const QByteArray &displayOption = {});

// How long a display that took the connection may take to answer it.
inline constexpr std::chrono::seconds kDisplayAnswerBound{5};

// The check on the real displays. Its connections stay open until release():
// an X server whose only client leaves resets (or, started so, ends), and
// the toolkit's own connection a moment later would then be refused. Release
// once the toolkit has connected.
class DesktopCheck {
public:
    // Chooses from the process environment and the real displays, and sets
    // QT_QPA_PLATFORM as chosen. A display that takes the connection and does
    // not answer within bound counts as not answering.
    DesktopCheck(const QByteArray &platformOption, const QByteArray &displayOption,
                 std::chrono::milliseconds bound = kDisplayAnswerBound);
    ~DesktopCheck();
    DesktopCheck(const DesktopCheck &) = delete;
    DesktopCheck &operator=(const DesktopCheck &) = delete;

    // The line saying no display answers, or an empty string.
    const QString &noDesktop() const { return m_noDesktop; }
    // Closes the connections the check holds.
    void release();

    struct Held;

private:
    std::unique_ptr<Held> m_held;
    QString m_noDesktop;
};

}  // namespace platform
