// Which window owns which: a window opened outside the main window belongs
// to it, so the window manager keeps it in front of the lobby, offers
// neither minimise nor maximise, and comes back with the main window from
// being minimised; a box belongs to the window it was opened from.
#include "tests/app/windowowner_fixture.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "challenges/frmchallenge.h"
#include "core/frmeditaccount.h"
#include "economy/frmcardinfo.h"
#include "economy/frmladder.h"
#include "economy/frmtrading.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmconfig.h"
#include "lobby/frmmsgwind.h"
#include "lobby/frmskyscraper.h"
#include "lobby/frmtrivia.h"
#include "pastimes/frmcustomdlg.h"
#include "pastimes/frmmine.h"
#include "pastimes/frmmp3.h"
#include "pastimes/frmtetris.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"

#include <QMessageBox>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace windowownertest;

// The session's tests of which window owns which, picked by this name.
class WindowOwner : public WindowSession {};

namespace {

// The owner the window manager is told of, and whether the X11 platform
// writes it: Qt's X11 backend sets WM_TRANSIENT_FOR only for windows of a
// dialog-like type, never for a plain Qt::Window.
const QWindow *ownerOf(const QWidget *w)
{
    return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
}
bool ownerReachesTheWindowManager(const QWidget *w)
{
    return w->windowHandle() && w->windowHandle()->type() != Qt::Window;
}

const WindowRow kSeparateWindows[] = {
    Window<frmselectcards>("frmselectcards"),
    Window<frmplaying>("frmplaying"),
    Window<frmorrowind>("frmorrowind"),
    Window<frmcardwars>("frmcardwars"),
    Window<frmtictactoe>("frmtictactoe"),
    Window<frmmemory>("frmmemory"),
    Window<frmprs>("frmprs"),
    Window<frmconnect4>("frmconnect4"),
    Window<frmchallenge>("frmchallenge"),
    Window<frmtrading>("frmtrading"),
    Window<frmladder>("frmladder"),
    Window<frmconfig>("frmconfig"),
    Window<frmbrowser>("frmbrowser"),
    {"frmMsgWind", [] { return static_cast<QWidget *>(PmWindow(OpenPmWindow(QStringLiteral("Partner")))); },
     UnloadPmWindows},
    Window<frmtrivia>("frmtrivia"),
    Window<frmMp3>("frmMp3"),
    Window<Tetris>("Tetris"),
    Window<frmCustomDlg>("frmCustomDlg"),
    Window<frmeditaccount>("frmeditaccount"),
    Window<frmskyscraper>("frmskyscraper"),
    Window<frmcardinfo>("frmcardinfo"),
    // Taken out of the main window to stand in front of a board.
    {"frmendmatch (in front of a board)",
     [] {
         frmendmatch &box = Forms::get<frmendmatch>();
         box.ShowInFrontOf(nullptr, QString());
         return static_cast<QWidget *>(&box);
     },
     [] { Forms::unload<frmendmatch>(); }},
};

}  // namespace

TEST_F(WindowOwner, EverySeparateWindowOfTheSessionBelongsToTheMainWindowButTheMinesweeper)
{
    for (const WindowRow &row : kSeparateWindows) {
        SCOPED_TRACE(row.window);
        QWidget *w = row.open();
        ASSERT_NE(w, nullptr);
        w->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->isWindow());
        EXPECT_EQ(ownerOf(w), main().windowHandle());
        EXPECT_TRUE(ownerReachesTheWindowManager(w));
        // Hidden and shown again, it still belongs to the main window.
        w->hide();
        w->show();
        EXPECT_EQ(ownerOf(w), main().windowHandle());
        row.close();
    }

    // The minesweeper is a window of its own, owned by nothing.
    frmmine &mine = Forms::get<frmmine>();
    mine.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(ownerOf(&mine), nullptr);
    EXPECT_EQ(mine.windowHandle()->type(), Qt::Window);
    Forms::unload<frmmine>();
}

TEST_F(WindowOwner, NoSeparateWindowOffersMinimiseOrMaximise)
{
    // What each separate window's title bar shows. None offers minimise or
    // maximise: the X11 platform writes the window's own hints into the
    // Motif hints (a window that customises its title bar gets only the
    // functions it names, so no minimise or maximise), and the window
    // managers that follow them (metacity, xfwm4) show neither button.
    struct Hints {
        const char *window;
        bool titleBar;
    };
    std::vector<Hints> expected;
    for (const WindowRow &row : kSeparateWindows)
        expected.push_back({row.window, std::string(row.window) != "frmcardinfo"});
    const WindowRow mine = Window<frmmine>("frmmine");
    expected.push_back({mine.window, true});
    std::vector<const WindowRow *> rows;
    for (const WindowRow &row : kSeparateWindows)
        rows.push_back(&row);
    rows.push_back(&mine);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]->window);
        QWidget *w = rows[i]->open();
        w->show();
        QCoreApplication::processEvents();
        ASSERT_NE(w->windowHandle(), nullptr);
        // The window's own flags and those its native window was given.
        for (const Qt::WindowFlags flags : {w->windowFlags(), w->windowHandle()->flags()}) {
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << "offers minimise";
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << "offers maximise";
            const bool frameless = flags & Qt::FramelessWindowHint;
            EXPECT_EQ(!frameless, expected[i].titleBar);
            // A plain window that does not customise its title bar gets
            // every button from the platform.
            if (!frameless && (flags & Qt::WindowType_Mask) == Qt::Window) {
                EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "the default title bar buttons";
            }
        }
        rows[i]->close();
        Forms::DestroyUnloaded();
    }
}

TEST_F(WindowOwner, BoxesKeepTheWindowTheyWereOpenedFromAndOtherwiseBelongToTheMainWindow)
{
    QWidget &board = Forms::get<frmplaying>();
    board.show();
    QCoreApplication::processEvents();
    const struct {
        const char *box;
        QWidget *openedFrom;
        const QWindow *owner;
    } rows[] = {
        {"a box opened from a board", &board, board.windowHandle()},
        {"a box opened while no window of the program is active", nullptr, main().windowHandle()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.box);
        const std::unique_ptr<QMessageBox> box =
            platform::detail::makeMessageBox(QStringLiteral("Text"), platform::vbOKOnly, QString(), row.openedFrom);
        box->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(ownerOf(box.get()), row.owner);
        box->hide();
    }
}

TEST_F(WindowOwner, AWindowOutlivingTheMainWindowKeepsNoOwnerAndTheNextMainWindowOwnsIt)
{
    // Nothing refers to a main window that is gone (the sanitizer build
    // checks the memory); a new main window owns the window again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QWidget &board = Forms::get<frmplaying>();
        board.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(ownerOf(&board), main().windowHandle());

        Forms::unload<frmchildchat>();
        Forms::unload<frmmain>();
        board.hide();
        board.show();  // while the main window waits to be destroyed
        Forms::DestroyUnloaded();
        EXPECT_EQ(ownerOf(&board), nullptr);
        board.hide();
        board.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(ownerOf(&board), nullptr);
        board.hide();

        logIn();
        board.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(ownerOf(&board), main().windowHandle());
        Forms::unload<frmplaying>();
        Forms::DestroyUnloaded();
    }
}

TEST_F(WindowOwner, TheMainWindowAndTheWindowsItOwnsComeBackTogetherFromBeingMinimised)
{
    // Some window managers minimise an owned window and the main window
    // together, whatever the hints say; nothing may stay out of sight.
    const struct {
        const char *restored;
        bool mainRestored;
    } rows[] = {{"the main window", true}, {"the board", false}};
    main().setWindowState(Qt::WindowMaximized);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.restored);
        QWidget &board = Forms::get<frmtictactoe>();
        board.show();
        QCoreApplication::processEvents();
        main().setWindowState(main().windowState() | Qt::WindowMinimized);
        board.setWindowState(board.windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(testutil::waitUntil([&] { return main().isMinimized() && board.isMinimized(); }));

        QWidget &restored = row.mainRestored ? static_cast<QWidget &>(main()) : board;
        restored.setWindowState(restored.windowState() & ~Qt::WindowMinimized);
        EXPECT_TRUE(testutil::waitUntil([&] { return !main().isMinimized() && !board.isMinimized(); }))
            << "the main window " << (main().isMinimized() ? "stayed" : "came back") << " minimised, the board "
            << (board.isMinimized() ? "stayed" : "came back");
        // As it was before: maximised.
        EXPECT_TRUE(main().isMaximized());
        Forms::unload<frmtictactoe>();
        Forms::DestroyUnloaded();
    }
}
