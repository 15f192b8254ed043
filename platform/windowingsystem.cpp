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
    case DisplayReply::Kind::Failed:
        return QStringLiteral("the check could not ask the X server at %1").arg(where);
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
    case DisplayReply::Kind::Failed:
        return QStringLiteral("the check could not ask the Wayland compositor at %1").arg(where);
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
    // Empty where the compositor handed its socket over: it answers.
    const QByteArray compositorName =
        env("WAYLAND_SOCKET").isEmpty() ? (waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay)
                                        : QByteArray();
    std::optional<DisplayReply> waylandReply;
    const auto compositor = [&]() -> const DisplayReply & {
        if (!waylandReply) {
            waylandReply = compositorName.isEmpty() ? DisplayReply{DisplayReply::Kind::Accepted, {}, 0, {}}
                                                    : reach.compositor(compositorName);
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
        // The toolkit waits on a silent display as long as it takes and never
        // reaches the entries after it: neither does the check, whose bound
        // that display has used up.
        QStringList tried;
        for (const QByteArray &entry : asked.split(';')) {
            const QByteArray name = entry.split(':').constFirst().trimmed();
            if (name == "xcb") {
                if (xAnswers())
                    return {};
                tried << xTried();
                if (xServer().kind == DisplayReply::Kind::Silent)
                    break;
            } else if (name.startsWith("wayland")) {
                if (waylandAnswers())
                    return {};
                tried << waylandTried();
                if (compositor().kind == DisplayReply::Kind::Silent)
                    break;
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
    if (!waylandSession) {
        if (xAnswers())
            return {};
        return {{}, noDesktop({xTried(), waylandTried()}) + u'.'};
    }
    // A silent X server is not waited for while the compositor answers: the
    // two are asked at once, under one bound.
    if (reach.sideBySide) {
        const DesktopReach::Replies replies = reach.sideBySide(display, compositorName);
        xReply = display.isEmpty() ? DisplayReply{} : replies.x;
        waylandReply = replies.compositor;
    }
    if (xAnswers())
        return {QByteArray("xcb"), {}};
    if (waylandAnswers())
        return {QByteArray("wayland"), {}, xServer().kind == DisplayReply::Kind::Silent && display == env("DISPLAY")};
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

    // The descriptor the answer comes through, to watch; -1 once it is in.
    int answers() const { return m_answers; }

    // Reads what the probe has written; true once its whole answer is in
    // (the probe closed its end, or ended).
    bool read()
    {
        char chunk[512];
        const ssize_t n = ::read(m_answers, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return false;
        if (n <= 0) {
            CloseQuietly(std::exchange(m_answers, -1));
            return true;
        }
        // An answer is short; a probe that says more is cut off.
        if (m_said.size() < 4096)
            m_said.append(chunk, int(n));
        return false;
    }

    // The probe's answer, or nullopt when it ended without one (killed,
    // crashed): then nothing is known of the display.
    std::optional<ProbeAnswer> answer() const
    {
        if (m_said.isEmpty())
            return std::nullopt;
        const int kind = m_said.at(0);
        if (kind < int(DisplayReply::Kind::Accepted) || kind > int(DisplayReply::Kind::Silent))
            return std::nullopt;
        return ProbeAnswer{DisplayReply::Kind(kind), m_said.mid(1)};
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
        while (::read(holdEnd, &ignored, 1) < 0 && errno == EINTR) {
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

// A connection of the probe's own to the X display's address, as the X
// library would reach it: its local socket (abstract first) or its TCP port.
// -1 when nothing takes it.
int ConnectToXDisplay(const QByteArray &display)
{
    char *host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display.constData(), &host, &number, nullptr))
        return -1;
    const QByteArray hostName(host ? host : "");
    free(host);
    if (hostName.isEmpty() || hostName == "unix") {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
        for (bool abstract : {true, false}) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return -1;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const int offset = abstract ? 1 : 0;
            std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size());
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
                return fd;
            close(fd);
        }
        return -1;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(hostName.constData(), QByteArray::number(6000 + number).constData(), &hints, &found) != 0)
        return -1;
    int connected = -1;
    for (addrinfo *a = found; a && connected < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            connected = fd;
        else
            close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

// The library fails a refusal without a reason and a connection closed
// unanswered alike. A connection setup of the probe's own (little-endian,
// protocol 11.0, no key) tells them apart: a server that refuses answers
// with status 0 ("Failed") and its reason, however short; one that closes
// connections says nothing at all.
ProbeAnswer AskWithoutAKey(int fd)
{
    const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QByteArray reply;
    if (send(fd, setup, sizeof setup, MSG_NOSIGNAL) == ssize_t(sizeof setup)) {
        // Status, the reason's length, the protocol, the length of the rest
        // in units of four bytes; then the rest.
        qsizetype wanted = 8;
        while (reply.size() < wanted) {
            char chunk[512];
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            reply.append(chunk, int(n));
            if (reply.size() >= 8)
                wanted = 8 + 4 * (uchar(reply.at(6)) | uchar(reply.at(7)) << 8);
        }
    }
    if (reply.isEmpty() || reply.at(0) != 0)
        return {DisplayReply::Kind::Closed, {}};
    return {DisplayReply::Kind::Refused, reply.size() >= 8 ? reply.mid(8, uchar(reply.at(1))) : QByteArray()};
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
    // No words: nothing took the connection, or a server took it and
    // refused it without a reason, or closed it unanswered.
    const int fd = ConnectToXDisplay(display);
    if (fd < 0)
        return {DisplayReply::Kind::Absent, {}};
    const ProbeAnswer answer = AskWithoutAKey(fd);
    close(fd);
    return answer;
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

namespace {

// A display being asked, by a probe of its own.
struct Asked {
    QString what;  // "the X server at DISPLAY=\":1\"", as the lines name it
    ProbeProcess process;
    std::optional<DisplayReply> reply;  // once it is in
};

// What a probe's answer says of its display.
DisplayReply ReplyOf(const std::optional<ProbeAnswer> &got)
{
    DisplayReply reply;
    if (!got) {
        reply.kind = DisplayReply::Kind::Failed;
        return reply;
    }
    reply.kind = got->kind;
    if (reply.kind == DisplayReply::Kind::Refused)
        reply.reason = OneLine(got->text);
    else if (reply.kind == DisplayReply::Kind::NoScreen)
        reply.screen = got->text.toInt();
    return reply;
}

// The check's waits, under its two bounds counted from its start: the
// notice, said once, and the end of all waiting.
class Waits {
public:
    Waits(std::chrono::milliseconds noticeAfter, std::chrono::milliseconds giveUpAfter,
          std::function<void(const QString &)> slow)
        : m_noticeAfter(noticeAfter), m_giveUpAfter(giveUpAfter), m_notice(noticeAfter), m_giveUp(giveUpAfter),
          m_slow(std::move(slow))
    {
    }

    const QDeadlineTimer &notice() const { return m_notice; }
    const QDeadlineTimer &giveUp() const { return m_giveUp; }

    // Starts asking a display. One whose probe cannot be started (no process
    // to be had) is left to the toolkit to find out: it counts as answering.
    std::unique_ptr<Asked> ask(const std::function<ProbeAnswer(int)> &probe, const QString &what)
    {
        auto asked = std::make_unique<Asked>();
        asked->what = what;
        if (!asked->process.start(probe))
            asked->reply = DisplayReply{DisplayReply::Kind::Accepted, {}, 0, {}};
        return asked;
    }

    // Waits until one of the displays, none of which has answered yet,
    // answers, or until the deadline (never past the end of all waiting).
    // Once the notice bound has passed, the displays still waited for are
    // named in the one line that says the check waits on.
    void waitForAny(const std::vector<Asked *> &displays, const QDeadlineTimer &until)
    {
        for (;;) {
            for (const Asked *d : displays) {
                if (d->reply)
                    return;
            }
            if (m_giveUp.hasExpired())
                return;
            if (!m_told && m_notice.hasExpired())
                tell(displays);
            if (until.hasExpired())
                return;
            std::vector<pollfd> watched;
            for (const Asked *d : displays)
                watched.push_back({d->process.answers(), POLLIN, 0});
            qint64 left = std::min(until.remainingTime(), m_giveUp.remainingTime());
            if (!m_told)
                left = std::min(left, m_notice.remainingTime());
            const int ready = poll(watched.data(), nfds_t(watched.size()), int(std::min<qint64>(left, 60 * 60 * 1000)));
            if (ready < 0 && errno != EINTR) {
                // Nothing more can be heard of them.
                for (Asked *d : displays)
                    d->reply = DisplayReply{DisplayReply::Kind::Failed, {}, 0, {}};
                return;
            }
            for (size_t i = 0; ready > 0 && i < watched.size(); ++i) {
                if (watched[i].revents != 0 && displays[i]->process.read())
                    displays[i]->reply = ReplyOf(displays[i]->process.answer());
            }
        }
    }

    // Waits for one display's answer, as long as the check waits in all.
    void waitFor(Asked &display) { waitForAny({&display}, m_giveUp); }

    // What a display said, or that it has not answered: within the whole
    // bound once that has passed, else within the notice's.
    DisplayReply replyOf(const Asked &display) const
    {
        if (display.reply)
            return *display.reply;
        return {DisplayReply::Kind::Silent, {}, 0, m_giveUp.hasExpired() ? m_giveUpAfter : m_noticeAfter};
    }

private:
    void tell(const std::vector<Asked *> &displays)
    {
        m_told = true;
        if (!m_slow)
            return;
        QStringList waited;
        for (const Asked *d : displays)
            waited << d->what;
        m_slow(QStringLiteral("%1 %2 not answered within %3; waiting up to %4 in all")
                   .arg(waited.join(QLatin1String(" and ")), waited.size() == 1 ? QLatin1String("has")
                                                                                : QLatin1String("have"),
                        Waited(m_noticeAfter), Waited(m_giveUpAfter)));
    }

    std::chrono::milliseconds m_noticeAfter;
    std::chrono::milliseconds m_giveUpAfter;
    QDeadlineTimer m_notice;
    QDeadlineTimer m_giveUp;
    std::function<void(const QString &)> m_slow;
    bool m_told = false;
};

}  // namespace

DesktopCheck::DesktopCheck(const QByteArray &platformOption, const QByteArray &displayOption,
                           std::function<void(const QString &)> slow, std::chrono::milliseconds noticeAfter,
                           std::chrono::milliseconds giveUpAfter)
    : m_held(std::make_unique<Held>())
{
    Waits waits(noticeAfter, giveUpAfter, std::move(slow));
    // Every display asked; those that did not accept are ended with the
    // check, with whatever they would still say.
    std::vector<std::unique_ptr<Asked>> asked;
    const auto askX = [&](const QByteArray &display) -> Asked & {
        asked.push_back(waits.ask([display](int errorOutput) { return AskXServer(display, errorOutput); },
                                  QStringLiteral("the X server at %1").arg(XServerNamed(displayOption, display))));
        return *asked.back();
    };
    const auto askCompositor = [&](const QByteArray &name) -> Asked & {
        asked.push_back(waits.ask(
            [name](int) { return AskCompositor(name); },
            QStringLiteral("the Wayland compositor at %1").arg(Named("WAYLAND_DISPLAY", qgetenv("WAYLAND_DISPLAY")))));
        return *asked.back();
    };
    DesktopReach reach;
    reach.env = [](const char *name) { return qgetenv(name); };
    reach.xServer = [&](const QByteArray &display) {
        Asked &x = askX(display);
        waits.waitFor(x);
        return waits.replyOf(x);
    };
    reach.compositor = [&](const QByteArray &name) {
        Asked &compositor = askCompositor(name);
        waits.waitFor(compositor);
        return waits.replyOf(compositor);
    };
    reach.sideBySide = [&](const QByteArray &display, const QByteArray &name) {
        Asked *x = display.isEmpty() ? nullptr : &askX(display);
        Asked *compositor = name.isEmpty() ? nullptr : &askCompositor(name);
        const auto accepted = [](const Asked *d) { return d->reply && d->reply->kind == DisplayReply::Kind::Accepted; };
        const auto waiting = [](const Asked *d) { return d && !d->reply; };
        while (!(x && accepted(x)) && (waiting(x) || waiting(compositor)) && !waits.giveUp().hasExpired()) {
            if (waiting(x) && (!compositor || accepted(compositor))) {
                // The compositor would do: X has until the notice to answer.
                if (waits.notice().hasExpired())
                    break;
                waits.waitForAny({x}, waits.notice());
            } else {
                std::vector<Asked *> both;
                for (Asked *d : {x, compositor}) {
                    if (waiting(d))
                        both.push_back(d);
                }
                waits.waitForAny(both, waits.giveUp());
            }
        }
        DesktopReach::Replies replies;
        if (x)
            replies.x = waits.replyOf(*x);
        replies.compositor =
            compositor ? waits.replyOf(*compositor) : DisplayReply{DisplayReply::Kind::Accepted, {}, 0, {}};
        return replies;
    };
    const WindowingSystemChoice choice = ChooseWindowingSystem(reach, platformOption, displayOption);
    for (const std::unique_ptr<Asked> &d : asked) {
        if (d->reply && d->reply->kind == DisplayReply::Kind::Accepted)
            m_held->probes.push_back(std::move(d->process));
    }
    asked.clear();
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    if (choice.forgetDisplay)
        qunsetenv("DISPLAY");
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
