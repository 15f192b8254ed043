#include "core/mdichild.h"

#include "core/clearplace.h"
#include "core/windowowner.h"
#include "platform/desktopfocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace mdichild {

namespace {

constexpr char kInPlaceProperty[] = "corvanthOpensInPlace";
constexpr char kStayInFrontProperty[] = "corvanthStaysInFront";
constexpr char kStaysOpenProperty[] = "corvanthStaysOpen";
constexpr char kWatchedProperty[] = "corvanthWatched";
// On a frame: it has been placed as it first opened.
constexpr char kPlacedProperty[] = "corvanthPlaced";
// On a frame: when it last opened, as a count of openings.
constexpr char kOpenedProperty[] = "corvanthOpened";
// Room left between an inner window and the window beside it.
constexpr int kGap = 8;

// True when the window belongs to owner, directly or through the window it
// was opened from (a box of a board).
bool BelongsTo(const QWindow *handle, const QWindow *owner)
{
    // Owners do not form cycles; the bound only guards against a bad chain.
    for (int depth = 0; handle && depth < 16; ++depth) {
        handle = handle->transientParent();
        if (handle == owner)
            return true;
    }
    return false;
}

// The places of the separate windows that stand in front of the main window,
// in area's coordinates and cut to it. Passing pop-ups (a card's picture
// under the mouse, which takes no focus) are not counted.
QList<QRect> CoveringWindows(const QWidget *area)
{
    QList<QRect> covers;
    const QWidget *main = area->window();
    const QWindow *owner = main->windowHandle();
    if (!owner)
        return covers;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *top : windows) {
        if (top == main || !top->isVisible() || top->isMinimized() ||
            (top->windowFlags() & Qt::WindowDoesNotAcceptFocus) || !BelongsTo(top->windowHandle(), owner))
            continue;
        QRect r = top->frameGeometry();
        r.moveTopLeft(area->mapFromGlobal(r.topLeft()));
        r &= area->rect();
        if (!r.isEmpty())
            covers.append(r);
    }
    return covers;
}

// The main window's focus lies in sub on a control that can be seen, so it
// stays there when the main window is activated again.
bool FocusShownIn(const QMdiSubWindow *sub)
{
    const QWidget *focus = sub->window()->focusWidget();
    return focus && (focus == sub || sub->isAncestorOf(focus)) && focus->isVisibleTo(sub->window());
}

// Gives sub the main window's focus, on a shown control of its own that
// takes it, or on the frame itself when it has none.
void FocusInto(QMdiSubWindow *sub)
{
    if (FocusShownIn(sub))
        return;
    for (QWidget *w = sub->nextInFocusChain(); w && w != sub; w = w->nextInFocusChain()) {
        if (sub->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(sub->window())) {
            w->setFocus();
            return;
        }
    }
    sub->setFocus();
}

}  // namespace

void ShowInFront(QMdiSubWindow *sub)
{
    sub->raise();
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
    // Activating a frame gives the focus to a control of it, even a hidden
    // one; see KeepFocusInFront.
    FocusInto(sub);
}

namespace {

// The topmost shown inner window but except (the lobby is not one), or
// nullptr.
QMdiSubWindow *TopmostInner(const QMdiArea *area, const QMdiSubWindow *except = nullptr)
{
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        QMdiSubWindow *frame = *it;
        if (frame != except && frame->isVisible() && dynamic_cast<const MdiChild *>(frame->widget()))
            return frame;
    }
    return nullptr;
}

}  // namespace

void HandOverFront(QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    if (!area || !sub->isVisible())
        return;
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    const auto shown = [](const QMdiSubWindow *f) { return f->isVisible(); };
    // Only the window in front hands anything over: one closing beneath it
    // leaves the front as it is.
    const auto front = std::find_if(stack.rbegin(), stack.rend(), shown);
    if (front == stack.rend() || *front != sub)
        return;
    if (QMdiSubWindow *next = TopmostInner(area, sub)) {
        ShowInFront(next);
        return;
    }
    // The ground: the topmost other shown frame.
    const auto ground = std::find_if(std::next(front), stack.rend(), shown);
    if (ground != stack.rend())
        ShowInFront(*ground);
}

void BackToMainWindow(QWidget *ground)
{
    ground->show();
    // A match that ends while another program has the focus leaves it there.
    if (platform::ProgramHasFocus())
        ground->activateWindow();
    QMdiSubWindow *groundFrame = frameOf(ground);
    QMdiArea *area = groundFrame ? groundFrame->mdiArea() : nullptr;
    if (QMdiSubWindow *front = area ? TopmostInner(area) : nullptr) {
        ShowInFront(front);
        return;
    }
    ground->setFocus();
}

void KeepFocusInFront(QMdiArea *area)
{
    QMdiSubWindow *front = area->activeSubWindow();
    if (front && front->isVisible())
        FocusInto(front);
}

namespace {

// A rectangle of the desktop in area's coordinates.
QRect FromGlobal(const QWidget *area, const QRect &r)
{
    return QRect(area->mapFromGlobal(r.topLeft()), r.size());
}

// Moves a frame that a separate window of the program covers to the nearest
// place inside the main window where nothing covers it (where the least of
// it is covered, when the main window is too small for that). Separate
// windows stay in front of the main window, so an inner window under one
// could not be seen whole however it is raised.
void KeepClearOfSeparateWindows(QMdiSubWindow *sub)
{
    const QWidget *area = sub->parentWidget();
    const QList<QRect> covers = CoveringWindows(area);
    const QRect now = sub->geometry();
    if (std::none_of(covers.begin(), covers.end(), [&now](const QRect &c) { return c.intersects(now); }))
        return;
    // The nearest place where nothing covers it; on a screen too small for
    // that, the place where the least of it is covered.
    if (const std::optional<QPoint> place = clearplace::LeastCoveringPlace(now, area->rect(), covers, {}, {}, kGap))
        sub->move(*place);
}

// The first place of a frame: clear of the controls kept uncovered (and of
// the separate windows, unless it opens in place), beside the window
// holding those controls where the area has room.
void PlaceClear(QMdiSubWindow *sub, bool clearOfSeparateWindows)
{
    const QWidget *area = sub->parentWidget();
    const bool staysOpen = sub->widget() && sub->widget()->property(kStaysOpenProperty).toBool();
    const windowowner::UncoveredPlaces uncovered = windowowner::UncoveredIn(area->window(), kGap);
    QList<QRect> keepClear = clearOfSeparateWindows ? CoveringWindows(area) : QList<QRect>();
    for (const QRect &c : uncovered.controls)
        keepClear << FromGlobal(area, c);
    if (staysOpen) {
        for (const QRect &c : uncovered.betweenMatches)
            keepClear << FromGlobal(area, c);
    }
    QList<QRect> holders;
    for (const QRect &h : uncovered.holders)
        holders << FromGlobal(area, h);
    // Looked for from where it stands, or for a window that stays open from
    // the bottom left corner of the area.
    QRect from = sub->geometry();
    if (staysOpen)
        from.moveBottomLeft(area->rect().bottomLeft());
    if (const std::optional<QPoint> place =
            clearplace::LeastCoveringPlace(from, area->rect(), keepClear, {}, holders, kGap))
        sub->move(*place);
}

}  // namespace

void Opening(QMdiSubWindow *sub, bool inPlace)
{
    static qint64 openings = 0;
    sub->setProperty(kOpenedProperty, ++openings);
    if (!sub->parentWidget())
        return;
    if (!sub->property(kPlacedProperty).toBool()) {
        sub->setProperty(kPlacedProperty, true);
        PlaceClear(sub, !inPlace);
    } else if (!inPlace) {
        KeepClearOfSeparateWindows(sub);
    }
}

namespace {

// The ground frame stays beneath every other frame of its area: whatever
// raises it (a click on it activates and raises it) lowers it again.
class GroundKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Put back into the area (its flags changed) it comes on top.
        if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::ParentChange) {
            auto *ground = static_cast<QWidget *>(watched);
            // Lowest already (lowering sends this event again).
            const QWidget *parent = ground->parentWidget();
            if (!parent)
                return false;
            for (const QObject *sibling : parent->children()) {
                if (qobject_cast<const QMdiSubWindow *>(sibling)) {
                    if (sibling != ground)
                        ground->lower();
                    break;
                }
            }
        }
        return false;
    }
};

// The shown box that stays in front and opened last, or nullptr.
QMdiSubWindow *FrontKeeper(const QMdiArea *area)
{
    QMdiSubWindow *keeper = nullptr;
    const QList<QMdiSubWindow *> frames = area->subWindowList();
    for (QMdiSubWindow *frame : frames) {
        if (!frame->isVisible() || !frame->widget() || !frame->widget()->property(kStayInFrontProperty).toBool())
            continue;
        if (!keeper || frame->property(kOpenedProperty).toLongLong() > keeper->property(kOpenedProperty).toLongLong())
            keeper = frame;
    }
    return keeper;
}

// Another window of the area was activated: the box that stays in front
// comes back, once the activation is over. The box opened last is the only
// one that does, so two such boxes never take turns.
void BringBackKeeper(QMdiArea *area, const QMdiSubWindow *activated)
{
    QMdiSubWindow *keeper = activated ? FrontKeeper(area) : nullptr;
    if (!keeper || keeper == activated)
        return;
    QPointer<QMdiSubWindow> kept(keeper);
    QTimer::singleShot(0, keeper, [kept, area] {
        // A box that asks the player something (a message box) keeps the
        // front until it is answered.
        if (!kept || !kept->isVisible() || FrontKeeper(area) != kept || area->activeSubWindow() == kept ||
            QApplication::activeModalWidget())
            return;
        ShowInFront(kept);
    });
}

}  // namespace

void Watch(QMdiArea *area)
{
    if (area->property(kWatchedProperty).toBool())
        return;
    area->setProperty(kWatchedProperty, true);
    QObject::connect(area, &QMdiArea::subWindowActivated, area,
                     [area](QMdiSubWindow *activated) { BringBackKeeper(area, activated); });
}

void MakeGround(QMdiSubWindow *sub)
{
    sub->installEventFilter(new GroundKeeper(sub));
    if (QMdiArea *area = sub->mdiArea())
        Watch(area);
}

void StayInFront(QWidget *w)
{
    w->setProperty(kStayInFrontProperty, true);
}

void StaysOpen(QWidget *w)
{
    w->setProperty(kStaysOpenProperty, true);
}

void OpenInPlace(QWidget *w)
{
    w->setProperty(kInPlaceProperty, true);
}

bool OpensInPlace(const QWidget *w)
{
    return w->property(kInPlaceProperty).toBool();
}

}  // namespace mdichild
