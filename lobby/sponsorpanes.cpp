// The lobby's sponsor panes: refreshing the two banners, the banner clicks
// with their daily limits, the skyscraper button and the pop-up button.
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmskyscraper.h"
#include "lobby/lobbywords.h"
#include "lobby/sponsor.h"
#include "platform/dialogs.h"

#include <QPointer>

namespace {

constexpr int kTopSlot = 1;
constexpr int kBottomSlot = 2;
constexpr int kSkyscraperSlot = 9;
constexpr int kTimer2ErrorCode = 9;
// A lobby title change counts as a click only after the panes have been
// loaded this often (the first loads are not the player's doing).
constexpr qint64 kCountClicksFromRefresh = 3;
// Banner clicks of the day that still open the browser: counters 0 to 10.
constexpr int kOpenUpTo = 10;
// The bottom banner's counter at which the player is logged off.
constexpr int kBottomBootAt = 20;

const QString kTopBootText = QStringLiteral(
    "You are being booted from the system.  You have clicked the ads 10x and have violated the server limit.  "
    "From now on to the rest of the day, if you click, you will be booted.  The entire chat has been notified that "
    "you have overclicked.  If it continues, you could be banned.");
const QString kBottomBootText = QStringLiteral(
    "You are being booted from the system.  You have clicked the ads 20x and have violated the server limit.  "
    "From now on to the rest of the day, if you click, you will be booted.  The entire chat has been notified that "
    "you have overclicked.  If it continues, you could be banned.");
const QString kBottomWarningText = QStringLiteral(
    "10 is the limit for how many clicks you can have in one day.  You should have already received your GP.  "
    "Please do not click anymore or you could get banned/kicked.");

// Past the limit: the box, then QUIT with the three counters and the end.
// Touches no window of its own: the box lets anything run meanwhile.
void logOffForOverclicking(const QString &text)
{
    IgnoreErrors([&] { platform::MsgBox(text, platform::vbOKOnly, platform::AppTitle()); });
    IgnoreErrors([] { SendLine(QuitLine(false)); });
    ShutDown();
}

}  // namespace

void frmchildchat::wireSponsorPanes()
{
    connect(WebBrowser1, &platform::WebPane::TitleChange, this, &frmchildchat::WebBrowser1_TitleChange);
    connect(WebBrowser2, &platform::WebPane::TitleChange, this, &frmchildchat::WebBrowser2_TitleChange);
    connect(Image1, &ClickLabel::Click, this, [this] { Image1_Click(); });
    connect(imgspawn, &ClickLabel::Click, this, [this] { imgspawn_Click(); });
}

void frmchildchat::Timer2_Timer()
{
    // A failed page load is an empty pane, not a failure; only a fault in the
    // program itself is reported (and switches the timer on no more).
    Trap(kTimer2ErrorCode, [this] {
        RefreshSponsor(kTopSlot);
        RefreshSponsor(kBottomSlot);
        Timer2->setEnabled(true);
    });
}

// The steps both banners share: whether this title change is a click to
// count. It also reloads a pane that has nothing loaded, and takes the click
// lock for the click it lets through. In the banner handlers each step that
// can fail runs on its own: a failing one is skipped and the next still
// runs, so no failure leaves the handler.
static bool countableBannerClick(frmchildchat &lobby, platform::WebPane *pane, int slot, const QString &title,
                                 const QStringList &sponsorPages, QString &location)
{
    if (title.isEmpty())
        return false;
    IgnoreErrors([&] { location = pane->LocationURL(); });
    if (location == platform::WebPane::kNothingLoaded) {
        IgnoreErrors([slot] { RefreshSponsor(slot); });
        return false;
    }
    if (glngSponsorRefreshes < kCountClicksFromRefresh)
        return false;
    if (sponsorPages.contains(location))
        return false;  // the sponsor page itself
    if (gintAdClickLock == 1)
        return false;
    // The lock lasts until tmrcycle's next tick: a running timer keeps its
    // period.
    IgnoreErrors([&] {
        if (!lobby.tmrcycle->Enabled())
            lobby.tmrcycle->setEnabled(true);
    });
    gintAdClickLock = 1;
    return true;
}

void frmchildchat::WebBrowser1_TitleChange(const QString &title)
{
    QString location;
    if (!countableBannerClick(*this, WebBrowser1, kTopSlot, title, {SponsorTopPage()}, location))
        return;
    if (gintTopBannerClicks <= kOpenUpTo) {
        IgnoreErrors([&] { OpenBrowser(location); });
        IgnoreErrors([] { RefreshSponsor(kTopSlot); });
        ++gintTopBannerClicks;
    } else {
        logOffForOverclicking(kTopBootText);
    }
}

void frmchildchat::WebBrowser2_TitleChange(const QString &title)
{
    QString location;
    if (!countableBannerClick(*this, WebBrowser2, kBottomSlot, title, {SponsorPopupPage(), SponsorBottomPage()},
                              location))
        return;
    if (gintBottomBannerClicks <= kOpenUpTo) {
        IgnoreErrors([&] { OpenBrowser(location); });
        IgnoreErrors([] { RefreshSponsor(kBottomSlot); });
        ++gintBottomBannerClicks;
    } else if (gintBottomBannerClicks == kBottomBootAt) {
        IgnoreErrors([] { RefreshSponsor(kBottomSlot); });
        logOffForOverclicking(kBottomBootText);
    } else {
        IgnoreErrors([] { platform::MsgBox(kBottomWarningText, platform::vbOKOnly, platform::AppTitle()); });
        ++gintBottomBannerClicks;
    }
}

void frmchildchat::Image1_Click()
{
    // The skyscraper window on or off.
    frmskyscraper *sky = Forms::loaded<frmskyscraper>();
    if (sky && sky->isVisible()) {
        sky->tmrskyscraper->setEnabled(false);
        Forms::unload<frmskyscraper>();
        return;
    }
    Forms::get<frmskyscraper>().show();
    RefreshSponsor(kSkyscraperSlot);
}

void frmchildchat::imgspawn_Click()
{
    if (!imgspawn->isEnabled())
        return;  // off until the next tmrpopup tick
    imgspawn->setEnabled(false);
    WebBrowser2->Navigate(SponsorPopupPage());
    SendLine(QStringLiteral("POPUP"));
    // Running since load: its period is not started again.
    if (!tmrpopup->Enabled())
        tmrpopup->setEnabled(true);
    Pause(1);
    // The bottom banner goes back to its sponsor page (the lobby may have
    // gone during the pause: RefreshSponsor only looks it up).
    RefreshSponsor(kBottomSlot);
}

// INTCHECK: the server has counted the banner clicks so far; counting starts
// again.
void lobby::intcheck(frmCon &, const QString &)
{
    gintTopBannerClicks = 0;
    gintBottomBannerClicks = 0;
}
