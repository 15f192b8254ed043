#pragma once
// Inner windows of the main window with a title bar of their own (the room
// list, the table map, the statistics and level-up windows): put into the main window's window area when that is
// loaded, at a fixed size, hidden until shown. Without the main window (before
// login, or in a test) the window stands on its own with the same flags.
#include "core/forms.h"
#include "core/frmmain.h"
#include "core/syshelpers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace mdichild {

// The frame the main window gave w, or nullptr.
inline QMdiSubWindow *frameOf(const QWidget *w)
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}

// Keeps the boxes that stay in front (StayInFront) in front of area; once
// for each area, as its first inner window goes into it.
void Watch(QMdiArea *area);

// Call once w has its final size. titleFlags are the title bar's hints
// (Qt::WindowTitleHint and the buttons it may show).
inline void Embed(QWidget *w, Qt::WindowFlags titleFlags)
{
    w->setFixedSize(w->size());
    frmmain *main = Forms::loaded<frmmain>();
    if (!main || !main->mdiArea) {
        w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | titleFlags);
        return;
    }
    QMdiSubWindow *sub = main->mdiArea->addSubWindow(w, Qt::SubWindow | Qt::CustomizeWindowHint | titleFlags);
    Watch(main->mdiArea);
    const QMargins m = sub->contentsMargins();
    sub->setFixedSize(w->width() + m.left() + m.right(), w->height() + m.top() + m.bottom());
    // Centred in the area: where its first place (Opening) is looked for
    // from.
    const QSize area = main->mdiArea->viewport()->size();
    sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
    w->hide();
}

// The frame in front of every other inner window (the lobby too) and active,
// with the focus: the main window gives it back the focus when it is
// activated again, rather than to the lobby, which would come up over it.
void ShowInFront(QMdiSubWindow *sub);

// For the main window as it is activated again (a board in front of it
// closed). The toolkit gives the focus back to the control that last had it,
// or, when that control has been hidden meanwhile (a result box hides the
// lists it does not need as it fills), to the next control of the whole
// window: often the lobby's, and the lobby then comes up over the window
// that was in front. This keeps the focus in the active inner window, on a
// control that is shown.
void KeepFocusInFront(QMdiArea *area);

// w pays no heed to the separate windows as it opens, even when one covers
// it there: a box that comes as the windows over it close.
void OpenInPlace(QWidget *w);
bool OpensInPlace(const QWidget *w);

// For a frame about to close or hide: when it is the topmost shown inner
// window, the one beneath it comes in front, active and with the focus, as on
// a desktop. The lobby is the ground: it comes in front only when no other
// inner window is shown. Done before the frame goes, so that the focus never
// passes through a window that is not the next in front (the toolkit would
// bring that one up instead).
void HandOverFront(QMdiSubWindow *sub);

// The player goes back to the main window from a window that closes (the
// result box, the browser): the main window is activated with the inner
// window in front kept in front, and ground (the lobby) comes up only when no
// other inner window is shown. Call before the closing window goes.
void BackToMainWindow(QWidget *ground);

// The frame of the window that fills the main window's area behind the boxes
// (the lobby): a click on it gives it the focus, but it never rises over an
// inner window that is shown.
void MakeGround(QMdiSubWindow *sub);

// A box that stays in front until the player is done with it: while it is
// shown, whenever another window inside the main window is activated (the
// ground clicked, another box), it comes back in front and active. Of two
// such boxes the one opened last stays in front.
void StayInFront(QWidget *w);

// A window that stays open for the rest of the run once shown (the admin
// window): as it first opens it keeps the lobby's controls reached between
// matches uncovered too (the challenge pictures, SELL and BUY), and goes as
// low and as far left in the area as it can, so that the separate windows
// of a match, which open at the top beside the lobby (or, on a narrow
// screen, over the lobby's right side), find room beside it.
void StaysOpen(QWidget *w);

// For a frame that opens (was hidden before its window was shown). The first
// time, it moves clear of the controls kept uncovered (the lobby's chat
// input, buttons and links, and for a window that stays open those reached
// between matches) and of separate windows: beside the window that holds
// those controls where the area has room, otherwise where it covers the
// least of them, inside the area. Later openings keep where it was (or where
// the player put it), unless a separate window covers it there. A frame that
// opens in place (OpenInPlace) pays no heed to separate windows.
void Opening(QMdiSubWindow *sub, bool inPlace);

// Showing or hiding the window shows or hides its frame; a shown frame comes
// in front and active, and one that opens is placed (Opening).
inline void MirrorVisibility(QWidget *w, bool visible, bool opening)
{
    if (QMdiSubWindow *sub = frameOf(w)) {
        sub->setVisible(visible);
        if (!visible)
            return;
        if (opening)
            Opening(sub, OpensInPlace(w));
        ShowInFront(sub);
    }
}

// The frame goes with the window.
inline void DropFrame(QWidget *w)
{
    if (QMdiSubWindow *sub = frameOf(w))
        sub->deleteLater();
}

}  // namespace mdichild

// The base of the inner windows: the frame goes with the window, and showing
// or hiding the window shows or hides its frame.
class MdiChild : public QWidget {
public:
    using QWidget::QWidget;
    ~MdiChild() override
    {
        if (QMdiSubWindow *sub = mdichild::frameOf(this))
            mdichild::HandOverFront(sub);
        mdichild::DropFrame(this);
    }
    void setVisible(bool visible) override
    {
        // The frame shows itself along with the window: whether it opens is
        // known only before.
        QMdiSubWindow *sub = mdichild::frameOf(this);
        const bool opening = visible && sub && sub->isHidden();
        if (!visible && sub)
            mdichild::HandOverFront(sub);
        QWidget::setVisible(visible);
        mdichild::MirrorVisibility(this, visible, opening);
    }

protected:
    // Into the main window, once the controls are placed: first the fixed
    // size of sizeIndex (ApplyFormSize's table; -1 keeps the window's own
    // size), then placed, the controls that follow the size, then embedded.
    void embed(Qt::WindowFlags titleFlags, int sizeIndex = -1, const std::function<void()> &placed = {})
    {
        if (sizeIndex >= 0)
            ApplyFormSize(sizeIndex, this);
        if (placed)
            placed();
        mdichild::Embed(this, titleFlags);
    }
};
