#pragma once
// What the four side-game boards (tic-tac-toe, memory, paper-rock-scissors,
// connect four) share: the window frame, the seats and turn markers with the
// click rule, the 180-second turn countdown with its forfeit, the end-match
// trigger, the sponsor pane, and the refusal of an acceptance that comes for a
// challenge this player has withdrawn.
//
// A board derives from SideGameFrame, describes itself in a FrameLook, builds
// its cells in its constructor and calls LoadFrame() from its Form_Load and
// UnloadFrame() from its Form_Unload. The server decides every move; a board
// only shows what the lines say and sends the player's clicks.
//
// A board that is not loaded is never opened by a turn or move line: only the
// acceptance (and the challenger's opening word) opens one, so a late line
// after the result or after a refused acceptance changes nothing.
#include "lobby/frmchildchat.h"  // ClickLabel
#include "platform/timer.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class frmCon;

namespace platform {
class WebPane;
}

namespace sidegames {

// 1 when this client is the challenger (frmCon.creator checked), else 2; read
// afresh at every use, never kept.
int OwnPlayerNumber();

// How a board looks and what it has of the frame. Positions in twips.
struct FrameLook {
    const char *name = "";          // object name: the window's name
    const char *caption = "";
    int width = 7500;               // outer size
    int height = 7485;
    bool placedByWindows = false;   // else at 45, 330
    const char *background = "skins/playingboard.jpg";
    QPoint marker1;                 // playerturn(1), 705 x 435
    QPoint marker2;                 // playerturn(2)
    QRect endMatch;                 // trigger_endmatch
    const char *endMatchId = nullptr;  // "tictactoe", ...; none: the trigger has no click action
    int sponsorSlot = 0;            // 6, 7, 8; 0: no sponsor pane
    QRect sponsorFrame;             // Frame1
    bool cycleTimer = true;         // tmrcycle beside the pane (paper-rock-scissors has none)
    bool turnCountdown = false;     // Timerints, TimerTurn and timeleft
    QPoint countdownAt;             // timeleft, 285 x 150
    int countdownErrorCode = 0;     // the code a failing countdown tick reports
};

class SideGameFrame : public QWidget {
    Q_OBJECT
public:
    explicit SideGameFrame(const FrameLook &look);
    ~SideGameFrame() override;

    const FrameLook &look() const { return m_look; }

    // --- Frame controls -------------------------------------------------------
    QLabel *playerturn[3] = {};        // [1] and [2]: the turn markers, hidden at first
    ClickLabel *trigger_endmatch = nullptr;
    QPixmap emptyimage;                // the empty picture a free cell gets
    // Sponsor pane (boards with a slot only, else nullptr).
    QFrame *Frame1 = nullptr;
    platform::WebPane *WebBrowser1 = nullptr;
    platform::Timer *Timer2 = nullptr;     // 30 s: the pane refreshed
    platform::Timer *tmrcycle = nullptr;   // 10 s, no tick of its own
    // Turn countdown (tic-tac-toe and memory only, else nullptr).
    int Timerints = 0;                     // seconds left of the own turn
    platform::Timer *TimerTurn = nullptr;  // 1 s
    QLabel *timeleft = nullptr;            // out of view, beyond the lower right edge

    // --- Load and unload ------------------------------------------------------
    // The frame's part of Form_Load: background, marker pictures, the hand
    // pointer on the end-match trigger, the sponsor pane loaded and its timer
    // on. A missing picture leaves that control plain: the board still plays.
    void LoadFrame();
    // The frame's part of Form_Unload: every timer off, the count cleared, and
    // this player free for challenges again (gintBusy 0).
    void UnloadFrame();
    // A board without load or unload steps of its own takes these.
    void Form_Load() { LoadFrame(); }
    void Form_Unload() { UnloadFrame(); }

    // Gives a control the program's hand pointer.
    static void SetHandCursor(QWidget *control);

    // --- Turns and clicks -----------------------------------------------------
    // A turn line's mover: "1" shows playerturn(1) and hides playerturn(2),
    // "2" the reverse; the mover is returned. Anything else changes nothing
    // and returns 0.
    int ShowTurnMarkers(const QString &mover);
    // The whole turn line of tic-tac-toe and memory: markers, then the turn
    // clock started on the mover's client and stopped on the other; an
    // unknown mover only shows the board. The board is shown.
    void TurnLine(const QString &mover);
    // The click rule's first half: the own marker is visible.
    bool OwnMarkerVisible() const;
    // A click that counts: the own marker hidden before the move is sent, so
    // a second click cannot send it again. The window may be gone on return
    // (a line handled while sending closed it): false then.
    bool SendMove(const QString &line);

    // --- Turn clock -------------------------------------------------------------
    // The 180-second countdown of tic-tac-toe and memory; a board with a clock
    // of its own (connect four) overrides both.
    virtual void StartTurnClock();
    virtual void StopTurnClock();
    void TimerTurn_Timer();

    // --- Close -------------------------------------------------------------------
    // The window system's close is offered while it takes the board away:
    // once the board's match is over (an agreed stalemate leaves the board
    // open), never while it runs. A board opens for its match without it.
    void OfferCloseAsMatchStands();

    // --- End match and sponsor --------------------------------------------------
    void trigger_endmatch_Click();
    void Timer2_Timer();
    void WebBrowser1_TitleChange(const QString &title);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FrameLook m_look;
    QPixmap m_background;
};

// The two score labels of a board that counts points, as sent, each sized to
// its text.
void ShowScores(QLabel *player1, QLabel *player2, const QString &score1, const QString &score2);

// Every loaded side-game board's turn clock stopped: an agreed stalemate
// leaves these boards open, and an abandoned clock would later forfeit.
void StopSideGameTurnClocks();

// Every loaded side-game board offers the window system's close, or takes it
// back, as its match now stands: called where the match flags are cleared
// (ClearMatchVariables) or a side match is marked running.
void OfferBoardClosesAsMatchesStand();

// A side match starts or goes on with this kind's flag (its running value,
// -1): a board of the kind left open by an agreed stalemate takes back its
// close.
void MarkSideMatchRunning(int &matchFlag);

// An acceptance of a side-game challenge arrived after this player withdrew
// it (gintChallengeCancelled 1): "AUTODECLINE 12 <kept opponent>", the match
// state cleared, the lobby actions back on, the waiting box unloaded; no board
// opens. keepMark leaves the withdrawn mark set (connect four's second opening
// word refuses nothing twice). Returns true when it refused.
bool RefuseWithdrawnSideGame(frmCon &con, bool keepMark = false);

// The End Matches pop-up for a board's end-match id, at a screen position:
// the end-match box opened with the id as its Tag and the menu popped up
// (OpenEndMatchRequest). Tests install a recorder.
using EndMatchMenu = std::function<void(const QString &endMatchId, const QPoint &globalPos)>;
EndMatchMenu &EndMatchMenuCall();

// A click on a board's end-match area: a beep, then the End Matches pop-up
// for the board's end-match id where the click was (one pop-up serves every
// board; while none is installed the click only beeps).
void PopEndMatchMenu(const QString &endMatchId, const QPoint &globalPos);

}  // namespace sidegames
