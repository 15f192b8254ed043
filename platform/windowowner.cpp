#include "platform/windowowner.h"

#include "platform/x11activation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
// The window's Wayland objects, to tell the compositor of a new parent.
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>

#include <utility>

namespace platform {

namespace {

// xdg-shell's xdg_toplevel.set_parent, by its place in the protocol.
constexpr quint32 kSetParent = 1;

// Tells the compositor the window's parent (its transient parent, or none)
// for a window already mapped: the toolkit tells it only as it maps the
// window. Does nothing off Wayland.
void WriteParent(QWindow *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native || !window->handle() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    auto *toplevel = static_cast<wl_proxy *>(native->nativeResourceForWindow("xdg_toplevel", window));
    if (!toplevel)
        return;
    QWindow *parent = window->transientParent();
    auto *parentToplevel = parent && parent->handle() && parent->isVisible()
                               ? static_cast<wl_proxy *>(native->nativeResourceForWindow("xdg_toplevel", parent))
                               : nullptr;
    wl_proxy_marshal_flags(toplevel, kSetParent, nullptr, wl_proxy_get_version(toplevel), 0, parentToplevel);
}

// The owner the window system is told of, at once for a window already
// mapped.
void GiveOwner(QWindow *window, QWindow *owner)
{
    window->setTransientParent(owner);
    x11::WriteOwner(window);
    WriteParent(window);
}

// Follows the owner of one window, and passes the window on when that owner
// goes. It lives with the window's native window, so nothing follows a
// window that is gone.
class OwnerWatch : public QObject {
public:
    explicit OwnerWatch(QWindow *window) : QObject(window), m_window(window) {}

    // The window belongs to home from now on.
    void belongTo(QWindow *home)
    {
        for (const QMetaObject::Connection &c : std::exchange(m_homeConnections, {}))
            disconnect(c);
        m_home = home;
        // Back in view, the window it belongs to has the window in front of
        // it again. Told once the owner is mapped anew, after the toolkit's
        // own showing.
        m_homeConnections = {connect(home, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible)
                QMetaObject::invokeMethod(this, [this] { comeHome(); }, Qt::QueuedConnection);
        })};
        follow(home);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window destroyed while out of view (never shown, or hidden
        // before the window was given to it): the toolkit would close its
        // windows with it.
        if (watched == m_owner && event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            passOn();
        return false;
    }

private:
    void follow(QWindow *owner)
    {
        if (m_owner)
            m_owner->removeEventFilter(this);
        for (const QMetaObject::Connection &c : std::exchange(m_ownerConnections, {}))
            disconnect(c);
        m_owner = owner;
        if (!owner)
            return;
        owner->installEventFilter(this);
        // The toolkit says that a window goes out of view before it takes it
        // from the screen: the earliest point at which every way a window
        // goes (hidden, closed, deleted) is seen.
        m_ownerConnections << connect(owner, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                passOn();
        });
        // The toolkit forgets an owner whose window goes; the window system
        // would leave the window on its own, and a click on the window
        // beneath would bury it.
        const QPointer<QWindow> next(owner->transientParent());
        m_ownerConnections << connect(owner, &QObject::destroyed, this, [this, next] {
            if (m_window->transientParent())
                return;
            GiveOwner(m_window, next.data());
            follow(next.data());
        });
    }

    // To the owner's own owner (or the first of its owners still in view),
    // while the owner's window is still there.
    void passOn()
    {
        if (!m_owner || m_window->transientParent() != m_owner)
            return;  // given another owner meanwhile
        QWindow *next = m_owner->transientParent();
        while (next && !next->isVisible())
            next = next->transientParent();
        GiveOwner(m_window, next);
        follow(next);
    }

    void comeHome()
    {
        QWindow *home = m_home;
        if (!home || !home->isVisible() || m_owner == home || !m_window->isVisible() ||
            m_window->transientParent() != m_owner)
            return;
        GiveOwner(m_window, home);
        follow(home);
    }

    QWindow *const m_window;
    QPointer<QWindow> m_home;   // the window it belongs to
    QPointer<QWindow> m_owner;  // the window it stands in front of now
    QList<QMetaObject::Connection> m_homeConnections;
    QList<QMetaObject::Connection> m_ownerConnections;
};

}  // namespace

void SetOwner(QWidget *window, const QWidget *owner)
{
    const QWidget *top = owner ? owner->window() : nullptr;
    if (!top || top == window || !window->isWindow())
        return;
    window->setAttribute(Qt::WA_NativeWindow);  // a window handle to set the owner on
    QWindow *handle = window->windowHandle();
    QWindow *ownerHandle = top->windowHandle();
    if (!handle || !ownerHandle)
        return;
    auto *watch = handle->findChild<OwnerWatch *>(QString(), Qt::FindDirectChildrenOnly);
    if (handle->transientParent() != ownerHandle)
        GiveOwner(handle, ownerHandle);
    if (!watch)
        watch = new OwnerWatch(handle);
    watch->belongTo(ownerHandle);
}

}  // namespace platform
