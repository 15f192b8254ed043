// The server's broadcast notices that every client shows in the lobby chat:
// topic changes, the answer to a revision change, announcements, plain
// notices, staff quick calls and unbans. Text fields travel with "%20" for
// their blanks and are shown decoded, as plain text.
//
// A notice that cannot be written is lost; none of these handlers ends the
// session.
#include "admin/adminwords.h"

#include "core/errorreport.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "platform/colors.h"

namespace {

QString block(const char *key)
{
    return GetLangBlock(QString::fromLatin1(key));
}

QString text(const char *key)
{
    return GetLangText(QString::fromLatin1(key));
}

}  // namespace

void admin::topic(frmCon &, const QString &line)
{
    // Shown in any state: a topic set while this client logs in waits for
    // the lobby.
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        ChatNoticeOnceLobbyLoads(block("topic_change"), f[1], text("messagechange") + u' ' + DecodeBlanks(f[2]),
                                 platform::vbRed);
    });
}

void admin::changeversion(frmCon &, const QString &line)
{
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        if (f[1] == u"1")
            ChatNoticeOnceLobbyLoads(block("Succeed"), QString(), text("revisionsucceed"), platform::vbYellow);
        else
            ChatNoticeOnceLobbyLoads(block("Failed"), QString(), text("revisionfailed"), platform::vbRed);
    });
    PlaySoundEffect(sndRequestLog);
}

void admin::announce(frmCon &, const QString &line)
{
    PlaySoundEffect(sndRequestLog);
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        // The announcer's nickname is the tag.
        ChatNoticeOnceLobbyLoads(f[1], text("serverop"), DecodeBlanks(f[2]), platform::vbYellow);
    });
}

void admin::notice(frmCon &, const QString &line)
{
    if (gintSessionState != 1)
        return;
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        ChatNotice(QStringLiteral("notice"), QString(), u'"' + DecodeBlanks(f[1]) + u'"', platform::vbYellow);
    });
    PlaySoundEffect(sndPmChat);
}

void admin::keyword(frmCon &, const QString &line)
{
    if (gintSessionState == 0)
        return;
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        ChatNotice(block("quickcall"), f[1], QStringLiteral("--> ") + DecodeBlanks(f[2]) + u' ' + text("Called at"),
                   platform::clrOlive);
    });
}

void admin::servercommand(frmCon &, const QString &line)
{
    if (gintSessionState == 0)
        return;
    IgnoreErrors([&] {
        const Fields35 f = SplitFields(line);
        if (f[1] != u"unban")
            return;
        ChatNoticeLobby(block("unban"), f[2], text("serversetmode") + QStringLiteral(" -bx "), platform::vbYellow);
    });
}
