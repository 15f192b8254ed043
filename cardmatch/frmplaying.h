#pragma once
// STAND-IN: the Cairnfold board "Playing versus ...". Only what card
// selection and the pick-cards request touch is here: the two hand columns
// (picture, Tag and tooltip of each slot), the caption, the opponent in Tag,
// the turn length Timerints, the turn order counter ordernum and the sponsor
// refresh timer Timer2. The board itself (cells, turns, placements, flips,
// scores, the sponsor pane) comes with the match.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QString>
#include <QWidget>

class ClickLabel;

class frmplaying : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmplaying;

    frmplaying();
    ~frmplaying() override;
    void Form_Unload();

    ClickLabel *Player1[5] = {};  // player 1's hand, blue, left
    ClickLabel *Player2[5] = {};  // player 2's hand, red, right
    QString Tag;                  // the opponent's nickname
    int Timerints = 0;            // seconds of the running turn
    int ordernum = 0;
    platform::Timer *Timer2 = nullptr;  // 30 s: the sponsor pane refreshed
};
