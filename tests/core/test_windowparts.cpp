// Offering the window system's close on a window that may already be shown:
// only the hints change, never the window.
#include "core/windowparts.h"

#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// Runs the same offer, withdraw, offer sequence on a window in three states and compares flags,
// native handle, type, visibility and position with those taken beforehand.
TEST(OfferWindowClose, OnlyTheHintsChangeWhetherTheWindowIsMadeShownOrOwned)
{
    enum class State { NotMade, Shown, ShownOwned };
    const struct {
        const char *name;
        State state;
    } rows[] = {{"not made yet", State::NotMade}, {"shown", State::Shown}, {"shown and owned", State::ShownOwned}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget owner;
        QWidget w;
        FixWindowFrame(&w, 3000, 2000);
        const Qt::WindowFlags before = w.windowFlags();
        ASSERT_FALSE(before.testFlag(Qt::WindowCloseButtonHint));
        if (row.state != State::NotMade) {
            w.move(40, 30);
            w.show();
        }
        if (row.state == State::ShownOwned) {
            // As the main window's watcher owns a window: a dialog type on
            // the native window alone.
            owner.show();
            // Native handles exist only once the windows are shown, so both show() calls have to
            // come first.
            w.windowHandle()->setTransientParent(owner.windowHandle());
            w.windowHandle()->setFlags((w.windowHandle()->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        }
        // Null while the window is not made yet; the loop then skips the checks that use the
        // handle.
        const QWindow *handle = w.windowHandle();
        const Qt::WindowType nativeType = handle ? handle->type() : Qt::Widget;
        const QPoint at = w.pos();

        for (const bool offer : {true, false, true}) {
            SCOPED_TRACE(offer ? "offered" : "taken back");
            OfferWindowClose(&w, offer);
            EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowCloseButtonHint), offer);
            // The system menu hint may come and go with the close hint; every other flag must stay
            // as it was.
            EXPECT_EQ(w.windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint), before);
            EXPECT_EQ(w.windowType(), Qt::Window);
            if (row.state == State::NotMade) {
                EXPECT_FALSE(w.isVisible());
                continue;
            }
            // QWidget::setWindowFlags would hide a shown window and could replace its native one,
            // losing the owner and dialog type set above.
            EXPECT_EQ(w.windowHandle(), handle) << "the native window was made afresh";
            EXPECT_EQ(handle->flags().testFlag(Qt::WindowCloseButtonHint), offer) << "the hints say otherwise";
            EXPECT_EQ(handle->type(), nativeType);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.pos(), at);
        }
        // The loop ends with the close offered, so it is withdrawn once more; now the flags must
        // match exactly, system menu hint included.
        OfferWindowClose(&w, false);
        EXPECT_EQ(w.windowFlags(), before);
    }
}
