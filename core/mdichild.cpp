#include "core/mdichild.h"

#include <QApplication>
#include <QWindow>

#include <cstdlib>
#include <initializer_list>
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

}  // namespace

namespace {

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
    // How much of the frame would be covered at place.
    const auto covered = [&covers](const QRect &place) {
        qint64 hidden = 0;
        for (const QRect &c : covers) {
            const QRect part = c.intersected(place);
            if (!part.isEmpty())
                hidden += qint64(part.width()) * part.height();
        }
        return hidden;
    };
    const QRect now = sub->geometry();
    if (covered(now) == 0)
        return;
    const QRect bounds = area->rect();
    // Beside, above or below each covering window (with some room, or
    // without when that is all there is), or against the area's edges.
    QList<int> xs{now.x(), 0, bounds.width() - now.width()};
    QList<int> ys{now.y(), 0, bounds.height() - now.height()};
    for (const QRect &c : covers) {
        for (const int gap : {kGap, 0}) {
            xs << c.right() + 1 + gap << c.left() - gap - now.width();
            ys << c.bottom() + 1 + gap << c.top() - gap - now.height();
        }
    }
    // The nearest place where nothing covers it; on a screen too small for
    // that, the place where the least of it is covered.
    std::optional<QPoint> best;
    qint64 bestHidden = 0;
    int bestDistance = 0;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect place(QPoint(x, y), now.size());
            if (!bounds.contains(place))
                continue;
            const qint64 hidden = covered(place);
            const int distance = std::abs(x - now.x()) + std::abs(y - now.y());
            if (!best || hidden < bestHidden || (hidden == bestHidden && distance < bestDistance)) {
                best = place.topLeft();
                bestHidden = hidden;
                bestDistance = distance;
            }
        }
    }
    if (best)
        sub->move(*best);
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
