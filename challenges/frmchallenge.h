#pragma once
// The challenge box "Game Challenge": an incoming challenge of any kind,
// answered here. The challenge receivers fill it while it is hidden (loading
// it starts its own two-minute countdown); the lobby's answer picture shows
// it. It shows who challenges, the challenger's information and the
// head-to-head record, a picture of the game kind and, for Cairnfold, the
// rule lines, which the acceptance reads back into the rule set.
//
// A top-level box with a fixed border and no control box: only its buttons
// close it.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;
class QLabel;

class frmchallenge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmchallenge;

    frmchallenge();
    ~frmchallenge() override;

    // Countdown 121 and running, the box's picture (a missing one leaves the
    // box plain and usable), the hand pointer over the buttons.
    void Form_Load();

    // The challenger's nickname: the address of every answer. The decline
    // items and the lobby's reply time-out empty it.
    QString Tag;

    QListWidget *lstgame = nullptr;  // the Cairnfold rule lines, or the game's title lines
    // 0: the challenger; 11 and 12: the challenger's information; 13: the
    // head-to-head record. The other places are unused.
    QLabel *playerinfo[14] = {};
    ClickLabel *imgbutton = nullptr;  // the game kind's picture; its Tag the kind word
    QLabel *Label1 = nullptr;         // the countdown
    ClickLabel *accept = nullptr;
    ClickLabel *decline = nullptr;
    ClickLabel *seestats = nullptr;
    // The countdown's tick; the decline items and the reply time-out switch
    // it off with interval 0.
    platform::Timer *Timer1 = nullptr;
    int intCountdown = 0;  // seconds left; 121 when loaded, the first tick shows 120

    // Shows the game kind: picture (below the program folder; a missing or
    // broken one shows no picture) and kind word.
    void setKind(const QString &picture, const QString &kindWord);

    // One second of the countdown: 120 down to 1, then "0" and stopped.
    // Nothing is sent and nothing closes when it runs out.
    void Timer1_Timer();
    // Answers the challenge by its kind word: the acceptance line goes out
    // and the box is unloaded.
    void accept_Click();
    // Sound 3, then the Challenge menu ("Decline", "Decline and Ignore this
    // user") at the mouse.
    void decline_Click();
    // The challenger's statistics, once per box: the box hides and comes back
    // with the statistics window's okay.
    void seestats_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_background;  // challenge-box.jpg
};
