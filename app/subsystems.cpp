#include "app/subsystems.h"

#include "admin/adminmenu.h"
#include "admin/adminwords.h"
#include "admin/moderationmenu.h"
#include "boards/boardswords.h"
#include "cardmatch/cardmatchwords.h"
#include "cardmatch/frmendmatch.h"
#include "challenges/challengemenu.h"
#include "challenges/challengeswords.h"
#include "core/corewords.h"
#include "core/dispatch.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/cardviewerhooks.h"
#include "economy/cardshop.h"
#include "economy/economywords.h"
#include "economy/statsmenu.h"
#include "economy/rewardsmenu.h"
#include "economy/frmcardinfo.h"
#include "lobby/lobbywords.h"
#include "pastimes/singleplayermenu.h"
#include "pastimes/mp3menu.h"
#include "sidegames/sidegameswords.h"

void JoinSubsystems()
{
    // One line per subsystem.
    JoinDispatchLists({
        core::Words(),
        lobby::Words(),
        challenges::Words(),
        cardmatch::Words(),
        boards::Words(),
        sidegames::Words(),
        economy::Words(),
        admin::Words(),
    });

    // The menu window's items of the later subsystems, in the order they are
    // built into the top menus.
    JoinMenuPart<challenges::DeclineMenu>();
    JoinMenuPart<challenges::GamesMenu>();
    JoinMenuPart<pastimes::SinglePlayerMenu>();
    JoinMenuPart<cardmatch::EndMatchMenu>();
    JoinMenuPart<economy::RewardsMenu>();
    JoinMenuPart<admin::AdminMenu>();
    JoinMenuPart<pastimes::Mp3Menu>();
    JoinMenuPart<admin::ModerationMenu>();
    JoinMenuPart<economy::StatsMenu>();
    JoinMenuPart<economy::ShopMenu>();

    // The lobby's card viewer and the card information window, which the
    // login and the lobby-action switch reach.
    InstallCardViewerHooks({economy::loadcardviewer, economy::refreshsellbox, [] { Forms::unload<frmcardinfo>(); }});
}
