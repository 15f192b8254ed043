// The tray window: its menu's pages, the leaving rules with and without a
// connection, and a desktop without a notification area.
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmsystray.h"
#include "platform/program.h"
#include "platform/shell.h"
#include "platform/version.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/scriptedserver.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

class SystrayTest : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        // The fixture's settings plus the version and the fan site.
        folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + web.baseUrl().toLatin1() +
                                         "\r\nPartnerSite=http://fans.example.org/vq/"
                                         "\r\nPartnerName=Vale Quarter\r\n");
        // Sounds are on in the option files before and after login.
        gstrNick = QStringLiteral("alice");
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
        previousOpener = platform::setShellOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        Forms::unload<frmsystray>();
        platform::setShellOpener(previousOpener);
        FrmConTest::TearDown();
    }

    testsupport::ScriptedServer server;
    QStringList opened;
    std::function<bool(const QUrl &)> previousOpener;
};

TEST_F(SystrayTest, LoadsHiddenWithItsMenuWhetherOrNotTheDesktopHasATray)
{
    folder.write("settings.ini", "[Settings]\r\nVersion=8.2.109\r\nPartnerName=Vale Quarter\r\n");
    frmsystray &tray = Forms::get<frmsystray>();
    EXPECT_FALSE(tray.isVisible());
    // Offscreen there is no notification area: the window loads all the same.
    EXPECT_EQ(tray.TrayIcon != nullptr, QSystemTrayIcon::isSystemTrayAvailable());
    if (tray.TrayIcon) {
        EXPECT_EQ(tray.TrayIcon->toolTip(), QStringLiteral("Corvanth ") + platform::BuiltVersion());
        EXPECT_EQ(tray.TrayIcon->contextMenu(), tray.mPopUp);
    }
    // The program's own version, whatever an older settings.ini says.
    EXPECT_EQ(TrayTip(), QStringLiteral("Corvanth ") + platform::BuiltVersion());
    EXPECT_NE(platform::BuiltVersion(), QStringLiteral("8.2.109"));

    QStringList captions;
    for (QAction *a : tray.mPopUp->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, QStringList({"Show Corvanth", "Exit Corvanth", "-", "Corvanth Playing Decks",
                                     "Corvanth Forums", "Corvanth Website", "-", "Vale Quarter"}));

    // A single click on the icon does nothing.
    tray.TrayIcon_Activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_EQ(gintSessionState, 0);
}

TEST_F(SystrayTest, PageItemsOpenTheirAddressesThroughTheShell)
{
    frmsystray &tray = Forms::get<frmsystray>();
    const QString base = web.baseUrl();
    const struct {
        QAction *frmsystray::*item;
        QString address;
    } cases[] = {
        {&frmsystray::mnucdecks, base + "/support.php3?area=decks"},
        {&frmsystray::mnuforums, base + "/forums/Ultimate.cgi?action=intro"},
        {&frmsystray::mnuwebsite, base + "/"},
        {&frmsystray::mnuvq, "http://fans.example.org/vq/"},
    };
    for (const auto &c : cases) {
        opened.clear();
        (tray.*c.item)->trigger();
        EXPECT_EQ(opened, QStringList{c.address}) << c.address.toStdString();
    }
}

TEST_F(SystrayTest, ExitWhileConnectedAsksTheServerAndWaitsForItsAnswer)
{
    frmCon &con = connectTo(server);
    Forms::get<frmchildchat>();
    gintSessionState = 1;
    gintTopBannerClicks = 2;
    gintBottomBannerClicks = 1;
    glngAdminMinutes = 5;

    Forms::get<frmsystray>().mnucexit->trigger();

    EXPECT_EQ(gintSessionState, 2);
    EXPECT_TRUE(server.expectLine(QStringLiteral("QUIT 2 1 5 1")));
    EXPECT_TRUE(played(27));
    // The program ends only on the server's QUITOKAY.
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::programEnded());
    EXPECT_NE(Forms::loaded<frmsystray>(), nullptr);
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckConnected);
}

TEST_F(SystrayTest, ExitInTheLobbyWithTheConnectionGoneEndsTheProgram)
{
    Forms::get<frmchildchat>();
    gintSessionState = 1;
    Forms::get<frmsystray>().mnucexit->trigger();

    EXPECT_EQ(gintSessionState, 2);
    EXPECT_TRUE(played(27));
    EXPECT_TRUE(testutil::waitUntil([] { return platform::programEnded(); }));
    // The shut-down unloads the lobby and the tray window itself.
    EXPECT_EQ(Forms::loaded<frmsystray>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmchildchat>(), nullptr);
}

TEST_F(SystrayTest, ExitBeforeLoginOnlyMarksTheQuitAndPlaysTheSound)
{
    // Start window, no connection yet: its Quit button is the way out.
    gstrNick.clear();
    folder.write("config/.kvc", "[Options]\r\nSounds=1\r\n");
    Forms::get<frmsystray>().mnucexit->trigger();

    EXPECT_EQ(gintSessionState, 2);
    EXPECT_TRUE(played(27));
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::programEnded());
    EXPECT_NE(Forms::loaded<frmsystray>(), nullptr);
}

}  // namespace
