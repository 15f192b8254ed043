/*
 * Referees a card game on a 4 x 4 board where a placed card fights the enemy cards around it.
 * MYCARD lines fill the hands until both seats are READY; begin then derives the blocked cell and
 * the starter from the cards, and place plays each move with its battles. The phase is in m_turn:
 * 0 before the start and after the end, otherwise the seat to move. Both finish and leave set
 * m_over, after which handle takes no more lines.
 */
#include "tools/practiceserver/orrowindreferee.h"

#include <algorithm>

namespace practice {

namespace {

using Outcome = OrrowindReferee::Outcome;
// sendResult compares the text "Win" to choose between CARDGAIN and CARDLOST, so the two must stay
// in step.
constexpr Outcome kWin{"Win", "GPWIN", 50, 30};
constexpr Outcome kLoss{"Loss", "GPLOST", -20, 10};
constexpr Outcome kDraw{"Draw", "GPDRAW", 10, 20};

// A whole number from lo to hi written as plain digits, or -1.
int number(const QString &field, int lo, int hi)
{
    // Two characters at most and digits only, so toInt cannot fail or overflow: "07" gives 7,
    // while "+5" and "100" give -1.
    if (field.isEmpty() || field.size() > 2)
        return -1;
    for (QChar ch : field)
        if (ch < u'0' || ch > u'9')
            return -1;
    const int n = field.toInt();
    return n >= lo && n <= hi ? n : -1;
}

}  // namespace

OrrowindReferee::OrrowindReferee(Seats &seats, const MatchStart &) : m_seats(seats) {}

// A strength from 1 to 9 that depends on the name alone, so a card is equally strong in each
// match. "AB" sums to 65 + 66 = 131, and 131 % 9 + 1 = 6.
int OrrowindReferee::BattleNumber(const QString &card)
{
    const QString name = CardFromWire(card);
    int sum = 0;
    for (QChar ch : name)
        sum += ch.unicode();
    return sum % 9 + 1;
}

// Worked out from the cards instead of drawn, so the same two hands block the same cell: a sum of
// 50 gives 50 % 16 = 2.
int OrrowindReferee::BlockedCell(const QStringList &hands)
{
    int sum = 0;
    for (const QString &card : hands)
        sum += BattleNumber(card);
    return sum % kCells;
}

// Diagonals count, which makes up to eight cells, in rising order. Corner 0 has 1, 4 and 5. The
// column bounds stop a cell at the right edge from reaching into the next row.
QList<int> OrrowindReferee::neighbours(int cell)
{
    QList<int> cells;
    const int row = cell / 4, column = cell % 4;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = column - 1; c <= column + 1; ++c)
            if (r >= 0 && r < 4 && c >= 0 && c < 4 && !(r == row && c == column))
                cells << r * 4 + c;
    return cells;
}

bool OrrowindReferee::handle(int seat, const QString &word, const QString &line)
{
    if (m_over || (seat != 1 && seat != 2))
        return false;
    const QStringList f = line.split(QLatin1Char(' '));
    const auto field = [&f](int i) { return i < f.size() ? f[i] : QString(); };
    if (word == QLatin1String("MYCARD")) {
        const int slot = number(field(1), 0, kHand - 1);
        // A slot may be filled again until the match starts; after that a MYCARD is taken but the
        // hands stay fixed.
        if (m_turn == 0 && slot >= 0 && !field(2).isEmpty())
            m_hands[seat][slot] = field(2);
        return true;
    }
    if (word == QLatin1String("READY")) {
        m_ready[seat] = true;
        // The flags stay set when begin finds a gap in a hand, so once the missing card has come,
        // another READY from either seat starts the match.
        if (m_turn == 0 && m_ready[1] && m_ready[2])
            begin();
        return true;
    }
    if (word == QLatin1String("ORROPLACEAT") || word == QLatin1String("ORROPLACEFIRST")) {
        // The -1 stands for no chosen target and matches no cell.
        if (seat == m_turn)
            place(seat, f, word == QLatin1String("ORROPLACEFIRST") ? number(field(4), 0, kCells - 1) : -1);
        return true;
    }
    return false;
}

void OrrowindReferee::begin()
{
    QStringList dealt;
    for (int seat = 1; seat <= 2; ++seat) {
        for (const QString &card : m_hands[seat]) {
            if (card.isEmpty())
                return;  // a hand is not complete: nothing starts
        }
        // Kept apart from m_hands, whose slots are emptied as cards are played.
        m_dealt[seat] = QStringList(m_hands[seat].begin(), m_hands[seat].end());
        dealt << m_dealt[seat];
    }
    m_blocked = BlockedCell(dealt);
    int total = 0;
    for (const QString &card : dealt)
        total += BattleNumber(card);
    // An even total gives seat 1 the first move and an odd one seat 2, so 51 starts seat 2.
    // Setting m_turn also closes the hands and opens the board to moves.
    m_turn = total % 2 + 1;
    m_seats.sendToBoth(QStringLiteral("STARTER %1").arg(m_turn));
    m_seats.sendToBoth(QStringLiteral("CARDBLOCK %1").arg(m_blocked));
    m_seats.sendToBoth(QStringLiteral("ORROPOINTS %1 %2").arg(count(1)).arg(count(2)));
}

void OrrowindReferee::place(int seat, const QStringList &f, int firstTarget)
{
    const int cell = number(f.value(1), 0, kCells - 1);
    const int slot = number(f.value(2), 0, kHand - 1);
    // The range checks come first because cell and slot index the arrays right after them.
    if (cell < 0 || slot < 0 || cell == m_blocked || m_board[cell].owner != 0 || m_hands[seat][slot].isEmpty())
        return;  // not a move this board allows: the player may try again
    const int other = 3 - seat;
    // Copied out before the slot is cleared; an empty slot is what marks a card as played.
    const QString card = m_hands[seat][slot];
    m_hands[seat][slot].clear();
    m_board[cell] = Cell{seat, card};
    m_seats.sendTo(other, QStringLiteral("ORROPLACEDCARD %1 %2 %3").arg(cell).arg(slot).arg(card));

    QList<int> targets;
    for (int n : neighbours(cell))
        if (m_board[n].owner == other)
            targets << n;
    // The player's choice counts only if it is an enemy neighbour. Targets 1, 4, 5 with 5 chosen
    // become 5, 1, 4; otherwise they are fought in cell order.
    if (targets.contains(firstTarget)) {
        targets.removeOne(firstTarget);
        targets.prepend(firstTarget);
    }
    // A lost battle ends the loop: the placed card now belongs to the other seat and would be
    // fighting its own side.
    for (int target : targets) {
        // A combo may have taken a later target already.
        if (m_board[target].owner == other && !battle(cell, target))
            break;
    }
    m_seats.sendToBoth(QStringLiteral("ORROPOINTS %1 %2").arg(count(1)).arg(count(2)));

    const bool handsPlayed = std::all_of(m_hands[1].begin(), m_hands[1].end(), [](const QString &c) { return c.isEmpty(); }) &&
                             std::all_of(m_hands[2].begin(), m_hands[2].end(), [](const QString &c) { return c.isEmpty(); });
    if (handsPlayed) {
        const int one = count(1), two = count(2);
        finish(one > two ? 1 : two > one ? 2 : 0);
        return;
    }
    m_turn = other;
    m_seats.sendTo(seat, QStringLiteral("ORROTURNOVER"));
    m_seats.sendTo(other, QStringLiteral("ORROYOURTURN"));
}

// Returns false only when the attacker is lost. A 7 against a 5 takes it, and then the loser's
// cards of 4 or less around the taken cell; those of 5 or more stand. A 3 against a 5 changes
// sides itself, with no combo. Combos go one step: a card taken that way takes no others.
bool OrrowindReferee::battle(int attacker, int defender)
{
    const int a = BattleNumber(m_board[attacker].card);
    const int d = BattleNumber(m_board[defender].card);
    m_seats.sendToBoth(QStringLiteral("CARDBATTLE"));
    m_seats.sendToBoth(QStringLiteral("CARDBATTLENUMBER %1 %2").arg(attacker).arg(a));
    m_seats.sendToBoth(QStringLiteral("CARDBATTLENUMBER %1 %2").arg(defender).arg(d));
    m_seats.sendToBoth(QStringLiteral("ORROCLEAR %1 %2").arg(attacker).arg(defender));
    if (a < d) {
        takeCell(attacker, m_board[defender].owner);
        m_seats.sendToBoth(QStringLiteral("ORROCARDFLIP"));
        return false;
    }
    if (a == d)
        return true;  // both stand
    // Both owners are read before takeCell overwrites the defender's; the combo loop still needs
    // the loser.
    const int winner = m_board[attacker].owner;
    const int loser = m_board[defender].owner;
    takeCell(defender, winner);
    m_seats.sendToBoth(QStringLiteral("ORROCARDFLIP"));
    // The taken card takes the weaker cards of the loser around it.
    for (int n : neighbours(defender)) {
        if (m_board[n].owner == loser && BattleNumber(m_board[n].card) < d) {
            m_seats.sendToBoth(QStringLiteral("ORROCOMBO %1").arg(n));
            takeCell(n, winner);
        }
    }
    return true;
}

void OrrowindReferee::takeCell(int cell, int owner)
{
    m_board[cell].owner = owner;
    m_seats.sendToBoth(QStringLiteral("%1 %2 %3")
               .arg(owner == 1 ? QStringLiteral("ORROBLUECARD") : QStringLiteral("ORROREDCARD"))
               .arg(cell)
               .arg(m_board[cell].card));
}

// Points are cells owned plus cards in hand. Placing a card moves a point from hand to board, so
// only a card changing sides alters the score.
int OrrowindReferee::count(int seat) const
{
    int n = 0;
    for (const Cell &c : m_board)
        n += c.owner == seat;
    for (const QString &card : m_hands[seat])
        n += !card.isEmpty();
    return n;
}

void OrrowindReferee::finish(int winner)
{
    m_over = true;
    m_turn = 0;
    // The card the winner takes: the loser's strongest card of the match
    // among those the loser still holds.
    QString taken;
    // The dealt list is used because both hands are empty by now. A draw leaves the name empty,
    // and no card moves.
    if (winner != 0)
        taken = StrongestHeld(m_dealt[3 - winner], m_seats.account(3 - winner), &BattleNumber);
    for (int seat = 1; seat <= 2; ++seat) {
        const Outcome &o = winner == 0 ? kDraw : seat == winner ? kWin : kLoss;
        sendResult(seat, o, count(seat), count(3 - seat), taken);
    }
    if (!taken.isEmpty())
        MoveTakenCard(m_seats, winner, taken);
}

void OrrowindReferee::sendResult(int seat, const Outcome &o, int own, int other, const QString &taken)
{
    // Nobody picks in the box: the take is reported by the card lines.
    m_seats.sendLines(seat, SeatEndLines(m_seats, seat, o, own, other, m_seats.nick(3 - seat), false, taken.isEmpty() ? 0 : 6,
                                         CardMatchDisplayTail({}, QString())));
    // The name is empty after a draw or a walkout, so even the winner of an abandoned match gains
    // no card.
    if (taken.isEmpty())
        m_seats.sendTo(seat, QStringLiteral("CARDGAIN Nothing"));
    else if (QLatin1String(o.result) == QLatin1String("Win"))
        m_seats.sendTo(seat, QStringLiteral("CARDGAIN ") + taken);
    else
        m_seats.sendTo(seat, QStringLiteral("CARDLOST ") + taken);
}

void OrrowindReferee::leave(int seat)
{
    if (m_over)
        return;
    // Read before m_turn is cleared. Leaving before the start closes the match without a result
    // for either seat.
    const bool started = m_turn != 0;
    m_over = true;
    m_turn = 0;
    // A player who leaves a running match loses it; the other is told.
    if (started && (seat == 1 || seat == 2))
        sendResult(3 - seat, kWin, count(3 - seat), count(seat), QString());
}

std::unique_ptr<Referee> MakeOrrowindReferee(Seats &seats, const MatchStart &start)
{
    return std::make_unique<OrrowindReferee>(seats, start);
}

}  // namespace practice
