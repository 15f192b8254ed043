#include "core/windowowner.h"

#include "core/clearplace.h"
#include "core/forms.h"
#include "core/mdichild.h"
#include "platform/desktopfocus.h"
#include "platform/windowstates.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <optional>

namespace windowowner {

namespace {

constexpr char kUnownedProperty[] = "corvanthUnowned";
constexpr char kOpenClearProperty[] = "corvanthOpensClear";
constexpr char kPlacedClearProperty[] = "corvanthPlacedClear";
// Room left between a window and the controls it keeps clear of, which also
// absorbs a frame a little wider than the one estimated.
constexpr int kGap = 8;

struct KeptUncovered {
    QPointer<QWidget> control;
    Uncovered when;
};

// The controls kept uncovered; a control that is gone drops out.
QList<KeptUncovered> &KeptControls()
{
    static QList<KeptUncovered> controls;
    return controls;
}

void DropGone(QList<KeptUncovered> &controls)
{
    controls.removeIf([](const KeptUncovered &k) { return k.control.isNull(); });
}

// A window of the program's own that the window manager stacks: not a menu,
// tooltip or splash (they stack themselves), not the tray's window, which
// the window manager never sees.
bool IsSeparateWindow(const QWidget *w)
{
    return w->isWindow() && !w->property(kUnownedProperty).toBool() &&
           platform::IsManagedWindowType(w->windowFlags());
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

// The frame the window system gave a window (none without a window manager,
// and none known before the window is first mapped).
QMargins FrameMargins(const QWidget *w)
{
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

}  // namespace

UncoveredPlaces UncoveredIn(const QWidget *main, int room)
{
    UncoveredPlaces places;
    QList<KeptUncovered> &kept = KeptControls();
    DropGone(kept);
    for (const KeptUncovered &k : std::as_const(kept)) {
        const QWidget *c = k.control;
        if (!c->isVisible() || !main->isAncestorOf(c))
            continue;
        const QRect place = QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).adjusted(-room, -room, room, room);
        switch (k.when) {
        case Uncovered::BetweenMatches:
            places.betweenMatches << place;
            continue;
        case Uncovered::DuringMatches:
            places.duringMatches << place;
            continue;
        case Uncovered::Always:
            places.controls << place;
            break;
        }
        // The inner window that holds it: windows open beside it where
        // there is room.
        const QWidget *holder = c;
        while (holder->parentWidget() && !qobject_cast<const QMdiSubWindow *>(holder))
            holder = holder->parentWidget();
        if (qobject_cast<const QMdiSubWindow *>(holder)) {
            const QRect r(holder->mapToGlobal(QPoint(0, 0)), holder->size());
            if (!places.holders.contains(r))
                places.holders << r;
        }
    }
    return places;
}

namespace {

// Moves a window that opens clear of the uncovered controls; it is placed
// once, as it first opens.
void PlaceClear(QWidget *w, const QWidget *main)
{
    if (!w->property(kOpenClearProperty).toBool() || w->property(kPlacedClearProperty).toBool())
        return;
    w->setProperty(kPlacedClearProperty, true);
    const QScreen *screen = main->screen();
    if (!screen)
        return;
    const UncoveredPlaces uncovered = UncoveredIn(main, kGap);
    if (uncovered.controls.isEmpty())
        return;
    // The search is about the window with its frame. Until the window is
    // mapped the platform may not know the frame, and a move then places the
    // window's inside rather than its frame: the frame is judged from the
    // main window's and taken into account.
    const QMargins own = FrameMargins(w);
    const bool frameKnown = !own.isNull();
    const QMargins margins = frameKnown ? own : FrameMargins(main);
    const QRect frame(w->pos(), w->size().grownBy(margins));
    if (const std::optional<QPoint> place =
            clearplace::LeastCoveringPlace(frame, screen->availableGeometry(), uncovered.controls,
                                           uncovered.duringMatches, uncovered.holders, kGap))
        w->move(frameKnown ? *place : *place + QPoint(margins.left(), margins.top()));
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

namespace {

bool Owns(const QWidget *main, const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    return handle && main->windowHandle() && handle->transientParent() == main->windowHandle();
}

// Restores a window from the minimised state it was put in, keeping its
// other states (a maximised main window comes back maximised).
void Unminimise(QWidget *w)
{
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

// A window manager may minimise the main window and the windows it owns
// together (a click on a minimise button that some window managers offer on
// every window, whatever its hints say). Whichever of them comes back, the
// others come back with it, so none is left out of sight with nothing on
// the screen to bring it back.
void BackTogether(QWidget *main, QWidget *restored)
{
    if (restored == main) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *top : windows) {
            if (top != main && top->isVisible() && Owns(main, top))
                Unminimise(top);
        }
    } else if (Owns(main, restored)) {
        Unminimise(main);
    }
}

}  // namespace

bool Watcher::eventFilter(QObject *watched, QEvent *event)
{
    // Runs for every event of the program: anything but a Show or a change
    // of a window's state leaves at once. A widget gets its Show before its
    // window is mapped.
    if (!watched->isWidgetType())
        return false;
    if (event->type() == QEvent::WindowStateChange) {
        auto *w = static_cast<QWidget *>(watched);
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (w->isWindow() && m_main && !Forms::isGone(m_main) && (change->oldState() & Qt::WindowMinimized) &&
            !w->isMinimized())
            BackTogether(m_main, w);
        return false;
    }
    if (event->type() != QEvent::Show)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    GiveOwner(w, m_main.data());
    if (w->isWindow() && m_main && !Forms::isGone(m_main))
        PlaceClear(w, m_main);
    return false;
}

void KeepUnowned(QWidget *w)
{
    w->setProperty(kUnownedProperty, true);
}

void KeepUncovered(QWidget *control, Uncovered when)
{
    QList<KeptUncovered> &kept = KeptControls();
    DropGone(kept);
    kept.append({QPointer<QWidget>(control), when});
}

void OpenClearOfUncovered(QWidget *window)
{
    window->setProperty(kOpenClearProperty, true);
}

void BringToFront(QWidget *w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    // What comes in front among the program's own windows: the window, or
    // the main window that holds it.
    QWidget *front = w;
    if (QMdiSubWindow *frame = mdichild::frameOf(w)) {
        frame->show();
        frame->raise();
        if (QMdiArea *area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        front = frame->window();
        if (front->isMinimized())
            front->showNormal();
    }
    platform::RaiseAndActivate(front);
}

}  // namespace windowowner
