#pragma once
// Sponsor panes: the numbered web panes that show the service's sponsor
// pages, and the sponsor browser that reports a click once the advertiser's
// page has been shown for a full minute.
//
// Slots: 1 lobby top banner, 2 lobby bottom banner, 3 card-war board,
// 4 three-by-three board, 5 four-by-four board, 6 tic-tac-toe, 7 memory,
// 8 paper-rock-scissors, 9 skyscraper window. The lobby and the skyscraper
// window are found by name; a board registers its pane and its refresh timer
// when it loads (RegisterSponsorPane) and is forgotten when it goes.
#include <QString>

namespace platform {
class Timer;
class WebPane;
}  // namespace platform

// The sponsor pages on the service's web server.
QString SponsorTopPage();         // /gamefiles/top.shtml
QString SponsorBottomPage();      // /gamefiles/bottom.shtml
QString SponsorSkyscraperPage();  // /gamefiles/skyscraper.shtml
QString SponsorPopupPage();       // /gamefiles/popup.shtml

// The page of a slot's pane: the bottom page for 2 and 4 (a slot other than
// 1 and 3 below 5), the top page for every other slot.
QString SponsorUrl(int slot);

// Loads the slot's page into its pane and switches its window's refresh timer
// on; a slot whose window is not loaded, or an unknown slot, loads nothing.
// Every call counts in glngSponsorRefreshes and puts the lobby input's caret
// at the end. Never throws for a failed load: that only shows an empty page.
void RefreshSponsor(int slot);

// Shows the sponsor browser on an http or https address and starts its full
// minute again. Any other address is refused (nothing opens).
void OpenBrowser(const QString &url);

// A board's pane (slots 3 to 8) with the timer that refreshes it. The board
// calls this when it loads; pane and timer are held weakly, so an unloaded
// board is simply skipped. Other slots are ignored.
void RegisterSponsorPane(int slot, platform::WebPane *pane, platform::Timer *refreshTimer);

// A board's pane (slots 3 to 8) reporting a new title. An empty title does
// nothing; a pane with nothing loaded is loaded again; the slot's own sponsor
// page does nothing; while the click lock gintAdClickLock is held nothing
// happens. Otherwise the board's cycle timer (none for a board without one)
// is switched on, the lock taken, the sponsor browser opened on the pane's
// location and the pane loaded again. No click is counted. A failing step is
// skipped; nothing leaves this function.
void BoardSponsorTitleChange(int slot, platform::WebPane *pane, platform::Timer *cycle, const QString &title);
