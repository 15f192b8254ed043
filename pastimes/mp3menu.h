#pragma once
// The music player's item of the menu window: "MP3 Player" in the "Game"
// menu, just before "See Rules". Reached through MenuItems<pastimes::Mp3Menu>().
#include "core/frmmenu.h"

#include <QAction>

namespace pastimes {

struct Mp3Menu : MenuPart {
    explicit Mp3Menu(frmmenu &menu);

    QAction *mnump3player = nullptr;  // "MP3 Player"
    // Shows the music player without blocking, its playlist as it was.
    static void mnump3player_Click();
};

}  // namespace pastimes
