/*
 * Keeps the open two-sided trades and moves cards and GP between accounts once both sides agree.
 * matchStarted opens a trade; handle finds the sender's trade and changes that side's offer. Each
 * accepted change passes through unready, so settle runs only when both players have confirmed the
 * same offers. Accounts stay untouched until settle. end destroys the Trade, so messages that need
 * its nicknames go out first.
 */
#include "tools/practiceserver/trade.h"

#include <QSet>

namespace practice {

namespace {

// The amount of a GP line: plain digits, at most 12 of them; -1 for anything else.
qint64 amountOf(const QString &field)
{
    if (field.isEmpty() || field.size() > 12)
        return -1;
    for (const QChar c : field) {
        // A sign is refused too, so "-5" cannot turn an added amount into a removed one.
        if (c < u'0' || c > u'9')
            return -1;
    }
    // Twelve digits, at most 999999999999, always fit a qint64.
    return field.toLongLong();
}

}  // namespace

// Nicknames match regardless of case, and side is written only on a hit. The pointer stays good
// while other trades are added, because the list holds unique_ptrs, but not past end().
TradeService::Trade *TradeService::find(const QString &nick, int *side)
{
    for (const auto &trade : m_trades) {
        for (int s = 0; s < 2; ++s) {
            if (trade->sides[s].nick.compare(nick, Qt::CaseInsensitive) == 0) {
                if (side)
                    *side = s;
                return trade.get();
            }
        }
    }
    return nullptr;
}

bool TradeService::trading(const QString &nick) const
{
    // find is not const because it hands out a changeable Trade; the search itself changes
    // nothing.
    return const_cast<TradeService *>(this)->find(nick, nullptr) != nullptr;
}

void TradeService::matchStarted(const QString &game, const QString &challenger, const QString &accepter)
{
    if (game != QLatin1String("trade"))
        return;
    // A player trades with one partner at a time: an older trade ends.
    for (const QString &nick : {challenger, accepter}) {
        if (Trade *old = find(nick, nullptr)) {
            for (const Side &s : old->sides)
                m_desk.sendTo(s.nick, QStringLiteral("TRADEEXIT"));
            end(old);
        }
    }
    auto trade = std::make_unique<Trade>();
    trade->sides[0].nick = challenger;
    trade->sides[1].nick = accepter;
    m_trades.push_back(std::move(trade));
    m_desk.note(QStringLiteral("trade between %1 and %2 opened").arg(challenger, accepter));
}

void TradeService::end(Trade *trade)
{
    // Matches by address and frees the Trade, so pointers and references into it are dead
    // afterwards.
    std::erase_if(m_trades, [trade](const std::unique_ptr<Trade> &t) { return t.get() == trade; });
}

void TradeService::unready(Trade &trade, int changer)
{
    // A changed offer is a new offer: neither is ready for it yet. The
    // partner's client shows the changer's light off; the changer's own
    // client has put it off already.
    const bool partnerWasReady = trade.sides[1 - changer].ready;
    // Both flags drop here, which is why the partner's old state was read first: the changer hears
    // of it only if that light was on.
    trade.sides[0].ready = false;
    trade.sides[1].ready = false;
    m_desk.sendTo(trade.sides[1 - changer].nick, QStringLiteral("TRADEFINISHED 0"));
    if (partnerWasReady)
        m_desk.sendTo(trade.sides[changer].nick, QStringLiteral("TRADEFINISHED 0"));
}

bool TradeService::handle(const QString &nick, const QString &word, const QString &line)
{
    static const QSet<QString> words = {"TRADESEND",  "TRADEREMOVE",   "TRADEGPADD",
                                        "TRADEGPREMOVE", "TRADEFINISHED", "TRADEEXIT"};
    // False means the word belongs elsewhere; a trade word returns true even when it is dropped.
    if (!words.contains(word))
        return false;
    int s = 0;
    Trade *trade = find(nick, &s);
    if (!trade) {
        m_desk.note(QStringLiteral("%1 from %2, who is in no trade; dropped").arg(word, nick));
        return true;
    }
    Side &own = trade->sides[s];
    const QString partner = trade->sides[1 - s].nick;
    const QString field = line.section(u' ', 1, 1);
    Account &account = m_desk.accounts().of(nick);

    if (word == QLatin1String("TRADEEXIT")) {
        m_desk.note(QStringLiteral("%1 left the trade with %2").arg(nick, partner));
        m_desk.sendTo(partner, QStringLiteral("TRADEEXIT"));
        end(trade);
    } else if (word == QLatin1String("TRADESEND")) {
        // Never more copies than owned.
        if (field.isEmpty() || own.cards.value(field) >= account.cards.value(field)) {
            m_desk.note(QStringLiteral("%1 offers %2, more than owned; dropped").arg(nick, field));
            return true;
        }
        // Each line offers one copy. With 2 owned, the third TRADESEND meets 2 >= 2 and is
        // dropped; a card not owned fails at 0 >= 0.
        own.cards[field] += 1;
        m_desk.sendTo(partner, QStringLiteral("TRADEADD ") + field);
        unready(*trade, s);
    } else if (word == QLatin1String("TRADEREMOVE")) {
        if (own.cards.value(field) <= 0)
            return true;
        // Entries at zero are removed so that settle lists only cards really on offer.
        if (--own.cards[field] == 0)
            own.cards.remove(field);
        m_desk.sendTo(partner, QStringLiteral("TRADEREMOVE ") + field);
        unready(*trade, s);
    } else if (word == QLatin1String("TRADEGPADD") || word == QLatin1String("TRADEGPREMOVE")) {
        const qint64 amount = amountOf(field);
        const bool add = word == QLatin1String("TRADEGPADD");
        // With 500 GP in the account and 400 offered, adding 150 fails (550 > 500) and so does
        // removing 450 (450 > 400).
        if (amount < 0 || (add && own.gp + amount > account.gp) || (!add && amount > own.gp)) {
            m_desk.note(QStringLiteral("%1 %2 from %3 not covered; dropped").arg(word, field, nick));
            return true;
        }
        own.gp += add ? amount : -amount;
        m_desk.sendTo(partner, word + QLatin1Char(' ') + QString::number(amount));
        unready(*trade, s);
    } else if (word == QLatin1String("TRADEFINISHED")) {
        if (field != QLatin1String("1") && field != QLatin1String("0"))
            return true;
        own.ready = field == QLatin1String("1");
        m_desk.sendTo(partner, QStringLiteral("TRADEFINISHED ") + field);
        // settle ends the trade on either outcome, so trade and own must not be used after it.
        if (trade->sides[0].ready && trade->sides[1].ready)
            settle(trade);
    }
    return true;
}

void TradeService::settle(Trade *trade)
{
    Accounts &accounts = m_desk.accounts();
    // Both offers are checked again before anything moves, since an account may have changed after
    // the offer was made. One uncovered side calls off the whole trade, with no account altered.
    for (const Side &side : trade->sides) {
        const Account &account = accounts.of(side.nick);
        bool covered = side.gp <= account.gp;
        for (auto it = side.cards.constBegin(); it != side.cards.constEnd(); ++it)
            covered = covered && it.value() <= account.cards.value(it.key());
        if (!covered) {
            m_desk.note(QStringLiteral("trade between %1 and %2 called off: %3 no longer holds the offer")
                            .arg(trade->sides[0].nick, trade->sides[1].nick, side.nick));
            for (const Side &s : trade->sides)
                m_desk.sendTo(s.nick, QStringLiteral("TRADEEXIT"));
            end(trade);
            return;
        }
    }
    // Each pass moves one side's offer to the other, so the two passes make the full exchange.
    for (int s = 0; s < 2; ++s) {
        const Side &giver = trade->sides[s];
        const Side &taker = trade->sides[1 - s];
        Account &from = accounts.of(giver.nick);
        Account &to = accounts.of(taker.nick);
        from.gp -= giver.gp;
        to.gp += giver.gp;
        for (auto it = giver.cards.constBegin(); it != giver.cards.constEnd(); ++it) {
            from.cards[it.key()] -= it.value();
            to.cards[it.key()] += it.value();
        }
    }
    // Each player's changed cards and GP, then the end of the trade.
    for (int s = 0; s < 2; ++s) {
        const Side &me = trade->sides[s];
        const Side &other = trade->sides[1 - s];
        const Account &account = accounts.of(me.nick);
        // Cards from both offers, each named once even if both players offered it. The account is
        // read after both passes above, so it holds the final counts.
        QStringList changed = me.cards.keys();
        for (const QString &card : other.cards.keys()) {
            if (!changed.contains(card))
                changed << card;
        }
        for (const QString &card : changed)
            m_desk.sendTo(me.nick, Accounts::cardLine(account, card));
        // One net figure covers both directions: giving 100 and getting 30 sends GPADD -70 here
        // and GPADD 70 to the other player. Equal amounts send nothing.
        if (other.gp != me.gp)
            m_desk.sendTo(me.nick, QStringLiteral("GPADD ") + QString::number(other.gp - me.gp));
    }
    m_desk.note(QStringLiteral("trade between %1 and %2 done").arg(trade->sides[0].nick, trade->sides[1].nick));
    for (const Side &s : trade->sides)
        m_desk.sendTo(s.nick, QStringLiteral("TRADEEXIT"));
    end(trade);
}

void TradeService::left(const QString &nick)
{
    int s = 0;
    // Only the remaining player is told; a nickname in no trade changes nothing.
    if (Trade *trade = find(nick, &s)) {
        m_desk.sendTo(trade->sides[1 - s].nick, QStringLiteral("TRADEEXIT"));
        end(trade);
    }
}

}  // namespace practice
