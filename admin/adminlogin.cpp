// Going on and off admin duty, the rank symbols every client shows in the
// player list, appointments, rank setting, pass keys and trivia rights.
//
// The server decides everything: whether a key is right, what a level may
// see, what a rank means. The client shapes the lines and shows the answers.
// A pass key is typed into a masked box, sent once and kept nowhere.
#include "admin/adminmenu.h"
#include "admin/adminwords.h"
#include "admin/frmadmin.h"
#include "admin/staff.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/frmtrivia.h"
#include "lobby/usermenu.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

#include <cmath>

namespace admin {

namespace {

constexpr int kPassKeyLength = 8;

bool isRankSymbol(QChar c)
{
    return c == u'@' || c == u'+' || c == u'*' || c == u'#';
}

// An entry that is nick with one rank symbol in front, exactly.
bool isRankedEntryOf(const QString &entry, const QString &nick)
{
    return entry.size() == nick.size() + 1 && isRankSymbol(entry.at(0)) && QStringView(entry).mid(1) == nick;
}

// Puts text into the player list in its sorted place instead of the entry at
// index, keeping the selection on it when it was selected.
void replaceEntry(PlayerList &list, int index, const QString &text)
{
    const bool selected = list.ListIndex() == index;
    list.RemoveItem(index);
    list.AddItem(text);
    if (selected) {
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.List(i) == text) {
                list.setListIndex(i);
                break;
            }
        }
    }
}

// Which of the "Admin Controls" items each access level shows ('S') or hides
// ('H'); '-' leaves the item as it is. Levels 1 to 4 in that order; level 5
// sets none.
struct LevelRow {
    QAction *AdminMenu::*item = nullptr;
    QMenu *AdminMenu::*submenu = nullptr;
    const char *levels;
};

const LevelRow kLevelRows[] = {
    {&AdminMenu::mnuwarn, nullptr, "SSHS"},
    {&AdminMenu::mnukick, nullptr, "SSHS"},
    {&AdminMenu::mnuban, nullptr, "SHHS"},
    {nullptr, &AdminMenu::mnuspecialbans, "HHHS"},
    {nullptr, &AdminMenu::mnuipcheck, "SSHS"},
    {&AdminMenu::mnusinglecheck, nullptr, "SSHS"},
    {&AdminMenu::mnumassipcheck, nullptr, "SHHS"},
    {&AdminMenu::mnuendmatch, nullptr, "SSSS"},
    {&AdminMenu::mnutriviaaccess, nullptr, "SHHS"},
    {&AdminMenu::mnuredeck, nullptr, "SSSS"},
    {&AdminMenu::mnuchangetopic, nullptr, "HHHH"},
    {&AdminMenu::mnubanlist, nullptr, "HHHS"},
    {&AdminMenu::mnupasskey, nullptr, "HHHS"},
    {nullptr, &AdminMenu::mnuquickdata, "SSSS"},
    {nullptr, &AdminMenu::mnuservercommands, "HHHS"},
    {&AdminMenu::mnurevision, nullptr, "---H"},
    {nullptr, &AdminMenu::mnuadminstat, "HHHS"},
};

void sendRank(int code)
{
    const QString player = SelectedPlayerNick();
    if (player.isEmpty())
        return;
    SendLine(QStringLiteral("ADMINSET ") + player + QLatin1Char(' ') + QString::number(code));
}

void logIn()
{
    AdminMenu &menu = MenuItems<AdminMenu>();
    IgnoreErrors([] { PlaySoundEffect(sndCommand); });
    const QString key = platform::InputBox(GetLangText(QStringLiteral("passkey")),
                                           GetLangBlock(QStringLiteral("adminlogin")), QString(),
                                           platform::Echo::Masked);
    if (key == u"2")
        return;
    if (key.size() != kPassKeyLength) {
        platform::MsgBox(GetLangText(QStringLiteral("badpasskey")), platform::vbExclamation,
                         GetLangBlock(QStringLiteral("error")));
        return;
    }
    SendLine(QStringLiteral("ADMINLOGIN ") + AdminLoginNumber(key));
    // Until the server answers.
    IgnoreErrors([&] { menu.mnuadmin->setEnabled(false); });
}

void logOut()
{
    IgnoreErrors([] { SendLine(QStringLiteral("ADMINLOGOUT")); });
    IgnoreErrors([] { MenuItems<AdminMenu>().mnuadmin->setText(QStringLiteral("Admin Login")); });
    IgnoreErrors([] {
        gintAdmin = 0;
        gintTriviaAccess = 0;
    });
    IgnoreErrors([] { Forms::unload<frmtrivia>(); });
    IgnoreErrors([] { MenuItems<AdminMenu>().mnuadmincontrols->menuAction()->setVisible(false); });
}

}  // namespace

QString AdminLoginNumber(const QString &key)
{
    const double n = Val(key);
    if (n == std::trunc(n) && std::fabs(n) < 1e15)
        return QString::number(static_cast<qint64>(n));
    return QString::number(n, 'G', 15);
}

// --- Menu items ----------------------------------------------------------------------

void mnuadmin_Click()
{
    if (gintAdmin == 0)
        logIn();
    else
        logOut();
}

void mnusetreg_Click()
{
    sendRank(0);
}

void mnusethelper_Click()
{
    sendRank(1);
}

void mnusetsub_Click()
{
    sendRank(2);
}

void mnusetadmin_Click()
{
    sendRank(3);
}

void mnupasskey_Click()
{
    // The player is the one selected when the item was chosen, whoever is
    // selected by the time the key is typed.
    const QString player = SelectedPlayerNick();
    if (player.isEmpty())
        return;
    QString key;
    for (;;) {
        key = platform::InputBox(GetLangText(QStringLiteral("adminpasskey")), GetLangBlock(QStringLiteral("step2")),
                                 QString(), platform::Echo::Masked);
        if (key.isEmpty())
            return;
        if (key.size() == kPassKeyLength)
            break;
    }
    SendLine(QStringLiteral("PASSKEY ") + player + QLatin1Char(' ') + key);
}

void mnutriviaaccess_Click()
{
    const QString player = SelectedPlayerNick();
    if (player.isEmpty())
        return;
    SendLine(QStringLiteral("GRANTTRIVIA ") + player);
}

// --- Server words --------------------------------------------------------------------

void adminstatus(frmCon &, const QString &line)
{
    const QString level = SplitFields(line)[1];
    // Each step on its own: a failing one is skipped and the rest still runs.
    const int index = level.size() == 1 ? level.at(0).unicode() - u'1' : -1;
    if (index >= 0 && index <= 4) {
        IgnoreErrors([] { MenuItems<AdminMenu>().mnuadmincontrols->menuAction()->setVisible(true); });
        if (index <= 3) {
            for (const LevelRow &row : kLevelRows) {
                IgnoreErrors([&] {
                    AdminMenu &menu = MenuItems<AdminMenu>();
                    QAction *action = row.item ? menu.*row.item : (menu.*row.submenu)->menuAction();
                    const char how = row.levels[index];
                    if (how != '-')
                        action->setVisible(how == 'S');
                });
            }
        }
    }
    IgnoreErrors([] { Forms::get<frmmenu>().mnu8ball->setEnabled(true); });
    IgnoreErrors([] {
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->tmradmin->setEnabled(true);
    });
    IgnoreErrors([] {
        // Sized before it is shown: it opens clear of the lobby's controls
        // at the size it keeps.
        frmadmin &window = Forms::get<frmadmin>();
        window.SetSizeTwips(6090, 3315);
        window.show();
    });
    IgnoreErrors([] {
        gintAdmin = -1;
        gintTriviaAccess = -1;
    });
    IgnoreErrors([] {
        AdminMenu &menu = MenuItems<AdminMenu>();
        menu.mnuadmin->setText(QStringLiteral("Admin Logout"));
        menu.mnuadmin->setEnabled(true);
    });
}

void passerror(frmCon &, const QString &)
{
    IgnoreErrors([] { PlaySoundEffect(sndError); });
    IgnoreErrors([] {
        ChatNotice(GetLangBlock(QStringLiteral("passerror")), QString(), GetLangText(QStringLiteral("passerror")),
                   platform::RGB(128, 128, 255));
    });
    IgnoreErrors([] { MenuItems<AdminMenu>().mnuadmin->setEnabled(true); });
}

void logadmin(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const QString &nick = f[1];
    const QString &symbol = f[3];
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby || nick.isEmpty())
        return;
    PlayerList &list = *lobby->playerlist;
    // The bare entry and any ranked one of exactly this nickname make way, so
    // the player is listed once; another letter case is another player.
    // They are found by the list's sorted order, so a stream of these lines
    // for a long list stays linear; an entry put out of that order by other
    // means is still found by the walk after.
    bool wasSelected = false;
    for (const QString &entry : {nick, u'@' + nick, u'+' + nick, u'*' + nick, u'#' + nick}) {
        for (int row = list.FindEntry(entry); row >= 0; row = list.FindEntry(entry)) {
            wasSelected = wasSelected || list.ListIndex() == row;
            list.RemoveItem(row);
        }
    }
    if (list.containsNick(nick)) {
        for (int i = list.ListCount() - 1; i >= 0; --i) {
            const QString entry = list.List(i);
            if (entry == nick || isRankedEntryOf(entry, nick)) {
                wasSelected = wasSelected || list.ListIndex() == i;
                list.RemoveItem(i);
            }
        }
    }
    const QString ranked = symbol + nick;
    list.AddItem(ranked);
    if (wasSelected) {
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.List(i) == ranked) {
                list.setListIndex(i);
                break;
            }
        }
    }
}

void adminlogout(frmCon &, const QString &line)
{
    const QString nick = SplitFields(line)[1];
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby || nick.isEmpty())
        return;
    PlayerList &list = *lobby->playerlist;
    // Only a ranked entry loses its symbol: a bare nickname that happens to
    // end in the received one is another player. Letter case counts on
    // neither side, so a nickname sent as its player logged in (capitals
    // and all) is found and listed as sent, and its departure later removes
    // that very entry.
    for (int i = 0; i < list.ListCount(); ++i) {
        const QString entry = list.List(i);
        if (!entry.isEmpty() && isRankSymbol(entry.at(0)) && entry.mid(1).compare(nick, Qt::CaseInsensitive) == 0) {
            replaceEntry(list, i, nick);
            return;
        }
    }
}

void newadmin(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    IgnoreErrors([] { PlaySoundEffect(sndAppoint); });
    IgnoreErrors([&] {
        ChatNotice(GetLangBlock(QStringLiteral("newadmin")), f[1],
                   GetLangText(QStringLiteral("appointedlevel")) + QLatin1Char(' ') + f[2] + QLatin1Char(' ') + f[3] +
                       QLatin1Char(' ') + GetLangText(QStringLiteral("admin")),
                   platform::RGB(255, 0, 0));
    });
}

void pass(frmCon &, const QString &line)
{
    const bool done = SplitFields(line)[1] == u"1";
    IgnoreErrors([&] {
        ChatSay(GetLangBlock(QStringLiteral("passkey")), QString(),
                GetLangText(done ? QStringLiteral("passkeysucceed") : QStringLiteral("passkeyfailed")),
                platform::vbWhite);
    });
}

void granttrivia(frmCon &, const QString &)
{
    IgnoreErrors([] {
        ChatSay(GetLangBlock(QStringLiteral("trivia")), QString(), GetLangText(QStringLiteral("triviagranted")),
                platform::vbWhite);
    });
    gintTriviaAccess = -1;
    IgnoreErrors([] { PlaySoundEffect(sndRequestLog); });
    IgnoreErrors([] {
        frmmenu &menu = Forms::get<frmmenu>();
        menu.mnubotmode->menuAction()->setEnabled(true);
        menu.mnutriviabot->setEnabled(true);
        menu.mnu8ball->setEnabled(false);
    });
}

}  // namespace admin
