#pragma once
// STAND-IN: the Orrowind board. Only what card selection and the pick-cards
// request touch is here: the two hand columns and the sixteen cells (picture,
// Tag and tooltip), the caption, the opponent in Tag, the turn length
// Timerints and the sponsor refresh timer Timer2. The board itself comes with
// the Orrowind match.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QString>
#include <QWidget>

class ClickLabel;

class frmorrowind : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmorrowind;

    frmorrowind();
    ~frmorrowind() override;
    void Form_Unload();

    ClickLabel *Player1[5] = {};
    ClickLabel *Player2[5] = {};
    ClickLabel *Board[16] = {};
    QString Tag;  // the opponent's nickname
    int Timerints = 0;
    platform::Timer *Timer2 = nullptr;  // 30 s: the sponsor pane refreshed
};
