/*
 * Runs an X server without a screen (Xvfb) with a real window manager on it, and lets a test look
 * at that desktop and act on it over one xcb connection. Starting goes from server to connection
 * to window manager and succeeds only once the manager has announced itself; the calls that look
 * or act use that connection and so need a successful start. Looking is done by reading properties
 * and geometry; acting is done by messages to the root window, by XTEST input or by events sent
 * straight to a window. Events are drained in one place, which keeps the last server time, the
 * startup messages and a window count for the other methods. Teardown goes the other way round,
 * after letting a stopped window manager run again.
 */
#include "tests/program/xdesktop.h"

#include "tests/support/testutil.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/uio.h>
#include <utility>

namespace testsupport {

namespace {

// How to launch one window manager. The lookup before a test and the launch itself both read this,
// so they agree on what has to be installed.
struct WindowManager {
    const char *program;
    QStringList arguments;
    bool needsSessionBus;  // it looks for its settings on the session bus
};

// A name other than the two tested for gives openbox, whose arguments do not depend on
// compositing. Session management is turned off in all three cases.
WindowManager windowManager(const QString &name, bool compositing)
{
    if (name == QLatin1String("metacity"))
        return {"metacity",
                {QStringLiteral("--sm-disable"), compositing ? QStringLiteral("--composite") : QStringLiteral("--no-composite")},
                true};
    if (name == QLatin1String("xfwm4"))
        return {"xfwm4",
                {compositing ? QStringLiteral("--compositor=on") : QStringLiteral("--compositor=off"),
                 QStringLiteral("--sm-client-disable")},
                true};
    return {"openbox", {QStringLiteral("--sm-disable")}, false};
}

// A property's value, or empty when the window has none of that type.
QByteArray property(xcb_connection_t *c, quint32 window, xcb_atom_t name, xcb_atom_t type)
{
    // The first 0 keeps the property on the window. The length 4096 counts four-byte units, so at
    // most 16384 bytes come back and a longer value is cut there. A failed request, such as one
    // for a window already gone, gives a null reply and so an empty value.
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr);
    QByteArray value;
    // For a property of another type the server names the actual type and sends no data; for a
    // missing one the format is 0.
    if (reply && reply->type == type && reply->format != 0)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    // xcb hands replies over to the caller, who must free them; free accepts the null of a failed
    // request.
    free(reply);
    return value;
}

// Splits a value of format 32 into its numbers. Twelve bytes give three, read at 0, 4 and 8; of
// ten bytes the last two are dropped, as 8 + 4 is past the end. The copy avoids relying on the
// alignment of the byte array.
QList<quint32> numbers(const QByteArray &value)
{
    QList<quint32> list;
    for (qsizetype at = 0; at + 4 <= value.size(); at += 4) {
        quint32 n;
        std::memcpy(&n, value.constData() + at, 4);
        list << n;
    }
    return list;
}

}  // namespace

XDesktop::XDesktop() = default;

namespace {

// Ends a process this desktop started; true once it has ended.
bool end(QProcess *p, bool terminate = true)
{
    // Null counts as ended, so the destructor can also clean up after a start that gave up half
    // way.
    if (!p || p->state() == QProcess::NotRunning)
        return true;
    // Without the terminate the caller has already brought the end about, and this only waits for
    // it. Either way the process has five seconds before it is killed, then five more to be gone.
    if (terminate)
        p->terminate();
    if (p->waitForFinished(5000))
        return true;
    p->kill();
    return p->waitForFinished(5000);
}

// The processes a process started and still waits for.
QList<qint64> children(qint64 pid)
{
    // The path names the main thread, whose id is the process id, so only children which that
    // thread started are listed. If the file cannot be opened the list is empty.
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<qint64> pids;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &entry : file.readAll().split(' ')) {
            // An empty entry, as a trailing space leaves behind, reads as 0 and is dropped.
            if (const qint64 child = entry.trimmed().toLongLong())
                pids << child;
        }
    }
    return pids;
}

}  // namespace

XDesktop::~XDesktop()
{
    resumeWindowManager();  // a stopped one would not end
    // A connection in error still has to be released this way, so only a null one is passed over.
    if (m_connection)
        xcb_disconnect(m_connection);
    // A window manager on a session bus of its own: the bus runner ends its
    // bus once the window manager has ended, not when it is itself ended.
    if (m_windowManager && m_windowManager->state() != QProcess::NotRunning && m_sessionBus) {
        // The runner's children are the bus and the window manager. The name in comm ends in a
        // newline, hence the comparison of its beginning only.
        for (const qint64 child : children(m_windowManager->processId())) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(child));
            if (name.open(QIODevice::ReadOnly) && !name.readAll().startsWith("dbus-daemon"))
                ::kill(pid_t(child), SIGTERM);
        }
        // Waits for the runner without a signal of its own, since it should end by itself after
        // the window manager; it is killed only if it does not within five seconds.
        end(m_windowManager.get(), false);
    }
    // The server goes last because the window manager is its client. For a runner that has ended
    // above, this returns at once.
    end(m_windowManager.get());
    end(m_server.get());
}

// Names the first thing that is not installed, in words fit for a skip message, or returns an
// empty string when the desktop can be started.
QString XDesktop::missing(const QString &name)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return QStringLiteral("Xvfb is not installed (Debian: xvfb)");
    // Only the program and its need of a bus are read here, so the compositing argument does not
    // matter.
    const WindowManager wm = windowManager(name, false);
    if (QStandardPaths::findExecutable(QLatin1String(wm.program)).isEmpty())
        return QStringLiteral("%1 is not installed").arg(name);
    if (wm.needsSessionBus && QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
        return QStringLiteral("dbus-run-session is not installed (Debian: dbus), which %1 needs").arg(name);
    return {};
}

// Each failure sets m_error and returns false, leaving what was already started to the destructor.
// The time limits grow with the test's time scale.
bool XDesktop::start(const QString &name, const QSize &screenSize, bool compositing)
{
    m_screen = screenSize;
    const int scale = testutil::timeScale();
    // The server picks a free display number and writes it out once it takes
    // connections.
    m_server = std::make_unique<QProcess>();
    // Display number output goes to descriptor 1, the standard output read below. A screen of 1280
    // by 800 is passed as "1280x800x24", the last number being the colour depth. Without -noreset
    // the server would reset itself whenever its last client left.
    m_server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
                                             QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // Output may come in pieces, so it is gathered up to the newline: a "1" read too early could
    // be the start of "12". If the server ends first, the wait stops and the conversion below
    // fails.
    QByteArray said;
    testutil::waitUntil(
        [&] {
            said += m_server->readAllStandardOutput();
            return said.contains('\n') || m_server->state() == QProcess::NotRunning;
        },
        30000 * scale);
    bool ok = false;
    const int number = said.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server->readAllStandardError());
        return false;
    }
    m_display = QStringLiteral(":%1").arg(number);
    // xcb_connect returns an object even when it fails, so the error has to be asked for rather
    // than tested as null.
    m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        m_error = QStringLiteral("cannot connect to ") + m_display;
        return false;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = screen->root;
    // The root window's property changes carry the startup notification
    // messages, and its children's making tells of the windows clients make
    // there; a window of this client's own tells the server's time.
    const uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // These masks only report. Substructure redirect, which a single client may hold at a time, is
    // left for the window manager to take.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootEvents);
    m_clock = xcb_generate_id(m_connection);
    const uint32_t clockEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Never mapped, so it is not a window for the manager to handle. Its making is reported on the
    // root too, which is why readEvents() leaves it out of its count.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clock, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &clockEvents);
    xcb_flush(m_connection);

    // The window manager with a home of its own, away from the session's bus.
    const WindowManager wm = windowManager(name, compositing);
    // Held as a member because the folder is deleted along with its object, and the window manager
    // uses it as long as it runs.
    m_home = std::make_unique<QTemporaryDir>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("HOME"), m_home->path());
    // The XDG folders take precedence over HOME: left set, they would lead the window manager back
    // to the settings of whoever runs the test.
    for (const char *drop : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "SESSION_MANAGER"})
        env.remove(QLatin1String(drop));
    // No accessibility bus: it would outlive the window manager.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->setProcessChannelMode(QProcess::MergedChannels);
    // Remembered because the process started below is then the bus runner and not the window
    // manager, which matters for signals and for the teardown.
    m_sessionBus = wm.needsSessionBus;
    if (wm.needsSessionBus)
        m_windowManager->start(QStringLiteral("dbus-run-session"),
                               QStringList{QStringLiteral("--"), QLatin1String(wm.program)} + wm.arguments);
    else
        m_windowManager->start(QLatin1String(wm.program), wm.arguments);

    // The window manager has taken the screen once it names its check window
    // on the root window (and on that window itself).
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const bool up = testutil::waitUntil(
        [&] {
            if (m_windowManager->state() == QProcess::NotRunning)
                return false;
            const QList<quint32> w = numbers(property(m_connection, m_root, check, XCB_ATOM_WINDOW));
            return !w.isEmpty() && numbers(property(m_connection, w.first(), check, XCB_ATOM_WINDOW)) == w;
        },
        30000 * scale);
    if (!up) {
        m_error = name + QStringLiteral(" did not take the screen: ") +
                  QString::fromLocal8Bit(m_windowManager->readAll());
        return false;
    }
    return true;
}

// The 0 has the server make the atom if nobody has used the name yet, so a name not seen before
// still gets a number. Each call is a round trip; a failed one gives XCB_ATOM_NONE.
quint32 XDesktop::atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const quint32 a = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    free(reply);
    return a;
}

// Takes in whatever events have arrived, without waiting for more. The two atom lookups are round
// trips, so events the server sent before answering them are already here when the loop begins.
void XDesktop::readEvents()
{
    const xcb_atom_t begin = atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom("_NET_STARTUP_INFO");
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks an event that a client sent with SendEvent, as startup messages are: a
        // client message, type 33, then arrives as 161, and 161 & 0x7f is 33 again.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            // Property changes on the root arrive here as well; taking only the clock window's
            // keeps serverTime() waiting for the answer to its own change.
            if (notify->window == m_clock)
                m_lastTime = notify->time;
        } else if (type == XCB_CREATE_NOTIFY) {
            const auto *made = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (made->window != m_clock && made->x == -1 && made->y == -1 && made->width == 1 && made->height == 1)
                ++m_timeAskingWindows;
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->format == 8 && (message->type == begin || message->type == more)) {
                // A new beginning drops what is left of a message that never got its end.
                if (message->type == begin)
                    m_startupBuffer.clear();
                const char *data = reinterpret_cast<const char *>(message->data.data8);
                // A message is cut into pieces of 20 bytes. A text of 45 bytes comes as 20, 20 and
                // 5, and the 5 ends it; one of exactly 40 needs a third piece that starts with the
                // NUL and has length 0.
                const qsizetype length = qsizetype(strnlen(data, 20));
                m_startupBuffer.append(data, length);
                if (length < 20) {  // the NUL ends the message
                    m_startupMessages << QString::fromUtf8(m_startupBuffer);
                    m_startupBuffer.clear();
                }
            }
        }
        free(event);
    }
}

// Gives the X server's own clock, which the time stamps on focus requests and user actions are
// measured by, or 0 if no answer comes within the limit.
quint32 XDesktop::serverTime()
{
    m_lastTime = 0;
    // Appending nothing leaves the property as it is, yet the server still reports a change, with
    // its time on it.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(m_connection);
    const QDeadlineTimer deadline(10000 * testutil::timeScale());
    while (m_lastTime == 0 && !deadline.hasExpired()) {
        // The event may already sit in xcb's own queue, where poll cannot see it, so the wait is
        // kept to 100 ms and the events are read whatever poll says.
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&fd, 1, 100);
        readEvents();
    }
    return m_lastTime;
}

// Searches the list the window manager keeps, so a window it does not manage is not found. Process
// id and title must both match; the first match is returned, or 0.
XDesktop::Window XDesktop::findWindow(qint64 pid, const QString &title)
{
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const xcb_atom_t nameAtom = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    for (quint32 w : numbers(property(m_connection, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW))) {
        const QList<quint32> owner = numbers(property(m_connection, w, pidAtom, XCB_ATOM_CARDINAL));
        if (!owner.isEmpty() && owner.first() == quint32(pid) &&
            QString::fromUtf8(property(m_connection, w, nameAtom, utf8)) == title)
            return w;
    }
    return 0;
}

// Searches the root's direct children instead of the manager's list. A window that the manager has
// put inside a frame is no longer one of them and is not found.
XDesktop::Window XDesktop::findUnmanagedWindow(qint64 pid, const QString &title)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    // The children lie inside the reply, so they are copied before it is freed.
    const QList<quint32> all(children, children + xcb_query_tree_children_length(tree));
    free(tree);
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const xcb_atom_t nameAtom = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    for (quint32 w : all) {
        const QList<quint32> owner = numbers(property(m_connection, w, pidAtom, XCB_ATOM_CARDINAL));
        if (!owner.isEmpty() && owner.first() == quint32(pid) &&
            QString::fromUtf8(property(m_connection, w, nameAtom, utf8)) == title)
            return w;
    }
    return 0;
}

// 0 stands both for a missing property and for a manager that says no window is active.
XDesktop::Window XDesktop::activeWindow()
{
    const QList<quint32> w = numbers(property(m_connection, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    return w.isEmpty() ? 0 : w.first();
}

// From bottom to top: the last entry is the uppermost window, as describe() takes it.
QList<XDesktop::Window> XDesktop::stacking()
{
    return numbers(property(m_connection, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW));
}

// The property holds atoms, so each one costs a further round trip for its name. The name in the
// reply has no closing NUL, hence the explicit length.
QStringList XDesktop::state(Window window)
{
    QStringList names;
    for (quint32 a : numbers(property(m_connection, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM))) {
        xcb_get_atom_name_reply_t *reply =
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, a), nullptr);
        if (reply)
            names << QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        free(reply);
    }
    return names;
}

QByteArray XDesktop::textProperty(Window window, const char *name)
{
    return property(m_connection, window, atom(name), atom("UTF8_STRING"));
}

// A framed window's own position is relative to its frame, so its corner is translated to the root
// instead. The extents come as left, right, top, bottom: 400x300 at (105, 130) with 5, 5, 25, 5
// gives 410x330 at (100, 105). Without extents the result is the bare window; for a window that is
// gone it is a null rectangle.
QRect XDesktop::drawnFrame(Window window)
{
    xcb_get_geometry_reply_t *size =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    QRect drawn;
    if (size && at) {
        drawn = QRect(at->dst_x, at->dst_y, size->width, size->height);
        const QList<quint32> extents =
            numbers(property(m_connection, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL));
        if (extents.size() == 4)
            drawn.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }
    free(size);
    free(at);
    return drawn;
}

// Measures the real frame window rather than the extents the manager publishes, so the two can
// differ. Empty if the window sits directly on the root or is gone.
QRect XDesktop::frameWindow(Window window)
{
    // The frame is the window's ancestor right below the root.
    xcb_window_t frame = window;
    for (;;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, frame), nullptr);
        if (!tree)
            return {};
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == m_root || parent == XCB_NONE)
            break;
        frame = parent;
    }
    if (frame == window)
        return {};
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, frame), nullptr);
    QRect rect;
    // X leaves the border out of width and height: 400 with a border of 1 takes up 402.
    if (g)
        rect = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    free(g);
    return rect;
}

// Asks the server afresh, so the text shows the desktop at the time of this call, which may be
// later than the check it is meant to explain.
QString XDesktop::describe(Window window)
{
    const QList<Window> stack = stacking();
    return QStringLiteral("window 0x%1: state [%2]; active 0x%3; top of the stack 0x%4")
        .arg(window, 0, 16)
        .arg(state(window).join(QLatin1Char(' ')))
        .arg(activeWindow(), 0, 16)
        .arg(stack.isEmpty() ? 0 : stack.last(), 0, 16);
}

// Only asks, and returns before the window manager has acted. The message goes to the root with
// the substructure masks because that is where the manager listens for such requests.
void XDesktop::minimise(Window window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_CHANGE_STATE");
    event.data.data32[0] = 3;  // IconicState
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

XDesktop::Window XDesktop::cover(const QRect &area)
{
    // A null area means the whole screen.
    const QRect at = area.isNull() ? QRect(QPoint(0, 0), m_screen) : area;
    const xcb_window_t w = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, w, m_root, int16_t(at.x()), int16_t(at.y()),
                      uint16_t(at.width()), uint16_t(at.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // Where it was asked to be: a window manager places a window without
    // this as it likes.
    if (!area.isNull()) {
        // The flags add up to 15. The property is 18 words long, and those not given here stay
        // zero. Like the other properties it is written before the window is mapped, since the
        // manager reads them when it takes the window on.
        const quint32 hints[18] = {1 | 2 | 4 | 8, quint32(at.x()), quint32(at.y()), quint32(at.width()),
                                   quint32(at.height())};  // USPosition, USSize, PPosition, PSize
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                            32, 18, hints);
    }
    const QByteArray title = "Another program";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.constData());
    // It takes the keys when the window manager hands it the focus, as an
    // ordinary program's window does (WM_HINTS: InputHint, input true).
    const quint32 hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    // The person's click on it: its last user action is now, and a pager's
    // request (which every window manager follows) hands it the focus.
    const quint32 now = serverTime();
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32,
                        1, &now);
    // Requests of one connection are carried out in order, so the window is mapped before the
    // focus is asked for. Both the user time and the request carry the same stamp.
    xcb_map_window(m_connection, w);
    askForFocus(w, now);
    return w;
}

void XDesktop::askForFocus(Window window, quint32 time)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // a pager
    event.data.data32[1] = time;
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}

// A fresh time keeps the request from looking older than the last user action, which a manager may
// take as a reason to refuse it.
void XDesktop::activate(Window window)
{
    askForFocus(window, serverTime());
}

// Where the server sends the keys, as opposed to activeWindow(), which is what the manager
// announces; the two can differ while a change is under way. Small values are not windows: 0 is
// none and 1 is the root under the pointer.
XDesktop::Window XDesktop::inputFocus()
{
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    const Window focus = reply ? reply->focus : 0;
    free(reply);
    return focus;
}

// Sends no key: it only marks the window as used by the person just now.
void XDesktop::typeIn(Window window)
{
    const quint32 now = serverTime();
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL,
                        32, 1, &now);
    xcb_flush(m_connection);
}

void XDesktop::uncover(Window window)
{
    xcb_destroy_window(m_connection, window);
    xcb_flush(m_connection);
}

// Writes the XTEST request by hand over plain xcb. The major opcode is given out by the server at
// run time, so it is asked for on each call; without the extension the result is false.
bool XDesktop::fakeInput(uint8_t type, uint8_t detail)
{
    xcb_query_extension_reply_t *xtest = xcb_query_extension_reply(
        m_connection, xcb_query_extension(m_connection, 5, "XTEST"), nullptr);
    const bool present = xtest && xtest->present;
    const uint8_t major = present ? xtest->major_opcode : 0;
    free(xtest);
    if (!present)
        return false;
    // XTEST's FakeInput (minor request 2): nine words, the event's type and
    // button or key, no delay; the pointer stays where it is.
    uint8_t request[36] = {};
    // With no extension named in the request info, xcb fills in only the major opcode and the
    // length, so the minor one has to be set here.
    request[1] = 2;
    request[4] = type;
    request[5] = detail;
    // xcb_send_request may use the two entries before the one it is given, so the request goes in
    // the third.
    iovec parts[3];
    parts[2].iov_base = request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t info{1, nullptr, major, 1};
    xcb_send_request(m_connection, 0, parts + 2, &info);
    xcb_flush(m_connection);
    // Past the X server: a reply comes only after the event was made.
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // True means that the connection still holds, not that a window took the event.
    return !xcb_connection_has_error(m_connection);
}

// The move is relative to the root, so the point is in screen coordinates. It is sent ahead of the
// press on the same connection and so takes effect first.
bool XDesktop::click(const QPoint &at)
{
    xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, int16_t(at.x()), int16_t(at.y()));
    return fakeInput(XCB_BUTTON_PRESS, 1) && fakeInput(XCB_BUTTON_RELEASE, 1);
}

// Finds the key that gives the symbol without a modifier; one reached only with Shift gives 0, as
// does one not on the keyboard. 0 is free for this because X key codes start at 8.
uint8_t XDesktop::keyCode(quint32 keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const uint8_t first = setup->min_keycode;
    const uint8_t count = uint8_t(setup->max_keycode - first + 1);
    xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, count), nullptr);
    uint8_t code = 0;
    if (map && map->keysyms_per_keycode > 0) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int i = 0; i < count && code == 0; ++i) {
            // The table is flat, one row per key. With 7 symbols per key and a first code of 8, a
            // match at entry 210 is row 30, so key code 38.
            if (syms[i * map->keysyms_per_keycode] == keysym)
                code = uint8_t(first + i);
        }
    }
    free(map);
    return code;
}

// Both keys are looked up before either is pressed, so a layout lacking one leaves nothing held
// down. True tells that the keys were sent, not which window came up.
bool XDesktop::switchWindows()
{
    const uint8_t alt = keyCode(0xffe9);  // Alt_L
    const uint8_t tab = keyCode(0xff09);  // Tab
    if (alt == 0 || tab == 0)
        return false;
    if (!fakeInput(XCB_KEY_PRESS, alt) || !fakeInput(XCB_KEY_PRESS, tab))
        return false;
    // The switcher takes the keyboard once the window manager has read the
    // press, and switches when it reads the Alt let go after that: one let
    // go sooner goes to the window with the focus, and the switcher waits
    // for good.
    syncWithWindowManager();
    // Alt goes last, as letting it go is what makes the switch.
    return fakeInput(XCB_KEY_RELEASE, tab) && fakeInput(XCB_KEY_RELEASE, alt);
}

// The whole text is checked before the first key, so a character outside a to z and 0 to 9 types
// nothing at all. An empty text types just Return.
bool XDesktop::typeLine(const QString &text)
{
    QList<uint8_t> codes;
    for (const QChar ch : text) {
        if (!(ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            return false;
        codes << keyCode(ch.unicode());  // these characters' keysyms are their codes
    }
    codes << keyCode(0xff0d);  // Return
    if (codes.contains(0))
        return false;
    // Lets the window manager finish what it was asked earlier, such as a change of focus, so that
    // the keys do not go to the window that had it before.
    syncWithWindowManager();
    for (const uint8_t code : std::as_const(codes)) {
        if (!fakeInput(XCB_KEY_PRESS, code) || !fakeInput(XCB_KEY_RELEASE, code))
            return false;
    }
    return true;
}

// Hands a press and a release straight to the window's client, past any grab the window manager
// has on the button. The pointer does not move, and the events carry the mark of SendEvent.
void XDesktop::clickLetThrough(Window window, const QPoint &at)
{
    xcb_translate_coordinates_reply_t *inside = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, m_root, window, int16_t(at.x()), int16_t(at.y())),
        nullptr);
    const QPoint local = inside ? QPoint(inside->dst_x, inside->dst_y) : QPoint();
    free(inside);
    const quint32 now = serverTime();
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = now;
        event.root = m_root;
        event.event = window;
        event.root_x = int16_t(at.x());
        event.root_y = int16_t(at.y());
        event.event_x = int16_t(local.x());
        event.event_y = int16_t(local.y());
        // The state tells what was held just before the event: nothing at the press, button 1 at
        // the release.
        event.state = type == XCB_BUTTON_RELEASE ? uint16_t(XCB_BUTTON_MASK_1) : 0;
        event.same_screen = 1;
        // No event mask: the event goes to the client that made the window.
        xcb_send_event(m_connection, 0, window, 0, reinterpret_cast<const char *>(&event));
    }
    xcb_flush(m_connection);
}

// Returns once the window manager has worked through the messages sent before this call, or when
// the time limit runs out; the caller is not told which.
void XDesktop::syncWithWindowManager()
{
    // A window manager answers a request for a frame's size by writing it on
    // the window, after whatever it read before.
    const xcb_window_t probe = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, probe, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = probe;
    event.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    testutil::waitUntil([&] { return !property(m_connection, probe, extents, XCB_ATOM_CARDINAL).isEmpty(); },
                        5000 * testutil::timeScale());
    xcb_destroy_window(m_connection, probe);
    xcb_flush(m_connection);
}

// A running total since the start, so a caller interested in one action compares the values before
// and after it.
int XDesktop::timeAskingWindows()
{
    readEvents();
    return m_timeAskingWindows;
}

// The messages completed since the start, oldest first; one whose end has not arrived is not among
// them.
QStringList XDesktop::startupMessages()
{
    readEvents();
    return m_startupMessages;
}

bool XDesktop::mapped(Window window)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    // A window that is mapped inside an unmapped parent also counts as mapped. One that is gone
    // does not.
    const bool shown = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attributes);
    return shown;
}

// Does nothing once the process has ended. The bus is passed over so that only the window manager
// gets the signal.
void XDesktop::signalWindowManager(int signal)
{
    if (!m_windowManager || m_windowManager->state() == QProcess::NotRunning)
        return;
    // Under the bus runner, the window manager is its child beside the bus.
    if (!m_sessionBus) {
        ::kill(pid_t(m_windowManager->processId()), signal);
        return;
    }
    for (const qint64 child : children(m_windowManager->processId())) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(child));
        if (name.open(QIODevice::ReadOnly) && !name.readAll().startsWith("dbus-daemon"))
            ::kill(pid_t(child), signal);
    }
}

// Until it is resumed the window manager answers nothing, so syncWithWindowManager() would run to
// its time limit. SIGSTOP cannot be caught or ignored.
void XDesktop::holdWindowManager()
{
    signalWindowManager(SIGSTOP);
}

// Has no effect on a window manager that is not stopped, so the destructor can call it without
// knowing.
void XDesktop::resumeWindowManager()
{
    signalWindowManager(SIGCONT);
}

}  // namespace testsupport
