#pragma once
// STAND-IN: the card-war board. Only what card selection and the card-war
// pick-cards request touch is here: the two hand lists player1 and player2,
// the opponent in Tag and the sponsor refresh timer Timer2. The board itself
// comes with the card-war match.
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QListWidget>
#include <QString>
#include <QWidget>

class frmcardwars : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmcardwars;

    frmcardwars();
    ~frmcardwars() override;
    void Form_Unload();

    QListWidget *player1 = nullptr;  // player 1's deck, in slot order
    QListWidget *player2 = nullptr;
    QString Tag;  // the opponent's nickname
    platform::Timer *Timer2 = nullptr;  // 30 s: the sponsor pane refreshed
};
