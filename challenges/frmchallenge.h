#pragma once
// STAND-IN: the incoming challenge box. Only what the lobby's reply countdown
// touches is here: the challenger's nickname in Tag, the box's own timer and
// its visibility. The box itself (player information, game lines, the accept
// and decline buttons) comes with the challenge window.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QString>
#include <QWidget>

class frmchallenge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmchallenge;

    frmchallenge();
    ~frmchallenge() override;

    // The challenger's nickname, set by the challenge receivers while the box
    // is still hidden.
    QString Tag;
    // The box's own timer; the decline items and the reply time-out switch it
    // off with interval 0.
    platform::Timer *Timer1 = nullptr;
};
