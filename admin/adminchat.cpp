// The staff chat as the server relays it, and the staff warnings every
// player sees in the lobby chat.
#include "admin/adminwords.h"
#include "admin/frmadmin.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "lobby/chatlog.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/richtextbox.h"

namespace admin {

namespace {

// "<WORD> <nick> <text>": the nick is the second word, the text everything
// after the blank that follows it ("%20" turned back into blanks).
struct SpokenLine {
    QString nick;
    QString text;
    bool hasRest = false;  // anything after the word at all
};

SpokenLine readSpoken(const QString &line)
{
    SpokenLine s;
    const qsizetype first = line.indexOf(u' ');
    if (first < 0)
        return s;
    const QString rest = line.mid(first + 1);
    s.hasRest = !rest.isEmpty();
    const qsizetype second = rest.indexOf(u' ');
    s.nick = second < 0 ? rest : rest.left(second);
    s.text = second < 0 ? QString() : DecodeBlanks(rest.mid(second + 1));
    return s;
}

bool isIgnored(const QString &nick)
{
    bool ignored = false;
    IgnoreErrors([&] { ignored = Val(ReadIni(QStringLiteral("Ignore"), nick, GetIniFile())) == 1; });
    return ignored;
}

}  // namespace

void adminchat(frmCon &con, const QString &line)
{
    if (gintSessionState != 1)
        return;
    const SpokenLine s = readSpoken(line);
    if (!s.hasRest)
        return;
    // Reading the options lets events run: the session may end meanwhile.
    Steps step(&con);
    const bool ignored = isIgnored(s.nick);
    if (!step.alive())
        return;
    if (!ignored) {
        step([&] {
            if (frmadmin *window = Forms::loaded<frmadmin>()) {
                if (window->chatin->Length() > kChatTrimAbove)
                    TrimAdminChat();
            }
        });
        step([] {
            if (frmadmin *window = Forms::loaded<frmadmin>())
                window->chatin->CaretToEnd();
        });
        if (s.text.startsWith(QStringLiteral("/me "))) {
            step([&] {
                if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
                    lobby->AddAdminText(QStringLiteral("*** ") + s.nick + QLatin1Char(' ') + s.text.mid(4),
                                        platform::vbGreen);
            });
        } else {
            step([&] { AdminChatSay(s.nick, QString(), s.text, platform::vbWhite); });
        }
    }
    step([&] {
        if (ReadIni(QStringLiteral("Options"), QStringLiteral("AdminChatlog"), GetIniFile()) == u"1")
            LogLine(s.nick + QStringLiteral(">> ") + s.text, QStringLiteral("adminchat"));
    });
}

void adminwarn(frmCon &con, const QString &line)
{
    if (gintSessionState != 1)
        return;
    const SpokenLine s = readSpoken(line);
    Steps step(&con);
    const bool ignored = isIgnored(s.nick);
    if (ignored || !step.alive())
        return;
    step([&] { ChatNotice(GetLangBlock(QStringLiteral("admin")), QString(), s.text, platform::RGB(255, 0, 0)); });
    step([] { PlaySoundEffect(sndWarning); });
}

}  // namespace admin
