// A box outlives the window it belongs to: when that window goes, the box
// passes to the window's own owner (the main window) before the window is
// taken from the screen. On Wayland the toolkit closes every window it still
// counts as a window's own as it destroys that window; a box passed on only
// afterwards is gone with it. Here, for each box that belongs to a window
// other than the main window and each way that window goes, the box's owner
// is read at the moments the window is hidden and its native window is
// destroyed, and again afterwards.
#include "tests/app/windowowner_fixture.h"

#include "economy/frmtrading.h"
#include "sidegames/frmtictactoe.h"

#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace windowownertest;

namespace {

class BoxOwners : public WindowSession {};

// The box's owner at each moment the window it belongs to goes: when that
// window is hidden and when its native window is about to be destroyed.
class Witness : public QObject {
public:
    Witness(QWindow *owner, const QWindow *box, std::function<std::string(const QWindow *)> name)
        : m_box(box), m_name(std::move(name))
    {
        owner->installEventFilter(this);
    }
    std::vector<std::string> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            seen.push_back("hidden: " + m_name(m_box ? m_box->transientParent() : nullptr));
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            seen.push_back("destroyed: " + m_name(m_box ? m_box->transientParent() : nullptr));
        return false;
    }

private:
    QPointer<const QWindow> m_box;
    std::function<std::string(const QWindow *)> m_name;
};

// A box as the program opens it from a window: a modal box (MsgBox and
// InputBox run it in a loop of its own) owned by that window.
struct Box {
    const char *box;
    // The window it is opened from, opened and shown.
    std::function<QWidget *()> openOwner;
    std::function<void()> unloadOwner;
    // The box, opened from that window and shown.
    std::function<std::unique_ptr<QWidget>(QWidget *owner)> open;
};

std::unique_ptr<QWidget> Modal(std::unique_ptr<QWidget> box)
{
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

template <class W>
QWidget *Shown()
{
    W &w = Forms::get<W>();
    w.show();
    return &w;
}

const Box kBoxes[] = {
    {"the forfeit box over a Cairnfold board", Shown<frmplaying>, [] { Forms::unload<frmplaying>(); },
     [](QWidget *board) {
         return Modal(platform::detail::makeMessageBox(QStringLiteral("You ran out of time"), platform::vbOKOnly,
                                                       QString(), board));
     }},
    {"\"Are You Sure?\" over \"Select Your Cards\"", Shown<frmselectcards>, [] { Forms::unload<frmselectcards>(); },
     [](QWidget *selection) {
         return Modal(platform::detail::makeMessageBox(QStringLiteral("Use these cards?"), platform::vbYesNo,
                                                       QStringLiteral("Are You Sure?"), selection));
     }},
    {"the trade's gold box", Shown<frmtrading>, [] { Forms::unload<frmtrading>(); },
     [](QWidget *trade) {
         return Modal(platform::detail::makeInputDialog(QStringLiteral("How much gold?"), QString(), QString(), trade));
     }},
};

// How the window a box belongs to goes, and whom the box belongs to then.
enum class Then { Main, Owner, Nobody };
struct Going {
    const char *way;
    std::function<void(const Box &, QWidget *owner, frmmain &main)> go;
    // The box's owner as the window is hidden and destroyed (where it is).
    std::vector<std::string> seen;
    Then then;
};

void CloseByWindowSystem(QWidget *w)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w->windowHandle());
    QCoreApplication::processEvents();
}

const Going kWays[] = {
    // KILLMATCH, DROPGAME, AUTODECLINE, TRADEEXIT.
    {"unloaded by a server line",
     [](const Box &box, QWidget *, frmmain &) {
         box.unloadOwner();
         Forms::DestroyUnloaded();
     },
     {"hidden: main", "destroyed: main"},
     Then::Main},
    {"hidden, later unloaded",
     [](const Box &box, QWidget *owner, frmmain &) {
         owner->hide();
         QCoreApplication::processEvents();
         box.unloadOwner();
         Forms::DestroyUnloaded();
     },
     {"hidden: main", "destroyed: main"},
     Then::Main},
    {"hidden and shown again",
     [](const Box &, QWidget *owner, frmmain &) {
         owner->hide();
         owner->show();
         QCoreApplication::processEvents();
     },
     {"hidden: main"},
     Then::Owner},
    // Refused while a box is up: the box blocks the window.
    {"closed by the person", [](const Box &, QWidget *owner, frmmain &) { CloseByWindowSystem(owner); }, {},
     Then::Owner},
    // The main window unloaded first, then the window the box belongs to.
    {"its own owner gone first",
     [](const Box &box, QWidget *, frmmain &) {
         Forms::unload<frmchildchat>();
         Forms::unload<frmmain>();
         Forms::DestroyUnloaded();
         box.unloadOwner();
         Forms::DestroyUnloaded();
     },
     {"hidden: nobody", "destroyed: nobody"},
     Then::Nobody},
};

}  // namespace

TEST_F(BoxOwners, ABoxPassesToTheMainWindowBeforeTheWindowItBelongsToIsHiddenOrDestroyed)
{
    for (const Box &kind : kBoxes) {
        for (const Going &way : kWays) {
            SCOPED_TRACE(std::string(kind.box) + ", its window " + way.way);
            if (!Forms::isLoaded<frmmain>())
                logIn();
            QWidget *owner = kind.openOwner();
            QCoreApplication::processEvents();
            ASSERT_TRUE(owner->isWindow());
            QWindow *ownerWindow = owner->windowHandle();
            const QPointer<QWindow> mainWindow(main().windowHandle());
            std::unique_ptr<QWidget> box = kind.open(owner);
            QCoreApplication::processEvents();
            ASSERT_EQ(box->windowHandle()->transientParent(), ownerWindow);
            const auto name = [&](const QWindow *w) -> std::string {
                if (!w)
                    return "nobody";
                if (w == mainWindow)
                    return "main";
                if (w == ownerWindow)
                    return "its window";
                return "another window";
            };
            Witness witness(ownerWindow, box->windowHandle(), name);

            way.go(kind, owner, main());
            QCoreApplication::processEvents();

            EXPECT_EQ(witness.seen, way.seen);
            EXPECT_TRUE(box->isVisible()) << "the box went with its window";
            const QWindow *expected = way.then == Then::Main    ? mainWindow.data()
                                      : way.then == Then::Owner ? ownerWindow
                                                                : nullptr;
            EXPECT_EQ(name(box->windowHandle()->transientParent()), name(expected));
            box.reset();
            kind.unloadOwner();
            Forms::DestroyUnloaded();
        }
    }
}

TEST_F(BoxOwners, ABoxOverABoxPassesToTheBoxesWindowThenToTheMainWindow)
{
    // A box opened while another box is up belongs to that box. The first
    // box closes: the second passes to the board; the board goes: to the
    // main window.
    QWidget &board = *Shown<frmplaying>();
    QCoreApplication::processEvents();
    std::unique_ptr<QWidget> first = Modal(
        platform::detail::makeMessageBox(QStringLiteral("You ran out of time"), platform::vbOKOnly, QString(), &board));
    std::unique_ptr<QWidget> second = Modal(platform::detail::makeMessageBox(
        QStringLiteral("Missing file"), platform::vbOKOnly, QString(), first.get()));
    QCoreApplication::processEvents();
    ASSERT_EQ(second->windowHandle()->transientParent(), first->windowHandle());

    first->close();
    EXPECT_EQ(second->windowHandle()->transientParent(), board.windowHandle());
    first.reset();
    Forms::unload<frmplaying>();
    Forms::DestroyUnloaded();
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowHandle()->transientParent(), main().windowHandle());
}

TEST_F(BoxOwners, TheEndMatchBoxPassesToTheMainWindowWhenItsBoardGoes)
{
    for (const bool unloaded : {true, false}) {
        SCOPED_TRACE(unloaded ? "the board unloaded" : "the board hidden");
        QWidget &board = *Shown<frmtictactoe>();
        QCoreApplication::processEvents();
        frmendmatch &box = Forms::get<frmendmatch>();
        box.ShowInFrontOf(&board, QString());
        QCoreApplication::processEvents();
        ASSERT_EQ(box.windowHandle()->transientParent(), board.windowHandle());
        const QPointer<QWindow> mainWindow(main().windowHandle());
        Witness witness(board.windowHandle(), box.windowHandle(), [&](const QWindow *w) {
            return std::string(w == mainWindow ? "main" : w ? "another window" : "nobody");
        });
        if (unloaded) {
            Forms::unload<frmtictactoe>();
            Forms::DestroyUnloaded();
        } else {
            board.hide();
        }
        EXPECT_EQ(witness.seen.front(), "hidden: main");
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(box.windowHandle()->transientParent(), mainWindow.data());
        Forms::unload<frmendmatch>();
        Forms::unload<frmtictactoe>();
        Forms::DestroyUnloaded();
    }
}
