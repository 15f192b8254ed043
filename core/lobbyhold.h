#pragma once
// The lobby as a window that takes it found it.

#include "core/forms.h"

// A window that switches the lobby actions off keeps what it found and gives
// it back when it closes or fails: a lobby found free (not busy) is freed
// again; one found held by a match, a trade or a challenge is left to
// whatever holds it, so closing a window never makes the player free for
// challenges in the middle of one.
class LobbyHold {
public:
    // Notes whether the lobby is free now, then switches its actions off.
    static LobbyHold Take();
    // The lobby actions back on when they were found on; nothing otherwise
    // (nor for a hold that never took anything).
    void GiveBack() const;
    // A hold as if the lobby had been found free: what a window opened
    // without taking one gives back when it closes.
    static LobbyHold FoundFree()
    {
        LobbyHold h;
        h.m_foundFree = true;
        return h;
    }

private:
    bool m_foundFree = false;
};

// Opens window W (a class with a LobbyHold member lobbyHold) with the lobby
// actions off. A window opened afresh keeps what it found; one already open
// keeps the hold it took when it opened, since by now the lobby is held by
// the window itself.
template <class W>
W &OpenHoldingLobby()
{
    const bool wasOpen = Forms::loaded<W>() != nullptr;
    const LobbyHold hold = LobbyHold::Take();
    W &window = Forms::get<W>();
    if (!wasOpen)
        window.lobbyHold = hold;
    return window;
}
