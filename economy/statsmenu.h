#pragma once
// The economy's menu items that belong to statistics and trading: the Game
// menu's "Statistic Cards" submenu (print the statistics card, or store it as
// a text file) and the body of the player list's "Negotiate a Trade". Reached
// through MenuItems<economy::StatsMenu>().
#include "core/frmmenu.h"

#include <QAction>
#include <QMenu>

namespace economy {

struct StatsMenu : MenuPart {
    explicit StatsMenu(frmmenu &menu);

    QMenu *mnustatcards = nullptr;   // "Statistic Cards"
    QAction *mnustatcard = nullptr;  // "Print Stat Card"
    QAction *mnustatstxt = nullptr;  // "Store Stats in TXT File"

    // "Negotiate a Trade" (frmmenu.mnumaketrade): a trade request to the
    // player selected in the lobby; the lobby is busy and the waiting box
    // shown until the partner answers or the request is withdrawn. Nothing
    // when no player is selected.
    void mnumaketrade_Click();
};

}  // namespace economy
