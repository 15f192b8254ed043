#include "platform/windowstates.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
// The platform's own side of a window, to withdraw its surface without
// hiding the window itself (hiding a dialog would end its modal loop), and
// the window's Wayland objects.
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>
#include <wayland-client-core.h>

#include <memory>
#include <utility>

namespace platform {

namespace {

constexpr Qt::WindowStates kSizeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Windows that the window system may put in a state: those it stacks and
// frames, and on Wayland the splash too (a surface of its own that the
// compositor maximises like any other); menus, tooltips and the like take
// no states.
bool TakesStates(const QWindow *w, bool wayland)
{
    if (!w->isTopLevel())
        return false;
    if (wayland && w->type() == Qt::SplashScreen)
        return true;
    return IsManagedWindowType(w->flags());
}

// The widget a top-level window shows, if any: it holds the size the window
// had before the window system's state, which the window itself already
// has been given.
QWidget *WidgetOf(const QWindow *w)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == w)
            return widget;
    }
    return nullptr;
}

// A new surface for the window, mapped at the window's own size in the
// normal state. The old one goes with its acknowledged state, so no frame is
// ever drawn against a size the window cannot take.
void MapAnew(QWindow *w)
{
    QPlatformWindow *platformWindow = w->handle();
    if (!platformWindow || !w->isVisible())
        return;
    platformWindow->setVisible(false);
    platformWindow->setVisible(true);
}

// Requests of xdg-shell's xdg_toplevel, by their place in the protocol.
constexpr quint32 kSetMaximized = 9;
constexpr quint32 kUnsetMaximized = 10;
constexpr quint32 kSetFullscreen = 11;
constexpr quint32 kUnsetFullscreen = 12;

// Sends the window's compositor the requests for the maximised and the
// full-screen state that the states name, past the toolkit.
void AskCompositor(QWindow *w, Qt::WindowStates states, quint32 maximized, quint32 fullScreen)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *toplevel =
        static_cast<wl_proxy *>(native ? native->nativeResourceForWindow("xdg_toplevel", w) : nullptr);
    if (!toplevel)
        return;
    const quint32 version = wl_proxy_get_version(toplevel);
    if (states & Qt::WindowMaximized)
        wl_proxy_marshal_flags(toplevel, maximized, nullptr, version, 0);
    if (states & Qt::WindowFullScreen) {
        if (fullScreen == kSetFullscreen)  // on the output the compositor chooses
            wl_proxy_marshal_flags(toplevel, fullScreen, nullptr, version, 0, nullptr);
        else
            wl_proxy_marshal_flags(toplevel, fullScreen, nullptr, version, 0);
    }
}

// Withdraws a state the window itself asked the compositor for (its title
// bar's button), before the compositor answers: a compositor that takes both
// requests together answers neither, and the window stays where it is.
void WithdrawRequest(QWindow *w, Qt::WindowStates asked)
{
    AskCompositor(w, asked, kUnsetMaximized, kUnsetFullscreen);
}

// The toolkit's title bar minimises a window by setting the minimised state
// alone, and the toolkit then asks the compositor to end the maximised (or
// full-screen) state as well: the window would come back at its normal size.
// Minimising keeps those states beside the minimised one, as on X11: the
// compositor is asked for them again, in the same batch of requests, and the
// window's own state keeps them (the toolkit then sends only the minimise
// again, and tells the window of the state the compositor keeps).
void KeepSizeStateWhenMinimised(QWindow *w, Qt::WindowStates before)
{
    const Qt::WindowStates now = w->windowStates();
    const Qt::WindowStates kept = before & kSizeStates;
    if (!(now & Qt::WindowMinimized) || (before & Qt::WindowMinimized) || !kept || (now & kSizeStates))
        return;
    AskCompositor(w, kept, kSetMaximized, kSetFullscreen);
    w->setWindowStates(now | kept);
}

// A state the window asked for itself: the toolkit has sent the request and
// set the window's state, the compositor has not answered yet. The request
// is withdrawn and the window's state set back (which sends nothing: the
// toolkit sends only what differs from the state the compositor last gave).
void WithdrawOwnSizeState(QWindow *w)
{
    const Qt::WindowStates asked = w->windowStates() & kSizeStates;
    if (!asked || !HasBoundedSize(w) || !RunsOnWayland())
        return;
    WithdrawRequest(w, asked);
    w->setWindowStates(w->windowStates() & ~kSizeStates);
}

// A state the window system put the window in (the compositor's configure
// on Wayland, the answer to the window's own request or not).
void TakeBackSizeState(QWindow *w)
{
    if (!(w->windowStates() & kSizeStates) || !HasBoundedSize(w))
        return;
    w->setWindowStates(w->windowStates() & ~kSizeStates);
    if (!RunsOnWayland())
        return;
    // The toolkit has acknowledged the compositor's state and stretched the
    // window as far as its bounds let it (the whole width of the screen for
    // a box of a fixed height); the next frame would contradict the state.
    // The window goes back to the size it had, then maps anew.
    if (const QWidget *widget = WidgetOf(w)) {
        if (widget->size() != w->size())
            w->resize(widget->size());
    }
    MapAnew(w);
}

// The toolkit applies a configure from the compositor in a call it queues on
// the platform window. A paint that comes first applies it on the way (at
// the paint's end) and draws at once, before the window hears of the new
// state. Before a fixed window paints, the queued calls are run, so the
// state reaches the window (and is taken back) before anything is drawn.
void ApplyConfigureFirst(QWindow *w)
{
    if (auto *platformWindow = dynamic_cast<QObject *>(w->handle()))
        QCoreApplication::sendPostedEvents(platformWindow, QEvent::MetaCall);
}

class Guard : public QObject {
public:
    explicit Guard(QObject *parent) : QObject(parent), m_wayland(RunsOnWayland())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    ~Guard() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Runs for every event of the program: anything but a window's Show,
        // paint request or a change of state the window system made leaves
        // at once.
        if (!watched->isWindowType())
            return false;
        auto *w = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose) {
            if (m_wayland && TakesStates(w, m_wayland) && HasBoundedSize(w))
                ApplyConfigureFirst(w);
        } else if (event->type() == QEvent::Show) {
            // A window gets its Show after its widget's (a box has fixed its
            // size by then) and before the platform maps it.
            if (TakesStates(w, m_wayland)) {
                const Qt::WindowFlags flags = FlagsForSize(w->flags(), HasBoundedSize(w));
                if (flags != w->flags())
                    w->setFlags(flags);
                watchOwnRequests(w);
            }
        } else if (event->type() == QEvent::WindowStateChange && event->spontaneous() && TakesStates(w, m_wayland)) {
            // Seen before the widget learns of the state: the widget keeps
            // its own.
            TakeBackSizeState(w);
        }
        return false;
    }

private:
    // The window's own requests show only in its state-change signal (a
    // state the window system made comes as an event first, and is taken
    // back there before the signal).
    void watchOwnRequests(QWindow *w)
    {
        if (!m_wayland)
            return;
        m_watched.removeIf([](const QPointer<QWindow> &p) { return p.isNull(); });
        if (m_watched.contains(w))
            return;
        m_watched.append(QPointer<QWindow>(w));
        auto before = std::make_shared<Qt::WindowStates>(w->windowStates());
        connect(w, &QWindow::windowStateChanged, this, [w, before] {
            const Qt::WindowStates was = std::exchange(*before, w->windowStates());
            KeepSizeStateWhenMinimised(w, was);
            WithdrawOwnSizeState(w);
        });
    }

    const bool m_wayland;
    // The windows watched (a window shows many times); a window that is
    // gone drops out.
    QList<QPointer<QWindow>> m_watched;
};

}  // namespace

bool IsManagedWindowType(Qt::WindowFlags flags)
{
    if (flags & Qt::BypassWindowManagerHint)
        return false;
    switch (Qt::WindowType(int(flags & Qt::WindowType_Mask))) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::ForeignWindow:
        return false;
    default:
        return true;
    }
}

bool HasBoundedSize(const QWindow *window)
{
    const QSize least = window->minimumSize();
    const QSize most = window->maximumSize();
    if (least.width() == most.width() || least.height() == most.height())
        return true;
    const QScreen *screen = window->screen();
    if (!screen)
        return false;
    const QSize room = screen->availableSize();
    return most.width() < room.width() || most.height() < room.height();
}

Qt::WindowFlags FlagsForSize(Qt::WindowFlags flags, bool bounded)
{
    if (bounded)
        flags &= ~(Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    return flags;
}

QObject *GuardWindowStates()
{
    return new Guard(QCoreApplication::instance());
}

bool RunsOnWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

}  // namespace platform
