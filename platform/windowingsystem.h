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

// What a display (an X server, a Wayland compositor) said to a connection.
struct DisplayReply {
    enum class Kind {
        Accepted,
        Absent,    // nothing takes the connection (or the name is no display's)
        Refused,   // an X server took it and turned it down (no key)
        NoScreen,  // an X server took it and has no such screen
        Closed,    // it took the connection and closed it without a word
        Silent,    // it took the connection and did not answer in time
        Failed,    // the check could not ask it: its probe failed (killed, crashed) before it answered
    };
    Kind kind = Kind::Absent;
    QString reason;                       // Refused: why, in the server's own words where it gave any
    int screen = 0;                       // NoScreen: the screen asked for
    std::chrono::milliseconds waited{0};  // Silent: how long it was given
};

// What the choice reads: the environment and what each display says.
struct DesktopReach {
    // One environment variable, empty when unset.
    std::function<QByteArray(const char *)> env;
    // What the X server at this display name (":0", "host:1.1") says.
    std::function<DisplayReply(const QByteArray &display)> xServer;
    // What the Wayland compositor at this WAYLAND_DISPLAY name ("wayland-0",
    // or an absolute path) says to a round trip.
    std::function<DisplayReply(const QByteArray &waylandDisplay)> compositor;
    // A Wayland session's X server and compositor, asked side by side: X's
    // answer where it comes within the notice bound, after that whichever
    // display accepts first; the other's reply is what it had said by then
    // (Silent when nothing). An empty display is not asked: no X server is
    // named, or the compositor handed its socket over (it answers). Unset,
    // the two are asked in turn through xServer and compositor, X first.
    struct Replies {
        DisplayReply x;
        DisplayReply compositor;
    };
    std::function<Replies(const QByteArray &display, const QByteArray &waylandDisplay)> sideBySide = {};
};

struct WindowingSystemChoice {
    // The value for QT_QPA_PLATFORM ("xcb" or "wayland"), or empty to leave
    // the toolkit's own choice.
    QByteArray platform;
    // Not empty when no display the toolkit would use answers: says that the
    // program needs a graphical desktop and what each display tried said.
    QString noDesktop;
    // True when the program goes on on Wayland past the X server that
    // DISPLAY names because that server took the connection and never
    // answered: nothing the program or the toolkit starts afterwards may
    // reach it (the session bus's autolaunch goes through DISPLAY and would
    // wait on it for good), so DISPLAY is taken out of the environment.
    bool forgetDisplay = false;
};

// platformOption and displayOption are the toolkit's -platform and -display
// options from the command line, empty when not given.
WindowingSystemChoice ChooseWindowingSystem(const DesktopReach &reach, const QByteArray &platformOption = {},
                                            const QByteArray &displayOption = {});

// How long a display that took the connection may take to answer before the
// person is told that it is slow, and how long it is waited for in all: a
// loaded machine or a server just started answers late, and a program that
// gave up on it would not start where the toolkit does.
inline constexpr std::chrono::seconds kDisplayAnswerBound{5};
inline constexpr std::chrono::seconds kDisplayGiveUpBound{60};

// The check on the real displays. Each display is asked by a process of its
// own: one given up on is ended with everything it would still have said,
// and nothing of the check touches the program's own streams. A display that
// answers keeps its connection open until release(): an X server whose only
// client leaves resets (or, started so, ends), and the toolkit's own
// connection a moment later would then be refused. Release once the toolkit
// has connected.
//
// All the check's waits share one bound, counted from its start: the line
// said after the first bound names the time the check may take in all,
// whatever it asks after that. In a Wayland session (without a platform of
// the user's own) X and the compositor are asked side by side.
class DesktopCheck {
public:
    // Chooses from the process environment and the real displays, sets
    // QT_QPA_PLATFORM as chosen, and unsets DISPLAY when the choice forgets
    // it. The displays that have not answered after noticeAfter are named to
    // slow, once, in a line saying the check waits on; one that has not
    // answered when giveUpAfter has passed since the start counts as not
    // answering.
    DesktopCheck(const QByteArray &platformOption, const QByteArray &displayOption,
                 std::function<void(const QString &)> slow, std::chrono::milliseconds noticeAfter = kDisplayAnswerBound,
                 std::chrono::milliseconds giveUpAfter = kDisplayGiveUpBound);
    ~DesktopCheck();
    DesktopCheck(const DesktopCheck &) = delete;
    DesktopCheck &operator=(const DesktopCheck &) = delete;

    // The line saying no display answers, or an empty string.
    const QString &noDesktop() const { return m_noDesktop; }
    // Ends the connections the check holds.
    void release();

    struct Held;

private:
    std::unique_ptr<Held> m_held;
    QString m_noDesktop;
};

// Opens the null device on each of the standard streams that is closed (a
// launcher, a script's ">&-"), before anything else opens a file: whatever
// the program or its libraries open next would otherwise be given that
// number, and a warning meant for the terminal would be written into it.
void OpenClosedStandardStreams();

}  // namespace platform
