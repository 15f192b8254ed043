#include "core/mdichild.h"

#include "core/clearplace.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace mdichild {

namespace {

constexpr char kInPlaceProperty[] = "corvanthOpensInPlace";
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

void KeepClearOfSeparateWindows(QMdiSubWindow *sub)
{
    const QWidget *area = sub->parentWidget();
    if (!area)
        return;
    const QList<QRect> covers = CoveringWindows(area);
    const QRect now = sub->geometry();
    if (std::none_of(covers.begin(), covers.end(), [&now](const QRect &c) { return c.intersects(now); }))
        return;
    // The nearest place where nothing covers it; on a screen too small for
    // that, the place where the least of it is covered.
    if (const std::optional<QPoint> place = clearplace::LeastCoveringPlace(now, area->rect(), covers, {}, kGap))
        sub->move(*place);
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
