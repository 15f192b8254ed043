/*
 * Adds the statistics submenu to the Game menu and gives the menu window's existing trade item its
 * action. A trade request records the partner, goes to the server, and then holds the lobby behind
 * the waiting box.
 */
#include "economy/statsmenu.h"

#include "challenges/frmchallengewaiting.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/syshelpers.h"
#include "economy/statcard.h"
#include "lobby/usermenu.h"

namespace economy {

StatsMenu::StatsMenu(frmmenu &menu)
{
    mnustatcards = menu.mnugame->addMenu(QStringLiteral("Statistic Cards"));
    mnustatcard = mnustatcards->addAction(QStringLiteral("Print Stat Card"));
    menu.connectItem(mnustatcard, [] { mnustatcard_Click(); });
    mnustatstxt = mnustatcards->addAction(QStringLiteral("Store Stats in TXT File"));
    menu.connectItem(mnustatstxt, [] { mnustatstxt_Click(); });
    // The handler captures this, so the object must outlive the connection.
    menu.connectItem(menu.mnumaketrade, [this] { mnumaketrade_Click(); });
}

void StatsMenu::mnumaketrade_Click()
{
    const QString nick = SelectedPlayerNick();
    if (nick.isEmpty())
        return;
    // A request of the player's own: no longer a withdrawn one, and the
    // partner known before any answer can come.
    gintChallengeCancelled = 0;
    // tradeyes and tradestart later take the partner's name from versus to label and fill the
    // trade window.
    if (frmCon *con = Forms::loaded<frmCon>())
        con->versus = nick;
    SendLine(QStringLiteral("MAKETRADE ") + nick);
    SetLobbyActionsEnabled(0);
    Forms::get<frmchallengewaiting>().show();
}

}  // namespace economy
