#include "core/windowowner.h"

#include "core/forms.h"
#include "core/mdichild.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

namespace windowowner {

namespace {

constexpr char kUnownedProperty[] = "corvanthUnowned";

// A window of the program's own that the window manager stacks: not a menu,
// tooltip or splash (they stack themselves), not the tray's window, which
// the window manager never sees.
bool IsSeparateWindow(const QWidget *w)
{
    if (!w->isWindow() || w->property(kUnownedProperty).toBool())
        return false;
    if (w->windowFlags() & Qt::BypassWindowManagerHint)
        return false;
    switch (w->windowType()) {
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

void GiveOwner(QWidget *w, QWidget *main)
{
    if (!main || w == main || Forms::isGone(main) || !IsSeparateWindow(w))
        return;
    QWindow *handle = w->windowHandle();
    QWindow *owner = main->windowHandle();
    if (!handle || !owner || handle == owner)
        return;
    // A box opened from a window already belongs to that window.
    if (!handle->transientParent())
        handle->setTransientParent(owner);
    // The X11 platform writes the owner (WM_TRANSIENT_FOR) only for windows
    // of a dialog-like type; the window's own flags and frame stay as they
    // are. Done here, before the window is mapped, so the window manager
    // sees the owner from the start.
    if (handle->transientParent() && handle->type() == Qt::Window)
        handle->setFlags((handle->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
}

}  // namespace

Watcher::Watcher(QWidget *mainWindow) : QObject(mainWindow), m_main(mainWindow)
{
    QCoreApplication::instance()->installEventFilter(this);
}

Watcher::~Watcher()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool Watcher::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every event of the program: anything but a Show leaves at once.
    // A widget gets its Show before its window is mapped.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    GiveOwner(static_cast<QWidget *>(watched), m_main.data());
    return false;
}

void KeepUnowned(QWidget *w)
{
    w->setProperty(kUnownedProperty, true);
}

void BringToFront(QWidget *w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    QWidget *top = w->window();
    if (QMdiSubWindow *frame = mdichild::frameOf(w)) {
        frame->show();
        frame->raise();
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        top = frame->window();
        if (top->isMinimized())
            top->showNormal();
    } else {
        w->raise();
    }
    top->activateWindow();
}

}  // namespace windowowner
