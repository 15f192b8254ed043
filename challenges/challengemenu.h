#pragma once
// The "Games" menu's items (frmmenu.mnuchallengemenu, popped up by the lobby's
// challenge button): challenges of every game kind to the player selected in
// the lobby, the Cairnfold rule composer and the random and ghost rule draws.
// Reached through MenuItems<challenges::GamesMenu>().
#include "core/frmmenu.h"

#include <QAction>
#include <QMenu>

namespace challenges {

struct GamesMenu : MenuPart {
    explicit GamesMenu(frmmenu &menu);

    QMenu *mnucardwars = nullptr;          // "Radu Zuzo"
    QAction *mnucwrandom = nullptr;        // "Random"
    QAction *mnucwregular = nullptr;       // "Regular"
    QMenu *mnu_game_kv = nullptr;          // "Cairnfold"
    QAction *mnukvreg = nullptr;           // "Regular": the rule composer
    QAction *mnukvrandom = nullptr;        // "Randomized"
    QAction *mnukvghost = nullptr;         // "Ghost Rules"
    QMenu *mnu_game_orrowind = nullptr;    // "Orrowind"
    QAction *mnuzdnone = nullptr;          // "None"
    QAction *mnuzdreg = nullptr;           // "Regular"
    QAction *mnuconnect4 = nullptr;        // "Connect Four"
    QAction *mnumemory = nullptr;          // "Memory"
    QAction *mnuprs = nullptr;             // "Paper, Rock, and Scissors"
    QAction *mnutictactoe = nullptr;       // "TicTacToe"

    void mnucwrandom_Click();
    void mnucwregular_Click();
    void mnukvreg_Click();
    void mnukvrandom_Click();
    void mnukvghost_Click();
    void mnuzdnone_Click();
    void mnuzdreg_Click();
    void mnuconnect4_Click();
    void mnumemory_Click();
    void mnuprs_Click();
    void mnutictactoe_Click();

    // 0 or 1 with even odds, from the program's one random source.
    int CoinFlip();
    // A card-war challenge to the selected player: mode 1 random hands, 0 regular.
    void SendCardWarsChallenge(int mode);
    // Enables the game entries the server's game mode allows (the menu is
    // built with the mode in force).
    void SetGameMenuEntries(bool kv, bool orrowind, bool cardWars);

private:
    void drawAndSend(bool ghost);
};

// The incoming challenge box's decline items (frmmenu.challenge), their bodies
// in challenges/declining.cpp. Reached through MenuItems<challenges::DeclineMenu>().
struct DeclineMenu : MenuPart {
    explicit DeclineMenu(frmmenu &menu);

    QAction *decline = nullptr;   // "Decline"
    QAction *IDecline = nullptr;  // "Decline and Ignore this user"
    void decline_Click();
    void IDecline_Click();
};

}  // namespace challenges
