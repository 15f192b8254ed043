/*
 * Runs a match of simultaneous rounds between two decks of twenty cards. pick stores each deck and
 * begin opens the play; play then records one row per seat, and the second of them triggers
 * endRound, which compares the values, moves the scores and clears the rows. After the last round
 * finish sends the results and moves a card without waiting for a choice. Card values come from
 * the Cairnfold referee's table.
 */
#include "tools/practiceserver/cardwarreferee.h"

#include "tools/practiceserver/cairnfoldreferee.h"

#include <optional>

namespace practice {

CardWarReferee::CardWarReferee(Seats &seats) : CardMatchReferee(seats, {"CWMYCARD", "CWREADY", "CWPLACEAT"}) {}

std::unique_ptr<Referee> CardWarReferee::make(Seats &seats, const MatchStart &)
{
    return std::make_unique<CardWarReferee>(seats);
}

// A Cinder Newt is worth 4 + 2 + 1 + 5 = 12, an Ashmantle Boar 18.
int CardWarReferee::CardValue(const QString &card)
{
    const std::optional<CairnfoldCard> sides = PracticeCardValues(card);
    return sides ? sides->up + sides->down + sides->left + sides->right : 0;
}

void CardWarReferee::pick(int seat, const QString &line)
{
    const QStringList f = line.split(QLatin1Char(' '));
    QStringList deck;
    for (int i = 1; i < f.size(); ++i)
        deck << CardFromWire(f[i]);
    // The deck arrives whole on one line and is kept or dropped as a whole. A refused line leaves
    // a deck stored earlier in place.
    const bool full = deck.size() == kDeck && std::none_of(deck.begin(), deck.end(), [](const QString &card) {
        return card.trimmed().isEmpty();
    });
    if (full)
        m_decks[seat - 1] = deck;
}

bool CardWarReferee::holdsWholeHand(int seat) const
{
    // pick stores nothing but full decks, so the size alone tells a received deck from the empty
    // start.
    return m_decks[seat - 1].size() == kDeck;
}

void CardWarReferee::begin()
{
    m_seats.sendToBoth(QStringLiteral("CWPLAY"));
}

void CardWarReferee::play(int seat, const QString &line)
{
    bool ok = false;
    const int row = line.section(QLatin1Char(' '), 1, 1).toInt(&ok);
    // The row is checked before it indexes m_played. A row already set in m_placed blocks a second
    // card until endRound clears it.
    if (!ok || row < 0 || row >= kDeck || m_played[seat - 1][row] || m_placed[seat - 1] >= 0)
        return;
    m_played[seat - 1][row] = true;
    m_placed[seat - 1] = row;
    // Either seat may play first; nothing is sent until both rows are in.
    if (m_placed[0] >= 0 && m_placed[1] >= 0)
        endRound();
}

void CardWarReferee::endRound()
{
    const QString card1 = m_decks[0][m_placed[0]];
    const QString card2 = m_decks[1][m_placed[1]];
    const int value1 = CardValue(card1);
    const int value2 = CardValue(card2);
    const int attacker = m_round <= kRounds / 2 ? 1 : 2;
    const int winner = value1 > value2 ? 1 : value2 > value1 ? 2 : attacker;
    m_scores[winner - 1] += 1;
    // 2 - winner is the loser's index: 1 when seat 1 wins, 0 when seat 2 does. The scores
    // therefore always add up to 40.
    m_scores[2 - winner] -= 1;

    m_seats.sendToBoth(QStringLiteral("CWOTHERCARD 1 ") + CardOnWire(card1));
    m_seats.sendToBoth(QStringLiteral("CWOTHERCARD 2 ") + CardOnWire(card2));
    m_seats.sendToBoth(QStringLiteral("CWPLAYED 1 ") + CardOnWire(card1));
    m_seats.sendToBoth(QStringLiteral("CWPLAYED 2 ") + CardOnWire(card2));
    m_seats.sendToBoth(QStringLiteral("CWBATTLE %1 %2").arg(value1).arg(value2));
    m_seats.sendToBoth(QStringLiteral("CWHIGHCARD %1").arg(winner));
    m_seats.sendToBoth(QStringLiteral("CWSCORE %1 %2").arg(m_scores[0]).arg(m_scores[1]));
    // Without this reset play would drop every line of the next round.
    m_placed = {-1, -1};
    if (m_round == kRounds) {
        finish();
        return;
    }
    ++m_round;
    m_seats.sendToBoth(QStringLiteral("CWTURN"));
}

void CardWarReferee::finish()
{
    m_phase = Phase::Over;
    // Equal scores mean ten rounds won each. Twelve wins against eight end at 24 to 16.
    if (m_scores[0] == m_scores[1]) {
        sendResult(1, kDraw, 0);
        sendResult(2, kDraw, 0);
        return;
    }
    const int winner = m_scores[0] > m_scores[1] ? 1 : 2;
    const int loser = 3 - winner;
    // No card is chosen in the result box: the winner gains the loser's
    // strongest card (the first of equal ones) among those the loser still
    // holds.
    sendResult(winner, kWin, 6);
    sendResult(loser, kLoss, 6);
    // The loser's account is read before MoveTakenCard changes it, and both players are told of
    // the card first.
    const QString strongest = StrongestHeld(m_decks[loser - 1], m_seats.account(loser), &CardValue);
    const QString cards =
        strongest.isEmpty() ? QStringLiteral("Nothing") : CardOnWire(strongest) + QStringLiteral("    ");
    m_seats.sendTo(winner, QStringLiteral("CARDGAIN ") + cards);
    m_seats.sendTo(loser, QStringLiteral("CARDLOST ") + cards);
    if (!strongest.isEmpty())
        MoveTakenCard(m_seats, winner, strongest);
}

void CardWarReferee::sendResult(int seat, const MatchOutcome &outcome, int cardsToTake)
{
    const int other = 3 - seat;
    // An empty card list and no picking, since finish chooses the card itself.
    m_seats.sendLines(seat, SeatEndLines(m_seats, seat, outcome, m_scores[seat - 1], m_scores[other - 1], m_seats.nick(other),
                                         false, cardsToTake, CardMatchDisplayTail({}, QStringLiteral("0"))));
}

}  // namespace practice
