/*
 * Trades a player's SP for GP or tokens, at once or after a staff decision. A request within the
 * limits is settled straight away when the staff list is empty; otherwise it joins the player's
 * queue, and a later answer takes the oldest entry and settles it or repeats the unchanged
 * balance. Waiting requests reserve nothing, so the balance is checked on asking and again on
 * granting; settle itself checks nothing.
 */
#include "tools/practiceserver/spexchange.h"

namespace practice {

void SpExchanges::ask(const QString &nick, const QString &word, const QString &amountText, const QStringList &staff)
{
    Account &account = m_desk.accounts().of(nick);
    const bool toGp = word == QLatin1String("EXCHANGEGP");
    const qint64 amount = PlainAmount(amountText);
    // With 2000 SP held, a token request for 1400 fails the minimum and one for 2001 fails the
    // balance.
    if (amount < (toGp ? kLeastSpForGp : kLeastSpForTokens) || amount > account.sp) {
        m_desk.sendTo(nick, QStringLiteral("SPADD %1").arg(account.sp));
        m_desk.note(QStringLiteral("%1 SP exchange refused: %2 %3, holding %4 SP").arg(nick, word, amountText).arg(account.sp));
        return;
    }
    const Exchange exchange{toGp, amount};
    if (staff.isEmpty()) {
        // Nobody on duty to grant it: a lone player is not kept waiting.
        settle(nick, exchange);
        return;
    }
    // The SP stay in the account until a staff member decides.
    m_waiting[nick.toLower()].append(exchange);
    m_desk.note(QStringLiteral("%1 asks to exchange %2 SP for %3").arg(nick).arg(amount).arg(toGp ? "GP" : "tokens"));
    const QString request = QStringLiteral("SPREQUEST %1 %2 %3").arg(toGp ? 1 : 2).arg(amount).arg(nick);
    for (const QString &member : staff)
        m_desk.sendTo(member, request);
}

void SpExchanges::answer(const QString &staff, const QString &player, bool granted)
{
    auto it = m_waiting.find(player.toLower());
    if (it == m_waiting.end()) {
        m_desk.note(QStringLiteral("%1 answered an SP exchange of %2, who asked for none").arg(staff, player));
        return;
    }
    // Copied out before the erase below, which invalidates the iterator. Dropping emptied queues
    // means a queue that is found has a first entry to take.
    const Exchange exchange = it->takeFirst();
    if (it->isEmpty())
        m_waiting.erase(it);
    // Two requests for 1500 can both wait on 2000 SP; granting the first leaves 500, so the second
    // cannot be granted.
    Account &account = m_desk.accounts().of(player);
    // What was spent since the request may no longer cover it.
    if (granted && exchange.amount <= account.sp) {
        m_desk.note(QStringLiteral("%1 granted %2 an exchange of %3 SP").arg(staff, player).arg(exchange.amount));
        settle(player, exchange);
        return;
    }
    m_desk.note(QStringLiteral("%1 %2 %3 an exchange of %4 SP")
                    .arg(staff, granted ? "could not grant" : "denied", player)
                    .arg(exchange.amount));
    m_desk.sendTo(player, QStringLiteral("SPADD %1").arg(account.sp));
}

void SpExchanges::settle(const QString &nick, const Exchange &exchange)
{
    Account &account = m_desk.accounts().of(nick);
    account.sp -= int(exchange.amount);
    account.figures.spTraded += exchange.amount;
    m_desk.sendTo(nick, QStringLiteral("SPADD %1").arg(account.sp));
    if (exchange.toGp) {
        account.gp += exchange.amount;
        m_desk.sendTo(nick, QStringLiteral("GPADD %1").arg(exchange.amount));
    } else {
        // Division rounds down: 4000 SP gives 2 tokens, though all 4000 were deducted above.
        const int tokens = int(exchange.amount / kSpPerToken);
        account.tokens += tokens;
        m_desk.sendTo(nick, QStringLiteral("TOKENADD %1").arg(tokens));
    }
    m_desk.note(QStringLiteral("%1 exchanged %2 SP").arg(nick).arg(exchange.amount));
}

}  // namespace practice
