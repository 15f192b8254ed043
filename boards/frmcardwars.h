#pragma once
// The card-war board "Cardwars": each player brings a deck of twenty cards
// (a hand list, filled by card selection), and in every round puts one of
// them into the own play slot; the server compares the two and reports battle
// values, the round's winner, the scores and the next round
// (boards/cardwarevents.cpp). The player's one move: pick a row of the own
// hand list, then click the own play slot; the board sends
// "CWPLACEAT <row> <opponent>".
//
// Player 1 (the challenger) plays blue cards on the left, player 2 red cards
// on the right; every control of a side comes in a pair, index 1 for player 1
// and 2 for player 2 (the "used" overlays are usedcard[0] and usedcard[1]).
//
// Opened by the card-war acceptance and pick-cards request (hidden), shown by
// card selection with the own hand list filled; closed by the match's end.
// Closing runs no steps of its own: the timers end with the window and the
// match state is left as it is.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class ClickLabel;
class QFrame;
class QLabel;
class QProgressBar;
namespace platform {
class ListBox;
class WebPane;
}  // namespace platform

class frmcardwars : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmcardwars;
    static constexpr int kSponsorSlot = 3;
    static constexpr int kTurns = 20;  // rounds of a match: the turns-left bar's top
    // Below this many rounds left (and at it) the roles are swapped.
    static constexpr int kSwapRolesAt = 10;

    frmcardwars();
    ~frmcardwars() override;
    void Form_Load();
    void Form_Unload();

    // The opponent's nickname: the last field of every CWPLACEAT.
    QString Tag;
    // Seconds left in the running turn countdown.
    int Timerints = 0;
    // Timerints := gintTurnSeconds and the countdown started.
    void Start_timer();
    // The countdown stopped and its seconds cleared.
    void StopTurnTimer();

    // Hidden working values.
    QString iam;       // the own player number, "1" or "2"; "" until the match starts
    QString selected;  // the picked hand row, "0".."19"; "" when none is picked
    QStringList lstnum1;  // player 1's played rows, in the order of play
    QStringList lstnum2;

    platform::ListBox *player1 = nullptr;  // player 1's deck, in slot order
    platform::ListBox *player2 = nullptr;
    QWidget *current = nullptr;            // the frame of player 1's preview
    QLabel *imgplayer1 = nullptr;          // the previews: the picked card or the card reported
    QLabel *imgplayer2 = nullptr;
    QLabel *usedcard[2] = {};              // "used" overlays over the previews (0: player 1)
    ClickLabel *imgcard[3] = {};           // 1, 2: the play slots; Tag "empty" or the card's name
    QLabel *lblbattle[3] = {};             // 1, 2: the round's battle values
    QLabel *win[3] = {};                   // 1, 2: the round's winner markers
    QLabel *plr1score = nullptr;
    QLabel *plr2score = nullptr;
    // Captions: the turns-left bar, each side's list and score; the side
    // captions name the player's own side once the board knows it.
    QLabel *lblturnscaption = nullptr;
    QLabel *lblsidecaption[3] = {};
    QLabel *lblscorecaption[3] = {};
    QLabel *plr1status = nullptr;          // role icons: sword or shield
    QLabel *plr2status = nullptr;
    QPixmap imlicons[3];                   // 1 sword, 2 shield
    QProgressBar *turnsleft = nullptr;     // rounds left, 0 to 20; its tooltip the same
    QLabel *timeleft = nullptr;            // countdown seconds; lies outside the client area
    platform::Timer *TimerTurn = nullptr;  // 1000 ms: the turn countdown
    platform::Timer *Timer2 = nullptr;     // 30 s: the sponsor pane refreshed
    platform::Timer *tmrcycle = nullptr;   // 20 s, no handler: the length of an ad-click lock
    QFrame *Frame1 = nullptr;              // the window onto the sponsor page
    platform::WebPane *WebBrowser1 = nullptr;  // sponsor pane 3
    ClickLabel *trigger_endmatch = nullptr;

    // Event procedures.
    void player1_Click();
    void player2_Click();
    void imgcard_Click(int index);
    void trigger_endmatch_Click();
    void TimerTurn_Timer();
    void Timer2_Timer();
    void WebBrowser1_TitleChange(const QString &title);

    // The picture of a card in a side's colour (player 1 blue, else red),
    // through the card-picture lookup; an empty picture when it is missing.
    static QPixmap CardPicture(const QString &card, int player);
    // The card back of the connection window (empty when it is not loaded).
    static QPixmap CardBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void pickRow(int player);
    int GetSelectedHandIndex(int player) const;
    bool IsHandIndexUsed(const QString &row, int player) const;

    bool m_mouseInList = false;      // a mouse press on a hand list waits for its release
    bool m_rowMovedByMouse = false;  // the current row moved during that press
};
