// The user's everyday menu items: leaving the service, the chat bots, clearing
// the chat, the account window, and the player list's buddy, ignore,
// statistics and private-message items. The View and Game buttons of the
// lobby's panel open their menus from here too.
#include "lobby/usermenu.h"

#include "challenges/frmfavrules.h"
#include "challenges/frmrulesbox.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmeditaccount.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/session.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/windowowner.h"
#include "economy/frmplayerstats.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmmsgwind.h"
#include "lobby/frmtrivia.h"
#include "lobby/privatemessages.h"
#include "platform/colors.h"
#include "platform/paths.h"

namespace {

const char *const kEightBallOn =
    "8-Ball is activated.  Type !8Ball yourquestion to trigger it.  - Powered by Kilnward Bots";

QString BuddyFile()
{
    return platform::AppPath(QStringLiteral("config/buddy.idx"));
}

// Marks a player in a file ([Buddy] or [Ignore], "1" or "0"). The nick comes
// from the server: the profile writer refuses one that is empty or would
// change the file's structure, and then nothing is reported as done.
bool MarkPlayer(const QString &section, const QString &nick, bool on, const QString &file)
{
    return WriteIni(section, nick, on ? QStringLiteral("1") : QStringLiteral("0"), file) != 0;
}

void SetBuddy(bool on)
{
    PlaySoundEffect(sndCommand);
    const QString nick = SelectedPlayerNick();
    if (nick.isEmpty())
        return;
    EnsureAppFolder(QStringLiteral("config"));
    if (!MarkPlayer(QStringLiteral("Buddy"), nick, on, BuddyFile()))
        return;
    ChatNotice(GetLangBlock(QStringLiteral("buddy")), nick,
               GetLangText(on ? QStringLiteral("addbuddy") : QStringLiteral("removebuddy")), platform::vbYellow);
}

void SetIgnored(bool on)
{
    PlaySoundEffect(sndCommand);
    const QString nick = SelectedPlayerNick();
    if (nick.isEmpty())
        return;
    if (!MarkPlayer(QStringLiteral("Ignore"), nick, on, GetIniFile()))
        return;
    if (on)
        ChatNotice(GetLangBlock(QStringLiteral("ignore")), nick, GetLangText(QStringLiteral("ignore")),
                   platform::clrLightOrange);
    else
        ChatNotice(GetLangBlock(QStringLiteral("unignore")), nick, GetLangText(QStringLiteral("unignorelist")),
                   platform::clrLightOrange);
}

}  // namespace

QString SelectedPlayerNick()
{
    const frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby || !lobby->playerlist)
        return QString();
    const QString entry = lobby->playerlist->Text();
    if (entry.isEmpty())
        return QString();
    return StripRankSymbol(entry);
}

// --- View ----------------------------------------------------------------------

void frmmenu::exit_Click()
{
    LeaveService();
}

// --- Game ----------------------------------------------------------------------

void frmmenu::mnu8ball_Click()
{
    if (mnu8ball->isChecked()) {
        gstrBotKind.clear();
        gintBotOn = 0;
        mnu8ball->setChecked(false);
        SendLine(QStringLiteral("CHAT 8-Ball is de-activated"));
        ChatNotice(QStringLiteral("8Ball"), QString(), QStringLiteral("8-Ball is de-activated"), platform::vbWhite);
        PlaySoundEffect(sndSwitchOff);
        return;
    }
    // Found the way the bot reads it: names in the folder may differ in case.
    if (!FileExists(platform::FindAsset(QStringLiteral("bottxt/8ball.txt")))) {
        ChatNotice(GetLangBlock(QStringLiteral("error")), QString(), GetLangText(QStringLiteral("no8ball")),
                   platform::vbRed);
        PlaySoundEffect(sndError);
        return;
    }
    gstrBotKind = QStringLiteral("8ball");
    gintBotOn = 1;
    mnu8ball->setChecked(true);
    const QString text = QString::fromLatin1(kEightBallOn);
    SendLine(QStringLiteral("CHAT ") + text);
    ChatSay(gstrNick, QString(), text, platform::vbWhite);
    ChatNotice(QStringLiteral("8Ball"), QString(), QStringLiteral("8-Ball is activated"), platform::vbWhite);
    PlaySoundEffect(sndSwitchOn);
}

void frmmenu::mnutriviabot_Click()
{
    PlaySoundEffect(sndCommand);
    if (gintTriviaAccess != -1)
        return;
    // The trivia window gives the lobby back as it found it when it closes.
    windowowner::BringToFront(&OpenHoldingLobby<frmtrivia>());
}

void frmmenu::mnuclearchat_Click()
{
    PlaySoundEffect(sndCommand);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->chatin->setText(QString());
}

void frmmenu::mnufavrules_Click()
{
    PlaySoundEffect(sndCommand);
    frmfavrules &window = Forms::get<frmfavrules>();
    window.show();
    window.loadsavedrules();
}

void frmmenu::mnueditpass_Click()
{
    windowowner::BringToFront(&Forms::get<frmeditaccount>());
}

void frmmenu::mnurules_Click()
{
    PlaySoundEffect(sndCommand);
    // Not modal: the match goes on while the box is open. The box is filled
    // afresh on every opening, with the rules as they are now.
    frmrulesbox &box = Forms::get<frmrulesbox>();
    box.show();
    box.loadrules();
}

// --- Command -------------------------------------------------------------------

void frmmenu::mnubuddyadd_Click()
{
    SetBuddy(true);
}

void frmmenu::mnubuddydelete_Click()
{
    SetBuddy(false);
}

void frmmenu::ignore_Click()
{
    SetIgnored(true);
}

void frmmenu::UnIgnore_Click()
{
    SetIgnored(false);
}

void frmmenu::mnuplayer_Click()
{
    const QString nick = SelectedPlayerNick();
    if (nick.isEmpty())
        return;
    PlaySoundEffect(sndCommand);
    SendLine(QStringLiteral("STATS ") + nick);
    // Busy until the statistics window's OK (or its close) gives the lobby back.
    frmplayerstats::ShowFromLobby();
}

void frmmenu::mnupm_Click()
{
    PlaySoundEffect(sndCommand);
    const QString nick = SelectedPlayerNick();
    if (nick.isEmpty())
        return;
    const int slot = GetFreeMsgWindow();
    if (frmMsgWind *window = PmWindow(slot)) {
        window->setWindowTitle(nick + QStringLiteral(" - Private Message"));
        window->Tag = nick;
        window->show();
    }
}

// --- The lobby's View and Game buttons -----------------------------------------

void frmchildchat::wirePanelMenus()
{
    connect(trigger_view, &ClickLabel::MouseUp, this,
            [this](int button, int shift, int x, int y) { trigger_view_MouseUp(button, shift, x, y); });
    connect(trigger_game, &ClickLabel::MouseUp, this,
            [this](int button, int shift, int x, int y) { trigger_game_MouseUp(button, shift, x, y); });
}

void frmchildchat::trigger_view_MouseUp(int button, int /*shift*/, int x, int y)
{
    if (button != 1)
        return;
    IgnoreErrors([&] {
        PlaySoundEffect(sndBeep);
        PopupMenu(Forms::get<frmmenu>().mnuview, trigger_view->mapToGlobal(QPoint(x, y)));
    });
}

void frmchildchat::trigger_game_MouseUp(int button, int /*shift*/, int x, int y)
{
    if (button != 1)
        return;
    IgnoreErrors([&] {
        PlaySoundEffect(sndBeep);
        PopupMenu(Forms::get<frmmenu>().mnugame, trigger_game->mapToGlobal(QPoint(x, y)));
    });
}
