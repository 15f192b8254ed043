// Which window inside the main window is in front: one that opens comes up
// in front of the lobby, active, and stays there when the main window gets
// the focus back, when the lobby is clicked or when another program had the
// focus; one that closes gives the front to the one beneath it.
#include "tests/app/windowowner_fixture.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/cardmatchwords.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmconfig.h"
#include "lobby/frmtrivia.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace windowownertest;

// The session's tests of which window is in front, picked by this name.
class WindowFront : public WindowSession {};

TEST_F(WindowFront, AWindowShownInsideTheMainWindowOpensInFrontOfTheLobbyAndStaysThere)
{
    clearRuleSet();
    for (const WindowRow &row : kInnerWindows) {
        SCOPED_TRACE(row.window);
        ASSERT_NO_FATAL_FAILURE(typeInLobby());
        // A board is up and active, as while a match is played.
        Forms::get<frmplaying>().show();
        QCoreApplication::processEvents();

        QWidget *w = row.open();
        ASSERT_NE(w, nullptr);
        w->show();
        QCoreApplication::processEvents();
        QMdiSubWindow *frame = mdichild::frameOf(w);
        ASSERT_NE(frame, nullptr) << "not inside the main window";
        {
            SCOPED_TRACE("as it opens");
            EXPECT_IN_FRONT(frame);
        }

        // The board closes and the main window has the focus again: the
        // lobby, where the focus was before, does not come up over it.
        Forms::unload<frmplaying>();
        Forms::DestroyUnloaded();
        main().activateWindow();
        ASSERT_TRUE(testutil::waitUntil([this] { return main().isActiveWindow(); }));
        QCoreApplication::processEvents();
        {
            SCOPED_TRACE("with the focus back in the main window");
            EXPECT_IN_FRONT(frame);
        }
        row.close();
        Forms::DestroyUnloaded();
    }
}

namespace {

const WindowRow &InnerWindow(const char *name)
{
    for (const WindowRow &row : kInnerWindows)
        if (std::string(row.window) == name)
            return row;
    throw std::invalid_argument(name);
}

}  // namespace

TEST_F(WindowFront, AnInnerWindowThatClosesGivesTheFrontBackToTheOneBeneathItAndLastToTheLobby)
{
    clearRuleSet();
    // The inner windows a player can have open together, in the order they
    // open; each opens over the ones before it.
    const struct {
        const char *situation;
        std::vector<const char *> stack;
    } rows[] = {
        {"the room list, then the statistics box", {"frmroomlist", "frmplayerstats"}},
        {"the room list, then the table map", {"frmroomlist", "frmgamerooms"}},
        {"the challenge composer, then the statistics box", {"frmtradebox", "frmplayerstats"}},
        {"the rules box, then the waiting box and the statistics box",
         {"frmrulesbox", "frmchallengewaiting", "frmplayerstats"}},
        {"the result box, then the level-up box", {"frmdisplaybox", "frmlevelup"}},
        {"the level-up box, then the result box", {"frmlevelup", "frmdisplaybox, closed by its OK"}},
        {"the room list, then the result box", {"frmroomlist", "frmdisplaybox, closed by its OK"}},
        {"the end-match request over the result box", {"frmdisplaybox", "frmendmatch"}},
        {"the economy boxes", {"frmlottery", "frmgamble", "frmcardmod", "frmth"}},
        {"the admin panel, then its lists", {"frmadmin", "frmbanlist", "frmipcheck"}},
        {"a favourite rules box over the composer", {"frmtradebox", "frmfavrules"}},
    };
    QMdiSubWindow *lobby = mdichild::frameOf(&Forms::get<frmchildchat>());
    for (const auto &row : rows) {
        for (const bool middleFirst : {false, true}) {
            SCOPED_TRACE(std::string(row.situation) + (middleFirst ? ", one beneath the front closing first" : ""));
            ASSERT_NO_FATAL_FAILURE(typeInLobby());
            std::vector<const WindowRow *> open;
            std::vector<QMdiSubWindow *> frames;
            for (const char *name : row.stack) {
                const WindowRow &window = InnerWindow(name);
                QWidget *w = window.open();
                w->show();
                QCoreApplication::processEvents();
                open.push_back(&window);
                frames.push_back(mdichild::frameOf(w));
                ASSERT_NE(frames.back(), nullptr) << name << " is not inside the main window";
            }
            EXPECT_IN_FRONT(frames.back());
            if (middleFirst) {
                // Closing a window that is not in front leaves the front as
                // it is.
                const size_t beneath = open.size() - 2;
                open[beneath]->close();
                open.erase(open.begin() + beneath);
                frames.erase(frames.begin() + beneath);
                QCoreApplication::processEvents();
                EXPECT_IN_FRONT(frames.back());
            }
            while (!open.empty()) {
                SCOPED_TRACE(std::string("closing ") + open.back()->window);
                open.back()->close();
                open.pop_back();
                frames.pop_back();
                QCoreApplication::processEvents();
                EXPECT_IN_FRONT(frames.empty() ? lobby : frames.back());
                // The focus stays there when the main window is activated
                // again.
                QWidget *focus = main().focusWidget();
                EXPECT_TRUE(focus && (frames.empty() ? lobby : frames.back())->isAncestorOf(focus))
                    << "the focus is in " << (focus ? focus->objectName().toStdString() : "nothing");
            }
            Forms::DestroyUnloaded();
        }
    }
}

namespace {

// A click of the left button in the middle of w, as the window system hands
// it to the window that holds w: the press gives the focus to the control
// under it and activates the inner window it lies in.
void Click(QWidget *w)
{
    QWidget *top = w->window();
    const QPoint at = w->mapTo(top, w->rect().center());
    const QWidget *under = top->childAt(at);
    ASSERT_TRUE(under && (under == w || w->isAncestorOf(under)))
        << w->objectName().toStdString() << " is covered where it is clicked";
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// The boxes that stay in front until the player is done with them.
bool StaysInFront(const std::string &window)
{
    for (const char *name : {"frmplayerstats", "frmchallengewaiting", "frmbanlist", "frmipcheck"})
        if (window == name)
            return true;
    return false;
}

}  // namespace

TEST_F(WindowFront, AClickOnTheLobbyGivesItTheFocusButNeverRaisesItOverAnOpenBox)
{
    clearRuleSet();
    frmchildchat &lobby = Forms::get<frmchildchat>();
    QMdiSubWindow *lobbyFrame = mdichild::frameOf(&lobby);
    // Where a player clicks on the lobby: to read the chat, to pick a name,
    // to type.
    const struct {
        const char *where;
        QWidget *clicked;
        QWidget *focus;
    } clicks[] = {
        {"the chat display", lobby.chatin->viewport(), lobby.chatin},
        {"the player list", lobby.playerlist->viewport(), lobby.playerlist},
        {"the chat input", lobby.chatout, lobby.chatout},
    };
    for (const WindowRow &row : kInnerWindows) {
        for (const auto &click : clicks) {
            SCOPED_TRACE(std::string(row.window) + ", a click on " + click.where);
            ASSERT_NO_FATAL_FAILURE(typeInLobby());
            QWidget *w = row.open();
            w->show();
            QCoreApplication::processEvents();
            QMdiSubWindow *frame = mdichild::frameOf(w);
            ASSERT_NE(frame, nullptr);
            ASSERT_EQ(area()->activeSubWindow(), frame);

            ASSERT_NO_FATAL_FAILURE(Click(click.clicked));
            QCoreApplication::processEvents();
            if (StaysInFront(row.window)) {
                // Back in front and active.
                EXPECT_IN_FRONT(frame);
            } else {
                EXPECT_EQ(TopmostShown(area()), frame) << "the lobby rose over the box";
                EXPECT_EQ(area()->activeSubWindow(), lobbyFrame) << "the lobby is not active";
                EXPECT_EQ(main().focusWidget(), click.focus) << "the focus is not where the player clicked";
            }
            row.close();
            Forms::DestroyUnloaded();
        }
    }
}

TEST_F(WindowFront, ABoxKeptInFrontComesBackWhenAnotherWindowInsideTheMainWindowIsActivated)
{
    clearRuleSet();
    // The boxes in the order they open, and the one then activated; the
    // last box that stays in front ends in front.
    const struct {
        const char *situation;
        std::vector<const char *> stack;
        const char *activated;
        const char *front;
    } rows[] = {
        {"the statistics box, then the room list opens", {"frmplayerstats", "frmroomlist"}, "frmroomlist",
         "frmplayerstats"},
        {"the room list clicked under the statistics box", {"frmroomlist", "frmplayerstats"}, "frmroomlist",
         "frmplayerstats"},
        {"the composer clicked under the waiting box", {"frmtradebox", "frmchallengewaiting"}, "frmtradebox",
         "frmchallengewaiting"},
        {"the admin window clicked under the ban list", {"frmadmin", "frmbanlist"}, "frmadmin", "frmbanlist"},
        {"the admin window clicked under the IP check", {"frmadmin", "frmipcheck"}, "frmadmin", "frmipcheck"},
        {"the level-up box clicked under the statistics box", {"frmlevelup", "frmplayerstats"}, "frmlevelup",
         "frmplayerstats"},
        {"the waiting box clicked under the statistics box", {"frmchallengewaiting", "frmplayerstats"},
         "frmchallengewaiting", "frmplayerstats"},
        {"the statistics box clicked under the waiting box", {"frmplayerstats", "frmchallengewaiting"},
         "frmplayerstats", "frmchallengewaiting"},
        {"the ban list clicked under the IP check", {"frmadmin", "frmbanlist", "frmipcheck"}, "frmbanlist",
         "frmipcheck"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.situation);
        ASSERT_NO_FATAL_FAILURE(typeInLobby());
        std::vector<const WindowRow *> open;
        for (const char *name : row.stack) {
            const WindowRow &window = InnerWindow(name);
            window.open()->show();
            QCoreApplication::processEvents();
            open.push_back(&window);
        }
        QMdiSubWindow *activated = mdichild::frameOf(InnerWindow(row.activated).open());
        QMdiSubWindow *front = mdichild::frameOf(InnerWindow(row.front).open());
        ASSERT_TRUE(activated && front);
        // Every window activated from here on, in order.
        std::vector<QMdiSubWindow *> activations;
        const QMetaObject::Connection watch = QObject::connect(
            area(), &QMdiArea::subWindowActivated, [&activations](QMdiSubWindow *w) { activations.push_back(w); });
        area()->setActiveSubWindow(activated);
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        QObject::disconnect(watch);
        EXPECT_IN_FRONT(front);
        // It came back once, and no other box took the front from it again.
        ASSERT_FALSE(activations.empty());
        EXPECT_EQ(activations.front(), activated);
        EXPECT_EQ(std::count(activations.begin(), activations.end(), front), 1) << "back and forth";
        EXPECT_EQ(activations.back(), front);
        while (!open.empty()) {
            open.back()->close();
            open.pop_back();
        }
        Forms::DestroyUnloaded();
    }
}

TEST_F(WindowFront, ASeparateWindowThatSendsThePlayerBackToTheLobbyLeavesTheInnerWindowInFront)
{
    ASSERT_NO_FATAL_FAILURE(typeInLobby());
    QWidget *list = InnerWindow("frmroomlist").open();
    list->show();
    frmbrowser &browser = Forms::get<frmbrowser>();
    browser.show();
    browser.activateWindow();
    ASSERT_TRUE(testutil::waitUntil([&browser] { return browser.isActiveWindow(); }));

    browser.trigger_close_Click();
    Forms::DestroyUnloaded();
    EXPECT_TRUE(testutil::waitUntil([this] { return main().isActiveWindow(); }));
    QCoreApplication::processEvents();
    EXPECT_IN_FRONT(mdichild::frameOf(list));

    // With nothing else inside the main window, the lobby.
    Forms::unload<frmroomlist>();
    QCoreApplication::processEvents();
    EXPECT_IN_FRONT(mdichild::frameOf(&Forms::get<frmchildchat>()));
}

TEST_F(WindowFront, TheResultBoxComesUpInFrontOfTheLobbyAtTheEndOfEveryMatch)
{
    // Each game's board, active as while its match is played.
    const WindowRow boards[] = {
        Window<frmplaying>("Cairnfold"),          Window<frmorrowind>("Orrowind"),
        Window<frmcardwars>("card war"),          Window<frmtictactoe>("tic-tac-toe"),
        Window<frmconnect4>("connect four"),      Window<frmmemory>("memory"),
        Window<frmprs>("paper-rock-scissors"),
    };
    // How a match ends for this player; the opponent leaving is a win.
    const struct {
        const char *end;
        const char *line;
    } ends[] = {
        {"a win", "DISPLAY 1200 10 300 10 6 4 Win 8 3 1 0 Rival 2 0 0"},
        {"a loss", "DISPLAY 1150 -5 292 2 4 6 Loss 7 4 1 0 Rival 0 0 0"},
        {"a draw", "DISPLAY 1175 0 295 5 5 5 Draw 7 3 2 0 Rival 0 0 0"},
        {"a win with a card to take", "DISPLAY 1200 50 300 30 6 4 Win 8 3 1 0 Rival 2 1 1 Blade Ember Frost Gale Husk"},
        {"a loss, the opponent taking", "DISPLAY 1150 -5 292 2 4 6 Loss 7 4 1 0 Rival 0 0 1"},
    };
    for (const WindowRow &board : boards) {
        for (const auto &end : ends) {
            SCOPED_TRACE(std::string(board.window) + ", " + end.end);
            ASSERT_NO_FATAL_FAILURE(typeInLobby());
            QWidget *w = board.open();
            w->show();
            w->activateWindow();
            ASSERT_TRUE(testutil::waitUntil([w] { return w->isActiveWindow(); }));

            cardmatch::display(Forms::get<frmCon>(), QLatin1String(end.line));
            frmdisplaybox *box = Forms::loaded<frmdisplaybox>();
            ASSERT_NE(box, nullptr);
            Forms::DestroyUnloaded();
            // The board is gone: the window manager hands the main window
            // the focus again.
            main().activateWindow();
            ASSERT_TRUE(testutil::waitUntil([this] { return main().isActiveWindow(); }));
            QCoreApplication::processEvents();
            EXPECT_IN_FRONT(mdichild::frameOf(box));

            Forms::unload<frmdisplaybox>();
            Forms::DestroyUnloaded();
        }
    }
}

TEST_F(WindowFront, ABoxKeptInFrontLeavesTheFocusWithAnotherProgramAndComesBackWithTheProgram)
{
    const WindowRow rows[] = {
        Window<frmconfig>("frmconfig"),
        Window<frmtrivia>("frmtrivia"),
        {"frmendmatch, answering an offer",
         [] {
             frmendmatch &box = Forms::get<frmendmatch>();
             box.ShowInFrontOf(nullptr, QString());
             return static_cast<QWidget *>(&box);
         },
         [] { Forms::unload<frmendmatch>(); }},
        Window<frmbanlist>("frmbanlist"),
        Window<frmipcheck>("frmipcheck"),
        Window<frmchallengewaiting>("frmchallengewaiting"),
    };
    for (const WindowRow &row : rows) {
        SCOPED_TRACE(row.window);
        ASSERT_NO_FATAL_FAILURE(typeInLobby());
        QWidget *box = row.open();
        ASSERT_NE(box, nullptr);
        box->show();
        box->activateWindow();
        QMdiSubWindow *frame = mdichild::frameOf(box);
        const auto inFront = [&] {
            return box->isActiveWindow() && (!frame || area()->activeSubWindow() == frame);
        };
        if (!testutil::waitUntil(inFront, 1000))
            GTEST_SKIP() << "this platform plugin does not activate windows";

        // Another program's window takes the focus: the window system names
        // no window of the program's as the active one.
        QWindowSystemInterface::handleWindowActivated(nullptr, Qt::ActiveWindowFocusReason);
        for (int round = 0; round < 10; ++round)
            QCoreApplication::processEvents();
        EXPECT_EQ(QGuiApplication::focusWindow(), nullptr) << "the box took the focus back";
        EXPECT_FALSE(box->isActiveWindow());

        // The person clicks the main window: the box is in front again.
        QWindowSystemInterface::handleWindowActivated(main().windowHandle(), Qt::MouseFocusReason);
        EXPECT_TRUE(testutil::waitUntil(inFront)) << "the box stayed behind";

        row.close();
        Forms::DestroyUnloaded();
    }
}

