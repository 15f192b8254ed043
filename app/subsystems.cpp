#include "app/subsystems.h"

#include "admin/adminmenu.h"
#include "admin/adminwords.h"
#include "boards/boardswords.h"
#include "cardmatch/cardmatchwords.h"
#include "cardmatch/frmendmatch.h"
#include "challenges/challengemenu.h"
#include "challenges/challengeswords.h"
#include "core/corewords.h"
#include "core/dispatch.h"
#include "core/frmmenu.h"
#include "economy/economywords.h"
#include "economy/rewardsmenu.h"
#include "lobby/lobbywords.h"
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
    JoinMenuPart<cardmatch::EndMatchMenu>();
    JoinMenuPart<economy::RewardsMenu>();
    JoinMenuPart<admin::AdminMenu>();
}
