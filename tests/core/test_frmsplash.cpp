// The program's frame: the splash that hands over to the start window, the
// main window that only ShutDown closes, the translucent window painting and
// the menu window's items that the lobby-action switch touches.
#include "startwindow_fixture.h"

#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/frmsplash.h"
#include "core/session.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "platform/clock.h"
#include "platform/colors.h"

#include <QCloseEvent>
#include <QMdiArea>

using startwindowtest::StartWindowTest;

class SplashTest : public StartWindowTest {
protected:
    void TearDown() override
    {
        // Also runs when the splash has already closed itself, so unloading a form that is not
        // loaded must do nothing. It keeps a test that stops halfway from leaving the splash to
        // the next one.
        Forms::unload<frmsplash>();
        StartWindowTest::TearDown();
    }
};

TEST_F(SplashTest, ClearsOldServerListsThenOpensTheStartWindowAfterSixSeconds)
{
    folder.write("skins/splash.jpg", frmcontest::TinyJpeg());
    // The names mark the edges of the pattern: "tmpx.ini" goes although no number follows, while
    // "TMP3.ini" stays because the case counts and "tmp5.txt" because of its ending.
    for (const char *name : {"tmp1.ini", "tmp29999.ini", "tmpx.ini", "data.ini", "color.ini", "TMP3.ini",
                             "tmp5.txt"})
        folder.write(name, "[Servers]\r\n");
    // Installed before the splash is loaded, so that its timers run on this clock and the steps
    // below hit the exact millisecond.
    platform::FakeClockGuard clock;
    frmsplash &splash = Forms::get<frmsplash>();
    splash.show();
    EXPECT_EQ(splash.lblloading->text(), "Loading");

    clock->advance(750);
    EXPECT_EQ(splash.lblloading->text(), "") << "blinks every 750 ms";
    clock->advance(750);
    EXPECT_EQ(splash.lblloading->text(), "Loading");

    // The two blinks took 1500 ms, so this stops 1 ms short of the clean-up. The old lists must go
    // before the start window opens and writes its own under the same kind of name.
    clock->advance(499);  // 1.999 s
    EXPECT_TRUE(folder.exists("tmp1.ini"));
    clock->advance(1);  // 2 s
    for (const char *gone : {"tmp1.ini", "tmp29999.ini", "tmpx.ini"})
        EXPECT_FALSE(folder.exists(gone)) << gone;
    for (const char *kept : {"data.ini", "color.ini", "TMP3.ini", "tmp5.txt"})
        EXPECT_TRUE(folder.exists(kept)) << kept;

    clock->advance(3999);  // 5.999 s
    EXPECT_FALSE(Forms::isLoaded<frmstart>());
    EXPECT_TRUE(Forms::isLoaded<frmsplash>());
    clock->advance(1);  // 6 s
    // Has to come before Forms::get, which would load the window itself and hide a splash that
    // never opened it.
    ASSERT_TRUE(Forms::isLoaded<frmstart>());
    EXPECT_TRUE(Forms::get<frmstart>().isVisible());
    EXPECT_EQ(gridItems(Forms::get<frmstart>()), QStringList{"Practice"});
    EXPECT_FALSE(Forms::isLoaded<frmsplash>()) << "the splash closes itself";
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(SplashTest, ShutDownClosesTheSplashAndTheMainWindow)
{
    // Called for the loading alone; ShutDown has to find both forms by itself.
    Forms::get<frmsplash>();
    Forms::get<frmmain>();
    ShutDown();
    EXPECT_FALSE(Forms::isLoaded<frmsplash>());
    EXPECT_FALSE(Forms::isLoaded<frmmain>());
    EXPECT_TRUE(platform::programEnded());
}

// Closing and unloading are different things here: a close request is refused and the program goes
// on, while unloading the form is what marks the program as ended.
TEST(MainWindow, RefusesToBeClosedAndEndsTheProgramWhenUnloaded)
{
    platform::resetProgramEnded();
    frmmain &main = Forms::get<frmmain>();
    EXPECT_EQ(main.windowTitle(), "Corvanth");
    EXPECT_NE(qobject_cast<QMdiArea *>(main.centralWidget()), nullptr);
    main.show();
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);

    // A new event counts as accepted, so finding it not accepted proves that the window turned it
    // down.
    QCloseEvent request;
    QCoreApplication::sendEvent(&main, &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(platform::programEnded());

    Forms::unload<frmmain>();
    EXPECT_TRUE(platform::programEnded());
    platform::resetProgramEnded();
}

namespace {

// Replaces the desktop capture for one test.
class DesktopGrab {
public:
    // setDesktopGrabber hands back the grabber it replaces, which the destructor puts in again. A
    // grabber that captures locals by reference needs them declared before this object, so that
    // they outlive it.
    explicit DesktopGrab(DesktopGrabber g) : m_previous(setDesktopGrabber(std::move(g))) {}
    ~DesktopGrab() { setDesktopGrabber(m_previous); }

private:
    DesktopGrabber m_previous;
};

// Reads the picture set as the window's background brush, not the painted screen. It suits a
// window with a textured background; a plain colour has no texture to read.
QColor BackgroundAt(const QWidget &w, int x, int y)
{
    return w.palette().brush(QPalette::Window).texture().toImage().pixelColor(x, y);
}

}  // namespace

TEST(MakeFormTranslucent, MasksTheDesktopUnderTheWindowWithTheColour)
{
    QRect asked;
    DesktopGrab grab([&](const QRect &area) {
        asked = area;
        QPixmap desktop(area.size());
        desktop.fill(QColor(0x12, 0x34, 0xF6));
        return desktop;
    });
    QWidget w;
    w.setGeometry(40, 30, 120, 80);
    const QRect area = w.geometry();

    // Zero asks for the default colour, which is written back through the reference.
    long colour = 0;
    MakeFormTranslucent(&w, colour);
    EXPECT_EQ(colour, platform::RGB(0, 0, 200)) << "the default is handed back";
    EXPECT_EQ(asked, area);
    EXPECT_TRUE(w.isVisible());
    // The mask is a bitwise AND for each channel: 0xF6 is 246, and 246 & 200 = 192. Red and green
    // meet a zero in the default colour and vanish.
    EXPECT_EQ(BackgroundAt(w, 5, 5), QColor(0, 0, 0xF6 & 200));
    EXPECT_EQ(w.windowOpacity(), 1.0);

    long green = platform::RGB(0, 255, 0);
    // The desktop is copied anew for the second call. Masking the first result, which has no green
    // left, would give 0 instead of 0x34.
    MakeFormTranslucent(&w, green);
    EXPECT_EQ(green, platform::RGB(0, 255, 0));
    EXPECT_EQ(BackgroundAt(w, 5, 5), QColor(0, 0x34, 0));
}

TEST(MakeFormTranslucent, WithoutADesktopCopyTheWindowIsTintedAndSeeThrough)
{
    // A null pixmap stands for a desktop that cannot be copied. The colour then becomes a plain
    // background, and the see-through look comes from the window's opacity.
    DesktopGrab grab([](const QRect &) { return QPixmap(); });
    QWidget w;
    w.resize(100, 60);
    MakeFormTranslucent(&w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_LT(w.windowOpacity(), 1.0);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0, 0, 200));
}

// The switch has to work while no menu exists, so it must ask whether the form is loaded before it
// touches the items; fetching the form would create it.
TEST(MenuWindow, LobbyActionSwitchTouchesOnlyALoadedMenu)
{
    ResetGlobals();
    SetLobbyActionsEnabled(0);
    EXPECT_FALSE(Forms::isLoaded<frmmenu>()) << "switching never opens the menu window";

    frmmenu &menu = Forms::get<frmmenu>();
    EXPECT_EQ(menu.mnunewdeckhotkey->text(), "Get New Deck");
    EXPECT_EQ(menu.mnumaketrade->text(), "Negotiate a Trade");
    EXPECT_EQ(menu.mnufusecards->text(), "Fuse Cards");
    EXPECT_TRUE(menu.mnuawayon->isCheckable());
    EXPECT_TRUE(menu.mnuawayoff->isCheckable());
    SetLobbyActionsEnabled(0);
    for (QAction *a : {menu.mnunewdeckhotkey, menu.mnumaketrade, menu.mnufusecards})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(menu.mnuawayon->isEnabled()) << "only the three lobby actions";
    SetLobbyActionsEnabled(1);
    for (QAction *a : {menu.mnunewdeckhotkey, menu.mnumaketrade, menu.mnufusecards})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    Forms::unload<frmmenu>();
    ResetGlobals();
}
