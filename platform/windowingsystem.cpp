#include "platform/windowingsystem.h"

#include <QDeadlineTimer>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

QString Named(const char *variable, const QByteArray &value)
{
    if (value.isEmpty())
        return QStringLiteral("%1 (unset)").arg(QLatin1String(variable));
    return QStringLiteral("%1=\"%2\"").arg(QLatin1String(variable), QString::fromLocal8Bit(value));
}

// An option as it is typed: its value after a space.
QString OptionNamed(const char *option, const QByteArray &value)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(option), QString::fromLocal8Bit(value));
}

// The X display the toolkit connects to, as the person gave it: -display
// over DISPLAY.
QString XServerNamed(const QByteArray &displayOption, const QByteArray &display)
{
    return displayOption.isEmpty() ? Named("DISPLAY", display) : OptionNamed("-display", display);
}

QString Waited(std::chrono::milliseconds waited)
{
    if (waited.count() % 1000 == 0)
        return QStringLiteral("%1 seconds").arg(waited.count() / 1000);
    return QStringLiteral("%1 ms").arg(waited.count());
}

QString WhatTheXServerSaid(const DisplayReply &reply, const QString &where)
{
    switch (reply.kind) {
    case DisplayReply::Kind::Accepted:
        return {};
    case DisplayReply::Kind::Absent:
        return QStringLiteral("no X server at %1").arg(where);
    case DisplayReply::Kind::Refused:
        if (reply.reason.isEmpty())
            return QStringLiteral("the X server at %1 refused the connection").arg(where);
        return QStringLiteral("the X server at %1 refused the connection (%2)").arg(where, reply.reason);
    case DisplayReply::Kind::NoScreen:
        return QStringLiteral("the X server at %1 has no screen %2").arg(where).arg(reply.screen);
    case DisplayReply::Kind::Closed:
        return QStringLiteral("the X server at %1 closed the connection at once").arg(where);
    case DisplayReply::Kind::Silent:
        return QStringLiteral("the X server at %1 did not answer within %2").arg(where, Waited(reply.waited));
    }
    return {};
}

QString WhatTheCompositorSaid(const DisplayReply &reply, const QString &where)
{
    switch (reply.kind) {
    case DisplayReply::Kind::Accepted:
        return {};
    case DisplayReply::Kind::Closed:
        return QStringLiteral("the Wayland compositor at %1 closed the connection at once").arg(where);
    case DisplayReply::Kind::Silent:
        return QStringLiteral("the Wayland compositor at %1 did not answer within %2").arg(where, Waited(reply.waited));
    default:
        return QStringLiteral("no Wayland compositor at %1").arg(where);
    }
}

}  // namespace

WindowingSystemChoice ChooseWindowingSystem(const DesktopReach &reach, const QByteArray &platformOption,
                                            const QByteArray &displayOption)
{
    const auto &env = reach.env;
    // The toolkit's X connection takes -display over DISPLAY.
    const QByteArray display = displayOption.isEmpty() ? env("DISPLAY") : displayOption;
    const QString where = XServerNamed(displayOption, display);
    // Asked once: each ask is a connection, and one that hangs costs the whole
    // bound.
    std::optional<DisplayReply> xReply;
    const auto xServer = [&]() -> const DisplayReply & {
        if (!xReply)
            xReply = display.isEmpty() ? DisplayReply{} : reach.xServer(display);
        return *xReply;
    };
    const auto xAnswers = [&] { return xServer().kind == DisplayReply::Kind::Accepted; };
    const auto xTried = [&] { return WhatTheXServerSaid(xServer(), where); };
    // As the Wayland client library connects: a socket handed over in
    // WAYLAND_SOCKET (which a probe would use up), else WAYLAND_DISPLAY, by
    // default "wayland-0".
    const QByteArray waylandDisplay = env("WAYLAND_DISPLAY");
    std::optional<DisplayReply> waylandReply;
    const auto compositor = [&]() -> const DisplayReply & {
        if (!waylandReply) {
            if (!env("WAYLAND_SOCKET").isEmpty())
                waylandReply = DisplayReply{DisplayReply::Kind::Accepted, {}, 0, {}};
            else
                waylandReply = reach.compositor(waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay);
        }
        return *waylandReply;
    };
    const auto waylandAnswers = [&] { return compositor().kind == DisplayReply::Kind::Accepted; };
    // Not asked outside a Wayland session: then there is none to name.
    const auto waylandTried = [&] {
        return WhatTheCompositorSaid(waylandReply ? *waylandReply : DisplayReply{},
                                     Named("WAYLAND_DISPLAY", waylandDisplay));
    };
    // The program's name starts the line (the caller's), so it is not said again.
    const auto noDesktop = [](const QStringList &tried) {
        return QStringLiteral("a graphical desktop is required: %1").arg(tried.join(QLatin1String(" and ")));
    };

    const QByteArray asked = platformOption.isEmpty() ? env("QT_QPA_PLATFORM") : platformOption;
    if (!asked.isEmpty()) {
        // The user's own choice, as the toolkit reads it: platforms tried in
        // turn ("wayland;xcb"), each with its own arguments after a colon.
        QStringList tried;
        for (const QByteArray &entry : asked.split(';')) {
            const QByteArray name = entry.split(':').constFirst().trimmed();
            if (name == "xcb") {
                if (xAnswers())
                    return {};
                tried << xTried();
            } else if (name.startsWith("wayland")) {
                if (waylandAnswers())
                    return {};
                tried << waylandTried();
            } else {
                // offscreen, minimal, vnc, a framebuffer: no desktop to reach.
                return {};
            }
        }
        tried.removeDuplicates();
        return {{},
                QStringLiteral("%1, as %2 asks.")
                    .arg(noDesktop(tried),
                         platformOption.isEmpty() ? Named("QT_QPA_PLATFORM", asked) : OptionNamed("-platform", asked))};
    }
    const bool waylandSession = !waylandDisplay.isEmpty() || env("XDG_SESSION_TYPE").trimmed().toLower() == "wayland";
    if (xAnswers())
        return {waylandSession ? QByteArray("xcb") : QByteArray(), {}};
    if (waylandSession && waylandAnswers())
        return {QByteArray("wayland"), {}};
    return {{}, noDesktop({xTried(), waylandTried()}) + u'.'};
}

// --- The real displays ---------------------------------------------------------

namespace {

// A probe's answer as its process writes it to the check: the kind's number
// in one byte, then its text (the server's words, or the screen asked for).
struct ProbeAnswer {
    DisplayReply::Kind kind = DisplayReply::Kind::Absent;
    QByteArray text;
};

// A server's words, shown in a terminal: one line of printable text.
QString OneLine(const QByteArray &said)
{
    QString text = QString::fromLocal8Bit(said);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    text = text.simplified();
    if (text.size() > 200)
        text = text.left(200) + QStringLiteral("...");
    return text;
}

void CloseQuietly(int fd)
{
    if (fd >= 0)
        close(fd);
}

// A display's process, from its fork to its end.
class ProbeProcess {
public:
    ProbeProcess() = default;
    ~ProbeProcess() { end(); }
    ProbeProcess(const ProbeProcess &) = delete;
    ProbeProcess &operator=(const ProbeProcess &) = delete;
    ProbeProcess(ProbeProcess &&other) noexcept
        : m_pid(std::exchange(other.m_pid, -1)), m_answers(std::exchange(other.m_answers, -1)),
          m_hold(std::exchange(other.m_hold, -1)), m_said(std::move(other.m_said))
    {
    }

    // Starts probe in a process of its own. The probe's error output (what
    // the display libraries write there: an X server's reason for turning
    // the connection down) is handed to it as a readable descriptor; its
    // answer comes back through answer(). After answering it keeps what it
    // opened until end(). False when no process could be made.
    bool start(const std::function<ProbeAnswer(int errorOutput)> &probe)
    {
        int answer[2];
        int hold[2];
        if (pipe2(answer, O_CLOEXEC) != 0)
            return false;
        if (pipe2(hold, O_CLOEXEC) != 0) {
            close(answer[0]);
            close(answer[1]);
            return false;
        }
        std::fflush(nullptr);
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid < 0) {
            for (int fd : {answer[0], answer[1], hold[0], hold[1]})
                close(fd);
            return false;
        }
        if (pid == 0) {
            // The check's ends are not the probe's: with the check's end of
            // the hold open here, the probe would outlive a check that died.
            close(answer[0]);
            close(hold[1]);
            // A probe stuck on a silent display ends with a check that was
            // killed (with the thread that made it, strictly): the hold's
            // end alone would not reach it there.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            runProbe(probe, answer[1], hold[0]);  // does not return
        }
        close(answer[1]);
        close(hold[0]);
        m_pid = pid;
        m_answers = answer[0];
        m_hold = hold[1];
        return true;
    }

    // Waits until the answer has come or the deadline has passed; nullopt
    // when it has not come.
    std::optional<ProbeAnswer> answer(const QDeadlineTimer &deadline)
    {
        while (m_answers >= 0) {
            const qint64 left = deadline.remainingTime();
            if (left == 0)
                return std::nullopt;
            pollfd watched{m_answers, POLLIN, 0};
            const int ready = poll(&watched, 1, left < 0 ? -1 : int(std::min<qint64>(left, 60 * 60 * 1000)));
            if (ready < 0 && errno != EINTR)
                break;
            if (ready <= 0)
                continue;
            char chunk[512];
            const ssize_t n = read(m_answers, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // The whole answer is in: the probe closed its end.
                CloseQuietly(m_answers);
                m_answers = -1;
                break;
            }
            // An answer is short; a probe that says more is cut off.
            if (m_said.size() < 4096)
                m_said.append(chunk, int(n));
        }
        ProbeAnswer got;
        if (!m_said.isEmpty()) {
            const int kind = m_said.at(0);
            if (kind >= int(DisplayReply::Kind::Accepted) && kind <= int(DisplayReply::Kind::Silent))
                got.kind = DisplayReply::Kind(kind);
            got.text = m_said.mid(1);
        }
        return got;
    }

    // Ends the probe and what it holds, with anything it would still say.
    void end()
    {
        CloseQuietly(std::exchange(m_answers, -1));
        CloseQuietly(std::exchange(m_hold, -1));
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            m_pid = -1;
        }
    }

private:
    [[noreturn]] static void runProbe(const std::function<ProbeAnswer(int)> &probe, int answerEnd, int holdEnd)
    {
        // The probe's error output goes into a pipe of its own: never the
        // terminal, even after the check has stopped listening.
        int words[2];
        if (pipe2(words, O_NONBLOCK) != 0 || dup2(words[1], STDERR_FILENO) < 0)
            _exit(1);
        close(words[1]);
        const ProbeAnswer got = probe(words[0]);
        QByteArray said(1, char(got.kind));
        said += got.text;
        const char *data = said.constData();
        qsizetype left = said.size();
        while (left > 0) {
            const ssize_t n = write(answerEnd, data, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            data += n;
            left -= n;
        }
        close(answerEnd);
        // Holds the connection until the check lets go (or ends).
        char ignored;
        while (read(holdEnd, &ignored, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }

    pid_t m_pid = -1;
    int m_answers = -1;
    int m_hold = -1;
    QByteArray m_said;
};

// What the probe wrote to its error output so far.
QByteArray CaughtWords(int errorOutput)
{
    QByteArray caught;
    char chunk[512];
    while (caught.size() < 4096) {
        const ssize_t n = read(errorOutput, chunk, sizeof chunk);
        if (n <= 0)
            break;
        caught.append(chunk, int(n));
    }
    return caught;
}

// Whether something takes a connection at the X display's address, as the
// X library would reach it: its local socket (abstract first) or its TCP
// port.
bool SomethingListensAt(const QByteArray &display)
{
    char *host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display.constData(), &host, &number, nullptr))
        return false;
    const QByteArray hostName(host ? host : "");
    free(host);
    if (hostName.isEmpty() || hostName == "unix") {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
        for (bool abstract : {true, false}) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return false;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const int offset = abstract ? 1 : 0;
            std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size());
            const bool taken = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
            close(fd);
            if (taken)
                return true;
        }
        return false;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(hostName.constData(), QByteArray::number(6000 + number).constData(), &hints, &found) != 0)
        return false;
    bool taken = false;
    for (addrinfo *a = found; a && !taken; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        taken = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(found);
    return taken;
}

ProbeAnswer AskXServer(const QByteArray &display, int errorOutput)
{
    // Asked for the screen, the library checks that the server has it.
    int screen = 0;
    xcb_connection_t *c = xcb_connect(display.constData(), &screen);
    const int error = xcb_connection_has_error(c);
    if (error == 0)
        return {DisplayReply::Kind::Accepted, {}};  // held until the process ends
    xcb_disconnect(c);
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        return {DisplayReply::Kind::NoScreen, QByteArray::number(screen)};
    if (error == XCB_CONN_CLOSED_PARSE_ERR)
        return {DisplayReply::Kind::Absent, {}};
    // The library writes out the reason a server gave for turning the
    // connection down, and nothing else.
    const QByteArray said = CaughtWords(errorOutput);
    if (!said.trimmed().isEmpty())
        return {DisplayReply::Kind::Refused, said};
    // No words: either nothing took the connection or a server took it and
    // closed it at once (or refused without a reason).
    return {SomethingListensAt(display) ? DisplayReply::Kind::Closed : DisplayReply::Kind::Absent, {}};
}

ProbeAnswer AskCompositor(const QByteArray &name)
{
    wl_display *d = wl_display_connect(name.constData());
    if (!d)
        return {DisplayReply::Kind::Absent, {}};
    // A compositor answers the round trip; one that took the socket and
    // broke it does not.
    if (wl_display_roundtrip(d) < 0)
        return {DisplayReply::Kind::Closed, {}};
    return {DisplayReply::Kind::Accepted, {}};  // held until the process ends
}

}  // namespace

struct DesktopCheck::Held {
    std::vector<ProbeProcess> probes;
};

DesktopCheck::DesktopCheck(const QByteArray &platformOption, const QByteArray &displayOption,
                           std::function<void(const QString &)> slow, std::chrono::milliseconds noticeAfter,
                           std::chrono::milliseconds giveUpAfter)
    : m_held(std::make_unique<Held>())
{
    bool told = false;
    // Asks a display through a probe of its own, waits as long as it is
    // given, and keeps the probe that got an answer.
    const auto ask = [&](const std::function<ProbeAnswer(int)> &probe, const QString &what) {
        ProbeProcess process;
        DisplayReply reply;
        if (!process.start(probe)) {
            // No process to be had: the toolkit is left to find out.
            reply.kind = DisplayReply::Kind::Accepted;
            return reply;
        }
        const QDeadlineTimer giveUp(giveUpAfter);
        std::optional<ProbeAnswer> got = process.answer(QDeadlineTimer(std::min(noticeAfter, giveUpAfter)));
        if (!got && !giveUp.hasExpired()) {
            if (!told && slow)
                slow(QStringLiteral("%1 has not answered within %2; waiting up to %3 in all")
                         .arg(what, Waited(noticeAfter), Waited(giveUpAfter)));
            told = true;
            got = process.answer(giveUp);
        }
        if (!got) {
            reply.kind = DisplayReply::Kind::Silent;
            reply.waited = giveUpAfter;
            return reply;  // the probe ends here, with whatever it would still say
        }
        reply.kind = got->kind;
        if (reply.kind == DisplayReply::Kind::Refused)
            reply.reason = OneLine(got->text);
        else if (reply.kind == DisplayReply::Kind::NoScreen)
            reply.screen = got->text.toInt();
        if (reply.kind == DisplayReply::Kind::Accepted)
            m_held->probes.push_back(std::move(process));
        return reply;
    };
    DesktopReach reach;
    reach.env = [](const char *name) { return qgetenv(name); };
    reach.xServer = [&](const QByteArray &display) {
        return ask([display](int errorOutput) { return AskXServer(display, errorOutput); },
                   QStringLiteral("the X server at %1").arg(XServerNamed(displayOption, display)));
    };
    reach.compositor = [&](const QByteArray &name) {
        return ask(
            [name](int) { return AskCompositor(name); },
            QStringLiteral("the Wayland compositor at %1").arg(Named("WAYLAND_DISPLAY", qgetenv("WAYLAND_DISPLAY"))));
    };
    const WindowingSystemChoice choice = ChooseWindowingSystem(reach, platformOption, displayOption);
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    m_noDesktop = choice.noDesktop;
}

DesktopCheck::~DesktopCheck()
{
    release();
}

void DesktopCheck::release()
{
    m_held->probes.clear();
}

void OpenClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, as those below it are open.
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace platform
