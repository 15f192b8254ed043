#pragma once
// The lobby's card viewer (the owned cards, selling) and card shop (buying)
// in its left panel, and the Game menu's "Get New Deck". Buying and selling
// ask the server for a quote first and send the order only on the player's
// Yes; the server settles (CARD and GPADD lines) and opens or closes both
// desks (CSHOPDEAD, SELLDEAD). The server's words are handled in the same
// file (economywords.h lists them).
#include "core/frmmenu.h"

#include <QString>

class frmchildchat;

namespace economy {

// The four shop cards sold at a fixed multiple of the price per level,
// whatever their level: the first 30 times, then 16, 14 and 13 times.
struct ShopSpecialPrice {
    const char *name;
    int factor;
};
inline constexpr ShopSpecialPrice ShopSpecialPrices[] = {
    {"Gildmoss Titan", 30},
    {"Thunderloom Ram", 16},
    {"Saltspire Wyrm", 14},
    {"Cobble Colossus", 13},
};
// The factor of a special card (whole name, case counting); 0 for any other.
int ShopSpecialFactor(const QString &card);

// Connects the lobby's card viewer and shop controls to the procedures below
// (the lobby calls it once, when it is built).
void WireCardViewer(frmchildchat &lobby);

// Fills both lists and sets the panel: once per login, at its end.
void loadcardviewer();
// One owned card changed in the lobby (name as stored): its entry of the
// owned list, the copies on view when it is the card shown, and the Sell
// button with its quantity box follow. The list is refilled whole only the
// first time after a login that listed cards owned 0 times, which go.
void refreshsellbox(const QString &card);

// The controls' procedures (each does nothing while the lobby is not loaded).
void cmbcards_Click();
void cmbbuycards_Click();
void buy_Click();
void cmdsell_Click();
void cardimage_MouseMove();
void cardimagebuy_MouseMove();

// "Get New Deck" of the Game menu: after a Yes, ABNEWDECK and the owned list
// off until the server answers.
void mnunewdeckhotkey_Click();

// The menu window's part of the shop: connects the Game menu's "Get New
// Deck" (the item itself is laid out by the menu window).
struct ShopMenu : MenuPart {
    explicit ShopMenu(frmmenu &menu);
};

}  // namespace economy
