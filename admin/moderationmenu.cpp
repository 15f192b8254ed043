// The moderation items' senders. Every request is one line; nothing waits
// for the answer, and nothing here checks the admin flag: the server decides
// who may do what.
#include "admin/moderationmenu.h"

#include "admin/adminmenu.h"
#include "admin/frmbanlist.h"
#include "admin/frmipcheck.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/lang.h"
#include "core/syshelpers.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "platform/dialogs.h"

#include <QListWidget>

namespace admin {

namespace {

// The player-list entry selected now, "" when none (or no lobby).
QString SelectedEntry()
{
    const frmchildchat *lobby = Forms::loaded<frmchildchat>();
    // The entry comes back as the list shows it, rank symbol included, so each sender strips the
    // symbol before the name goes into a request.
    return lobby ? lobby->playerlist->Text() : QString();
}

// Warn, Kick and Ban: the player selected when the item was chosen, whoever
// is selected once the reason is typed.
void Measure(const QString &word, const QString &prompt)
{
    const QString entry = SelectedEntry();
    if (entry.isEmpty())
        return;
    // An empty reason drops the whole measure, so a WARN, KICK or BAN from here always carries
    // one.
    const QString reason = platform::InputBox(prompt);
    if (reason.isEmpty())
        return;
    SendLine(MeasureLine(word, entry, reason));
}

}  // namespace

// Blanks separate the parts of a request, so the reason's own blanks are encoded and it stays one
// part behind the name. The name is stripped of its rank symbol but not encoded.
QString MeasureLine(const QString &word, const QString &entry, const QString &reason)
{
    return word + u' ' + StripRankSymbol(entry) + u' ' + EncodeBlanks(reason);
}

// Returns an empty string for a nickname with a blank in it: "John Smith" gives no line at all,
// while "John" gives "NICKBAN John " and the encoded reason. A caller has to rule out the blank
// first or test the result before sending.
QString NickBanLine(const QString &nick, const QString &reason)
{
    if (nick.contains(u' '))
        return QString();
    return QStringLiteral("NICKBAN ") + nick + u' ' + EncodeBlanks(reason);
}

// An empty result means there is nothing to send. Trimming serves the test only: "   " is refused,
// but a topic with blanks at its ends keeps them, encoded. The answer "2" is refused only when it
// is exactly that, so "2 tables" passes.
QString TopicLine(const QString &answer)
{
    if (TrimBlanks(answer).isEmpty() || answer == u"2")
        return QString();
    return QStringLiteral("TOPIC ") + EncodeBlanks(answer);
}

// Follows the same convention as TopicLine, an empty result for nothing to send, but the answer is
// neither trimmed nor encoded: it goes out just as typed.
QString RevisionLine(const QString &answer)
{
    if (answer.isEmpty() || answer == u"2")
        return QString();
    return QStringLiteral("CHANGEVERSION ") + answer;
}

// Ties each item to its handler. The handlers capture this object, so it must live as long as the
// menu can still fire them.
ModerationMenu::ModerationMenu(frmmenu &menu)
{
    AdminMenu &items = menu.part<AdminMenu>();
    menu.connectItem(items.mnuwarn, [this] { mnuwarn_Click(); });
    menu.connectItem(items.mnukick, [this] { mnukick_Click(); });
    menu.connectItem(items.mnuban, [this] { mnuban_Click(); });
    menu.connectItem(items.mnunicknameban, [this] { mnunicknameban_Click(); });
    menu.connectItem(items.mnunicknameunban, [this] { mnunicknameunban_Click(); });
    menu.connectItem(items.mnusinglecheck, [this] { mnusinglecheck_Click(); });
    menu.connectItem(items.mnumassipcheck, [this] { mnumassipcheck_Click(); });
    menu.connectItem(items.mnubanlist, [this] { mnubanlist_Click(); });
    menu.connectItem(items.mnuredeck, [this] { mnuredeck_Click(); });
    menu.connectItem(items.mnuchangetopic, [this] { mnuchangetopic_Click(); });
    menu.connectItem(items.mnurevision, [this] { mnurevision_Click(); });
    menu.connectItem(items.mnuchatclears, [this] { mnuchatclears_Click(); });
    menu.connectItem(items.mnuturnoffgames, [this] { mnuturnoffgames_Click(); });
}

void ModerationMenu::mnuwarn_Click()
{
    Measure(QStringLiteral("WARN"), GetLangText(QStringLiteral("reason")));
}

void ModerationMenu::mnukick_Click()
{
    Measure(QStringLiteral("KICK"), QStringLiteral("Reason?"));
}

void ModerationMenu::mnuban_Click()
{
    Measure(QStringLiteral("BAN"), QStringLiteral("Reason?"));
}

void ModerationMenu::mnunicknameban_Click()
{
    const QString nick = platform::InputBox(GetLangText(QStringLiteral("usersnameq")));
    if (nick.isEmpty())
        return;
    // Tested before the reason is asked for, so nobody types one in vain; it also keeps
    // NickBanLine below from returning an empty line.
    if (nick.contains(u' ')) {
        // "John Smith" would ban "John": the server takes the nickname up
        // to the first blank.
        platform::MsgBox(QStringLiteral("A nickname holds no blanks: \"") + nick + QStringLiteral("\" was not banned."),
                         platform::vbExclamation | platform::vbOKOnly);
        return;
    }
    const QString reason = platform::InputBox(QStringLiteral("Reason?"));
    if (reason.isEmpty())
        return;
    SendLine(NickBanLine(nick, reason));
}

void ModerationMenu::mnunicknameunban_Click()
{
    const QString nick = platform::InputBox(GetLangText(QStringLiteral("usersnameq")));
    if (nick.isEmpty())
        return;
    // Unlike the ban, a blank is not refused here: it is encoded, so the whole text typed travels
    // as one part.
    SendLine(QStringLiteral("NICKUNBAN ") + EncodeBlanks(nick));
}

void ModerationMenu::mnusinglecheck_Click()
{
    const QString entry = SelectedEntry();
    if (entry.isEmpty())
        return;
    SendLine(QStringLiteral("IPCHECK ") + StripRankSymbol(entry));
}

void ModerationMenu::mnumassipcheck_Click()
{
    // The window is opened and shown before the request goes out, because answers are dropped
    // while it is not loaded or is hidden. Clearing it keeps the rows of an earlier check from
    // mixing with the new ones, since AddAddress only appends and does not look for duplicates.
    frmipcheck &window = OpenHoldingLobby<frmipcheck>();
    window.show();
    window.lstips->clear();
    SendLine(QStringLiteral("MASSIP"));
}

void ModerationMenu::mnubanlist_Click()
{
    // Rows already listed stay; only names not yet listed are added.
    OpenHoldingLobby<frmbanlist>().show();
    // Sent only once the window is up: AddBan ignores rows while it is hidden, and banneduser does
    // not load it for them.
    SendLine(QStringLiteral("BANLIST"));
}

void ModerationMenu::mnuredeck_Click()
{
    // The player selected when the item was chosen, as for the other
    // measures.
    const QString entry = SelectedEntry();
    if (entry.isEmpty())
        return;
    const int answer = platform::MsgBox(GetLangText(QStringLiteral("forceredeck")),
                                        platform::vbQuestion | platform::vbYesNo,
                                        GetLangBlock(QStringLiteral("forceredeck")));
    // Anything but an explicit Yes leaves the player alone.
    if (answer != platform::vbYes)
        return;
    SendLine(QStringLiteral("FORCEREDECK ") + StripRankSymbol(entry));
}

void ModerationMenu::mnuchangetopic_Click()
{
    const QString answer =
        platform::InputBox(GetLangText(QStringLiteral("settopic")), GetLangBlock(QStringLiteral("settopic")));
    // The length is measured on the answer as typed, before its blanks are encoded, so the line
    // sent can be longer than the limit. An answer of exactly kMostTopicCharacters still passes; a
    // longer one is refused whole, not cut.
    if (answer.size() > kMostTopicCharacters) {
        platform::MsgBox(GetLangText(QStringLiteral("toomanychars")), platform::vbOKOnly);
        return;
    }
    const QString line = TopicLine(answer);
    if (!line.isEmpty())
        SendLine(line);
}

void ModerationMenu::mnurevision_Click()
{
    const QString answer = platform::InputBox(GetLangText(QStringLiteral("minimumrevision")),
                                              GetLangBlock(QStringLiteral("minrevision")));
    const QString line = RevisionLine(answer);
    // RevisionLine has already turned an unusable answer into an empty line, so this one test
    // covers both of its cases.
    if (!line.isEmpty())
        SendLine(line);
}

void ModerationMenu::mnuchatclears_Click()
{
    // Goes out at once, with no question asked first, as does GAMESOFF below.
    SendLine(QStringLiteral("CHATCLEAR"));
}

void ModerationMenu::mnuturnoffgames_Click()
{
    SendLine(QStringLiteral("GAMESOFF"));
}

}  // namespace admin
