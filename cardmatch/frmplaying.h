#pragma once
// The Cairnfold board "Playing versus <opponent>": the three-by-three board
// between the two hand columns, player 1 (the challenger, blue) on the left
// and player 2 (red) on the right. The server decides every capture and score;
// this window only lets the player pick one of the own hand cards and a free
// cell, sends that move as PLACEAT, runs the turn countdown (and forfeits the
// match when it runs out), and carries the sponsor pane of slot 4 and the
// entry to the end-match requests. Everything else it shows is written into
// its controls by the match events (cardmatch/boardevents.cpp).
//
// Card selection creates it (hidden), fills the own hand column and shows it;
// a match event arriving while it is not loaded creates it hidden. Unloading
// it stops its timers and clears the match variables.
//
// A hand slot or cell shows the card back exactly when its picture is the one
// card-back picture of the connection window (frmCon::img[0]), compared by
// identity: ShowsCardBack.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;
class QFrame;
class QLabel;
namespace platform {
class WebPane;
}

class frmplaying : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmplaying;
    static constexpr int kSponsorSlot = 4;
    // How far the selected hand card slides toward the board, in pixels.
    static constexpr int kSlide = 40;

    frmplaying();
    ~frmplaying() override;
    void Form_Load();
    void Form_Unload();

    // --- Window values ---------------------------------------------------
    QString Tag;        // the opponent's nickname (the last field of PLACEAT)
    int Timerints = 0;  // seconds left in the running turn countdown
    int ordernum = 0;   // own placements in the current deal (the Order rule)
    QString iam;        // own seat, "1" or "2" (written by STARTER)
    QString selected;   // the selected own hand slot "0".."4", "" for none

    // --- Controls ----------------------------------------------------------
    ClickLabel *Board[9] = {};    // the cells, row-major; Tag "empty" while free
    ClickLabel *element[9] = {};  // inside each cell: its element modifier
    ClickLabel *Player1[5] = {};  // player 1's hand, blue, left; slot 0 at the top
    ClickLabel *Player2[5] = {};  // player 2's hand, red, right
    QLabel *playerturn[3] = {};   // 1 and 2: whose turn it is (0 unused)
    QLabel *gamestatus = nullptr;
    QLabel *player1_cards = nullptr;  // the scores as the server reports them
    QLabel *player2_cards = nullptr;
    QLabel *timeleft = nullptr;   // countdown seconds or the time-up text
    ClickLabel *trigger_endmatch = nullptr;
    QFrame *Frame1 = nullptr;
    platform::WebPane *WebBrowser1 = nullptr;  // sponsor pane 4
    platform::Timer *TimerTurn = nullptr;  // 1000 ms: the turn countdown
    platform::Timer *Timer2 = nullptr;     // 30 s: the sponsor pane refreshed
    platform::Timer *tmrcycle = nullptr;   // 10 s: the advertisement click lock

    // --- Operations ----------------------------------------------------------
    // Starts the turn countdown at gintTurnSeconds.
    void Start_timer();
    // Stops the countdown and clears its label.
    void StopTurnTimer();

    void Player1_Click(int index);
    void Player2_Click(int index);
    // The own move onto a cell; a click on the cell's element label is the
    // same click.
    void Board_Click(int index);
    void element_Click(int index);
    void TimerTurn_Timer();
    void Timer2_Timer();
    void WebBrowser1_TitleChange(const QString &title);
    void trigger_endmatch_Click();

    // The column of a seat ("1" Player1, anything else Player2).
    ClickLabel *const *Column(const QString &seat) const;
    // Where a hand slot rests when it is not selected.
    static QPoint HomeOf(bool leftColumn, int slot);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void selectSlot(bool leftColumn, int index, int errorCode);
    void placeOnCell(int index, int errorCode);

    QPixmap m_background;
};

// True when the label shows the one card-back picture (by identity).
bool ShowsCardBack(const QLabel *label);
// Gives the label the card-back picture (nothing when the connection window
// is not loaded).
void ShowCardBack(QLabel *label);
