/*
 * Settles what a match brings in the players' accounts, builds the lines that report it, and
 * steers a card match through its phases. The account is changed first and the lines are made from
 * it afterwards, so the figures sent are those now held. In a card match, handle() lets the
 * current phase decide which words count: two accepted ready words lead from Picking to Playing,
 * and the move on to Taking is left to the derived game through m_phase. Over is final here, and a
 * line in that phase is not taken.
 */
#include "tools/practiceserver/refereeparts.h"

#include <algorithm>

namespace practice {

namespace {

// DISPLAY's fields 16 to 35 of a card match name cards.
constexpr int kCardFields = 20;

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

QString CardOnWire(const QString &card)
{
    return QString(card).replace(QLatin1Char(' '), QLatin1String("%20"));
}

QString CardFromWire(const QString &wire)
{
    return QString(wire).replace(QLatin1String("%20"), QLatin1String(" "));
}

bool HoldsCopy(const Account &account, const QString &card)
{
    // Cards are counted under their wire names, so the name is converted first; a card without an
    // entry counts as 0.
    return account.cards.value(CardOnWire(card)) > 0;
}

QString StrongestHeld(const QStringList &cards, const Account &account, int (*value)(const QString &))
{
    QString strongest;
    for (const QString &card : cards) {
        // The comparison is strict, so the first of equal cards stays. Since strongest changes
        // only for a held card, a stronger card that is no longer held does not block a weaker
        // one.
        const bool stronger = strongest.isEmpty() || value(card) > value(strongest);
        if (stronger && HoldsCopy(account, card))
            strongest = card;
    }
    return strongest;
}

void MoveTakenCard(Seats &seats, int winner, const QString &card)
{
    const QString wire = CardOnWire(card);
    const int loser = 3 - winner;
    // Both accounts exist before either is held: making one may move the
    // other in memory.
    seats.account(winner);
    Account &from = seats.account(loser);
    Account &to = seats.account(winner);
    // Without a copy to give, neither count changes and neither player is sent a line.
    if (from.cards.value(wire) <= 0)
        return;
    from.cards[wire] -= 1;
    to.cards[wire] += 1;
    seats.sendTo(winner, Accounts::cardLine(to, wire));
    seats.sendTo(loser, Accounts::cardLine(from, wire));
}

QStringList MatchEndLines(Account &account, const MatchOutcome &outcome, int own, int other, const QString &opponent,
                          bool picks, int cardsToTake, const QStringList &displayTail)
{
    const QString result = QLatin1String(outcome.result);
    const bool won = result == QLatin1String("Win");
    // A loss is cut to what the account holds: with 3 GP and an outcome of -5, the change is -3
    // and the account ends at 0. A balance already below zero counts as 0 here, so a loss takes
    // nothing more from it.
    const qint64 gpChange = std::max<qint64>(outcome.gp, -std::max<qint64>(account.gp, 0));
    account.gp += gpChange;
    account.exp += outcome.exp;
    QStringList display{
        QStringLiteral("DISPLAY"),
        QString::number(account.gp),
        QString::number(gpChange),
        QString::number(account.exp),
        QString::number(outcome.exp),
        QString::number(own),
        QString::number(other),
        result,
        Flag(won),                              // wins
        Flag(result == QLatin1String("Loss")),  // losses
        Flag(result == QLatin1String("Draw")),  // draws
        QStringLiteral("0"),                    // illegal quits
        opponent,
        Flag(won),  // streak
        Flag(picks),
        QString::number(cardsToTake),
    };
    display << displayTail;
    return {
        QStringLiteral("%1 %2").arg(QLatin1String(outcome.gpWord)).arg(gpChange),
        QStringLiteral("EXP %1 %2 %3 %4")
            .arg(outcome.exp)
            .arg(account.exp)
            .arg(account.level)
            .arg(account.nextLevelExp()),
        display.join(QLatin1Char(' ')),
    };
}

QStringList SeatEndLines(Seats &seats, int seat, const MatchOutcome &outcome, int own, int other,
                         const QString &opponent, bool picks, int cardsToTake, const QStringList &displayTail)
{
    if (QLatin1String(outcome.result) == QLatin1String("Win"))
        seats.wins(seat);
    return MatchEndLines(seats.account(seat), outcome, own, other, opponent, picks, cardsToTake, displayTail);
}

QStringList CardMatchDisplayTail(const QStringList &cards, const QString &lastField)
{
    QStringList tail = cards.mid(0, kCardFields);
    // Padding with empty strings keeps the later fields in place: three cards fill fields 16 to
    // 18, 19 to 35 stay empty, and lastField still lands in field 36.
    tail.resize(kCardFields);
    tail << lastField;
    return tail;
}

CardMatchReferee::CardMatchReferee(Seats &seats, const Words &words) : m_seats(seats), m_words(words) {}

bool CardMatchReferee::handle(int seat, const QString &word, const QString &line)
{
    if (seat != 1 && seat != 2)
        return false;
    switch (m_phase) {
    case Phase::Picking:
        if (word == QLatin1String(m_words.pick)) {
            // A pick after the player is ready is taken but ignored, so the hand checked by
            // ready() stays as it was.
            if (!m_ready[seat - 1])
                pick(seat, line);
            return true;
        }
        if (word == QLatin1String(m_words.ready)) {
            ready(seat);
            return true;
        }
        // A refusal between the players (one who cannot make a hand) goes
        // on to the server, which calls the match off; a refusal to a third
        // player (a challenge turned down while busy) leaves it alone.
        return false;
    case Phase::Playing:
        if (word == QLatin1String(m_words.play)) {
            play(seat, line);
            return true;
        }
        return false;
    case Phase::Taking:
        if (word == QLatin1String("TAKECARD")) {
            take(seat, line);
            return true;
        }
        return false;
    case Phase::Over:
        return false;
    }
    return false;
}

void CardMatchReferee::ready(int seat)
{
    if (!holdsWholeHand(seat))
        return;  // still picking
    m_ready[seat - 1] = true;
    if (!m_ready[0] || !m_ready[1])
        return;
    // The phase changes before begin() is called, so begin() already runs in Playing and a phase
    // it sets itself is not overwritten.
    m_phase = Phase::Playing;
    begin();
}

void CardMatchReferee::leave(int seat)
{
    if (m_phase == Phase::Over)
        return;
    // Only a match in Playing sends DROPGAME; leaving during Picking or Taking ends it without a
    // line from here. Seat 1 leaving tells seat 2, as 3 - 1 is 2.
    if (m_phase == Phase::Playing)
        m_seats.sendTo(3 - seat, QStringLiteral("DROPGAME"));
    m_phase = Phase::Over;
}

}  // namespace practice
