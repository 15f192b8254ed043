#include "tools/practiceserver/cardwarreferee.h"

#include "tools/practiceserver/cairnfoldreferee.h"

#include <algorithm>
#include <optional>

namespace practice {

namespace {

QString Plain(const QString &wire)
{
    return QString(wire).replace(QLatin1String("%20"), QLatin1String(" "));
}

QString Wire(const QString &card)
{
    return QString(card).replace(QLatin1Char(' '), QLatin1String("%20"));
}

}  // namespace

CardWarReferee::CardWarReferee(Seats &seats) : m_seats(seats) {}

std::unique_ptr<Referee> CardWarReferee::make(Seats &seats, const MatchStart &)
{
    return std::make_unique<CardWarReferee>(seats);
}

int CardWarReferee::CardValue(const QString &card)
{
    const std::optional<CairnfoldCard> sides = PracticeCardValues(card);
    return sides ? sides->up + sides->down + sides->left + sides->right : 0;
}

bool CardWarReferee::handle(int seat, const QString &word, const QString &line)
{
    if (seat != 1 && seat != 2)
        return false;
    switch (m_phase) {
    case Phase::Picking:
        if (word == QLatin1String("CWMYCARD")) {
            myCards(seat, line);
            return true;
        }
        if (word == QLatin1String("CWREADY")) {
            ready(seat);
            return true;
        }
        return false;
    case Phase::Playing:
        if (word == QLatin1String("CWPLACEAT")) {
            placeAt(seat, line);
            return true;
        }
        return false;
    case Phase::Over:
        return false;
    }
    return false;
}

void CardWarReferee::leave(int seat)
{
    if (m_phase == Phase::Over)
        return;
    // A match under way is dropped for the player who stays.
    if (m_phase == Phase::Playing)
        m_seats.sendTo(3 - seat, QStringLiteral("DROPGAME"));
    m_phase = Phase::Over;
}

void CardWarReferee::myCards(int seat, const QString &line)
{
    if (m_ready[seat - 1])
        return;
    const QStringList f = line.split(QLatin1Char(' '));
    QStringList deck;
    for (int i = 1; i < f.size(); ++i)
        deck << Plain(f[i]);
    const bool full = deck.size() == kDeck && std::none_of(deck.begin(), deck.end(), [](const QString &card) {
        return card.trimmed().isEmpty();
    });
    if (full)
        m_decks[seat - 1] = deck;
}

void CardWarReferee::ready(int seat)
{
    // Ready only with a deck; both ready starts the match.
    if (m_decks[seat - 1].size() != kDeck)
        return;
    m_ready[seat - 1] = true;
    if (!m_ready[0] || !m_ready[1])
        return;
    m_phase = Phase::Playing;
    sendToBoth(QStringLiteral("CWPLAY"));
}

void CardWarReferee::placeAt(int seat, const QString &line)
{
    bool ok = false;
    const int row = line.section(QLatin1Char(' '), 1, 1).toInt(&ok);
    if (!ok || row < 0 || row >= kDeck || m_played[seat - 1][row] || m_placed[seat - 1] >= 0)
        return;
    m_played[seat - 1][row] = true;
    m_placed[seat - 1] = row;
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
    m_scores[2 - winner] -= 1;

    sendToBoth(QStringLiteral("CWOTHERCARD 1 ") + Wire(card1));
    sendToBoth(QStringLiteral("CWOTHERCARD 2 ") + Wire(card2));
    sendToBoth(QStringLiteral("CWPLAYED 1 ") + Wire(card1));
    sendToBoth(QStringLiteral("CWPLAYED 2 ") + Wire(card2));
    sendToBoth(QStringLiteral("CWBATTLE %1 %2").arg(value1).arg(value2));
    sendToBoth(QStringLiteral("CWHIGHCARD %1").arg(winner));
    sendToBoth(QStringLiteral("CWSCORE %1 %2").arg(m_scores[0]).arg(m_scores[1]));
    m_placed = {-1, -1};
    if (m_round == kRounds) {
        finish();
        return;
    }
    ++m_round;
    sendToBoth(QStringLiteral("CWTURN"));
}

void CardWarReferee::finish()
{
    m_phase = Phase::Over;
    if (m_scores[0] == m_scores[1]) {
        sendResult(1, "Draw", kDrawGp, kOtherExp, 0);
        sendResult(2, "Draw", kDrawGp, kOtherExp, 0);
        return;
    }
    const int winner = m_scores[0] > m_scores[1] ? 1 : 2;
    const int loser = 3 - winner;
    // No card is chosen in the result box: the winner gains the loser's
    // strongest card (the first of equal ones).
    sendResult(winner, "Win", kWinGp, kWinExp, 6);
    sendResult(loser, "Loss", kLossGp, kOtherExp, 6);
    const QStringList &lost = m_decks[loser - 1];
    const QString strongest = *std::max_element(lost.begin(), lost.end(), [](const QString &a, const QString &b) {
        return CardValue(a) < CardValue(b);
    });
    const QString cards = Wire(strongest) + QStringLiteral("    ");
    m_seats.sendTo(winner, QStringLiteral("CARDGAIN ") + cards);
    m_seats.sendTo(loser, QStringLiteral("CARDLOST ") + cards);
}

void CardWarReferee::sendResult(int seat, const char *outcome, int gp, int exp, int cardsToTake)
{
    const QString result = QLatin1String(outcome);
    const int other = 3 - seat;
    const QString gpWord = result == QLatin1String("Win")    ? QStringLiteral("GPWIN")
                           : result == QLatin1String("Loss") ? QStringLiteral("GPLOST")
                                                             : QStringLiteral("GPDRAW");
    m_seats.sendTo(seat, QStringLiteral("%1 %2").arg(gpWord).arg(gp));
    // As the Cairnfold referee: 1000 GP, level 1 with 100 to go, nothing kept.
    m_seats.sendTo(seat, QStringLiteral("EXP %1 %1 1 100").arg(exp));

    QStringList f(37);
    f[0] = QStringLiteral("DISPLAY");
    f[1] = QString::number(1000 + gp);
    f[2] = QString::number(gp);
    f[3] = QString::number(exp);
    f[4] = QString::number(exp);
    f[5] = QString::number(m_scores[seat - 1]);
    f[6] = QString::number(m_scores[other - 1]);
    f[7] = result;
    f[8] = result == QLatin1String("Win") ? QStringLiteral("1") : QStringLiteral("0");
    f[9] = result == QLatin1String("Loss") ? QStringLiteral("1") : QStringLiteral("0");
    f[10] = result == QLatin1String("Draw") ? QStringLiteral("1") : QStringLiteral("0");
    f[11] = QStringLiteral("0");
    f[12] = m_seats.nick(other);
    f[13] = result == QLatin1String("Win") ? QStringLiteral("1") : QStringLiteral("0");
    f[14] = QStringLiteral("0");
    f[15] = QString::number(cardsToTake);
    f[36] = QStringLiteral("0");
    m_seats.sendTo(seat, f.join(QLatin1Char(' ')));
}

void CardWarReferee::sendToBoth(const QString &line)
{
    m_seats.sendTo(1, line);
    m_seats.sendTo(2, line);
}

}  // namespace practice
