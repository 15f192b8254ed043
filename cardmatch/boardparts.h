#pragma once
// What the match windows (the boards, card selection, the side games and the
// challenge box) build alike: their window frame, their timers, the black
// card lists, and the boards' per-second turn countdown that forfeits the
// match when it runs out. Each window keeps its own controls, names and
// report codes; these only spare it the steps that are the same everywhere.
#include "core/windowparts.h"

#include <QString>

class QFrame;
class QLabel;
class QWidget;
namespace platform {
class Timer;
class WebPane;
}  // namespace platform

// SetupMatchWindow, MakeNamedTimer and MakeBlackList serve lobby windows
// too; they live in core/windowparts.h.

// A board's sponsor strip: Frame1, borderless, at the place given in twips,
// holding WebBrowser1 larger than it and moved up, so that only a strip of
// the page shows; the pane without scroll bars and with its "Win Tokens"
// tooltip. The board connects the pane's title change.
struct SponsorStrip {
    QFrame *Frame1 = nullptr;
    platform::WebPane *WebBrowser1 = nullptr;
};
SponsorStrip MakeSponsorStrip(QWidget *board, int left, int top, int width, int height);

// --- The turn countdown ----------------------------------------------------------
// A board counts the seconds of the own turn in `seconds`, ticks with a
// 1000 ms timer and writes the seconds into a label (kept out of sight on
// every board; only its time-up text matters).

// The longest turn the countdown shows; any other count is the turn's end.
constexpr int kLongestTurnSeconds = 180;

// seconds := from, and the timer ticks every second.
void StartTurnCountdown(int &seconds, int from, platform::Timer *timer);
// The timer off with interval 0, the label emptied; the count is left.
void StopTurnCountdown(platform::Timer *timer, QLabel *timeleft);
// One tick, reported under reportCode when a step fails: a second less, the
// timer re-armed; while 1 to kLongestTurnSeconds are left the label shows
// them and events run. Else the turn has run out and with it the match: the
// label says time is up, the timer stops, the idle chat line and QUIT go out
// (the server answers the QUIT) and the forfeit box is shown.
void TurnCountdownTick(int reportCode, int &seconds, platform::Timer *timer, QLabel *timeleft);

// The chat line a turn time-out sends before QUIT. It names three minutes
// whatever the limit was.
QString IdleChatLine();
