#pragma once
// The session of the window tests: the main window and the lobby in it, as
// the end of a login shows them, with the tables of windows a player opens
// and what "in front of the lobby" means for a window inside the main
// window.
#include "admin/frmadmin.h"
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmendmatch.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmfavrules.h"
#include "challenges/frmrulesbox.h"
#include "challenges/frmtradebox.h"
#include "challenges/rules.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/mdichild.h"
#include "economy/frmcardmod.h"
#include "economy/frmgamble.h"
#include "economy/frmlevelup.h"
#include "economy/frmlottery.h"
#include "economy/frmplayerstats.h"
#include "economy/frmth.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmgamerooms.h"
#include "lobby/frmroomlist.h"
#include "lobby/privatemessages.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace windowownertest {

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        platform::resetProgramEnded();
        Forms::get<frmCon>();  // the pictures the windows take from it
        logIn();
    }
    void TearDown() override
    {
        UnloadPmWindows();
        Forms::unload<frmselectcards>();
        Forms::unload<frmplaying>();
        Forms::unload<frmchildchat>();
        Forms::unload<frmmenu>();
        Forms::unload<frmCon>();
        Forms::unload<frmmain>();
        Forms::DestroyUnloaded();
        platform::resetProgramEnded();
        gChallengeRuleSet = ChallengeRuleSet();
        ResetGlobals();
    }

    // The main window and the lobby in it, as the end of the login shows
    // them.
    void logIn()
    {
        Forms::get<frmmain>().show();
        Forms::get<frmchildchat>().show();
        QCoreApplication::processEvents();
    }
    // The rule set the rules box and the composer show: cleared, with one
    // rule on.
    static void clearRuleSet()
    {
        gChallengeRuleSet = ChallengeRuleSet::cleared();
        gstrSame = QStringLiteral("1");
    }
    frmmain &main() { return Forms::get<frmmain>(); }
    QMdiArea *area() { return main().mdiArea; }

    // The lobby active in the main window, with the focus in its chat input,
    // as after a player typed a line.
    void typeInLobby()
    {
        frmchildchat &lobby = Forms::get<frmchildchat>();
        main().activateWindow();
        ASSERT_TRUE(testutil::waitUntil([this] { return main().isActiveWindow(); }));
        lobby.chatout->setEnabled(true);
        lobby.chatout->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(area()->activeSubWindow(), mdichild::frameOf(&lobby));
    }

    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;  // no box a window opens waits for an answer
    platform::FakeClockGuard clock;   // no timer of a window runs meanwhile
};

inline std::string text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

template <class W>
QWidget *opened()
{
    return &Forms::get<W>();
}

// A window of a table: how it is opened and unloaded.
struct WindowRow {
    const char *window;
    std::function<QWidget *()> open;
    std::function<void()> close;
};

template <class W>
WindowRow Window(const char *name)
{
    return {name, opened<W>, [] { Forms::unload<W>(); }};
}

// The windows shown inside the main window.
inline const WindowRow kInnerWindows[] = {
    {"frmrulesbox",
     [] {
         frmrulesbox &box = Forms::get<frmrulesbox>();
         box.show();
         box.loadrules();
         return static_cast<QWidget *>(&box);
     },
     [] { Forms::unload<frmrulesbox>(); }},
    Window<frmdisplaybox>("frmdisplaybox"),
    {"frmdisplaybox, closed by its OK", opened<frmdisplaybox>,
     [] { Forms::get<frmdisplaybox>().imgokay_Click(); }},
    Window<frmendmatch>("frmendmatch"),
    Window<frmchallengewaiting>("frmchallengewaiting"),
    Window<frmfavrules>("frmfavrules"),
    Window<frmtradebox>("frmtradebox"),
    Window<frmlevelup>("frmlevelup"),
    Window<frmplayerstats>("frmplayerstats"),
    Window<frmroomlist>("frmroomlist"),
    Window<frmgamerooms>("frmgamerooms"),
    Window<frmlottery>("frmlottery"),
    Window<frmcardmod>("frmcardmod"),
    Window<frmgamble>("frmgamble"),
    Window<frmth>("frmth"),
    Window<frmbanlist>("frmbanlist"),
    Window<frmipcheck>("frmipcheck"),
    Window<frmadmin>("frmadmin"),
};

// The shown inner window in front of the others, or nullptr.
inline QMdiSubWindow *TopmostShown(const QMdiArea *area)
{
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

}  // namespace windowownertest

// In front of the lobby: the active inner window, the topmost shown one.
#define EXPECT_IN_FRONT(frame)                                                                \
    do {                                                                                      \
        EXPECT_TRUE((frame)->isVisible());                                                    \
        EXPECT_EQ(area()->activeSubWindow(), (frame)) << "not the active inner window";       \
        EXPECT_EQ(windowownertest::TopmostShown(area()), (frame)) << "not the topmost inner window"; \
    } while (false)
