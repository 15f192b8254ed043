/*
 * Builds a client that is already in the lobby and connected before each staff test starts, and
 * takes it apart afterwards. Tests push server lines through serve and trigger items through
 * items, then read the outcome from the chat text, the player list or the recorded pop-ups. SetUp
 * goes in a fixed order: player, sound files, lobby form, session state, and the connection after
 * them. Forms and the session globals are reached from everywhere in the program, so TearDown
 * unloads the windows a test may have opened before the base class finishes.
 */
#pragma once
// A staff member's client over a scripted server: alice in the lobby, her
// options (sounds on), the admin texts of the test, the sounds the admin
// part plays, and pop-up menus recorded instead of shown.
#include "admin/adminmenu.h"
#include "admin/frmadmin.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmtrivia.h"
#include "platform/listbox.h"
#include "platform/richtextbox.h"
#include "tests/support/playerclient_fixture.h"
#include "tests/support/richtextprobe.h"
#include "core/lang.h"
#include "lobby/chatwriters.h"

#include <QListWidget>
#include <vector>

namespace admintest {

// Bare key lines without a section heading; LanguageWith gets them separately from the block
// titles. Some keys stand in both: passerror is the notice's sentence here and its title in
// kAdminBlocks, which gives "<Pass Error>  The key was refused."
inline const QByteArray kAdminMain =
    "passkey=Type your pass key:\r\n"
    "badpasskey=A pass key has 8 characters.\r\n"
    "passerror=The key was refused.\r\n"
    "appointedlevel=was appointed to\r\n"
    "admin=staff.\r\n"
    "passkeysucceed=The key is set.\r\n"
    "passkeyfailed=The key is not set.\r\n"
    "triviagranted=You may host trivia.\r\n"
    "adminpasskey=The new pass key:\r\n"
    "doesntexist=is not here.\r\n"
    "sprequest=Exchange granted.\r\n"
    "endmatchrequest=End of match asked.\r\n"
    "endedmatch=ended the match between\r\n"
    "and=and\r\n";
inline const QByteArray kAdminBlocks =
    "adminlogin=Admin Login\r\n"
    "passerror=Pass Error\r\n"
    "newadmin=New Staff\r\n"
    "passkey=Pass Key\r\n"
    "trivia=Trivia\r\n"
    "step2=Set Pass Key\r\n"
    "admin=Admin\r\n"
    "request=Request\r\n"
    "kill=Match Ended\r\n"
    "quickdata=Quick Data\r\n";

// One recorded pop-up call. The menu is a plain pointer that Popup does not own, so look at it
// only while the menu's form is loaded.
struct Popup {
    QMenu *menu;
    QPoint pos;
};

class AdminTest : public playerclienttest::PlayerClientTest {
protected:
    void SetUp() override
    {
        setUpPlayer(frmcontest::LanguageWith(kAdminMain, kAdminBlocks).constData(),
                    {sndError, sndCommand, sndScroll, sndRequestLog, sndWarning, sndAppoint});
        folder.write("wavs/command.wav", "RIFF");
        folder.write("wavs/scroll.wav", "RIFF");
        lobby = &Forms::get<frmchildchat>();
        // State 1 lets staff lines and warnings through; the tests set it to 0 to check that they
        // are dropped.
        gintSessionState = 1;
        con = &connectTo(server);
        // The popper captures this fixture, so the earlier one is kept and must be put back before
        // the fixture goes.
        previousPopper = setMenuPopper([this](QMenu *m, const QPoint &p) { popups.push_back({m, p}); });
    }
    void TearDown() override
    {
        setMenuPopper(previousPopper);
        Forms::unload<frmadmin>();
        Forms::unload<frmtrivia>();
        Forms::unload<frmmenu>();
        PlayerClientTest::TearDown();
    }

    // The ASSERT leaves only this helper: after a failure the calling test still runs on.
    void serve(const QStringList &lines) { ASSERT_TRUE(frmcontest::ServeLines(server, lines)); }
    admin::AdminMenu &items() { return MenuItems<admin::AdminMenu>(); }
    QString chatText() const { return lobby->chatin->Text(); }
    void showPlayers(const QStringList &entries, const QString &selected = QString())
    {
        frmcontest::ShowPlayers(*lobby->playerlist, entries, selected);
    }
    QStringList players() const
    {
        QStringList entries;
        for (int i = 0; i < lobby->playerlist->ListCount(); ++i)
            entries << lobby->playerlist->List(i);
        return entries;
    }
    // The admin window with these request lines, the given one selected.
    frmadmin &withRequests(const QStringList &lines, const QString &selected = QString())
    {
        frmadmin &w = Forms::get<frmadmin>();
        for (const QString &line : lines)
            w.AddRequest(line);
        // The loop does not stop at a match, so with equal request lines the last one ends up
        // selected.
        for (int i = 0; i < w.lstrequests->count(); ++i)
            if (w.lstrequests->item(i)->text() == selected)
                w.lstrequests->setCurrentRow(i);
        return w;
    }

    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
    std::vector<Popup> popups;
    MenuPopper previousPopper;
};

}  // namespace admintest
