#pragma once
// The menu window: never shown itself, it carries the pop-up menus other
// windows open. The items' behaviour comes with the windows they serve.
#include <QAction>
#include <QMenu>
#include <QWidget>

class frmmenu : public QWidget {
    Q_OBJECT
public:
    frmmenu();
    ~frmmenu() override;

    QMenu *mnugame = nullptr;             // "Game"
    QMenu *mnuaway = nullptr;             // "Game" > "Away Mode"
    QAction *mnuawayon = nullptr;         // ticked while away
    QAction *mnuawayoff = nullptr;        // ticked while back
    QAction *mnutreasurehunter = nullptr; // enabled when the player owns tokens
    QAction *mnunewdeckhotkey = nullptr;  // "Get New Deck"
    QAction *mnumaketrade = nullptr;      // "Negotiate a Trade"
    QAction *mnufusecards = nullptr;      // "Fuse Cards"
};
