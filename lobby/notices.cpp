// The server's notices about the rest of the service, shown in the lobby chat:
// departures, match results, game starts, new decks, server blocks, the game
// modes, the answers to the player's own requests, "/where" answers, server
// sounds and text advertisements. A few also change lobby state: the player
// list, the game-mode flags and menu entries, the owned-card counts.
//
// A notice that cannot be written is lost; none of these handlers ends the
// session. Text from the server is shown as plain text only.
#include "lobby/notices.h"

#include "core/cards.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "challenges/challengemenu.h"
#include "core/frmmenu.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/lobbywords.h"
#include "lobby/links.h"
#include "platform/colors.h"
#include "platform/richtextbox.h"

#include <QComboBox>
#include <QLabel>

#include <array>

namespace {

const QString kAdvertisementRule = QStringLiteral("--------------Advertisement--------------");
const QString kCrLf = QStringLiteral("\r\n");

void appendPiece(platform::RichTextBox &d, const QString &text, long colour, bool bold, bool underline = false)
{
    d.setSelStart(d.Length());
    d.setSelColor(colour);
    d.setSelBold(bold);
    d.setSelUnderline(underline);
    d.setSelText(text);
}

bool showJoinPart()
{
    bool on = false;
    IgnoreErrors([&] { on = ReadIni(QStringLiteral("Chat"), QStringLiteral("ShowJoinPart"), GetIniFile()) == u"1"; });
    return on;
}

// The "Games" menu entries through which challenges of each game are sent.
// A menu not yet loaded takes the game mode from the flags when it is built.
void EnableGameMenuEntries(bool kv, bool orrowind, bool cardWars)
{
    if (frmmenu *menu = Forms::loaded<frmmenu>())
        menu->part<challenges::GamesMenu>().SetGameMenuEntries(kv, orrowind, cardWars);
}

void setCardsListEnabled()
{
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->cmbcards->setEnabled(true);
}

void notice(const QString &tag, const QString &bold, const QString &text, long colour)
{
    IgnoreErrors([&] { ChatNotice(tag, bold, text, colour); });
}

void gameMode(const char *textKey, int kvOnly, int zdOnly, int cwOnly)
{
    notice(GetLangBlock(QStringLiteral("games")), QString(), GetLangText(QString::fromLatin1(textKey)),
           platform::clrLightOrange);
    gintKvOnly = kvOnly;
    gintZdOnly = zdOnly;
    gintCwOnly = cwOnly;
    EnableGameMenuEntries(zdOnly == 0 && cwOnly == 0, kvOnly == 0 && cwOnly == 0, kvOnly == 0 && zdOnly == 0);
    PlaySoundEffect(sndRequestLog);
}

}  // namespace

bool IsReservedCard(const QString &name)
{
    if (name == u"xxxxxx")
        return true;
    const QString special = SpecialCard();
    return !special.isEmpty() && name == special;
}

bool MatchesDepartedNick(const QString &entry, const QString &nick)
{
    if (entry == nick)
        return true;
    if (entry.size() != nick.size() + 1)
        return false;
    const QChar rank = entry.at(0);
    return (rank == u'@' || rank == u'+' || rank == u'*') && QStringView(entry).mid(1) == nick;
}

void lobby::remplayer(frmCon &, const QString &line)
{
    const qsizetype blank = line.indexOf(u' ');
    const QString nick = blank < 0 ? QString() : line.mid(blank + 1);
    if (nick.isEmpty() || nick == u" ")
        return;
    frmchildchat *lobby = Forms::loaded<frmchildchat>();
    if (!lobby)
        return;

    // Every entry of the player goes: the bare nickname and each ranked one.
    // The counts say which of them are listed and how often, and each is
    // found by the list's sorted order, so a stream of departures from a
    // long list reads a few entries a line, never the list from its top. An
    // entry put out of order by other means is still found by the walk that
    // follows, taken only while such an entry is counted. Neither runs
    // events, so the list cannot change under them.
    PlayerList *list = lobby->playerlist;
    const bool ranked = list->rankedListed(nick) > 0;
    if (list->entriesListed(nick) == 0 && !ranked)
        return;
    std::array<QString, 4> entries{nick};
    const int kinds = ranked ? 4 : 1;
    if (ranked) {
        entries[1] = u'@' + nick;
        entries[2] = u'+' + nick;
        entries[3] = u'*' + nick;
    }
    int removed = 0;
    for (int k = 0; k < kinds; ++k) {
        const QString &entry = entries[k];
        for (int listed = list->entriesListed(entry); listed > 0; --listed) {
            const int row = list->FindEntry(entry);
            if (row < 0)
                break;
            list->RemoveItem(row);
            ++removed;
        }
    }
    const auto anyLeft = [&] {
        for (int k = 0; k < kinds; ++k)
            if (list->entriesListed(entries[k]) > 0)
                return true;
        return false;
    };
    if (anyLeft()) {
        for (int i = 0; i < list->ListCount();) {
            if (MatchesDepartedNick(list->List(i), nick)) {
                list->RemoveItem(i);
                ++removed;
            } else {
                ++i;
            }
        }
    }
    if (removed == 0)
        return;
    SettlePlayerCount();
    lobby->lblactive->setText(QString::number(SatSub(ValLng(lobby->lblactive->text()), removed)));

    if (!showJoinPart())
        return;
    const QString tag = GetLangBlock(QStringLiteral("part"));
    const QString text = GetLangText(QStringLiteral("parted"));
    for (int k = 0; k < removed; ++k)
        notice(tag, nick, text, platform::clrGrey);
}

void lobby::match(frmCon &, const QString &line)
{
    if (gintSessionState != 1)
        return;
    const Fields35 f = SplitFields(line);
    const QString &winner = f[1];
    const QString &loser = f[2];
    const QString &score1 = f[3];
    const QString &score2 = f[4];
    static const char *const kTypeKeys[] = {"Match2", "Match3", "Match1", "Match4", "Match5", "Match6", "Match7"};
    QString typeText;
    for (int t = 1; t <= 7; ++t)
        if (f[5] == QString::number(t))
            typeText = GetLangText(QString::fromLatin1(kTypeKeys[t - 1]));
    const QString verdict = GetLangText(score2 != score1 ? QStringLiteral("defeats") : QStringLiteral("ties"));

    // Written as every notice is: the same trimming, font and caret.
    IgnoreErrors([&] {
        ChatPieces({
            {QStringLiteral("<"), platform::clrDarkYellow},
            {typeText, platform::vbWhite, true},
            {QStringLiteral("> "), platform::clrDarkYellow},
            {winner + u' ', platform::vbWhite, true},
            {verdict + u' ', platform::clrDarkYellow},
            {loser + u' ', platform::vbWhite, true},
            {QStringLiteral("Score"), platform::vbWhite, true, true},
            {QStringLiteral(":"), platform::vbWhite, true},
            {u' ' + score1 + u'-' + score2 + u' ' + kCrLf, platform::clrDarkYellow},
        });
    });
}

void lobby::deckcommand(frmCon &, const QString &line)
{
    if (gintSessionState != 1)
        return;
    const Fields35 f = SplitFields(line);
    notice(GetLangBlock(QStringLiteral("deck")), f[1], GetLangText(QStringLiteral("gotanewdeck")),
           platform::clrDarkCyan);
}

void lobby::addblock(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    // A colour that is not a number reads as 0, black.
    notice(f[1], f[2], DecodeBlanks(f[3]), static_cast<long>(ValLng(f[4])));
}

void lobby::challengestart(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    static const char *const kGameKeys[] = {"gamekv", "gamezd", "gamecw", "gamettt", "gamememory", "gameprs"};
    QString game;
    if (f[3] == u"7") {
        game = QStringLiteral("have started a game of connect 4");
    } else {
        bool known = false;
        for (int c = 1; c <= 6; ++c) {
            if (f[3] == QString::number(c)) {
                game = GetLangText(QString::fromLatin1(kGameKeys[c - 1]));
                known = true;
            }
        }
        if (!known)
            return;
    }
    const QString text = f[1] + u' ' + GetLangBlock(QStringLiteral("and")) + u' ' + f[2] + u' ' + game;
    notice(GetLangBlock(QStringLiteral("ugame")), QString(), text, platform::vbYellow);
}

void lobby::allgames(frmCon &, const QString &)
{
    gameMode("allgames", 0, 0, 0);
}

void lobby::kvogames(frmCon &, const QString &)
{
    gameMode("kvonly", 1, 0, 0);
}

void lobby::orrowindgames(frmCon &, const QString &)
{
    gameMode("zdonly", 0, 1, 0);
}

void lobby::cwgames(frmCon &, const QString &)
{
    gameMode("cwonly", 0, 0, 1);
}

void lobby::invalidcommand(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    if (f[1] == u"1") {
        notice(QStringLiteral("Error"), QString(),
               QStringLiteral("Sorry, I cannot process this request.  You have exceeded your daily maximum of newdecks."),
               platform::vbRed);
        setCardsListEnabled();
    } else if (f[1] == u"2") {
        notice(QStringLiteral("Error"), QString(), QStringLiteral("Sorry, I cannot process this request."),
               platform::vbRed);
    }
}

void lobby::wordcommand(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const QString &code = f[1];
    if (code == u"1") {
        notice(QStringLiteral("Received"), QString(),
               QStringLiteral("Your newdeck has been received.  Remember you are only allowed 2 per day"),
               platform::vbYellow);
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->lblgp->setText(QStringLiteral("0"));
        setCardsListEnabled();
        return;
    }
    if (code == u"2") {
        for (int i = 1; i <= CardCollection.UBound(); ++i) {
            clsCArds &card = CardCollection[i];
            if (IsReservedCard(card.cardname))
                continue;
            card.CardAmount = 0;
            card.GameAmount = 0;
        }
        if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
            lobby->cmbcards->clear();
        return;
    }
    struct Answer {
        const char *code;
        const char *tag;
        const char *text;
        long colour;
    };
    static const Answer kAnswers[] = {
        {"3", "GP",
         "You do not have enough GP to gamble a card.  If you have the stone, it is 750GP, otherwise it is 1000GP per "
         "gamble.",
         platform::vbYellow},
        {"4", "Challenge", "Your challenge has returned an error.  Please try again.", platform::vbYellow},
        {"5", "Error",
         "You do not have any level 1 cards to enchant.  Please try again later when you have a level one card.",
         platform::vbYellow},
        {"6", "Increase", "SP Increase Enabled.", platform::vbYellow},
        {"7", "Error", "Your command cannot be processed", platform::vbRed},
        {"8", "Ticket", "Your ticket has been added", platform::vbYellow},
        {"9", "Popup", "Popup Cap has been met.", platform::vbYellow},
        {"10", "Skyscraper", "Skyscraper cap has been met.  Any award has been awarded to you.", platform::vbYellow},
    };
    for (const Answer &a : kAnswers) {
        if (code == QLatin1String(a.code)) {
            notice(QString::fromLatin1(a.tag), QString(), QString::fromLatin1(a.text), a.colour);
            return;
        }
    }
}

void lobby::where(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const QString &nick = f[1];
    const QString place = DecodeBlanks(f[2]);
    if (!place.isEmpty())
        notice(QStringLiteral("Where"), QString(), nick + QStringLiteral(" is in ") + place, platform::vbYellow);
    else
        notice(QStringLiteral("Where"), QString(), nick + QStringLiteral(" is currently not logged in."),
               platform::vbYellow);
}

void lobby::soundwav(frmCon &, const QString &line)
{
    // The server names a sound by number only: nothing it sends becomes part
    // of a file path.
    const Fields35 f = SplitFields(line);
    if (f[1] == u"1")
        PlaySoundEffect(sndThereYaGo);
}

void lobby::textad(frmCon &, const QString &line)
{
    const Fields35 f = SplitFields(line);
    const QString line1 = DecodeBlanks(f[1]);
    const QString line2 = DecodeBlanks(f[2]);
    const QString &headline = f[3];

    IgnoreErrors([&] {
        frmchildchat *lobby = Forms::loaded<frmchildchat>();
        if (!lobby)
            return;
        Steps step(lobby);
        // Read once, before the start is taken: no event runs between the
        // pieces, so nothing else is written (or trimmed) into the middle.
        const ChatFont font = ReadChatFont();
        if (!step.alive())
            return;
        const int start = lobby->chatin->Length();
        const QString pieces[] = {
            kAdvertisementRule + kCrLf + kCrLf,
            headline + kCrLf + kCrLf,
            line1 + u'-' + line2 + kCrLf,
            kAdvertisementRule + kCrLf + kCrLf,
        };
        for (const QString &piece : pieces) {
            platform::RichTextBox &d = *lobby->chatin;
            ApplyChatFont(d, font);
            appendPiece(d, piece, platform::vbWhite, false);
        }
        // Only the advertisement is searched for links.
        HighlightNewLine(lobby->chatin, start);
    });
}
