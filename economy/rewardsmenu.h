#pragma once
// The Game menu's items of the rewards and pastimes of the card economy:
// "Gamble for Card", "Card Enchanting", "Exchange SP" ("To GP", "To Tokens"),
// "Lottery" in "Side Games", and the click procedures of the menu window's
// own "Treasure Hunter" and "Fuse Cards" items, which the lobby-action switch
// and the login turn on and off where they stand. Reached through
// MenuItems<economy::RewardsMenu>().
#include "core/frmmenu.h"

#include <QAction>
#include <QMenu>

namespace economy {

struct RewardsMenu : MenuPart {
    explicit RewardsMenu(frmmenu &menu);

    QAction *mnugamble = nullptr;     // "Gamble for Card"
    QAction *mnuenchant = nullptr;    // "Card Enchanting": off until the server allows it
    QAction *mnulottery = nullptr;    // "Lottery", in "Side Games"
    QMenu *mnuexchange = nullptr;     // "Exchange SP"
    QAction *mnuexgp = nullptr;       // "To GP"
    QAction *mnuextokens = nullptr;   // "To Tokens"

    void mnugamble_Click();
    void mnuenchant_Click();
    void mnulottery_Click();
    void mnuexgp_Click();
    void mnuextokens_Click();
    // frmmenu.mnutreasurehunter
    void mnutreasurehunter_Click();
    // frmmenu.mnufusecards
    void mnufusecards_Click();
};

}  // namespace economy
