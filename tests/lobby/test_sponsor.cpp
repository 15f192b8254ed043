#include "lobby/sponsor.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmskyscraper.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "platform/shell.h"
#include "platform/webpane.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/testutil.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

using platform::WebPane;
using testsupport::ScriptedServer;

namespace {

QByteArray Html(const QByteArray &title, const QByteArray &body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

const char *const kTopBoot = "You have clicked the ads 10x";
const char *const kBottomBoot = "You have clicked the ads 20x";
const char *const kBottomWarning = "10 is the limit for how many clicks you can have in one day.";

class Sponsor : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("skins/browser.jpg", frmcontest::TinyJpeg());
        folder.write("skins/skyscraper.jpg", frmcontest::TinyJpeg());
        for (const char *path :
             {"/gamefiles/top.shtml", "/gamefiles/bottom.shtml", "/gamefiles/skyscraper.shtml", "/gamefiles/popup.shtml"})
            web.setRoute(path, Html("Sponsor", "<a href=\"/ad.html\">Our sponsor</a>"), 200, "text/html");
        web.setRoute("/ad.html", Html("Advertiser", "<p>Buy things</p>"), 200, "text/html");
        web.setRoute("/other-ad.html", Html("Other advertiser", "<p>Buy more</p>"), 200, "text/html");
        previousOpener = platform::setShellOpener([this](const QUrl &u) {
            shellOpened << u.toString();
            return true;
        });
    }

    void TearDown() override
    {
        Forms::unload<frmbrowser>();
        Forms::unload<frmskyscraper>();
        platform::setShellOpener(previousOpener);
        FrmConTest::TearDown();
    }

    QString page(const QString &path) const { return web.baseUrl() + path; }

    // Runs act (which starts a load in pane) and waits until the pane's
    // handlers have seen the title change, and the reload they may have
    // started has ended as well. A handler may unload the pane's window.
    void settle(WebPane *pane, const std::function<void()> &act)
    {
        QPointer<WebPane> guard(pane);
        auto changes = std::make_shared<int>(0);
        QObject::connect(pane, &WebPane::TitleChange, pane, [changes] { ++*changes; });
        act();
        ASSERT_TRUE(testutil::waitUntil([&] { return *changes >= 1 || !guard; }, 10000));
        if (guard && guard->Busy()) {
            ASSERT_TRUE(testutil::waitUntil([&] { return *changes >= 2 || !guard; }, 10000));
        }
    }

    // The player clicks an advertisement in the pane: it leaves the sponsor
    // page for the advertiser's.
    void clickAd(WebPane *pane, const QString &path = "/ad.html")
    {
        settle(pane, [&] { pane->Navigate(page(path)); });
    }

    bool boxShown(const char *text) const
    {
        for (const platform::DialogRecord &r : boxes.records())
            if (r.text.contains(QLatin1String(text)))
                return true;
        return false;
    }

    // True when nothing was sent since the last line taken: a marker line is
    // the next one the server gets.
    bool nothingSent(frmCon &con, ScriptedServer &server)
    {
        con.SendToServer("MARK");
        return server.nextLine() == "MARK";
    }

    QStringList shellOpened;
    std::function<bool(const QUrl &)> previousOpener;
};

TEST_F(Sponsor, EachSlotHasItsPageOnTheServiceWebServer)
{
    const QString top = page("/gamefiles/top.shtml");
    const QString bottom = page("/gamefiles/bottom.shtml");
    const struct {
        int slot;
        QString url;
    } cases[] = {{1, top}, {2, bottom}, {3, top}, {4, bottom}, {5, top}, {6, top}, {7, top}, {8, top}, {9, top}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(SponsorUrl(c.slot), c.url);
    }
    EXPECT_EQ(SponsorSkyscraperPage(), page("/gamefiles/skyscraper.shtml"));
    EXPECT_EQ(SponsorPopupPage(), page("/gamefiles/popup.shtml"));
}

TEST_F(Sponsor, ShowingTheLobbyGivesBothBannersTheirPagesAtOnce)
{
    frmchildchat &lobby = Forms::get<frmchildchat>();
    lobby.show();
    ASSERT_TRUE(testutil::waitUntil([&] {
        return lobby.WebBrowser1->LocationURL() == page("/gamefiles/top.shtml") &&
               lobby.WebBrowser2->LocationURL() == page("/gamefiles/bottom.shtml") && !lobby.WebBrowser1->Busy() &&
               !lobby.WebBrowser2->Busy();
    }, 10000));
    EXPECT_EQ(glngSponsorRefreshes, 2);
    EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
    EXPECT_EQ(gintTopBannerClicks, 0);
    EXPECT_EQ(gintBottomBannerClicks, 0);
}

TEST_F(Sponsor, RefreshLoadsTheSlotsPaneSwitchesItsTimerOnAndAlwaysCounts)
{
    // A closed lobby is never opened by a refresh; the call still counts.
    RefreshSponsor(1);
    EXPECT_FALSE(Forms::isLoaded<frmchildchat>());
    EXPECT_EQ(glngSponsorRefreshes, 1);

    frmchildchat &lobby = Forms::get<frmchildchat>();
    frmskyscraper &sky = Forms::get<frmskyscraper>();
    // Two boards' panes with their refresh timers.
    WebPane cairnfold, tictactoe;
    platform::Timer cairnfoldTimer, tictactoeTimer;
    cairnfoldTimer.setInterval(30000);
    tictactoeTimer.setInterval(30000);
    RegisterSponsorPane(4, &cairnfold, &cairnfoldTimer);
    RegisterSponsorPane(6, &tictactoe, &tictactoeTimer);

    const struct {
        int slot;
        WebPane *pane;
        platform::Timer *timer;
        QString url;
    } cases[] = {
        {1, lobby.WebBrowser1, lobby.Timer2, page("/gamefiles/top.shtml")},
        {2, lobby.WebBrowser2, lobby.Timer2, page("/gamefiles/bottom.shtml")},
        {4, &cairnfold, &cairnfoldTimer, page("/gamefiles/bottom.shtml")},
        {6, &tictactoe, &tictactoeTimer, page("/gamefiles/top.shtml")},
        {9, sky.WebBrowser1, sky.tmrskyscraper, page("/gamefiles/skyscraper.shtml")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        c.timer->setEnabled(false);
        const qint64 before = glngSponsorRefreshes;
        settle(c.pane, [&] { RefreshSponsor(c.slot); });
        EXPECT_EQ(c.pane->LocationURL(), c.url);
        EXPECT_TRUE(c.timer->Enabled());
        EXPECT_EQ(glngSponsorRefreshes, before + 1);
    }

    // Slots without a pane navigate nothing but still count, and leave the
    // lobby input's caret at the end of its text.
    lobby.chatout->setText("hello");
    const QStringList requests = web.requests();
    for (int slot : {11, 0, -1, 3, 5, 7, 8}) {
        SCOPED_TRACE(slot);
        lobby.chatout->setCursorPosition(0);
        const qint64 before = glngSponsorRefreshes;
        RefreshSponsor(slot);
        EXPECT_EQ(glngSponsorRefreshes, before + 1);
        EXPECT_EQ(lobby.chatout->cursorPosition(), 5);
        EXPECT_FALSE(cairnfold.Busy());
        EXPECT_FALSE(tictactoe.Busy());
        EXPECT_FALSE(lobby.WebBrowser1->Busy());
        EXPECT_FALSE(lobby.WebBrowser2->Busy());
        EXPECT_FALSE(sky.WebBrowser1->Busy());
    }
    EXPECT_EQ(web.requests(), requests);

    // A board that has gone is skipped.
    {
        auto gone = std::make_unique<WebPane>();
        RegisterSponsorPane(7, gone.get(), nullptr);
    }
    RefreshSponsor(7);
    EXPECT_EQ(web.requests(), requests);
}

TEST_F(Sponsor, ADeeplyNestedBannerShowsWhatFitsAndTheClientKeepsAnswering)
{
    // 30,000 tables in cells, under the pane's size cap: this page used to
    // stop the client and, minutes later, overflow its stack.
    const QByteArray deepPage = Html("Deep", "<p>Welcome</p>" + QByteArray("<table><tr><td>").repeated(30000) + "deep");
    ASSERT_LT(deepPage.size(), WebPane::kMaxPageBytes);
    web.setRoute("/gamefiles/top.shtml", deepPage, 200, "text/html");
    ScriptedServer server;
    frmCon &con = connectTo(server);
    frmchildchat &lobby = Forms::get<frmchildchat>();
    lobby.show();
    ASSERT_TRUE(testutil::waitUntil([&] {
        return lobby.WebBrowser1->LocationURL() == page("/gamefiles/top.shtml") && !lobby.WebBrowser1->Busy();
    }, 30000));
    EXPECT_TRUE(lobby.WebBrowser1->toPlainText().contains("Welcome"));
    EXPECT_FALSE(lobby.WebBrowser1->toPlainText().contains("deep")) << "past what a pane shows";

    server.sendLine("PING");
    EXPECT_TRUE(server.expectLine("PING"));
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckConnected);
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(Sponsor, LobbyTimerRefreshesBothBannersAndAFailedLoadDoesNotEndTheSession)
{
    ScriptedServer server;
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmchildchat &lobby = Forms::get<frmchildchat>();

    clock->advance(25000);
    ASSERT_TRUE(testutil::waitUntil([&] {
        return lobby.WebBrowser1->LocationURL() == page("/gamefiles/top.shtml") &&
               lobby.WebBrowser2->LocationURL() == page("/gamefiles/bottom.shtml");
    }));
    EXPECT_EQ(glngSponsorRefreshes, 2);
    EXPECT_TRUE(lobby.Timer2->Enabled());

    // The web server is gone: the panes end empty, and nothing else happens.
    const testutil::RefusingPort refusing;
    const QString dead = QStringLiteral("http://127.0.0.1:%1").arg(refusing.port());
    folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + dead.toLatin1() + "\r\n");
    clock->advance(25000);
    ASSERT_TRUE(testutil::waitUntil([&] {
        return lobby.WebBrowser1->LocationURL() == dead + "/gamefiles/top.shtml" &&
               lobby.WebBrowser2->LocationURL() == dead + "/gamefiles/bottom.shtml";
    }));
    EXPECT_TRUE(lobby.WebBrowser1->toPlainText().trimmed().isEmpty());
    EXPECT_EQ(glngSponsorRefreshes, 4);
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    EXPECT_EQ(con.Winsock.State(), platform::Winsock::sckConnected);
    EXPECT_TRUE(lobby.Timer2->Enabled());
    EXPECT_TRUE(nothingSent(con, server));
}

TEST_F(Sponsor, TitleChangesThatCountNoClick)
{
    frmchildchat &lobby = Forms::get<frmchildchat>();
    auto nothingCounted = [&] {
        EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
        EXPECT_EQ(gintTopBannerClicks, 0);
        EXPECT_EQ(gintBottomBannerClicks, 0);
    };

    // An empty title, and a title change before any page was loaded (that
    // one loads the pane's page).
    lobby.WebBrowser1_TitleChange(QString());
    EXPECT_EQ(glngSponsorRefreshes, 0);
    settle(lobby.WebBrowser2, [&] { lobby.WebBrowser2_TitleChange("Sponsor"); });
    EXPECT_EQ(glngSponsorRefreshes, 1);
    EXPECT_EQ(lobby.WebBrowser2->LocationURL(), page("/gamefiles/bottom.shtml"));
    nothingCounted();

    // Before the third refresh an advertisement does not count.
    glngSponsorRefreshes = 2;
    clickAd(lobby.WebBrowser1);
    clickAd(lobby.WebBrowser2);
    nothingCounted();
    EXPECT_EQ(gintAdClickLock, 0);

    // The sponsor pages themselves, the pop-up page in the bottom banner
    // included.
    glngSponsorRefreshes = 3;
    const struct {
        WebPane *pane;
        const char *path;
    } ownPages[] = {{lobby.WebBrowser1, "/gamefiles/top.shtml"},
                    {lobby.WebBrowser2, "/gamefiles/bottom.shtml"},
                    {lobby.WebBrowser2, "/gamefiles/popup.shtml"}};
    for (const auto &c : ownPages) {
        SCOPED_TRACE(c.path);
        clickAd(c.pane, c.path);
        nothingCounted();
        EXPECT_EQ(gintAdClickLock, 0);
    }

    // Two clicks within one lock period count once; the second leaves the
    // advertiser's page in the pane.
    clickAd(lobby.WebBrowser1);
    EXPECT_EQ(gintTopBannerClicks, 1);
    EXPECT_EQ(gintAdClickLock, 1);
    Forms::unload<frmbrowser>();
    clickAd(lobby.WebBrowser1, "/other-ad.html");
    EXPECT_EQ(gintTopBannerClicks, 1);
    EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
    EXPECT_EQ(lobby.WebBrowser1->LocationURL(), page("/other-ad.html"));
    // The lock ends with the lobby's next tmrcycle tick.
    lobby.tmrcycle_Timer();
    clickAd(lobby.WebBrowser1);
    EXPECT_EQ(gintTopBannerClicks, 2);
}

struct LimitCase {
    const char *name;
    int slot;          // 1 top, 2 bottom
    int startCount;    // the banner's clicks of the day so far
    int clicks;
    int opens;         // clicks that opened the sponsor browser
    int warnings;      // clicks that only warned
    int logOffAt;      // the click that logs off, 0 for none
    const char *quit;  // the QUIT line then
    int endCount;      // the counter after the clicks when not logged off
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SponsorLimits : public Sponsor, public ::testing::WithParamInterface<LimitCase> {};

const LimitCase kLimitCases[] = {
    {"TopOpensElevenThenLogsOff", 1, 0, 12, 11, 0, 12, "QUIT 11 0 7", 0},
    {"TopStartingAtElevenLogsOffAtOnce", 1, 11, 1, 0, 0, 1, "QUIT 11 0 7", 0},
    {"BottomOpensElevenWarnsNineLogsOffAtTheTwentyFirst", 2, 0, 21, 11, 9, 21, "QUIT 0 20 7", 0},
    {"BottomStartingAtTwentyFiveOnlyWarns", 2, 25, 3, 0, 3, 0, "", 28},
};

TEST_P(SponsorLimits, BannerClicksOfTheDay)
{
    const LimitCase &c = GetParam();
    ScriptedServer server;
    frmCon &con = connectTo(server);
    QPointer<frmchildchat> lobby = &Forms::get<frmchildchat>();
    WebPane *pane = c.slot == 1 ? lobby->WebBrowser1 : lobby->WebBrowser2;
    int &counter = c.slot == 1 ? gintTopBannerClicks : gintBottomBannerClicks;
    counter = c.startCount;
    glngAdminMinutes = 7;
    glngSponsorRefreshes = 3;

    int opens = 0;
    int warnings = 0;
    for (int click = 1; click <= c.clicks; ++click) {
        SCOPED_TRACE(click);
        gintAdClickLock = 0;  // a tmrcycle tick between the clicks
        Forms::unload<frmbrowser>();
        boxes.clear();
        clickAd(pane);
        if (click == c.logOffAt) {
            ASSERT_EQ(boxes.records().size(), 1u);
            EXPECT_TRUE(boxShown(c.slot == 1 ? kTopBoot : kBottomBoot));
            EXPECT_EQ(boxes.records()[0].title, platform::AppTitle());
            EXPECT_EQ(boxes.records()[0].style, platform::vbOKOnly);
            EXPECT_TRUE(server.expectLine(QString::fromLatin1(c.quit)));
            EXPECT_TRUE(platform::programEnded());
            EXPECT_TRUE(Forms::isGone(lobby.data()));
            EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
            break;
        }
        ASSERT_FALSE(platform::programEnded());
        const bool opened = Forms::isLoaded<frmbrowser>();
        const bool warned = boxShown(kBottomWarning);
        EXPECT_NE(opened, warned) << "each counted click either opens or warns";
        EXPECT_EQ(boxes.records().size(), warned ? 1u : 0u);
        if (warned) {
            EXPECT_EQ(boxes.records()[0].title, platform::AppTitle());
        }
        opens += opened;
        warnings += warned;
        EXPECT_EQ(counter, c.startCount + click);
    }
    EXPECT_EQ(opens, c.opens);
    EXPECT_EQ(warnings, c.warnings);
    if (c.logOffAt == 0) {
        EXPECT_EQ(counter, c.endCount);
        EXPECT_FALSE(platform::programEnded());
        EXPECT_TRUE(nothingSent(con, server));
    }
}

INSTANTIATE_TEST_SUITE_P(Lobby, SponsorLimits, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase> &info) { return info.param.name; });

TEST_F(Sponsor, OpenedBrowserShowsTheAdvertisersPage)
{
    glngSponsorRefreshes = 3;
    frmchildchat &lobby = Forms::get<frmchildchat>();
    clickAd(lobby.WebBrowser1);
    frmbrowser *browser = Forms::loaded<frmbrowser>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), "Corvanth Browser");
    EXPECT_TRUE(browser->isVisible());
    ASSERT_TRUE(testutil::waitUntil([&] { return browser->WebBrowser1->LocationURL() == page("/ad.html"); }));
    EXPECT_TRUE(browser->WebBrowser1->toPlainText().contains("Buy things"));
    // And the banner is back on its sponsor page.
    EXPECT_EQ(lobby.WebBrowser1->LocationURL(), page("/gamefiles/top.shtml"));
}

TEST_F(Sponsor, ClickIsReportedOnlyAfterAFullMinuteOfEachPage)
{
    ScriptedServer server;
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);

    // Closed at 59 seconds: nothing.
    OpenBrowser(page("/ad.html"));
    ASSERT_TRUE(Forms::isLoaded<frmbrowser>());
    clock->advance(59000);
    EXPECT_EQ(Forms::loaded<frmbrowser>()->timeleft->value(), 1);
    EXPECT_TRUE(nothingSent(con, server));
    Forms::loaded<frmbrowser>()->trigger_close_Click();
    EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
    clock->advance(5000);
    EXPECT_TRUE(nothingSent(con, server));

    // Kept 60 seconds: exactly one CLICK.
    OpenBrowser(page("/ad.html"));
    clock->advance(59000);
    EXPECT_TRUE(nothingSent(con, server));
    clock->advance(1000);
    EXPECT_TRUE(server.expectLine("CLICK"));
    EXPECT_EQ(Forms::loaded<frmbrowser>()->timeleft->value(), 0);
    clock->advance(120000);
    EXPECT_TRUE(nothingSent(con, server));

    // The browser still open after its CLICK: the next page needs its own
    // full minute.
    OpenBrowser(page("/other-ad.html"));
    clock->advance(59000);
    EXPECT_TRUE(nothingSent(con, server));
    clock->advance(1000);
    EXPECT_TRUE(server.expectLine("CLICK"));

    // A new page half-way through starts the minute again.
    OpenBrowser(page("/ad.html"));
    clock->advance(30000);
    OpenBrowser(page("/other-ad.html"));
    clock->advance(59000);
    EXPECT_TRUE(nothingSent(con, server));
    clock->advance(1000);
    EXPECT_TRUE(server.expectLine("CLICK"));
    EXPECT_TRUE(nothingSent(con, server));
}

TEST_F(Sponsor, BrowserOpensOnlyWebAddresses)
{
    for (const char *address : {"file:///etc/hostname", "javascript:alert(1)", "mailto:a@b.example", "ad.html", ""}) {
        SCOPED_TRACE(address);
        OpenBrowser(QString::fromLatin1(address));
        EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
    }
    OpenBrowser(page("/ad.html"));
    EXPECT_TRUE(Forms::isLoaded<frmbrowser>());
}

TEST_F(Sponsor, SkyscraperButtonTogglesTheWindowAndItsClicksGoToTheDesktopBrowser)
{
    platform::FakeClockGuard clock;
    frmchildchat &lobby = Forms::get<frmchildchat>();
    glngSponsorRefreshes = 3;

    lobby.Image1_Click();
    frmskyscraper *sky = Forms::loaded<frmskyscraper>();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->isVisible());
    EXPECT_EQ(sky->windowTitle(), "Skyscraper Ad");
    EXPECT_TRUE(sky->tmrskyscraper->Enabled());
    EXPECT_EQ(sky->tmrskyscraper->Interval(), 30000);
    EXPECT_EQ(glngSponsorRefreshes, 4);
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return sky->WebBrowser1->LocationURL() == page("/gamefiles/skyscraper.shtml"); }));
    EXPECT_TRUE(shellOpened.isEmpty());

    // An advertisement: the desktop's browser, the pane back to its page, no
    // counter, no lock, no sponsor browser.
    clickAd(sky->WebBrowser1);
    EXPECT_EQ(shellOpened, QStringList({page("/ad.html")}));
    EXPECT_EQ(sky->WebBrowser1->LocationURL(), page("/gamefiles/skyscraper.shtml"));
    EXPECT_EQ(gintTopBannerClicks, 0);
    EXPECT_EQ(gintAdClickLock, 0);
    EXPECT_FALSE(Forms::isLoaded<frmbrowser>());

    // Its timer reloads the page every 30 seconds.
    auto skyscraperLoads = [&] { return web.requests().count("GET /gamefiles/skyscraper.shtml"); };
    const qsizetype before = skyscraperLoads();
    clock->advance(29999);
    EXPECT_EQ(skyscraperLoads(), before);
    clock->advance(1);
    EXPECT_TRUE(testutil::waitUntil([&] { return skyscraperLoads() == before + 1; }));

    lobby.Image1_Click();
    EXPECT_FALSE(Forms::isLoaded<frmskyscraper>());
}

TEST_F(Sponsor, PopupButtonShowsThePopupPageSendsPopupAndComesBackWithTheTimer)
{
    ScriptedServer server;
    platform::FakeClockGuard clock;
    frmCon &con = connectTo(server);
    frmchildchat &lobby = Forms::get<frmchildchat>();
    glngSponsorRefreshes = 3;
    const qint64 popupDue = lobby.tmrpopup->dueAt();
    const qint64 refreshDue = lobby.Timer2->dueAt();

    // Half-way through the button's one-second pause the pop-up page is
    // being asked for.
    bool popupAsked = false;
    platform::Timer probe;
    probe.setInterval(500);
    probe.onTick = [&] {
        probe.setEnabled(false);
        popupAsked = testutil::waitUntil([&] { return web.requests().contains("GET /gamefiles/popup.shtml"); });
    };
    probe.setEnabled(true);

    lobby.imgspawn_Click();
    EXPECT_TRUE(popupAsked);
    EXPECT_TRUE(server.expectLine("POPUP"));
    EXPECT_FALSE(lobby.imgspawn->isEnabled());
    EXPECT_EQ(lobby.tmrpopup->dueAt(), popupDue) << "the running timers' periods are not started again";
    EXPECT_EQ(lobby.Timer2->dueAt(), refreshDue);
    // A second later the banner is back on its page.
    EXPECT_EQ(glngSponsorRefreshes, 4);
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return lobby.WebBrowser2->LocationURL() == page("/gamefiles/bottom.shtml") && !lobby.WebBrowser2->Busy(); }));

    // Off until the timer's tick.
    lobby.imgspawn_Click();
    EXPECT_TRUE(nothingSent(con, server));
    EXPECT_EQ(glngSponsorRefreshes, 4);
    clock->advance(popupDue - clock->steadyMs());
    EXPECT_TRUE(lobby.imgspawn->isEnabled());
    EXPECT_EQ(gintBottomBannerClicks, 0);
}

}  // namespace

TEST_F(Sponsor, ABoardPaneOpensTheAdvertiserOncePerLockAndCountsNothing)
{
    platform::Timer refresh, cycle;
    WebPane pane;
    RegisterSponsorPane(4, &pane, &refresh);
    auto titleChanges = [&] { BoardSponsorTitleChange(4, &pane, &cycle, pane.LocationURL()); };
    QObject::connect(&pane, &WebPane::TitleChange, &pane, titleChanges);

    // Nothing loaded yet: the pane gets its own page, which opens nothing.
    settle(&pane, [&] { BoardSponsorTitleChange(4, &pane, &cycle, "x"); });
    EXPECT_EQ(pane.LocationURL(), SponsorUrl(4));
    EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
    EXPECT_EQ(gintAdClickLock, 0);
    BoardSponsorTitleChange(4, &pane, &cycle, QString());
    EXPECT_FALSE(cycle.Enabled());

    // An advertisement opens the browser, takes the lock, starts the cycle
    // timer and puts the sponsor page back; no banner click is counted.
    clickAd(&pane);
    EXPECT_TRUE(Forms::isLoaded<frmbrowser>());
    EXPECT_EQ(gintAdClickLock, 1);
    EXPECT_TRUE(cycle.Enabled());
    EXPECT_EQ(pane.LocationURL(), SponsorUrl(4));
    EXPECT_EQ(gintTopBannerClicks + gintBottomBannerClicks, 0);

    // While the lock holds, another advertisement opens nothing.
    Forms::unload<frmbrowser>();
    clickAd(&pane, "/other-ad.html");
    EXPECT_FALSE(Forms::isLoaded<frmbrowser>());
    EXPECT_EQ(pane.LocationURL(), page("/other-ad.html"));
}
