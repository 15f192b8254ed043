// The server's verdicts on a player. The punished client is told with WARN,
// KICK or BAN: it shows a box and, for a kick or a ban, sends its last QUIT
// and ends the program. Every other client in the lobby is told with
// OPCOMMAND and writes a red notice (and a line of the chat log).
#include "admin/adminwords.h"

#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/session.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "lobby/chatlog.h"
#include "lobby/chatwriters.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"

#include <QPointer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The reason of WARN, KICK and BAN (field 1), blanks restored.
QString reasonOf(const QString &line)
{
    QString reason = SplitFields(line)[1];
    return ReplaceKeepCase(reason, {QStringLiteral("%20"), QStringLiteral(" ")});
}

QString boxText(const char *key, const QString &reason)
{
    return GetLangText(QString::fromLatin1(key)) + kCrLf + kCrLf + QStringLiteral("Reason: ") + reason;
}

enum class Measure { kick, ban };

// A kick or a ban: the box, then the last QUIT (the three counters, no final
// 1) and the end of the program. A verdict that comes after the connection
// closed only plays its sound.
void leaveOn(Measure measure, frmCon &con, const QString &line)
{
    const QString reason = reasonOf(line);
    PlaySoundEffect(measure == Measure::kick ? sndKicked : sndBanned);
    if (con.Winsock.State() != platform::Winsock::sckConnected)
        return;
    if (measure == Measure::kick)
        SetLobbyActionsEnabled(0);
    QPointer<frmCon> alive(&con);
    if (measure == Measure::kick)
        platform::MsgBox(boxText("adminkick", reason), platform::vbCritical | platform::vbOKOnly,
                         QStringLiteral("Kicked"));
    else
        platform::MsgBox(boxText("adminban", reason), platform::vbCritical | platform::vbOKOnly,
                         QStringLiteral("Banned"));
    // The session may have ended while the box was up.
    if (!alive)
        return;
    con.SendToServer(QuitLine(false));
    if (measure == Measure::kick) {
        // What is already waiting is handled before the end.
        platform::DoEvents();
        if (!alive)
            return;
    }
    ShutDown();
}

struct Action {
    const char *word;      // as the server sends it, lower case
    const char *tagKey;    // [Blocks]
    const char *phraseKey; // [Main]
    const char *logPrefix;
    const char *logPhrase;
};

const Action kActions[] = {
    {"warn", "warn", "warnedfor", "!WARN! ", " was warned for: "},
    {"kick", "kick", "kickedfor", "!KICK! ", " was kicked for: "},
    {"ban", "ban", "bannedfor", "!BAN! ", " was banned for: "},
};

}  // namespace

void admin::warn(frmCon &, const QString &line)
{
    Trap(137, [&] {
        const QString reason = reasonOf(line);
        PlaySoundEffect(sndWarned);
        // Nothing waits for the OK: the session goes on behind the box, and
        // a further warning while it shows takes its place there.
        platform::ShowMsgBox(QStringLiteral("Warning"), boxText("adminwarn", reason),
                             platform::vbCritical | platform::vbOKOnly, QStringLiteral("Warning"));
    });
}

void admin::kick(frmCon &con, const QString &line)
{
    Trap(135, [&] { leaveOn(Measure::kick, con, line); });
}

void admin::ban(frmCon &con, const QString &line)
{
    Trap(136, [&] { leaveOn(Measure::ban, con, line); });
}

void admin::opcommand(frmCon &, const QString &line)
{
    if (gintSessionState == 0)
        return;
    const Fields35 f = SplitFields(line);
    const QString &action = f[1];
    const QString &target = f[2];
    const QString &admin = f[3];
    QString reason = f[4];
    ReplaceKeepCase(reason, {QStringLiteral("%20"), QStringLiteral(" ")});
    // The punished player's own client answers its WARN, KICK or BAN instead.
    if (target == gstrNick)
        return;

    for (const Action &a : kActions) {
        if (action != QLatin1String(a.word))
            continue;
        IgnoreErrors([&] {
            ChatNotice(GetLangBlock(QString::fromLatin1(a.tagKey)), target,
                       GetLangText(QString::fromLatin1(a.phraseKey)) + QStringLiteral(" \"") + reason +
                           QStringLiteral("\" ") + GetLangText(QStringLiteral("by")) + u' ' + admin,
                       platform::vbRed);
        });
        IgnoreErrors([&] {
            if (ChatLogOn())
                LogLine(QString::fromLatin1(a.logPrefix) + target + QString::fromLatin1(a.logPhrase) + u'"' + reason +
                            QStringLiteral("\" by ") + admin,
                        QStringLiteral("mainchat"));
        });
    }
    PlaySoundEffect(sndKick);
}
