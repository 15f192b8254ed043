// The moderation windows as a person sees them: every text readable on its
// ground, with rows in the lists; and the notices' colours in the lobby chat.
#include "admin/adminwords.h"
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "platform/richtextbox.h"
#include "tests/support/readability.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Shows the ban list, the mass IP check and the lobby chat with the program's skin and checks that
// their texts can be read. SetUp copies the needed folders from the built program, or skips the
// test, and then sets the globals the windows start from. The tests call the forms and the notice
// handlers directly, with no server in between, so what is measured is the drawing and not the
// transport. TearDown unloads the forms first and resets the globals last.
class ModerationLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "element", "settings.ini"}))
            GTEST_SKIP() << "no program folder laid out by the build";
        ResetGlobals();
        gstrLanguage = QStringLiteral("english");
        gstrNick = QStringLiteral("Wanderer");
        gintSessionState = 1;
        platform::resetProgramEnded();
    }
    void TearDown() override
    {
        Forms::unload<frmbanlist>();
        Forms::unload<frmipcheck>();
        Forms::unload<frmchildchat>();
        Forms::unload<frmCon>();
        platform::resetProgramEnded();
        ResetGlobals();
    }

    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
};

TEST_F(ModerationLook, TheBanListAndTheMassCheckAreReadable)
{
    Forms::get<frmCon>();
    frmbanlist &bans = Forms::get<frmbanlist>();
    bans.show();
    bans.AddBan(QStringLiteral("mallory"), QStringLiteral("spam%20bot%20links"));
    bans.AddBan(QStringLiteral("trent"), QStringLiteral("flooding"));
    // One row is picked and the other is not, so the colours of a selected row and of a plain one
    // are both on show when the window is measured.
    bans.lstbanned->setCurrentRow(0);
    readability::expectReadableText(&bans, "frmbanlist");

    frmipcheck &ips = Forms::get<frmipcheck>();
    ips.show();
    ips.AddAddress(QStringLiteral("bob"), QStringLiteral("127.0.0.1"));
    ips.AddAddress(QStringLiteral("carol"), QStringLiteral("127.0.0.2"));
    readability::expectReadableText(&ips, "frmipcheck");
}

TEST_F(ModerationLook, TheNoticesAreReadableInTheLobbyChat)
{
    frmCon &con = Forms::get<frmCon>();
    frmchildchat &lobby = Forms::get<frmchildchat>();
    // Starts from an empty display, so the line count below covers these notices alone.
    lobby.chatin->setText(QString());
    admin::topic(con, QStringLiteral("TOPIC bob Cards%20tonight"));
    // "1" and "0" lead to two different notices, the success and the refusal, and both must be
    // measured.
    admin::changeversion(con, QStringLiteral("CHANGEVERSION 1"));
    admin::changeversion(con, QStringLiteral("CHANGEVERSION 0"));
    admin::announce(con, QStringLiteral("ANNOUNCE carol Restart"));
    admin::notice(con, QStringLiteral("NOTICE Be%20kind"));
    admin::keyword(con, QStringLiteral("KEYWORD dave help"));
    admin::servercommand(con, QStringLiteral("SERVERCOMMAND unban erin"));
    admin::opcommand(con, QStringLiteral("OPCOMMAND kick bob carol flood"));
    admin::ipresult(con, QStringLiteral("IPRESULT bob 127.0.0.1"));
    // Nine handler calls, one line each. Without this count a handler that wrote nothing would go
    // unnoticed, since the colour check can only judge text that is there.
    ASSERT_EQ(lobby.chatin->Text().count(QStringLiteral("\r\n")), 9);
    readability::expectReadableFormats(&lobby, lobby.chatin, "lobby chat with the moderation notices");
}

}  // namespace
