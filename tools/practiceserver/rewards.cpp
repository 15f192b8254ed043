/*
 * Answers the card economy's request words and turns won matches into levels and rewards. handle()
 * picks the action from a line's first word, changes the player's account in place through the
 * desk and sends the outcome back. Gambling, enchanting, larger fusions, level rewards and digs
 * all get their cards from giveCard, so they share one turn through the deck. A win passes in two
 * steps: matchWon raises the level and opens one reward, then matchEnded reports it. The lottery
 * runs beside this on a timer that the first entry starts and drawLottery stops.
 */
#include "tools/practiceserver/rewards.h"

#include "platform/clock.h"
#include "platform/timer.h"
#include "tools/makeassets/rewardpictures.h"

#include <algorithm>
#include <QLocale>

namespace practice {

namespace {

// fuse picks an entry by the sum of the card levels modulo 6, so the order decides the stone and
// the number of entries must match that 6.
const char *const kStones[] = {"Gamble", "Expera", "Luck", "Loyal", "Cardshop", "Millionaire"};

}  // namespace

// A draw delay of 0 or less becomes one second; the default of 180 gives 180000 ms. The timer gets
// only its callback here, since the first lottery entry sets its interval and enables it.
RewardsService::RewardsService(Desk &desk, const ServiceOptions &options)
    : m_desk(desk), m_notices(options.rewardNotices), m_draw(new platform::Timer), m_drawMs(std::max(1, options.lotteryDrawSeconds) * 1000)
{
    m_draw->onTick = [this] { drawLottery(); };
    // The client asks for the map of its own month: this one's, and the
    // next one's for a session that runs into it.
    const int now = platform::Clock::instance().now().date().month();
    // The modulo wraps the year: June gives 6 and 7, December gives 12 and 12 % 12 + 1 = 1.
    for (const int month : {now, now % 12 + 1}) {
        // The English locale keeps the path the same whatever language the server's system uses,
        // as in "/corvanth_images/january.jpg".
        const QString name = QLocale(QLocale::English).standaloneMonthName(month).toLower();
        m_desk.serveWeb(QStringLiteral("/corvanth_images/") + name + QStringLiteral(".jpg"),
                        makeassets::monthPictureJpeg(month), "image/jpeg");
    }
}

// The timer is deleted here, where its type is complete; the header only forward-declares it.
RewardsService::~RewardsService()
{
    delete m_draw;
}

// Both numbers sent are the account's totals, not the gift, so a returning player hears what is
// left from before.
void RewardsService::loggedIn(const QString &nick)
{
    if (!m_notices)
        return;
    Account &account = m_desk.accounts().of(nick);
    // Lower case makes "Ann" and "ann" one nickname, so a login in other letters brings no second
    // gift. The set lives as long as this service does.
    if (!m_started.contains(nick.toLower())) {
        m_started.insert(nick.toLower());
        account.tokens += kStartTokens;
        account.sp += kStartSp;
    }
    m_desk.sendTo(nick, QStringLiteral("TOKEN %1").arg(account.tokens));
    m_desk.sendTo(nick, QStringLiteral("SPADD %1").arg(account.sp));
    // Enchanting is open to every practice player.
    m_desk.sendTo(nick, QStringLiteral("ENCHANT"));
}

// Reports the count held now, so call it after the account has changed. value() reads 0 for a card
// without an entry and adds none.
void RewardsService::sendCard(const QString &nick, const QString &card)
{
    const Account &account = m_desk.accounts().of(nick);
    m_desk.sendTo(nick, QStringLiteral("CARD %1 %2 %3")
                            .arg(card)
                            .arg(account.cards.value(card))
                            .arg(Accounts::cardLevel(card)));
}

// The counter is shared by all players: with a deck of three, successive calls give cards 0, 1, 2
// and 0 again, whoever asks. The deck must not be empty, because the modulo divides by its size.
QString RewardsService::giveCard(const QString &nick)
{
    const QStringList deck = Accounts::deck();
    const QString card = deck.at(m_nextCard++ % deck.size());
    m_desk.accounts().of(nick).cards[card] += 1;
    sendCard(nick, card);
    return card;
}

// True means the line was taken, even when the request in it is refused; false passes it on to the
// next service.
bool RewardsService::handle(const QString &nick, const QString &word, const QString &line)
{
    // Dropping empty parts keeps a doubled blank from counting as a nameless card in FUSE. The
    // lottery splits the line again and keeps them.
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    if (word == QLatin1String("GAMBLECARD")) {
        const QString card = giveCard(nick);
        m_desk.sendTo(nick, QStringLiteral("GAMBLECARD ") + card);
        m_desk.note(nick + QStringLiteral(" gambled for ") + card);
        return true;
    }
    if (word == QLatin1String("ENCHANT")) {
        const QString card = giveCard(nick);
        m_desk.sendTo(nick, QStringLiteral("ENCHANTEDCARD ") + card);
        m_desk.note(nick + QStringLiteral(" enchanted ") + card);
        return true;
    }
    if (word == QLatin1String("FUSE")) {
        fuse(nick, fields.mid(1));
        return true;
    }
    if (word == QLatin1String("LEVELGAMBLE") || word == QLatin1String("LEVELGP")
        || word == QLatin1String("LEVELTOKENS")) {
        auto waits = m_rewardWaits.find(nick.toLower());
        if (waits == m_rewardWaits.end())
            return true;  // one reward a level
        // The wait is erased before anything is paid, so a second choice for the same level finds
        // none and gets no answer.
        m_rewardWaits.erase(waits);
        Account &account = m_desk.accounts().of(nick);
        if (word == QLatin1String("LEVELGAMBLE")) {
            // giveCard runs while the text is being built, so its CARD line goes out before
            // GAMBLECARD.
            m_desk.sendTo(nick, QStringLiteral("GAMBLECARD ") + giveCard(nick));
        } else if (word == QLatin1String("LEVELGP")) {
            // The level already includes the win being rewarded: a player who has just reached
            // level 3 gets 300 GP here, or 5 tokens in the branch below.
            const int gp = 100 * account.level;
            account.gp += gp;
            m_desk.sendTo(nick, QStringLiteral("LEVELGP %1").arg(gp));
            m_desk.sendTo(nick, QStringLiteral("GPADD %1").arg(gp));
        } else {
            const int tokens = 2 + account.level;
            account.tokens += tokens;
            m_desk.sendTo(nick, QStringLiteral("LEVELTOKEN %1").arg(tokens));
            m_desk.sendTo(nick, QStringLiteral("TOKENADD %1").arg(tokens));
        }
        return true;
    }
    if (word == QLatin1String("LOTTERYDATA")) {
        lottery(nick, line);
        return true;
    }
    if (word == QLatin1String("GETTOKENS")) {
        m_desk.sendTo(nick, QStringLiteral("GETTOKENS %1").arg(m_desk.accounts().of(nick).tokens));
        return true;
    }
    if (word == QLatin1String("TREASUREHUNTER")) {
        dig(nick);
        return true;
    }
    return false;
}

// Everything is checked before anything is taken, so a refused fusion leaves the account as it
// was.
void RewardsService::fuse(const QString &nick, const QStringList &copies)
{
    Account &account = m_desk.accounts().of(nick);
    // Copies are counted by name, because the same card may be listed several times: "A A B" needs
    // two of A and one of B.
    QHash<QString, int> wanted;
    for (const QString &card : copies)
        wanted[card] += 1;
    bool owned = copies.size() >= 3 && copies.size() <= 9;
    for (auto it = wanted.constBegin(); owned && it != wanted.constEnd(); ++it)
        owned = account.cards.value(it.key()) >= it.value();
    if (!owned) {
        m_desk.sendTo(nick, QStringLiteral("NOFUSE"));
        m_desk.note(nick + QStringLiteral(" could not fuse ") + copies.join(u' '));
        return;
    }
    // Each distinct card is lowered by all its copies at once and reported with a single CARD
    // line.
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        account.cards[it.key()] -= it.value();
        sendCard(nick, it.key());
    }
    QString result;
    // Levels 1, 2 and 4 add up to 7, and 7 % 6 = 1 gives "Expera". With six copies or more,
    // giveCard has already added and reported the new card before FUSE names it.
    if (copies.size() <= 5) {
        int sum = 0;
        for (const QString &card : copies)
            sum += Accounts::cardLevel(card);
        result = QLatin1String(kStones[sum % 6]);
    } else {
        result = giveCard(nick);
    }
    m_desk.sendTo(nick, QStringLiteral("FUSE ") + result);
    m_desk.note(nick + QStringLiteral(" fused ") + copies.join(u' ') + QStringLiteral(" into ") + result);
}

void RewardsService::matchWon(const QString &winner)
{
    if (!m_notices)
        return;
    // Every won match is a practice level. It is settled before the match's
    // end lines are made, so the result box, the lobby, STATS and the ladder
    // all show the level the account now has.
    m_desk.accounts().of(winner).level += 1;
    // A set holds a nickname once, so two wins before a choice still leave a single reward.
    m_rewardWaits.insert(winner.toLower());
}

void RewardsService::matchEnded(const MatchResult &result)
{
    // The level matchWon settled is told after the match's end lines, with
    // the experience the account holds after the match.
    if (result.winner.isEmpty() || !m_notices)
        return;
    const Account &account = m_desk.accounts().of(result.winner);
    m_desk.sendTo(result.winner, QStringLiteral("LEVELUP %1 %2 %3")
                                     .arg(account.level)
                                     .arg(account.exp)
                                     .arg(account.nextLevelExp()));
    m_desk.note(result.winner + QStringLiteral(" reached level %1").arg(account.level));
}

// "LOTTERYDATA 1 <amount>" is an entry; with any other first field the line is a query, answered
// with the pot, the draw time and the player's GP.
void RewardsService::lottery(const QString &nick, const QString &line)
{
    const QStringList fields = line.split(u' ');
    Account &account = m_desk.accounts().of(nick);
    if (fields.value(1) == QLatin1String("1")) {
        const qint64 amount = PlainAmount(fields.value(2));
        // Blanks count as fields here, so a doubled one makes four and is refused. Text that is no
        // amount reads as -1 and fails the lower limit. With 200 GP, entries from 50 to 200 pass.
        if (fields.size() != 3 || amount < kLeastLotteryEntry || amount > account.gp) {
            m_desk.note(nick + QStringLiteral(" lottery entry refused: ") + line);
            return;
        }
        // The pot and the player's entry grow by the same amount, so the entries always add up to
        // the pot. drawLottery relies on that to find a winner.
        account.gp -= amount;
        m_pot += amount;
        m_lotteryEntries[nick] += amount;
        m_desk.sendTo(nick, QStringLiteral("GPADD -%1").arg(amount));
        m_desk.note(nick + QStringLiteral(" put %1 GP into the lottery").arg(amount));
        // Only the first entry of a round sets the time; later ones do not push the draw back.
        if (!m_draw->Enabled()) {
            m_drawAt = platform::Clock::instance().now().addMSecs(m_drawMs);
            m_draw->setInterval(m_drawMs);
            m_draw->setEnabled(true);
        }
        return;
    }
    // Before the first entry the draw is as far off as an entry would put it.
    const QDateTime draw = m_draw->Enabled() ? m_drawAt : platform::Clock::instance().now().addMSecs(m_drawMs);
    // The underscore keeps date and time together as one field of a line that is split at blanks.
    m_desk.sendTo(nick, QStringLiteral("LOTTERYDATA %1 %2 %3")
                            .arg(m_pot)
                            .arg(draw.toString(QStringLiteral("yyyy-MM-dd_HH:mm")))
                            .arg(account.gp));
}

void RewardsService::drawLottery()
{
    // Stopping the timer first makes it fire once a round and lets the next entry start a new one.
    m_draw->setEnabled(false);
    if (m_lotteryEntries.isEmpty())
        return;
    m_desk.sendToLobby(QStringLiteral("LOTTERYDATA Y"));
    // Each GP put in is one chance.
    const qint64 ticket = platform::Clock::instance().randomInt(0, int(std::min<qint64>(m_pot, 1 << 30)) - 1);
    QString winner;
    qint64 counted = 0;
    // Each entry covers a stretch as long as its GP. With entries of 100 and 300, ticket 99 falls
    // to the first and ticket 100 to the second. The hash's order moves the stretches but not
    // their lengths, so it favours nobody.
    for (auto it = m_lotteryEntries.constBegin(); it != m_lotteryEntries.constEnd(); ++it) {
        counted += it.value();
        if (ticket < counted) {
            winner = it.key();
            break;
        }
    }
    if (winner.isEmpty())
        winner = m_lotteryEntries.constBegin().key();
    m_desk.accounts().of(winner).gp += m_pot;
    m_desk.sendTo(winner, QStringLiteral("GPADD %1").arg(m_pot));
    m_desk.sendToLobby(QStringLiteral("LOTTERYDATA X %1 %2").arg(winner).arg(m_pot));
    m_desk.note(winner + QStringLiteral(" won the lottery's %1 GP").arg(m_pot));
    // Pot and entries are emptied together, after the payout, so the next round starts with
    // matching totals.
    m_pot = 0;
    m_lotteryEntries.clear();
}

void RewardsService::dig(const QString &nick)
{
    Account &account = m_desk.accounts().of(nick);
    // Without a token the player only hears a count of 0, and the turn of the prizes does not move
    // on.
    if (account.tokens <= 0) {
        m_desk.sendTo(nick, QStringLiteral("GETTOKENS 0"));
        return;
    }
    account.tokens -= 1;
    // The prize kinds in turn, so four digs show each.
    switch (m_nextPrize++ % 4) {
    case 0: {
        const int gp = 25;
        account.gp += gp;
        m_desk.sendTo(nick, QStringLiteral("TREASUREHUNTER GP %1 none none").arg(gp));
        break;
    }
    case 1: {
        // This also moves the deck's shared turn on, and the CARD line precedes the prize line.
        const QString card = giveCard(nick);
        m_desk.sendTo(nick, QStringLiteral("TREASUREHUNTER Card 0 %1.jpg none").arg(card));
        break;
    }
    case 2:
        m_desk.sendTo(nick, QStringLiteral("TREASUREHUNTER Whammy 0 none none"));
        break;
    default:
        // The token taken above comes back, so this dig is free: 5 tokens fall to 4 and return to
        // 5.
        m_desk.sendTo(nick, QStringLiteral("TREASUREHUNTER Token 0 none One_token_back"));
        account.tokens += 1;
        m_desk.sendTo(nick, QStringLiteral("TOKENADD 1"));
        break;
    }
}

}  // namespace practice
