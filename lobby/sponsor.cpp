#include "lobby/sponsor.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/windowowner.h"
#include "lobby/frmbrowser.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmskyscraper.h"
#include "platform/timer.h"
#include "platform/webpane.h"

#include <QPointer>
#include <QUrl>

#include <array>

namespace {

constexpr int kFirstBoardSlot = 3;
constexpr int kLastBoardSlot = 8;
constexpr int kSkyscraperSlot = 9;

// The boards' panes and refresh timers, by slot. Held weakly: a board that
// unloads leaves its entry empty.
struct BoardPane {
    QPointer<platform::WebPane> pane;
    QPointer<platform::Timer> refreshTimer;
};

std::array<BoardPane, kLastBoardSlot + 1> &boardPanes()
{
    static std::array<BoardPane, kLastBoardSlot + 1> panes;
    return panes;
}

QString page(const char *path)
{
    return ServiceWebServer() + QLatin1String(path);
}

}  // namespace

QString SponsorTopPage()
{
    return page("/gamefiles/top.shtml");
}

QString SponsorBottomPage()
{
    return page("/gamefiles/bottom.shtml");
}

QString SponsorSkyscraperPage()
{
    return page("/gamefiles/skyscraper.shtml");
}

QString SponsorPopupPage()
{
    return page("/gamefiles/popup.shtml");
}

QString SponsorUrl(int slot)
{
    if (slot != 1 && slot != 3 && slot < 5)
        return SponsorBottomPage();
    return SponsorTopPage();
}

void RegisterSponsorPane(int slot, platform::WebPane *pane, platform::Timer *refreshTimer)
{
    if (slot < kFirstBoardSlot || slot > kLastBoardSlot)
        return;
    boardPanes()[slot] = BoardPane{pane, refreshTimer};
}

void RefreshSponsor(int slot)
{
    // Windows are only looked up, never opened: a pane whose window is
    // closed has nothing to show.
    platform::WebPane *pane = nullptr;
    platform::Timer *refreshTimer = nullptr;
    QString address;
    if (slot == 1 || slot == 2) {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
            pane = slot == 1 ? lobby->WebBrowser1 : lobby->WebBrowser2;
            refreshTimer = lobby->Timer2;
        }
        address = SponsorUrl(slot);
    } else if (slot >= kFirstBoardSlot && slot <= kLastBoardSlot) {
        pane = boardPanes()[slot].pane.data();
        refreshTimer = boardPanes()[slot].refreshTimer.data();
        address = SponsorUrl(slot);
    } else if (slot == kSkyscraperSlot) {
        if (frmskyscraper *sky = Forms::loaded<frmskyscraper>()) {
            pane = sky->WebBrowser1;
            refreshTimer = sky->tmrskyscraper;
        }
        address = SponsorSkyscraperPage();
    }
    // A page that cannot be loaded ends as an empty page, never as a failure.
    if (pane)
        pane->Navigate(address);
    // Switched on; a timer already running keeps its period.
    if (refreshTimer && !refreshTimer->Enabled())
        refreshTimer->setEnabled(true);

    ++glngSponsorRefreshes;
    MoveLobbyCaretToEnd();
}

void OpenBrowser(const QString &url)
{
    if (!platform::WebPane::IsWebAddress(QUrl(url.trimmed(), QUrl::StrictMode)))
        return;
    frmbrowser &browser = Forms::get<frmbrowser>();
    windowowner::BringToFront(&browser);
    browser.WebBrowser1->Navigate(url);
    // Every page is shown a full minute before its click counts, the first
    // and every later one alike.
    browser.intSecondsLeft = frmbrowser::kShowSeconds;
    browser.timeleft->setValue(frmbrowser::kShowSeconds);
    browser.countdown->setEnabled(true);
}

void BoardSponsorTitleChange(int slot, platform::WebPane *pane, platform::Timer *cycle, const QString &title)
{
    if (title.isEmpty() || !pane)
        return;
    QString location;
    IgnoreErrors([&] { location = pane->LocationURL(); });
    if (location == platform::WebPane::kNothingLoaded) {
        IgnoreErrors([slot] { RefreshSponsor(slot); });
        return;
    }
    if (location == SponsorUrl(slot) || gintAdClickLock == 1)
        return;
    // The lock lasts until the board's cycle timer ticks (it has no handler
    // of its own); a board without one keeps the lock until something else
    // frees it.
    IgnoreErrors([cycle] {
        if (cycle)
            cycle->setEnabled(true);
    });
    gintAdClickLock = 1;
    IgnoreErrors([&] { OpenBrowser(location); });
    IgnoreErrors([slot] { RefreshSponsor(slot); });
}
