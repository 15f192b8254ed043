#include "platform/x11activation.h"

#include "platform/activationproof.h"
#include "platform/windowingsystem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <poll.h>
#include <system_error>
#include <thread>

namespace platform::x11 {

namespace {

struct Atoms {
    xcb_atom_t activeWindow, startupId, utf8String, userTime, userTimeWindow, startupInfoBegin, startupInfo;
};

Atoms internAtoms(xcb_connection_t *c)
{
    const char *names[] = {"_NET_ACTIVE_WINDOW",     "_NET_STARTUP_ID",         "UTF8_STRING",
                           "_NET_WM_USER_TIME",      "_NET_WM_USER_TIME_WINDOW", "_NET_STARTUP_INFO_BEGIN",
                           "_NET_STARTUP_INFO"};
    constexpr int kCount = int(std::size(names));
    xcb_intern_atom_cookie_t cookies[kCount];
    for (int i = 0; i < kCount; ++i)
        cookies[i] = xcb_intern_atom(c, 0, uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[kCount];
    for (int i = 0; i < kCount; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
    }
    return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6]};
}

// The window that carries the window's time of its last user action: the
// toolkit keeps it on a window of its own where the window manager supports
// that.
xcb_window_t userTimeWindowOf(xcb_connection_t *c, xcb_window_t window, const Atoms &atoms)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atoms.userTimeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t found = window;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        found = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    free(reply);
    return found ? found : window;
}

xcb_atom_t atomNamed(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// A property of 32-bit values, empty when the window has none of that type.
QList<quint32> valuesOf(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr);
    QList<quint32> values;
    if (reply && reply->type == type && reply->format == 32) {
        const auto *at = static_cast<const quint32 *>(xcb_get_property_value(reply));
        values = QList<quint32>(at, at + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

// The root window of window's screen, 0 when the window is gone.
xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return 0;
    const xcb_window_t root = geometry->root;
    free(geometry);
    return root;
}

// The managed windows of window's screen, from bottom to top.
QList<quint32> stackingBeside(xcb_connection_t *c, xcb_window_t window)
{
    const xcb_window_t root = rootOf(c, window);
    return root ? valuesOf(c, root, atomNamed(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW) : QList<quint32>();
}

// Whether the window manager names window as the one with the focus while it
// stacks above it a window of another program that was already there before
// (one of earlier): a window that came later is the person's new doing, and
// stays above.
bool focusedButCovered(xcb_connection_t *c, xcb_window_t window, const QList<quint32> &earlier)
{
    const xcb_window_t root = rootOf(c, window);
    if (!root || valuesOf(c, root, atomNamed(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW) != QList<quint32>{window})
        return false;
    const QList<quint32> stack = valuesOf(c, root, atomNamed(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const xcb_atom_t pid = atomNamed(c, "_NET_WM_PID");
    const quint32 ours = quint32(QCoreApplication::applicationPid());
    for (qsizetype at = stack.indexOf(window) + 1; at > 0 && at < stack.size(); ++at) {
        if (earlier.contains(stack.at(at)) && valuesOf(c, stack.at(at), pid, XCB_ATOM_CARDINAL) != QList<quint32>{ours})
            return true;
    }
    return false;
}

// A startup notification message ("remove: ID=..."), sent to the root window
// in pieces of 20 bytes as the protocol has it, ended by a NUL.
void sendStartupMessage(xcb_connection_t *c, xcb_window_t root, xcb_window_t from, const Atoms &atoms,
                        const QByteArray &message)
{
    const QByteArray bytes = message + '\0';
    for (qsizetype at = 0; at < bytes.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = from;
        event.type = at == 0 ? atoms.startupInfoBegin : atoms.startupInfo;
        std::memcpy(event.data.data8, bytes.constData() + at, size_t(std::min<qsizetype>(20, bytes.size() - at)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
}

// A value in a startup notification message, quoted.
QByteArray quoted(const QByteArray &value)
{
    QByteArray out = "\"";
    for (const char ch : value) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + '"';
}

// Source 1: a request of the application itself, with the time of the
// action it answers.
void requestActive(xcb_connection_t *c, xcb_window_t root, const QWindow *handle, const Atoms &atoms, quint32 time)
{
    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = xcb_window_t(handle->winId());
    activate.type = atoms.activeWindow;
    activate.data.data32[0] = 1;
    activate.data.data32[1] = time;
    const QWindow *focus = QGuiApplication::focusWindow();
    activate.data.data32[2] = focus && focus != handle ? xcb_window_t(focus->winId()) : XCB_NONE;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&activate));
}

// WM_HINTS: nine values, the first the flags saying which of the others
// count; the second is the input field.
constexpr qsizetype kWmHintsLength = 9;
constexpr quint32 kInputHint = 1;

// The X server's time now, asked on the toolkit's own connection: a round
// trip there, no connection of its own. 0 when the toolkit gives none.
quint32 toolkitServerTime(const QWindow *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!native || !screen)
        return 0;
    // The toolkit answers this for a screen only, not for the whole program.
    return quint32(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
}

// The -display option the toolkit was given, empty for none.
QByteArray &keptDisplayOption()
{
    static QByteArray kept;
    return kept;
}

// The time of the X server at display, 0 when it gives none by deadline.
// The server tells its time only in events. The toolkit's connection hands
// every event to the toolkit's own reader, so the time is asked on a short
// connection of its own: an empty change of a property on a window nobody
// sees, whose notice carries the time.
quint32 timeAt(const QByteArray &display, const QDeadlineTimer &deadline)
{
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(display.constData(), &screenNumber),
                                                                    &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return 0;
    const xcb_window_t window = xcb_generate_id(c.get());
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c.get(), XCB_COPY_FROM_PARENT, window, screens.data->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(c.get(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c.get());

    quint32 time = 0;
    while (time == 0 && !xcb_connection_has_error(c.get())) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c.get())) {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            free(event);
        }
        if (time != 0 || deadline.hasExpired())
            break;
        pollfd fd{xcb_get_file_descriptor(c.get()), POLLIN, 0};
        ::poll(&fd, 1, int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return time;
}

}  // namespace

xcb_connection_t *ToolkitConnection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void KeepToolkitDisplay(const QByteArray &displayOption)
{
    keptDisplayOption() = displayOption;
}

quint32 ServerTime()
{
    if (!ToolkitConnection())
        return 0;
    // The server the toolkit connected to, as it chose it: -display over DISPLAY.
    const QByteArray display = keptDisplayOption().isEmpty() ? qgetenv("DISPLAY") : keptDisplayOption();
    return ServerTimeAt(display, kDisplayAnswerBound);
}

quint32 ServerTimeAt(const QByteArray &display, std::chrono::milliseconds bound)
{
    // The library would take an empty name for DISPLAY's.
    if (display.isEmpty())
        return 0;
    // The connection is made on a thread of its own: a server that takes it
    // and never answers holds the library's connect for good. Given up, the
    // thread ends with the server's answer or the connection's end, and
    // closes what it opened.
    const QDeadlineTimer deadline(bound);
    std::packaged_task<quint32()> ask([display, deadline] { return timeAt(display, deadline); });
    std::future<quint32> time = ask.get_future();
    try {
        std::thread(std::move(ask)).detach();
    } catch (const std::system_error &) {
        return 0;  // no thread to be had: no time rather than a wait with no end
    }
    if (time.wait_for(bound) != std::future_status::ready)
        return 0;
    return time.get();
}

bool Activate(QWidget *w, const ActivationProof &proof)
{
    xcb_connection_t *c = ToolkitConnection();
    QWindow *handle = w->windowHandle();
    if (!c || !handle)
        return false;
    const xcb_window_t window = xcb_window_t(handle->winId());
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return false;
    const xcb_window_t root = geometry->root;
    free(geometry);
    const Atoms atoms = internAtoms(c);
    const quint32 time = proof.x11Time ? proof.x11Time : toolkitServerTime(handle);

    // The launch this is the answer to: a window manager that follows
    // startup notification takes the launch's time and place from it.
    if (!proof.startupId.isEmpty())
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atoms.startupId, atoms.utf8String, 8,
                            uint32_t(proof.startupId.size()), proof.startupId.constData());
    // The person's action is now this window's last.
    if (time != 0)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, userTimeWindowOf(c, window, atoms), atoms.userTime,
                            XCB_ATOM_CARDINAL, 32, 1, &time);

    requestActive(c, root, handle, atoms, time);

    // The launcher's busy pointer ends: the launch is answered.
    if (!proof.startupId.isEmpty())
        sendStartupMessage(c, root, window, atoms, "remove: ID=" + quoted(proof.startupId));
    xcb_flush(c);
    return true;
}

void AcceptFocus(QWindow *window, bool accept)
{
    xcb_connection_t *c = ToolkitConnection();
    if (!c || !window->handle())
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    // The other hints (urgency, the group, the initial state) stay as the
    // toolkit wrote them.
    QList<quint32> hints = valuesOf(c, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    if (hints.size() < kWmHintsLength)
        hints.resize(kWmHintsLength);
    hints[0] |= kInputHint;
    hints[1] = accept ? 1 : 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        uint32_t(hints.size()), hints.constData());
    xcb_flush(c);
}

void RaiseOnceFocused(QWidget *w)
{
    QWindow *handle = w->windowHandle();
    if (!ToolkitConnection() || !handle || handle->isActive())
        return;
    // The windows there as w comes: the one the window manager may raise
    // over it is among them.
    const QList<quint32> earlier = stackingBeside(ToolkitConnection(), xcb_window_t(handle->winId()));
    auto *once = new QObject(handle);
    QObject::connect(handle, &QWindow::activeChanged, once, [handle, once, earlier, target = QPointer<QWidget>(w)] {
        if (!handle->isActive())
            return;
        QObject::disconnect(handle, nullptr, once, nullptr);
        once->deleteLater();
        // Asked of the window manager, not of the toolkit: by the time the
        // toolkit hears of the focus, the person may have gone on elsewhere.
        xcb_connection_t *c = ToolkitConnection();
        if (target && c && focusedButCovered(c, xcb_window_t(handle->winId()), earlier))
            target->raise();
    });
}

void EndAttention(QWindow *window)
{
    xcb_connection_t *c = ToolkitConnection();
    if (!c || !window->handle())
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (!root)
        return;
    // A mapped window's state is the window manager's: a client asks it for
    // a change by a message to the root window.
    xcb_client_message_event_t change{};
    change.response_type = XCB_CLIENT_MESSAGE;
    change.format = 32;
    change.window = id;
    change.type = atomNamed(c, "_NET_WM_STATE");
    change.data.data32[0] = 0;  // remove
    change.data.data32[1] = atomNamed(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    change.data.data32[3] = 1;  // asked by the application
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&change));
    xcb_flush(c);
}

void WriteOwner(QWindow *window)
{
    xcb_connection_t *c = ToolkitConnection();
    if (!c || !window->handle())
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const QWindow *owner = window->transientParent();
    if (owner && owner->handle()) {
        const xcb_window_t ownerId = xcb_window_t(owner->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &ownerId);
    } else {
        xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(c);
}

}  // namespace platform::x11
