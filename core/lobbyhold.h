#pragma once
// The lobby as a window that takes it found it.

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
    bool foundFree() const { return m_foundFree; }

private:
    bool m_foundFree = false;
};
