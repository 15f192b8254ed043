#include "platform/windowingsystem.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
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

QString Waited(std::chrono::milliseconds waited)
{
    if (waited.count() % 1000 == 0)
        return QStringLiteral("%1 seconds").arg(waited.count() / 1000);
    return QStringLiteral("%1 ms").arg(waited.count());
}

QString WhatTheXServerSaid(const XServerReply &reply, const QString &where)
{
    switch (reply.kind) {
    case XServerReply::Kind::Accepted:
        return {};
    case XServerReply::Kind::Absent:
        return QStringLiteral("no X server at %1").arg(where);
    case XServerReply::Kind::Refused:
        if (reply.reason.isEmpty())
            return QStringLiteral("the X server at %1 refused the connection").arg(where);
        return QStringLiteral("the X server at %1 refused the connection (%2)").arg(where, reply.reason);
    case XServerReply::Kind::Silent:
        return QStringLiteral("the X server at %1 did not answer within %2")
            .arg(where, Waited(reply.waited));
    }
    return {};
}

}  // namespace

WindowingSystemChoice ChooseWindowingSystem(const DesktopReach &reach, const QByteArray &platformOption,
                                            const QByteArray &displayOption)
{
    const auto &env = reach.env;
    // The toolkit's X connection takes -display over DISPLAY.
    const QByteArray display = displayOption.isEmpty() ? env("DISPLAY") : displayOption;
    const QString where = displayOption.isEmpty() ? Named("DISPLAY", display) : OptionNamed("-display", display);
    // Asked once: each ask is a connection, and one that hangs costs the whole bound.
    std::optional<XServerReply> xReply;
    const auto xServer = [&]() -> const XServerReply & {
        if (!xReply)
            xReply = display.isEmpty() ? XServerReply{} : reach.xServer(display);
        return *xReply;
    };
    const auto xAnswers = [&] { return xServer().kind == XServerReply::Kind::Accepted; };
    const auto xTried = [&] { return WhatTheXServerSaid(xServer(), where); };
    // As the Wayland client library connects: a socket handed over in
    // WAYLAND_SOCKET (which a probe would use up), else WAYLAND_DISPLAY, by
    // default "wayland-0".
    const QByteArray waylandDisplay = env("WAYLAND_DISPLAY");
    const QString waylandTried =
        QStringLiteral("no Wayland compositor at %1").arg(Named("WAYLAND_DISPLAY", waylandDisplay));
    const auto waylandAnswers = [&] {
        return !env("WAYLAND_SOCKET").isEmpty() ||
               reach.compositorAnswers(waylandDisplay.isEmpty() ? QByteArray("wayland-0") : waylandDisplay);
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
                tried << waylandTried;
            } else {
                // offscreen, minimal, vnc, a framebuffer: no desktop to reach.
                return {};
            }
        }
        tried.removeDuplicates();
        return {{},
                QStringLiteral("%1, as %2 asks.")
                    .arg(noDesktop(tried), platformOption.isEmpty() ? Named("QT_QPA_PLATFORM", asked)
                                                                    : OptionNamed("-platform", asked))};
    }
    const bool waylandSession =
        !waylandDisplay.isEmpty() || env("XDG_SESSION_TYPE").trimmed().toLower() == "wayland";
    if (xAnswers())
        return {waylandSession ? QByteArray("xcb") : QByteArray(), {}};
    if (waylandSession && waylandAnswers())
        return {QByteArray("wayland"), {}};
    return {{}, noDesktop({xTried(), waylandTried}) + u'.'};
}

// --- The real displays ---------------------------------------------------------

namespace {

// Runs open on a thread of its own and waits for it at most bound. An open
// that has not returned by then is left to finish on its own, and closes
// what it opened itself: a display that takes a connection and never
// answers would otherwise hold the program before it has said a word.
template <typename Connection, typename Open, typename Close>
std::optional<Connection> OpenWithin(std::chrono::milliseconds bound, Open open, Close close)
{
    struct Attempt {
        std::mutex mutex;
        std::condition_variable finished;
        std::optional<Connection> connection;
        bool abandoned = false;
    };
    auto attempt = std::make_shared<Attempt>();
    try {
        std::thread([attempt, open, close] {
            Connection connection = open();
            const std::lock_guard<std::mutex> lock(attempt->mutex);
            if (attempt->abandoned) {
                close(connection);
                return;
            }
            attempt->connection = connection;
            attempt->finished.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the open waits as long as it takes.
        return open();
    }
    std::unique_lock<std::mutex> lock(attempt->mutex);
    if (!attempt->finished.wait_for(lock, bound, [&] { return attempt->connection.has_value(); })) {
        attempt->abandoned = true;
        return std::nullopt;
    }
    return attempt->connection;
}

// What the X library writes to the error output while a connection is
// opened: the server's own reason when it turns the connection down. Taken
// in, it becomes part of the program's one line instead of a line of its own.
class ErrorOutputCatch {
public:
    ErrorOutputCatch()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        std::fflush(stderr);
        m_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (m_saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            if (m_saved >= 0)
                close(m_saved);
            m_saved = -1;
            close(ends[0]);
            close(ends[1]);
            return;
        }
        close(ends[1]);
        m_read = ends[0];
    }
    ~ErrorOutputCatch() { finish(); }
    ErrorOutputCatch(const ErrorOutputCatch &) = delete;
    ErrorOutputCatch &operator=(const ErrorOutputCatch &) = delete;

    // Gives the error output back and returns what was written meanwhile.
    QByteArray finish()
    {
        if (m_read < 0)
            return {};
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        QByteArray caught;
        char chunk[512];
        // A reason is short; more is not read.
        while (caught.size() < 4096) {
            const ssize_t n = read(m_read, chunk, sizeof chunk);
            if (n <= 0)
                break;
            caught.append(chunk, n);
        }
        close(m_read);
        m_read = -1;
        return caught;
    }

private:
    int m_saved = -1;
    int m_read = -1;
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

struct XAttempt {
    xcb_connection_t *connection = nullptr;
    int error = 0;
};

}  // namespace

struct DesktopCheck::Held {
    std::vector<xcb_connection_t *> x;
    std::vector<wl_display *> wayland;
};

DesktopCheck::DesktopCheck(const QByteArray &platformOption, const QByteArray &displayOption,
                           std::chrono::milliseconds bound)
    : m_held(std::make_unique<Held>())
{
    DesktopReach reach;
    reach.env = [](const char *name) { return qgetenv(name); };
    reach.xServer = [this, bound](const QByteArray &display) {
        ErrorOutputCatch errorOutput;
        const std::optional<XAttempt> attempt = OpenWithin<XAttempt>(
            bound,
            [display] {
                xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
                return XAttempt{c, xcb_connection_has_error(c)};
            },
            [](const XAttempt &a) { xcb_disconnect(a.connection); });
        const QByteArray said = errorOutput.finish();
        XServerReply reply;
        if (!attempt) {
            reply.kind = XServerReply::Kind::Silent;
            reply.waited = bound;
            return reply;
        }
        if (attempt->error == 0) {
            m_held->x.push_back(attempt->connection);
            reply.kind = XServerReply::Kind::Accepted;
            return reply;
        }
        xcb_disconnect(attempt->connection);
        if (attempt->error == XCB_CONN_CLOSED_INVALID_SCREEN) {
            reply.kind = XServerReply::Kind::Refused;
            reply.reason = QStringLiteral("it has no such screen");
        } else if (attempt->error != XCB_CONN_CLOSED_PARSE_ERR && !said.trimmed().isEmpty()) {
            // The library writes out the reason a server gave for turning
            // the connection down, and nothing else.
            reply.kind = XServerReply::Kind::Refused;
            reply.reason = OneLine(said);
        }
        return reply;
    };
    reach.compositorAnswers = [this, bound](const QByteArray &name) {
        const std::optional<wl_display *> display = OpenWithin<wl_display *>(
            bound, [name] { return wl_display_connect(name.constData()); },
            [](wl_display *d) {
                if (d)
                    wl_display_disconnect(d);
            });
        if (!display || !*display)
            return false;
        m_held->wayland.push_back(*display);
        return true;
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
    for (xcb_connection_t *c : std::exchange(m_held->x, {}))
        xcb_disconnect(c);
    for (wl_display *d : std::exchange(m_held->wayland, {}))
        wl_display_disconnect(d);
}

}  // namespace platform
