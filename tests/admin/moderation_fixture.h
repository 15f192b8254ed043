/*
 * Puts a connected client in the lobby for each moderation test, with an empty chat so that whole
 * texts can be compared. Server lines go in through serve, and their notices are read back with
 * chatText. The lobby and its state are set before the connection is made. TearDown unloads the
 * moderation windows and drops the kept notices before the base class finishes, so that neither
 * reaches the next test.
 */
#pragma once
// alice's client in the lobby over a scripted server, with the texts of the
// moderation notices, boxes and items and the sounds they play.
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "lobby/chatwriters.h"
#include "platform/clock.h"
#include "platform/richtextbox.h"
#include "tests/support/playerclient_fixture.h"

#include <QListWidget>

namespace moderationtest {

// A whole language text with its own section headings, handed to setUpPlayer as it is. The
// headings matter because settopic and forceredeck occur twice: under Main as the question, under
// Blocks as the title.
inline const char *kModerationLanguage =
    "[Main]\r\n"
    "adminwarn=You were warned.\r\n"
    "adminkick=You were kicked.\r\n"
    "adminban=You were banned.\r\n"
    "warnedfor=was warned for\r\n"
    "kickedfor=was kicked for\r\n"
    "bannedfor=was banned for\r\n"
    "by=by\r\n"
    "reason=Why warn?\r\n"
    "usersnameq=Whose nickname?\r\n"
    "messagechange=set the topic:\r\n"
    "revisionsucceed=Revision changed.\r\n"
    "revisionfailed=Revision refused.\r\n"
    "serverop=Announcement:\r\n"
    "Called at=called staff at\r\n"
    "serversetmode=Server sets mode\r\n"
    "settopic=New topic?\r\n"
    "toomanychars=Too long.\r\n"
    "minimumrevision=Lowest revision?\r\n"
    "forceredeck=Force a new deck?\r\n"
    "queuedunban=is queued for an unban.\r\n"
    "[Blocks]\r\n"
    "warn=Warn\r\nkick=Kick\r\nban=Ban\r\n"
    "topic_change=Topic\r\n"
    "Succeed=Succeeded\r\nFailed=Failed\r\n"
    "quickcall=Quick Call\r\n"
    "unban=Unban\r\n"
    "settopic=Set Topic\r\n"
    "minrevision=Minimum Revision\r\n"
    "forceredeck=Force Redeck\r\n";

class ModerationTest : public playerclienttest::PlayerClientTest {
protected:
    void SetUp() override
    {
        setUpPlayer(kModerationLanguage, {sndCommand, sndRequestLog, sndKick, sndPmChat, sndBanned, sndSnapshot,
                                          sndWarned, sndKicked});
        lobby = &Forms::get<frmchildchat>();
        lobby->chatin->setText(QString());
        gintSessionState = 1;
        con = &connectTo(server);
    }

    void TearDown() override
    {
        Forms::unload<frmbanlist>();
        Forms::unload<frmipcheck>();
        Forms::unload<frmmenu>();
        ForgetKeptNotices();
        PlayerClientTest::TearDown();
    }

    // Sends the lines; once the answer to a PING after them is back, each
    // has been handled.
    void serve(const QStringList &lines) { ASSERT_TRUE(frmcontest::ServeLines(server, lines)); }

    QString chatText() const { return lobby->chatin->Text(); }

    // As a member it is built before SetUp and destroyed after TearDown, so both run on the fake
    // time as well.
    platform::FakeClockGuard clock;  // notices are stamped 12:00:00
    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
};

}  // namespace moderationtest
