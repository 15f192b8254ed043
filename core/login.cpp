// The server's side of logging in: the credentials asked for, the answers to
// them, the burst of session data (owned cards, players, figures) and the
// line that opens the lobby.
//
// Several of these steps pump events (Pause, SendToServer, message boxes), and
// a close of the connection seen meanwhile unloads every window, this one
// included: after each such step a handler checks that it still exists and
// reaches the windows again by name.
#include "core/frmcon.h"

#include "core/cards.h"
#include "core/cardviewerhooks.h"
#include "core/corewords.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcreate.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "lobby/chatlog.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/playerlist.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/paths.h"
#include "platform/x11activation.h"

#include <QUrl>

namespace {

// Buddy alerts wait until the sponsor panes have loaded this often, so the
// players already in the lobby at login do not all raise one.
constexpr qint64 kBuddyAlertAfterRefreshes = 5;

QString ServerVariablesFile()
{
    return platform::AppPath(QStringLiteral("data.ini"));
}

QString BuddyFile()
{
    return platform::AppPath(QStringLiteral("config/buddy.idx"));
}

void SetStatus(const QString &text)
{
    if (frmstart *start = Forms::loaded<frmstart>())
        start->label1->setText(text);
}

// The game mode of the server: each mode names the two flags it sets; a flag
// a mode does not name keeps its value.
void ApplyGameMode(const QString &mode)
{
    if (mode == QLatin1String("1")) {
        gintKvOnly = 1;
        gintCwOnly = 1;
    } else if (mode == QLatin1String("2")) {
        gintZdOnly = 1;
        gintCwOnly = 1;
    } else if (mode == QLatin1String("3")) {
        gintKvOnly = 1;
        gintZdOnly = 1;
    } else {
        gintKvOnly = 0;
        gintZdOnly = 0;
        gintCwOnly = 0;
    }
}

// The figures of the session line into the globals; the lobby shows its own.
void ApplySessionFigures(const Fields35 &f)
{
    gintTopBannerClicks = ValInt(f[3]);
    gstrShopLevelPrice = f[4];
    gintSellOpen = f[5] == QLatin1String("1") ? -1 : 0;
    gintShopOpen = f[6] == QLatin1String("1") ? -1 : 0;
    gintBottomBannerClicks = ValInt(f[7]);
    gstrWins = f[8];
    gstrLosses = f[9];
    gstrDraws = f[10];
    gstrIllegalQuits = f[11];
    gstrDeckName = f[13];
    gstrServerName = f[14];
    ApplyGameMode(f[15]);
    gintTokens = ValInt(f[16]);
    if (gintTokens > 0)
        Forms::get<frmmenu>().mnutreasurehunter->setEnabled(true);
}

// The server has no deck database of the server's deck on this disk: the
// player is told where to get it, and the session ends.
void ReportMissingDeck(frmCon &con)
{
    Steps step(&con);
    if (LanguageFileExists()) {
        platform::MsgBox(GetLangText(QStringLiteral("carddeck")), platform::vbOKOnly | platform::vbCritical,
                         GetLangBlock(QStringLiteral("error")));
    } else {
        QString host = QUrl::fromUserInput(DeckSite()).host();
        if (host.isEmpty())
            host = DeckSite();
        platform::MsgBox(QStringLiteral("The Card DB required for this server does not exist on your HDD.  The "
                                        "required deck must be in your /decks/") +
                             gstrDeckName + QStringLiteral(" folder and must contain a ") + gstrDeckName +
                             QStringLiteral(".db file.  Please go to ") + host + QStringLiteral(" to find the ") +
                             gstrDeckName + QStringLiteral(" card deck."),
                         platform::vbOKOnly | platform::vbCritical, QStringLiteral("Error"));
    }
    ShellOpen(HomePage());
    if (step.alive())
        con.Winsock.Close();
    ShutDown();
}

// The login's status and the hidden main window are set once for the owned
// cards that arrive together: thousands of CARD lines come in one burst, and
// nothing can change either in between without an event loop running.
bool SameBurstAsLastCard()
{
    static quint64 lastGeneration = 0;
    static bool seen = false;
    if (!platform::InsideBurst())
        return false;
    const quint64 generation = platform::BurstGeneration();
    const bool same = seen && generation == lastGeneration;
    seen = true;
    lastGeneration = generation;
    return same;
}

bool DeckDatabaseExists()
{
    // Both parts are empty for a deck name that is no plain file name.
    const QString folder = DeckFolder();
    const QString file = DeckFileName();
    return !folder.isEmpty() && !file.isEmpty() && FileExists(folder + file);
}

// A refusal of the login or of a new account: the box, Login usable again,
// the connection closed. The start window stays for the next try.
void RefuseLogin(frmCon &con, const QString &text, int icon, const QString &title)
{
    Steps step(&con);
    IgnoreErrors([&] { platform::MsgBox(text, platform::vbOKOnly | icon, title); });
    IgnoreErrors([] {
        if (frmstart *start = Forms::loaded<frmstart>())
            start->publicjoin->setEnabled(true);
    });
    IgnoreErrors([&] {
        if (step.alive())
            con.Winsock.Close();
    });
}

}  // namespace

// --- Credentials ---------------------------------------------------------

void core::showmenu(frmCon &con, const QString &)
{
    // The credentials come from the start window's boxes, or from the account
    // window's when that window started the login.
    if (!Forms::loaded<frmstart>())
        return;
    Steps step(&con);
    const bool creating = Forms::loaded<frmstart>()->Tag == QLatin1String("create");
    if (!creating) {
        SetStatus(GetLangText(QStringLiteral("loggingin")));
        Pause(0.1);
        if (!step.alive())
            return;
        QString nick, password;
        if (frmstart *start = Forms::loaded<frmstart>()) {
            nick = start->txtlogin_username->text();
            password = start->txtlogin_password->text();
        }
        con.SendToServer(QStringLiteral("LOADGAME ") + nick + QLatin1Char(' ') + password);
    } else {
        SetStatus(GetLangText(QStringLiteral("createaccount")));
        Pause(0.1);
        if (!step.alive())
            return;
        QString nick, email;
        if (frmcreate *create = Forms::loaded<frmcreate>()) {
            nick = create->txtcreate_username->text();
            email = create->txtcreate_email->text();
        }
        con.SendToServer(QStringLiteral("NEWUSER ") + nick + QLatin1Char(' ') + email);
    }
    if (!step.alive())
        return;
    SetStatus(GetLangText(QStringLiteral("datasent")));
    Pause(0.1);
    if (frmstart *start = Forms::loaded<frmstart>())
        start->Tag.clear();
}

void core::loadgameok(frmCon &con, const QString &)
{
    // Every step runs even when an earlier one failed.
    Steps step(&con);
    step([] { SetStatus(GetLangText(QStringLiteral("datareceived"))); });
    step([] {
        if (frmstart *start = Forms::loaded<frmstart>())
            gstrNick = start->txtlogin_username->text();
    });
    step([] { WriteIni(QStringLiteral("Challenge"), QStringLiteral("Decline"), QStringLiteral("0"), GetIniFile()); });
    step([] { Pause(0.2); });
    step([] {
        const bool away = ReadIni(QStringLiteral("Away"), QStringLiteral("Status"), GetIniFile()) == QLatin1String("1");
        frmmenu &menu = Forms::get<frmmenu>();
        menu.mnuawayon->setChecked(away);
        menu.mnuawayoff->setChecked(!away);
    });
    step([] { Forms::unload<frmcreate>(); });
}

void core::newuserok(frmCon &, const QString &)
{
    IgnoreErrors([] {
        platform::MsgBox(QStringLiteral("Your password has been sent to you."), platform::vbOKOnly,
                         QStringLiteral("Registration Successful"));
    });
    // The connection stays open; the server's next line (or its close) decides.
    IgnoreErrors([] {
        if (frmcreate *create = Forms::loaded<frmcreate>())
            create->cancel_Click();
    });
}

// --- The login burst -------------------------------------------------------

void core::variables(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    WriteIni(QStringLiteral("Variables"), QStringLiteral("SP-GP"), f[1], ServerVariablesFile());
}

void core::motd(frmCon &, const QString &line)
{
    // The text as the server wrote it, blanks included.
    gstrMotd = line.mid(5);
}

void core::card(frmCon &, const QString &line)
{
    Trap(129, [&] {
        if (gintSessionState == 0 && !SameBurstAsLastCard()) {
            SetStatus(GetLangText(QStringLiteral("gettingcardlist")));
            if (frmmain *main = Forms::loaded<frmmain>())
                main->hide();
        }
        const Fields35 f = SplitFields(line);
        const QString name = DecodeBlanks(f[1]);
        StoreCard(name, ValInt(f[2]), ValInt(f[3]));
        // In the lobby the card viewer follows the one card; the burst of the
        // login is listed once, by loadcardviewer at its end.
        if (gintSessionState == 1) {
            if (const auto refresh = InstalledCardViewerHooks().refreshsellbox)
                refresh(name);
        }
    });
}

void core::newplayer(frmCon &, const QString &line)
{
    Trap(132, [&] {
        if (gintSessionState == 0)
            SetStatus(GetLangText(QStringLiteral("listplayers")));
        const Fields35 f = SplitFields(line);
        const QString nick = f[1];
        if (nick.trimmed().isEmpty())
            return;
        frmchildchat &lobby = Forms::get<frmchildchat>();
        // Listed already, bare or behind any rank symbol.
        if (lobby.playerlist->containsNick(nick))
            return;
        if (nick != gstrNick)
            lobby.playerlist->AddItem(nick);
        // The list holds everyone but this player: counted with the newcomer.
        ShowPlayerCountLater(lobby.lblactive, QString::number(lobby.playerlist->ListCount() + 1));
        if (nick != gstrNick && Val(ReadIni(QStringLiteral("Chat"), QStringLiteral("ShowJoinPart"), GetIniFile())) == 1)
            ChatNotice(GetLangBlock(QStringLiteral("join")), nick, GetLangText(QStringLiteral("joined")),
                       platform::vbGreen);
        if (glngSponsorRefreshes >= kBuddyAlertAfterRefreshes &&
            ReadIni(QStringLiteral("Buddy"), nick, BuddyFile()) == QLatin1String("1")) {
            PlaySoundEffect(sndBuddyAlert);
            ChatNotice(GetLangBlock(QStringLiteral("buddy")), nick, GetLangText(QStringLiteral("isonline")),
                       platform::vbCyan);
        }
    });
}

// --- Into the lobby ------------------------------------------------------

void core::showmain(frmCon &con, const QString &line)
{
    Steps step(&con);
    Trap(110, [&] {
        SetStatus(QStringLiteral("Loading Chat Module"));
        if (frmstart *start = Forms::loaded<frmstart>())
            gstrNick = start->txtlogin_username->text();

        Forms::get<frmmain>();
        Forms::get<frmchildchat>();
        // A report before login switched the lobby actions off and left the
        // player busy: in the lobby they start switched on.
        SetLobbyActionsEnabled(1);
        Pause(0.2);
        if (!step.alive())
            return;

        const Fields35 f = SplitFields(line);
        frmchildchat *lobby = &Forms::get<frmchildchat>();
        ApplySessionFigures(f);
        lobby->ShowSessionFigures(f);

        EnsureAppFolder(QStringLiteral("stats/") + gstrNick);
        if (ChatLogOn()) {
            // A log that cannot be written costs the log line, not the session.
            IgnoreErrors([] { LogLine(QStringLiteral(">> LOGIN"), QStringLiteral("mainchat")); });
        }
        if (!step.alive())
            return;

        SetStatus(GetLangText(QStringLiteral("loadviewer")));
        Pause(0.2);
        if (!step.alive())
            return;
        if (const auto load = InstalledCardViewerHooks().loadcardviewer)
            load();
        if (!step.alive())
            return;

        lobby = &Forms::get<frmchildchat>();
        frmmain &mainWindow = Forms::get<frmmain>();
        mainWindow.show();
        // The start window, which has the focus, goes as the main window
        // comes: the window manager may hand the focus to another program's
        // window in between and raise it over the main window.
        platform::x11::RaiseOnceFocused(&mainWindow);
        lobby->show();
        gintSessionState = 1;
        EnableChatInput();
        lobby->RefreshSessionFigures();
        Forms::unload<frmstart>();

        con.SendToServer(QStringLiteral("EXTRACHECK"));
        if (!step.alive())
            return;
        if (!DeckDatabaseExists())
            ReportMissingDeck(con);
    });
}

// --- Refusals ------------------------------------------------------------

void core::loadgamenosuchnick(frmCon &con, const QString &)
{
    RefuseLogin(con, GetLangText(QStringLiteral("nicknoexist")), platform::vbCritical, QStringLiteral("Error"));
}

void core::loadgamewrongpass(frmCon &con, const QString &)
{
    RefuseLogin(con, GetLangText(QStringLiteral("wrongpassword")), platform::vbCritical, QStringLiteral("Error"));
}

void core::newusernickexist(frmCon &con, const QString &)
{
    RefuseLogin(con, GetLangText(QStringLiteral("newuserexist")), platform::vbCritical, QStringLiteral("Error"));
}

void core::newuseremailexist(frmCon &con, const QString &)
{
    RefuseLogin(con, GetLangText(QStringLiteral("newuseremail")), platform::vbCritical, QStringLiteral("Error"));
}

void core::loadonline(frmCon &con, const QString &)
{
    RefuseLogin(con,
                QStringLiteral("There is currently someone logged on as the nickname you provided.  Wait for them to "
                               "timeout (3 minutes) or reboot to close your sockets if the problem persists."),
                platform::vbInformation, QStringLiteral("User already online"));
}

void core::regfailed(frmCon &con, const QString &)
{
    RefuseLogin(con,
                QStringLiteral("Your registration request failed because either the server is misconfigured or the "
                               "registration realm is down.  Check back in 10-30 minutes.  If problem persists for "
                               "several hours, email ") +
                    SupportEmail() + QStringLiteral("."),
                platform::vbInformation, QStringLiteral("Registration Failed"));
}
