#pragma once
// The single-player entries of the lobby's "Games" menu: under the disabled
// heading "Single Player Games", "Minesweeper" and "Tetris" open the two
// games' windows.
#include "core/frmmenu.h"

namespace pastimes {

class SinglePlayerMenu : public MenuPart {
public:
    explicit SinglePlayerMenu(frmmenu &menu);

    QAction *mnusingleplayer = nullptr;  // the heading, always disabled
    QAction *mnuminesweeper = nullptr;
    QAction *mnutetris = nullptr;

    static void mnuminesweeper_Click();
    static void mnutetris_Click();
};

}  // namespace pastimes
