/*
 * Switches the lobby actions off, and back on only if found free.
 */
#include "core/lobbyhold.h"

#include "core/globals.h"
#include "core/syshelpers.h"

LobbyHold LobbyHold::Take()
{
    LobbyHold found;
    // Read first, since switching the actions off leaves the player busy.
    found.m_foundFree = gintBusy != -1;
    SetLobbyActionsEnabled(0);
    return found;
}

void LobbyHold::GiveBack() const
{
    if (m_foundFree)
        SetLobbyActionsEnabled(1);
}
