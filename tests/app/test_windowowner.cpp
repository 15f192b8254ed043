// The windows of a session stack as a player expects: a window opened
// outside the main window belongs to it (so the window manager keeps it in
// front of the lobby), and a window shown inside the main window comes up in
// front of the lobby, active, and stays there when the main window gets the
// focus back.
#include "admin/frmadmin.h"
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/cardmatchwords.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmfavrules.h"
#include "challenges/frmrulesbox.h"
#include "challenges/frmtradebox.h"
#include "challenges/rules.h"
#include "core/clearplace.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmeditaccount.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/mdichild.h"
#include "core/syshelpers.h"
#include "economy/frmcardinfo.h"
#include "economy/frmcardmod.h"
#include "economy/frmgamble.h"
#include "economy/frmladder.h"
#include "economy/frmlevelup.h"
#include "economy/frmlottery.h"
#include "economy/frmplayerstats.h"
#include "economy/frmth.h"
#include "economy/frmtrading.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmconfig.h"
#include "lobby/frmgamerooms.h"
#include "lobby/frmmsgwind.h"
#include "lobby/frmroomlist.h"
#include "lobby/frmskyscraper.h"
#include "lobby/frmtrivia.h"
#include "lobby/privatemessages.h"
#include "pastimes/frmcustomdlg.h"
#include "pastimes/frmmine.h"
#include "pastimes/frmmp3.h"
#include "pastimes/frmtetris.h"
#include "pastimes/singleplayermenu.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class WindowOwner : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        platform::resetProgramEnded();
        Forms::get<frmCon>();  // the pictures the windows take from it
        logIn();
    }
    void TearDown() override
    {
        UnloadPmWindows();
        Forms::unload<frmselectcards>();
        Forms::unload<frmplaying>();
        Forms::unload<frmchildchat>();
        Forms::unload<frmmenu>();
        Forms::unload<frmCon>();
        Forms::unload<frmmain>();
        Forms::DestroyUnloaded();
        platform::resetProgramEnded();
        gChallengeRuleSet = ChallengeRuleSet();
        ResetGlobals();
    }

    // The main window and the lobby in it, as the end of the login shows
    // them.
    void logIn()
    {
        Forms::get<frmmain>().show();
        Forms::get<frmchildchat>().show();
        QCoreApplication::processEvents();
    }
    // The rule set the rules box and the composer show: cleared, with one
    // rule on.
    static void clearRuleSet()
    {
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        gstrSame = QStringLiteral("1");
    }
    frmmain &main() { return Forms::get<frmmain>(); }
    QMdiArea *area() { return main().mdiArea; }

    // The lobby active in the main window, with the focus in its chat input,
    // as after a player typed a line.
    void typeInLobby()
    {
        frmchildchat &lobby = Forms::get<frmchildchat>();
        main().activateWindow();
        ASSERT_TRUE(testutil::waitUntil([this] { return main().isActiveWindow(); }));
        lobby.chatout->setEnabled(true);
        lobby.chatout->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(area()->activeSubWindow(), mdichild::frameOf(&lobby));
    }

    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;  // no box a window opens waits for an answer
    platform::FakeClockGuard clock;   // no timer of a window runs meanwhile
};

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

std::string text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

template <class W>
QWidget *opened()
{
    return &Forms::get<W>();
}

// A window of a table: how it is opened and unloaded.
struct WindowRow {
    const char *window;
    std::function<QWidget *()> open;
    std::function<void()> close;
};

template <class W>
WindowRow Window(const char *name)
{
    return {name, opened<W>, [] { Forms::unload<W>(); }};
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

namespace {

const WindowRow kInnerWindows[] = {
    {"frmrulesbox",
     [] {
         frmrulesbox &box = Forms::get<frmrulesbox>();
         box.show();
         box.loadrules();
         return static_cast<QWidget *>(&box);
     },
     [] { Forms::unload<frmrulesbox>(); }},
    Window<frmdisplaybox>("frmdisplaybox"),
    {"frmdisplaybox, closed by its OK", opened<frmdisplaybox>,
     [] { Forms::get<frmdisplaybox>().imgokay_Click(); }},
    Window<frmendmatch>("frmendmatch"),
    Window<frmchallengewaiting>("frmchallengewaiting"),
    Window<frmfavrules>("frmfavrules"),
    Window<frmtradebox>("frmtradebox"),
    Window<frmlevelup>("frmlevelup"),
    Window<frmplayerstats>("frmplayerstats"),
    Window<frmroomlist>("frmroomlist"),
    Window<frmgamerooms>("frmgamerooms"),
    Window<frmlottery>("frmlottery"),
    Window<frmcardmod>("frmcardmod"),
    Window<frmgamble>("frmgamble"),
    Window<frmth>("frmth"),
    Window<frmbanlist>("frmbanlist"),
    Window<frmipcheck>("frmipcheck"),
    Window<frmadmin>("frmadmin"),
};

}  // namespace

namespace {

// The shown inner window in front of the others, or nullptr.
QMdiSubWindow *TopmostShown(const QMdiArea *area)
{
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

}  // namespace

// In front of the lobby: the active inner window, the topmost shown one.
#define EXPECT_IN_FRONT(frame)                                                                \
    do {                                                                                      \
        EXPECT_TRUE((frame)->isVisible());                                                    \
        EXPECT_EQ(area()->activeSubWindow(), (frame)) << "not the active inner window";       \
        EXPECT_EQ(TopmostShown(area()), (frame)) << "not the topmost inner window";           \
    } while (false)

TEST_F(WindowOwner, AWindowShownInsideTheMainWindowOpensInFrontOfTheLobbyAndStaysThere)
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

TEST_F(WindowOwner, AnInnerWindowThatClosesGivesTheFrontBackToTheOneBeneathItAndLastToTheLobby)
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

TEST_F(WindowOwner, AClickOnTheLobbyGivesItTheFocusButNeverRaisesItOverAnOpenBox)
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

TEST_F(WindowOwner, ABoxKeptInFrontComesBackWhenAnotherWindowInsideTheMainWindowIsActivated)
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

TEST_F(WindowOwner, ASeparateWindowThatSendsThePlayerBackToTheLobbyLeavesTheInnerWindowInFront)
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

TEST_F(WindowOwner, TheResultBoxComesUpInFrontOfTheLobbyAtTheEndOfEveryMatch)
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

namespace {

// The screens of the tests' desktop (test_main.cpp): the project's own and
// those people have.
const char *const kScreens[] = {"Desk", "1024x768", "1366x768", "1920x1080"};

QScreen *ScreenNamed(const char *name)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

// A rectangle of a widget on the desktop.
QRect OnDesktop(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The lobby's controls a player reaches for while another window is open.
QList<QWidget *> Reached(const frmchildchat &lobby)
{
    return {lobby.chatout,          lobby.Image1,        lobby.imgspawn,       lobby.imgcash,
            lobby.imgfloat,         lobby.imgladder,     lobby.imgmusic,       lobby.imglevelup,
            lobby.imgfont,          lobby.trigger_help,  lobby.trigger_config, lobby.trigger_mystats,
            lobby.trigger_snapshot, lobby.trigger_rooms, lobby.trigger_view,   lobby.trigger_game};
}

// Whether a window of size w fits inside bounds beside, above or below the
// controls (they lie together in one band), gap apart from them.
bool FreePlaceExists(const QRect &bounds, const QList<QWidget *> &controls, const QSize &w, int gap)
{
    QRect band;
    for (const QWidget *c : controls)
        band |= OnDesktop(c);
    band.adjust(-gap, -gap, gap, gap);
    return bounds.right() - band.right() >= w.width() || band.left() - bounds.left() >= w.width() ||
           band.top() - bounds.top() >= w.height() || bounds.bottom() - band.bottom() >= w.height();
}

// Room left for a window of width w beside the lobby, within right.
bool RoomBeside(const QRect &lobby, int right, int w)
{
    return right - lobby.right() >= w;
}

bool Beside(const QRect &lobby, const QRect &r)
{
    return r.left() > lobby.right() || r.right() < lobby.left();
}

// Where a window opened, as a frame on the desktop: wholly inside bounds,
// over none of the lobby's controls wherever a free place exists (a window
// larger than the room beside, above and below them covers the least of them
// it can, not checked here), and beside the lobby where there is room.
void ExpectPlacedClear(const QRect &frame, const QRect &bounds, const frmchildchat &lobby)
{
    EXPECT_TRUE(bounds.contains(frame)) << "at " << text(frame) << ", not all inside " << text(bounds);
    if (FreePlaceExists(bounds, Reached(lobby), frame.size(), 0)) {
        for (const QWidget *control : Reached(lobby)) {
            const QRect r = OnDesktop(control);
            EXPECT_FALSE(frame.intersects(r))
                << "at " << text(frame) << " over " << control->objectName().toStdString() << " at " << text(r);
        }
    }
    const QRect lobbyFrame = OnDesktop(mdichild::frameOf(&lobby));
    if (RoomBeside(lobbyFrame, bounds.right(), frame.width())) {
        EXPECT_TRUE(Beside(lobbyFrame, frame)) << "at " << text(frame) << ", not beside the lobby at "
                                              << text(lobbyFrame);
    }
}

}  // namespace

// The main window maximised on a screen, as the client opens it.
#define MAXIMISE_ON(screenName)                                                                  \
    QScreen *const screen = ScreenNamed(screenName);                                             \
    ASSERT_NE(screen, nullptr) << "the tests' desktop has no screen " << (screenName);           \
    main().setWindowState(Qt::WindowNoState);                                                    \
    main().setScreen(screen);                                                                    \
    main().setGeometry(screen->availableGeometry().adjusted(0, 24, 0, 0));                       \
    main().setWindowState(Qt::WindowMaximized);                                                  \
    ASSERT_TRUE(testutil::waitUntil([&] { return main().screen() == screen && main().isMaximized(); })) \
        << "the main window did not go onto " << (screenName) << ": at " << text(main().geometry())

TEST_F(WindowOwner, TheWindowsPlayedBesideTheLobbyOpenBesideItOrClearOfItsChatInputButtonsAndLinks)
{
    const WindowRow windows[] = {
        Window<frmselectcards>("frmselectcards"), Window<frmplaying>("frmplaying"),
        Window<frmorrowind>("frmorrowind"),       Window<frmcardwars>("frmcardwars"),
        Window<frmtictactoe>("frmtictactoe"),     Window<frmmemory>("frmmemory"),
        Window<frmprs>("frmprs"),                 Window<frmconnect4>("frmconnect4"),
        Window<frmtrading>("frmtrading"),
        {"Tetris (the falling blocks), from the Games menu",
         [] {
             pastimes::SinglePlayerMenu::mnutetris_Click();
             return static_cast<QWidget *>(Forms::loaded<Tetris>());
         },
         [] { Forms::unload<Tetris>(); }},
    };
    frmchildchat &lobby = Forms::get<frmchildchat>();
    for (const char *screenName : kScreens) {
        SCOPED_TRACE(screenName);
        MAXIMISE_ON(screenName);
        const QRect desk = screen->availableGeometry();
        for (const WindowRow &row : windows) {
            SCOPED_TRACE(row.window);
            ASSERT_NO_FATAL_FAILURE(typeInLobby());
            QWidget *w = row.open();
            const QSize size = w->size();
            w->show();
            QCoreApplication::processEvents();
            const QRect frame = w->frameGeometry();
            EXPECT_EQ(w->size(), size) << "resized";
            // Beside the lobby where the screen has room, not below it.
            ExpectPlacedClear(frame, desk, lobby);
            // Where the player puts it, it stays, shown again or not.
            w->move(desk.topLeft() + QPoint(120, 90));
            const QPoint put = w->pos();
            w->hide();
            w->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(w->pos(), put);
            row.close();
            Forms::DestroyUnloaded();
        }
    }
}

namespace {

// The lobby's controls reached between matches: challenging and the shop.
QList<QWidget *> ReachedBetweenMatches(const frmchildchat &lobby)
{
    return {lobby.accept[0], lobby.challenge, lobby.cmdsell, lobby.buy};
}

// What a staff member on duty watches while playing: the request list and
// its Grant and Deny.
QList<QWidget *> Watched(const frmadmin &admin)
{
    return {admin.lstrequests, admin.grant, admin.deny};
}

qint64 CoveredOf(const QList<QWidget *> &controls, const QRect &frame)
{
    qint64 covered = 0;
    for (const QWidget *c : controls) {
        const QRect part = OnDesktop(c).intersected(frame);
        if (!part.isEmpty())
            covered += qint64(part.width()) * part.height();
    }
    return covered;
}

}  // namespace

TEST_F(WindowOwner, WithTheAdminWindowOpenTheWindowsOfAMatchLeaveItsRequestListGrantAndDenyInSight)
{
    const WindowRow windows[] = {
        Window<frmtictactoe>("frmtictactoe"), Window<frmplaying>("frmplaying"),
        Window<frmselectcards>("frmselectcards"), Window<frmtrading>("frmtrading"),
    };
    // Beside the lobby where the screen has room for both; on the smallest
    // screen the admin window sits over the lobby's chat display and the
    // board over the lobby's right side. Either way the staff member playing
    // sees the request list, Grant and Deny.
    const char *const screens[] = {"1024x768", "1366x768", "1920x1080"};
    frmchildchat &lobby = Forms::get<frmchildchat>();
    for (const char *screenName : screens) {
        SCOPED_TRACE(screenName);
        MAXIMISE_ON(screenName);
        const QRect desk = screen->availableGeometry();
        ASSERT_NO_FATAL_FAILURE(typeInLobby());
        frmadmin &admin = Forms::get<frmadmin>();
        admin.show();
        QCoreApplication::processEvents();
        const QRect adminFrame = OnDesktop(mdichild::frameOf(&admin));
        {
            SCOPED_TRACE("the admin window");
            ExpectPlacedClear(adminFrame, OnDesktop(area()->viewport()), lobby);
            // Open for the rest of the run: challenging and the shop stay
            // in reach.
            for (const QWidget *c : ReachedBetweenMatches(lobby))
                EXPECT_FALSE(adminFrame.intersects(OnDesktop(c)))
                    << "at " << text(adminFrame) << " over " << c->objectName().toStdString() << " at "
                    << text(OnDesktop(c));
        }
        for (const WindowRow &window : windows) {
            SCOPED_TRACE(window.window);
            QWidget *w = window.open();
            w->show();
            QCoreApplication::processEvents();
            const QRect frame = w->frameGeometry();
            ExpectPlacedClear(frame, desk, lobby);
            EXPECT_EQ(CoveredOf(Watched(admin), frame), 0)
                << "at " << text(frame) << " over the request list at " << text(OnDesktop(admin.lstrequests))
                << " or Grant and Deny";
            window.close();
            Forms::DestroyUnloaded();
        }
        Forms::unload<frmadmin>();
        Forms::DestroyUnloaded();
    }
}

TEST_F(WindowOwner, TheChallengeBoxOpensBesideTheLobbyOrClearOfItsChatInputButtonsAndLinks)
{
    frmchildchat &lobby = Forms::get<frmchildchat>();
    for (const char *screenName : kScreens) {
        SCOPED_TRACE(screenName);
        MAXIMISE_ON(screenName);
        ASSERT_NO_FATAL_FAILURE(typeInLobby());
        // A challenge came in; the player answers the lobby's picture.
        Forms::get<frmchallenge>();
        lobby.Start_timer();
        lobby.lbltimer->setText(QStringLiteral("14"));
        lobby.accept_Click(1);
        QCoreApplication::processEvents();
        frmchallenge *box = Forms::loaded<frmchallenge>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        ExpectPlacedClear(box->frameGeometry(), screen->availableGeometry(), lobby);
        Forms::unload<frmchallenge>();
        Forms::DestroyUnloaded();
        lobby.Timer1->setEnabled(false);
        lobby.lbltimer->clear();
        SetLobbyActionsEnabled(1);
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

TEST_F(WindowOwner, OnTheScreensPeopleHaveEveryBoxOpensBesideTheLobbyOrClearOfItsControlsInsideTheMainWindow)
{
    clearRuleSet();
    frmchildchat &lobby = Forms::get<frmchildchat>();
    for (const char *screenName : kScreens) {
        SCOPED_TRACE(screenName);
        MAXIMISE_ON(screenName);
        for (const WindowRow &row : kInnerWindows) {
            SCOPED_TRACE(row.window);
            ASSERT_NO_FATAL_FAILURE(typeInLobby());
            // Taken once the main window has settled on the screen.
            const QRect viewport = OnDesktop(area()->viewport());
            QWidget *w = row.open();
            w->show();
            QCoreApplication::processEvents();
            QMdiSubWindow *sub = mdichild::frameOf(w);
            ASSERT_NE(sub, nullptr);
            const QRect frame = OnDesktop(sub);
            ExpectPlacedClear(frame, viewport, lobby);
            // Placed once: where the player puts it, it stays, shown again
            // or not.
            sub->move(10, 10);
            w->hide();
            w->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(sub->pos(), QPoint(10, 10));
            row.close();
            Forms::DestroyUnloaded();
        }
    }
}

TEST_F(WindowOwner, AMainWindowSmallerThanWhatItHoldsScrollsToEveryControl)
{
    // Un-maximised on the small screens; the admin window is the largest box.
    frmchildchat &lobby = Forms::get<frmchildchat>();
    const QSize sizes[] = {{682, 512}, {910, 512}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(text(QRect(QPoint(), size)));
        main().setWindowState(Qt::WindowNoState);
        main().setGeometry(QRect(QPoint(0, 24), size));
        ASSERT_TRUE(testutil::waitUntil([&] { return main().size() == size; }));
        QWidget &admin = Forms::get<frmadmin>();
        admin.show();
        QCoreApplication::processEvents();
        const QWidget *viewport = area()->viewport();
        for (const QWidget *held : {static_cast<QWidget *>(&lobby), &admin}) {
            const QWidget *frame = mdichild::frameOf(held);
            SCOPED_TRACE(held->objectName().toStdString());
            // Scrolled to its end, then to its start, the window shows its
            // far corner, then its near one.
            for (const bool toEnd : {true, false}) {
                for (QScrollBar *bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()})
                    bar->setValue(toEnd ? bar->maximum() : bar->minimum());
                QCoreApplication::processEvents();
                const QPoint corner = toEnd ? frame->geometry().bottomRight() : frame->geometry().topLeft();
                EXPECT_TRUE(viewport->rect().contains(corner))
                    << (toEnd ? "the far" : "the near") << " corner at " << corner.x() << "," << corner.y()
                    << " out of reach of " << text(viewport->rect());
            }
        }
        Forms::unload<frmadmin>();
        Forms::DestroyUnloaded();
    }
}

TEST(ClearPlace, TheLeastCoveringPlaceNearestToWhereTheWindowWouldOpen)
{
    const QRect desk(0, 0, 1280, 1024);
    const QRect chat(8, 430, 480, 70);    // the lobby's input, buttons and links
    const QRect lobby(0, 22, 781, 580);   // the inner window that holds them
    const QRect queue(1072, 560, 125, 170);  // a list watched during matches, beside the lobby
    const struct {
        const char *situation;
        QRect bounds;
        QRect now;
        QList<QRect> keepClear;
        QList<QRect> keepClearNext;
        QList<QRect> preferClear;
        std::optional<QPoint> place;
    } rows[] = {
        {"nothing covered: it stays", desk, QRect(900, 30, 300, 300), {chat}, {}, {lobby}, QPoint(900, 30)},
        {"beside the lobby where the desktop has room", QRect(0, 0, 1920, 1080), QRect(3, 22, 502, 520),
         {chat}, {}, {lobby}, QPoint(781, 22)},
        {"against the right edge, over the lobby's other controls, when only that keeps the chat free", desk,
         QRect(3, 22, 502, 540), {chat}, {}, {lobby}, QPoint(778, 22)},
        {"beside the lobby, not below it, though below is nearer", desk, QRect(3, 22, 502, 400), {chat}, {},
         {lobby}, QPoint(778, 22)},
        {"no room beside the lobby: clear of the chat, reaching as little across the lobby as it can",
         QRect(0, 0, 1280, 1200), QRect(3, 22, 900, 500), {chat}, {}, {lobby}, QPoint(380, 500)},
        {"a desktop too small for a free place: the least covered", QRect(0, 0, 800, 600), QRect(3, 22, 502, 520),
         {chat}, {}, {lobby}, QPoint(298, 22)},
        {"larger than the bounds: nowhere", QRect(0, 0, 400, 400), QRect(3, 22, 502, 520), {chat}, {}, {},
         std::nullopt},
        {"room for both beside the lobby: clear of the watched list too", QRect(0, 0, 1366, 768),
         QRect(0, 0, 502, 520), {chat}, {queue}, {lobby}, QPoint(781, 0)},
        {"a watched list in the way of every place beside the lobby: over the lobby on its near side",
         QRect(0, 0, 1366, 768), QRect(0, 0, 502, 620), {chat}, {queue}, {lobby}, QPoint(570, 0)},
        {"no room for both: never over the chat, over the least of the watched list",
         QRect(0, 0, 1000, 700), QRect(0, 0, 700, 400), {QRect(0, 500, 1000, 100)}, {QRect(600, 0, 400, 300)}, {},
         QPoint(0, 100)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.situation);
        EXPECT_EQ(clearplace::LeastCoveringPlace(row.now, row.bounds, row.keepClear, row.keepClearNext,
                                                 row.preferClear, 8),
                  row.place);
    }
}

TEST_F(WindowOwner, SeeRulesShowsTheWholeRulesBoxBesideTheSelectionOrTheBoard)
{
    // The main window as it is maximised on a 1280 by 1024 desktop.
    main().setWindowState(Qt::WindowNoState);
    main().setGeometry(0, 24, 1280, 976);
    clearRuleSet();
    const struct {
        const char *situation;
        std::function<QWidget *()> open;
        std::optional<QPoint> movedTo;  // where the player put the window
    } rows[] = {
        {"the card selection where it opens", opened<frmselectcards>, std::nullopt},
        {"the card selection in the middle of the lobby", opened<frmselectcards>, QPoint(380, 330)},
        {"the card selection at the bottom right", opened<frmselectcards>, QPoint(770, 640)},
        {"a board", opened<frmplaying>, QPoint(3, 22)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.situation);
        ASSERT_NO_FATAL_FAILURE(typeInLobby());
        QWidget *over = row.open();
        if (row.movedTo)
            over->move(*row.movedTo);
        over->show();
        QCoreApplication::processEvents();

        Forms::get<frmmenu>().mnurules_Click();
        QCoreApplication::processEvents();
        frmrulesbox *box = Forms::loaded<frmrulesbox>();
        ASSERT_NE(box, nullptr);
        QMdiSubWindow *frame = mdichild::frameOf(box);
        ASSERT_NE(frame, nullptr);
        const QRect onScreen(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        const QRect areaOnScreen(area()->viewport()->mapToGlobal(QPoint(0, 0)), area()->viewport()->size());
        EXPECT_FALSE(onScreen.intersects(over->frameGeometry()))
            << "the box at " << text(onScreen) << " under the window at " << text(over->frameGeometry());
        EXPECT_TRUE(areaOnScreen.contains(onScreen))
            << "the box at " << text(onScreen) << " partly outside " << text(areaOnScreen);
        EXPECT_IN_FRONT(frame);

        Forms::unload<frmrulesbox>();
        over->hide();
        Forms::unload<frmselectcards>();
        Forms::unload<frmplaying>();
        Forms::DestroyUnloaded();
    }
}

TEST_F(WindowOwner, ABoxKeptInFrontLeavesTheFocusWithAnotherProgramAndComesBackWithTheProgram)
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
