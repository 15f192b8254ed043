#pragma once
// The lobby's card viewer and shop and the card information window belong to
// a later subsystem than core; core reaches the few procedures the login and
// the lobby-action switch run through these hooks, which start-up installs
// (app/subsystems.cpp). A hook not installed is skipped.
#include <QString>

struct CardViewerHooks {
    // Fills the owned-card list and the shop once, at the end of the login.
    void (*loadcardviewer)() = nullptr;
    // One owned card (its name as stored) changed while in the lobby.
    void (*refreshsellbox)(const QString &card) = nullptr;
    // Unloads the card information window when it is loaded.
    void (*unloadCardInfo)() = nullptr;
};

// Installs the hooks; returns the previous ones.
CardViewerHooks InstallCardViewerHooks(const CardViewerHooks &hooks);
const CardViewerHooks &InstalledCardViewerHooks();
