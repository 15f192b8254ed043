// Windows that switch the lobby actions off while they are open give back,
// when they close, what they found: opened while a match holds the player,
// closing one never makes the player free for challenges mid-match.
#include "admin/adminmenu.h"
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmconfig.h"
#include "lobby/frmtrivia.h"
#include "pastimes/frmtetris.h"
#include "pastimes/singleplayermenu.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/testutil.h"

#include <QAction>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks that a window which makes the player busy restores the earlier state when it closes. The
// fixture keeps frmCon and the lobby window loaded throughout, because the test reads the lobby's
// challenge button. Each window is driven through the handlers its own menu items and buttons use,
// first with the player free and then with a match running. The outcome is read from gintBusy,
// where -1 is busy and 0 is free, and from whether the button is enabled.
class LobbyHolds : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "element", "ctetris", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        gintSessionState = 1;
        platform::resetProgramEnded();
        Forms::get<frmCon>();
        Forms::get<frmchildchat>();
    }
    void TearDown() override
    {
        // The windows opened over the lobby go before the lobby, and frmCon, which was loaded
        // first, goes last.
        for (auto unload : {Forms::unload<frmbanlist>, Forms::unload<frmipcheck>, Forms::unload<frmconfig>,
                            Forms::unload<frmtrivia>, Forms::unload<Tetris>, Forms::unload<frmchildchat>,
                            Forms::unload<frmmenu>, Forms::unload<frmCon>})
            unload();
        // Finishes off the unloaded forms here, before the globals are reset and while the program
        // folder still exists.
        Forms::DestroyUnloaded();
        platform::resetProgramEnded();
        ResetGlobals();
    }

    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
};

TEST_F(LobbyHolds, AWindowClosedMidMatchLeavesThePlayerBusy)
{
    const struct {
        const char *window;
        std::function<void()> open;
        std::function<void()> close;
    } windows[] = {
        {"options", [] { Forms::get<frmchildchat>().trigger_config_Click(); },
         [] { Forms::get<frmconfig>().cmdcancel_Click(); }},
        {"falling blocks", [] { pastimes::SinglePlayerMenu::mnutetris_Click(); },
         [] { Forms::get<Tetris>().mnuExit_Click(); }},
        {"ban list", [] { MenuItems<admin::AdminMenu>().mnubanlist->trigger(); },
         [] { Forms::get<frmbanlist>().okay_Click(); }},
        {"mass IP check", [] { MenuItems<admin::AdminMenu>().mnumassipcheck->trigger(); },
         [] { Forms::get<frmipcheck>().okay_Click(); }},
        {"trivia",
         [] {
             // Set before the menu handler is called, so that the handler finds access granted.
             gintTriviaAccess = -1;
             Forms::get<frmmenu>().mnutriviabot_Click();
         },
         [] { Forms::get<frmtrivia>().cmdexit_Click(); }},
    };
    for (const auto &w : windows) {
        for (const bool matchRunning : {false, true}) {
            SCOPED_TRACE(std::string(w.window) + (matchRunning ? ", match running" : ", free"));
            // An argument of 0 stands for the running match and must come back as gintBusy -1; an
            // argument of 1 means free and must come back as 0.
            SetLobbyActionsEnabled(matchRunning ? 0 : 1);
            w.open();
            EXPECT_EQ(gintBusy, -1) << "busy while the window is open";
            // A second opening of a window already open takes nothing more.
            w.open();
            w.close();
            // This catches a window that notes the state again on its second opening. It would
            // note its own -1, and the free case would end at -1 where 0 is expected.
            EXPECT_EQ(gintBusy, matchRunning ? -1 : 0);
            EXPECT_EQ(Forms::get<frmchildchat>().challenge->isEnabled(), !matchRunning);
        }
    }
}

}  // namespace
