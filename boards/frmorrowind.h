#pragma once
// The Orrowind board: four by four cells between the two five-card hands,
// the turn markers, the two counts, a sponsor pane (slot 5) and the
// end-match area. The server decides every battle, flip, combo and count and
// reports them step by step (boards/orrowindevents.cpp); the window shows
// them and sends the player's own move. Its one decision is whether the
// player must pick the first battle target of a placement, and which cells
// are offered for it.
//
// Card selection and the pick-cards request load it (card backs on the cells
// and the opponent's hand) and fill the own hand; StartOrrowindMatch seats
// the player. The window has no control box: the player cannot close it.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class ClickLabel;
class QFrame;
class QLabel;

namespace platform {
class WebPane;
}

class frmorrowind : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmorrowind;
    static constexpr int kCells = 16;
    static constexpr int kHand = 5;
    // How far a picked hand card stands out toward the board, in pixels.
    static constexpr int kSlide = 30;

    frmorrowind();
    ~frmorrowind() override;
    // Skin and turn-marker pictures (a missing one leaves the board plain and
    // playable), the hand pointer, the sponsor pane loaded and its refresh on.
    void Form_Load();
    // Every timer off; nothing else.
    void Form_Unload();

    // --- Controls -------------------------------------------------------------
    ClickLabel *Board[kCells] = {};    // row-major; Tag "empty" while free, else the card
    ClickLabel *attack[kCells] = {};   // only ever cleared
    ClickLabel *imgIcon[kCells] = {};  // sword on an offered target, bolt for a combo
    ClickLabel *element[kCells] = {};  // a battle number, hidden while none
    ClickLabel *Player1[kHand] = {};   // player 1's hand (blue), left; Tag "Empty" when played
    ClickLabel *Player2[kHand] = {};   // player 2's hand (red), right
    QLabel *playerturn[3] = {};        // 1 and 2: marker n shown while it is player n's turn
    QLabel *player1_cards = nullptr;   // the counts, as the server sends them
    QLabel *player2_cards = nullptr;
    ClickLabel *trigger_endmatch = nullptr;
    QLabel *timeleft = nullptr;    // the countdown; placed outside the visible area
    QLabel *gamestatus = nullptr;  // never shown
    QFrame *Frame1 = nullptr;
    platform::WebPane *WebBrowser1 = nullptr;  // sponsor pane 5
    platform::Timer *TimerTurn = nullptr;      // 1 s: the turn countdown
    platform::Timer *Timer2 = nullptr;         // 30 s: the sponsor pane refreshed
    platform::Timer *tmrcycle = nullptr;       // on after an advertisement click

    // --- Hidden state -----------------------------------------------------------
    QString selected;   // "0".."4": the own hand slot picked, "" when none
    QString iam;        // "1" or "2", set by the start of the match
    QString txtplaced;  // "<cell> <slot>" of a placement whose target is still to be chosen
    QStringList lstcolors;   // sixteen entries: "empty", "blue" or "red"
    QStringList lstoptions;  // the cells offered as first battle target
    QPixmap emptyimage;      // what clears an icon

    QString Tag;        // the opponent's nickname; every line sent carries it
    int Timerints = 0;  // seconds left in the running turn

    // --- Operations ---------------------------------------------------------------
    // Timerints := gintTurnSeconds; the countdown runs.
    void Start_timer();
    // The countdown off (interval 0) and timeleft emptied.
    void StopCountdown();
    // Lists the enemy cells touching cell (diagonals included) in lstoptions;
    // true for two or more. A cell outside 0..15 has no neighbours.
    bool FindBattleTargets(int cell);
    void AddTargetIfEnemy(int cell, const QString &colour);
    // True while a placement waits for its first battle target.
    bool targetChoicePending() const;

    // Helpers the events share.
    bool showsCardBack(const QLabel *control) const;
    bool showsBlock(int cell) const;
    bool showsSword(int cell) const;

    // --- Event procedures -------------------------------------------------------
    void Player1_Click(int index);
    void Player2_Click(int index);
    // One and the same cell click, each with its own report code.
    void Board_Click(int index);
    void attack_Click(int index);
    void imgIcon_Click(int index);
    void element_Click(int index);
    void TimerTurn_Timer();
    void Timer2_Timer();
    void trigger_endmatch_Click();
    void WebBrowser1_TitleChange(const QString &title);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void handClick(int seat, int index);
    void cellClick(int index);
    void chooseTarget(int index);
    void place(int index);
    ClickLabel *const *ownColumn() const;
    void slide(ClickLabel *slot, int seat, bool forward);
};
