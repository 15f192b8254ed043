// Where a window opens: beside the lobby where the screen has room,
// otherwise clear of the lobby's chat input, buttons and links and of what
// a staff member watches, wholly on the screen, and where the player puts it
// afterwards it stays; a main window smaller than what it holds scrolls to
// all of it.
#include "tests/app/windowowner_fixture.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "challenges/frmchallenge.h"
#include "core/clearplace.h"
#include "core/syshelpers.h"
#include "economy/frmtrading.h"
#include "pastimes/frmtetris.h"
#include "pastimes/singleplayermenu.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace windowownertest;

// The session's tests of where a window opens, picked by this name.
class WindowPlaces : public WindowSession {};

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

TEST_F(WindowPlaces, TheWindowsPlayedBesideTheLobbyOpenBesideItOrClearOfItsChatInputButtonsAndLinks)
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

TEST_F(WindowPlaces, WithTheAdminWindowOpenTheWindowsOfAMatchLeaveItsRequestListGrantAndDenyInSight)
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

TEST_F(WindowPlaces, TheChallengeBoxOpensBesideTheLobbyOrClearOfItsChatInputButtonsAndLinks)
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

TEST_F(WindowPlaces, OnTheScreensPeopleHaveEveryBoxOpensBesideTheLobbyOrClearOfItsControlsInsideTheMainWindow)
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

TEST_F(WindowPlaces, AMainWindowSmallerThanWhatItHoldsScrollsToEveryControl)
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

TEST_F(WindowPlaces, SeeRulesShowsTheWholeRulesBoxBesideTheSelectionOrTheBoard)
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
