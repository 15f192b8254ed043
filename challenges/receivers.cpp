// Challenges arriving: each is refused by the fixed tests with its code, or
// prepared in the hidden challenge box while the lobby's fifteen-second reply
// countdown runs. While one waits for the player's answer, every further
// challenge is dropped without a reply.
#include "cardmatch/frmselectcards.h"
#include "challenges/challengeswords.h"
#include "challenges/frmchallenge.h"
#include "challenges/rules.h"
#include "challenges/ruletable.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/linesplit.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "lobby/chatwriters.h"
#include "lobby/frmchildchat.h"
#include "lobby/options.h"
#include "lobby/stalemate.h"
#include "platform/colors.h"

#include <optional>

namespace challenges {

namespace {

// AUTODECLINE codes of the fixed tests.
constexpr int kIgnored = 1;
constexpr int kWagerTooHigh = 2;
constexpr int kDeclinesAll = 3;
constexpr int kBusy = 4;
constexpr int kAway = 5;
constexpr int kBusyForTrade = 6;
constexpr int kTooFewCards = 9;

// Card war needs this many cards of levels 1 to 10.
constexpr qint64 kCardWarLeastCards = 30;

bool isEmptyNick(const QString &nick)
{
    return nick.isEmpty() || nick == QLatin1String("0");
}

// What differs between the receivers' refusal tests.
enum class Kind { Cairnfold, Other, CardWar, Trade };

// The number a lobby label shows; 0 without the lobby.
double lobbyFigure(QLabel *frmchildchat::*label)
{
    const frmchildchat *lobby = Forms::loaded<frmchildchat>();
    return lobby ? Val((lobby->*label)->text()) : 0;
}

// The own cards that count for card war: every copy of a card of level 1 to
// 10. Summed wide: the collection may hold any number of copies.
qint64 CardWarCardCount()
{
    qint64 count = 0;
    for (int i = 1; i <= CardCollection.UBound(); ++i) {
        const clsCArds &card = CardCollection[i];
        if (card.cardname.isEmpty())
            continue;
        if (card.cardlevel >= 1 && card.cardlevel <= 10)
            count += card.CardAmount;
    }
    return count;
}

// The fixed refusal tests, in their order; the code of the first that holds,
// or none. The away test sends the away message itself, just before the
// refusal goes out.
std::optional<int> Refusal(frmCon &con, const QString &nick, Kind kind, const QString &wagerAmount)
{
    // The nickname is a key of the options file only: a read with an odd key
    // finds nothing.
    const QString ini = GetIniFile();
    if (Val(ReadIni(options::kIgnoreSection, nick, ini)) == 1)
        return kIgnored;
    if (kind == Kind::Cairnfold && Val(wagerAmount) > lobbyFigure(&frmchildchat::lblgp))
        return kWagerTooHigh;
    if (options::Read(options::Decline) == QLatin1String("1"))
        return kDeclinesAll;
    if (kind != Kind::Trade && (gintChallengePending == -1 || gintBusy == -1))
        return kBusy;
    if (options::Read(options::AwayStatus) == QLatin1String("1")) {
        con.SendToServer(QStringLiteral("PM ") + nick + QLatin1Char(' ') + options::Read(options::AwayReason));
        return kAway;
    }
    // Another challenge's reply countdown still runs.
    if (lobbyFigure(&frmchildchat::lbltimer) != 0)
        return kBusy;
    if (kind == Kind::CardWar && CardWarCardCount() < kCardWarLeastCards)
        return kTooFewCards;
    if (kind == Kind::Trade && gintBusy == -1)
        return kBusyForTrade;
    return std::nullopt;
}

// The steps of every receiver once the line is read: an empty challenger
// ignored, the refusal tests. True when the challenge is to be shown.
bool Admit(frmCon &con, const QString &nick, Kind kind, const QString &wagerAmount)
{
    if (isEmptyNick(nick))
        return false;
    if (const std::optional<int> code = Refusal(con, nick, kind, wagerAmount)) {
        con.SendToServer(QStringLiteral("AUTODECLINE ") + QString::number(*code) + QLatin1Char(' ') + nick);
        return false;
    }
    // Without the lobby nobody could answer in time: the challenger is told
    // this player is busy rather than left waiting.
    if (!Forms::isLoaded<frmchildchat>()) {
        con.SendToServer(QStringLiteral("AUTODECLINE ") + QString::number(kBusy) + QLatin1Char(' ') + nick);
        return false;
    }
    return true;
}

// The field of a relayed Cairnfold challenge that holds the GP at stake.
constexpr int kWagerAmountField = 23;

// A Cairnfold challenge carries its whole rule set; the others plain fields.
void SplitInto(const QString &line, Fields35 &f)
{
    f = SplitFields(line);
}
void SplitInto(const QString &line, ChallengeFields &f)
{
    f = SplitChallengeFields(line);
}

// The first steps of every receiver: the line dropped while a challenge
// waits, the split, then Admit with the challenger of field 1 (and a
// Cairnfold challenge's wager). The fields when the challenge is to be
// shown.
template <class Fields = Fields35>
std::optional<Fields> AdmitLine(frmCon &con, const QString &line, Kind kind)
{
    if (gintChallengePending == -1)
        return std::nullopt;
    Fields f;
    SplitInto(line, f);
    const QString wagerAmount = kind == Kind::Cairnfold ? f[kWagerAmountField] : QString();
    if (!Admit(con, f[1], kind, wagerAmount))
        return std::nullopt;
    return f;
}

// The box's common part: who challenges, the information given, the record
// against them.
frmchallenge &FillBox(const QString &nick, const QString &info12, const QStringList &info11)
{
    frmchallenge &box = Forms::get<frmchallenge>();
    box.playerinfo[0]->setText(nick);
    box.lstgame->clear();
    box.playerinfo[12]->setText(info12);
    box.playerinfo[11]->setText(info11.join(QLatin1Char('/')));
    box.playerinfo[13]->setText(QString::number(ReadHeadToHeadRecord(nick, kHeadToHeadWins)) + QLatin1Char('/') +
                                QString::number(ReadHeadToHeadRecord(nick, kHeadToHeadLost)) + QLatin1Char('/') +
                                QString::number(ReadHeadToHeadRecord(nick, kHeadToHeadDraw)));
    box.Tag = nick;
    // Every challenge may look at the challenger's statistics once.
    box.seestats->show();
    box.seestats->setEnabled(true);
    return box;
}

void StartReplyCountdown()
{
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>())
        lobby->Start_timer();
}

// The last steps: the opponent, the notice, the sound, the answer picture.
void Announce(frmCon &con, const QString &nick, const QString &tag, const QString &text, int sound)
{
    con.versus = nick;
    ChatNotice(tag, nick, text, platform::vbYellow);
    PlaySoundEffect(sound);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        lobby->accept[0]->setVisible(false);
        lobby->accept[1]->setVisible(true);
    }
}

// One of the receivers without a rule set.
struct OtherKind {
    QStringList lines;
    const char *picture;
    const char *kindWord;
    QString noticeTag;
    QString noticeText;
    int sound;
};

void ReceiveOther(frmCon &con, const Fields35 &f, const OtherKind &k)
{
    const QString &nick = f[1];
    gintChallengePending = -1;
    gintChallengeCancelled = 0;
    frmchallenge &box = FillBox(nick, f[6], {f[2], f[3], f[4], f[5]});
    StartReplyCountdown();
    box.lstgame->addItems(k.lines);
    box.lstgame->setVisible(true);
    box.setKind(QString::fromLatin1(k.picture), QString::fromLatin1(k.kindWord));
    Announce(con, nick, k.noticeTag, k.noticeText, k.sound);
}

// The simple members: one title line, one picture, a notice from the
// language file.
void ReceiveSideGame(frmCon &con, const QString &line, const char *title, const char *picture, const char *kindWord,
                     const char *noticeKey)
{
    const std::optional<Fields35> f = AdmitLine(con, line, Kind::Other);
    if (!f)
        return;
    ReceiveOther(con, *f,
                 {{QString::fromLatin1(title)}, picture, kindWord,
                  GetLangBlock(QStringLiteral("challenge")), GetLangText(QLatin1String(noticeKey)), sndChallenge});
}

}  // namespace

void challenge(frmCon &con, const QString &line)
{
    const std::optional<ChallengeFields> admitted = AdmitLine<ChallengeFields>(con, line, Kind::Cairnfold);
    if (!admitted)
        return;
    const ChallengeFields &f = *admitted;
    const QString &nick = f[1];

    gintChallengePending = -1;
    gintChallengeCancelled = 0;
    ClearMatchVariables(0);
    frmchallenge &box = FillBox(nick, f[9], {f[5], f[6], f[7], f[8]});
    StartReplyCountdown();
    // Every fill shows the kind afresh; the rule lines are written also into
    // a hidden list, for the acceptance to read back.
    const ChallengeBoxLook look = CairnfoldBoxLook(f);
    box.lstgame->setVisible(look.listVisible);
    box.setKind(look.picture, look.kindWord);
    box.lstgame->addItems(ChallengeBoxLines(f));
    const bool random = f[3] == QLatin1String("Random");
    gstrRandom = random ? QStringLiteral("1") : QStringLiteral("0");
    frmselectcards::Tag = random ? QStringLiteral("Random") : QStringLiteral("Normal");
    Announce(con, nick, GetLangBlock(QStringLiteral("challenge")), GetLangText(QStringLiteral("challenged")),
             sndChallenge);
}

void orrowindchallenge(frmCon &con, const QString &line)
{
    const std::optional<Fields35> f = AdmitLine(con, line, Kind::Other);
    if (!f)
        return;
    const bool none = (*f)[8] == QLatin1String("1");
    ReceiveOther(con, *f,
                 {none ? QStringList{QStringLiteral("Orrowind, Trade Rule: None")}
                       : QStringList{QStringLiteral("Orrowind, Regular"),
                                     QStringLiteral("Trade Rule: One, Perfect: Capture All")},
                  none ? "skins/zd-none.jpg" : "skins/zd-normal.jpg", none ? "zdnone" : "zdreg",
                  GetLangBlock(QStringLiteral("challenge")), GetLangText(QStringLiteral("zdchallenge")),
                  sndChallenge});
}

void cwchallenge(frmCon &con, const QString &line)
{
    const std::optional<Fields35> f = AdmitLine(con, line, Kind::CardWar);
    if (!f)
        return;
    const bool random = (*f)[8] == QLatin1String("1");
    ReceiveOther(con, *f,
                 {{random ? QStringLiteral("CW Random") : QStringLiteral("Radu Zuzo Regular"),
                   QStringLiteral("Trade Rule: Two")},
                  random ? "skins/cw-random.jpg" : "skins/cw-normal.jpg", random ? "cwrandom" : "cwreg",
                  GetLangBlock(QStringLiteral("challenge")), GetLangText(QStringLiteral("cwchallenge")),
                  sndChallenge});
}

void tttchallenge(frmCon &con, const QString &line)
{
    ReceiveSideGame(con, line, "Tic Tac Toe", "skins/ttt-normal.jpg", "ttt", "tttchallenge");
}

void memorychallenge(frmCon &con, const QString &line)
{
    ReceiveSideGame(con, line, "Memory", "skins/m-normal.jpg", "memory", "memorychallenge");
}

void prschallenge(frmCon &con, const QString &line)
{
    ReceiveSideGame(con, line, "Paper, Rock, and Scissors", "skins/prs.jpg", "prs", "prschallenge");
}

void connect4challenge(frmCon &con, const QString &line)
{
    const std::optional<Fields35> f = AdmitLine(con, line, Kind::Other);
    if (!f)
        return;
    ReceiveOther(con, *f,
                 {{QStringLiteral("C4")}, "skins/c4-challenge.jpg", "c4",
                  GetLangBlock(QStringLiteral("challenge")),
                  QStringLiteral("challenged you to a game of connect four."), sndChallenge});
}

void maketrade(frmCon &con, const QString &line)
{
    const std::optional<Fields35> f = AdmitLine(con, line, Kind::Trade);
    if (!f)
        return;
    ReceiveOther(con, *f,
                 {{QStringLiteral("Trade")}, "skins/trade-request.jpg", "trade", QStringLiteral("Trade"),
                  QStringLiteral("wishes to negotiate a trade with you."), sndTrade});
}

}  // namespace challenges
