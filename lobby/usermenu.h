#pragma once
// The menu items that act on a player take the lobby player list's selected
// entry.
#include <QString>

// The bare nickname of the player list's selected entry (without its rank
// mark); "" when nothing is selected or the lobby is not loaded.
QString SelectedPlayerNick();
