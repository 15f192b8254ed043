/*
 * Runs a match on a board of three by three cells, from collecting the hands to handing over the
 * card won. pick fills the hands, begin gives seat 1 the turn, and play places cards, captures
 * neighbours and passes the turn until the board is full. finish then settles the winner, and take
 * closes a match that was not a draw. Seats are 1 and 2, so arrays are indexed by seat - 1 and 3 -
 * seat is the other player.
 */
#include "tools/practiceserver/cairnfoldreferee.h"

#include <QStringList>

namespace practice {

namespace {

struct NamedCard {
    const char *name;
    CairnfoldCard sides;
};

// The cards every practice player owns, with the side values of the
// practice deck's database (Up, Down, Left, Right).
constexpr NamedCard kPracticeCards[] = {
    {"Cinder Newt", {4, 2, 1, 5}},      {"Brine Wisp", {2, 5, 4, 1}},     {"Burrow Mite", {3, 3, 5, 1}},
    {"Puddle Skink", {1, 4, 2, 4}},     {"Slatebacked Toad", {6, 2, 4, 3}}, {"Spindlehog", {3, 5, 2, 5}},
    {"Mirefang Eel", {5, 4, 1, 6}},     {"Galewing Heron", {6, 3, 6, 3}}, {"Ashmantle Boar", {7, 4, 2, 5}},
    {"Glimmer Ooze", {3, 7, 5, 3}},
};

// A field that must be a whole number within [0, last].
std::optional<int> IndexOf(const QString &text, int last)
{
    // Callers pass QStringList::value, which gives an empty string for a missing field. That fails
    // to parse here, so a line cut short is refused without a check of its length.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > last)
        return std::nullopt;
    return value;
}

}  // namespace

// Case does not matter but blanks do: "cinder newt" is found, the wire form "Cinder%20Newt" is
// not.
std::optional<CairnfoldCard> PracticeCardValues(const QString &name)
{
    for (const NamedCard &card : kPracticeCards)
        if (name.compare(QLatin1String(card.name), Qt::CaseInsensitive) == 0)
            return card.sides;
    return std::nullopt;
}

QStringList PracticeCardNames()
{
    QStringList names;
    for (const NamedCard &card : kPracticeCards)
        names << QLatin1String(card.name);
    return names;
}

CairnfoldReferee::CairnfoldReferee(Seats &seats) : CardMatchReferee(seats, {"MYCARD", "READY", "PLACEAT"}) {}

std::unique_ptr<Referee> CairnfoldReferee::make(Seats &seats, const MatchStart &)
{
    return std::make_unique<CairnfoldReferee>(seats);
}

void CairnfoldReferee::pick(int seat, const QString &line)
{
    const QStringList f = line.split(QLatin1Char(' '));
    const std::optional<int> slot = IndexOf(f.value(1), kHand - 1);
    const QString card = CardFromWire(f.value(2));
    if (!slot || card.isEmpty())
        return;
    // A later line for the same slot replaces the card. The name is not checked against the table,
    // so an unknown one fills the slot and is played with all sides 0.
    m_hands[seat - 1][*slot] = card;
}

// Slots start empty and pick never stores an empty name, so an empty slot is one not yet filled.
bool CairnfoldReferee::holdsWholeHand(int seat) const
{
    for (const QString &card : m_hands[seat - 1])
        if (card.isEmpty())
            return false;
    return true;
}

void CairnfoldReferee::begin()
{
    // The challenger starts.
    m_turn = 1;
    m_seats.sendToBoth(QStringLiteral("STARTER 1"));
}

void CairnfoldReferee::play(int seat, const QString &line)
{
    const QStringList f = line.split(QLatin1Char(' '));
    const std::optional<int> cell = IndexOf(f.value(1), kCells - 1);
    const std::optional<int> slot = IndexOf(f.value(2), kHand - 1);
    // The order matters: cell and slot must be known to hold a value before they index the board
    // and the played marks.
    if (seat != m_turn || !cell || !slot || m_board[*cell].owner != 0 || m_played[seat - 1][*slot])
        return;
    const QString card = m_hands[seat - 1][*slot];
    // The card is only marked as played and stays in m_hands, because the result lines and take
    // still need all five names.
    m_played[seat - 1][*slot] = true;
    m_board[*cell] = Cell{seat, card};
    ++m_placements;
    const int other = 3 - seat;
    m_seats.sendTo(other, QStringLiteral("PLACEDCARD %1 %2 %3").arg(*cell).arg(*slot).arg(CardOnWire(card)));

    // Each neighbour of the other player whose facing side is lower changes
    // hands: up compares the placed card's top with the neighbour's bottom,
    // and so on round the card.
    const CairnfoldCard placed = PracticeCardValues(card).value_or(CairnfoldCard{});
    // Cells count row by row from 0: cell 5 is row 1, column 2, with neighbours 2, 8 and 4 and
    // none to the right.
    const int row = *cell / 3;
    const int col = *cell % 3;
    struct Side {
        bool exists;
        int cell;
        int mine;
        int (*theirs)(const CairnfoldCard &);
    };
    const Side sides[] = {
        {row > 0, *cell - 3, placed.up, [](const CairnfoldCard &c) { return c.down; }},
        {row < 2, *cell + 3, placed.down, [](const CairnfoldCard &c) { return c.up; }},
        {col > 0, *cell - 1, placed.left, [](const CairnfoldCard &c) { return c.right; }},
        {col < 2, *cell + 1, placed.right, [](const CairnfoldCard &c) { return c.left; }},
    };
    bool flipped = false;
    for (const Side &side : sides) {
        // Off the board the cell number is meaningless (-3 above cell 0), so this test must come
        // before the lookup.
        if (!side.exists)
            continue;
        Cell &neighbour = m_board[side.cell];
        if (neighbour.owner != other)
            continue;
        const CairnfoldCard theirs = PracticeCardValues(neighbour.card).value_or(CairnfoldCard{});
        // Equal sides capture nothing. An Ashmantle Boar (up 7) placed below a Glimmer Ooze (down
        // 7) leaves it alone, but takes a Cinder Newt (down 2).
        if (side.mine <= side.theirs(theirs))
            continue;
        // Only the placed card captures; a card that changes hands here is not compared with its
        // own neighbours, so there are no chains.
        neighbour.owner = seat;
        const QString flip = QStringLiteral("%1 %2 %3")
                                 .arg(seat == 1 ? QLatin1String("BLUECARD") : QLatin1String("REDCARD"))
                                 .arg(side.cell)
                                 .arg(CardOnWire(neighbour.card));
        m_seats.sendToBoth(flip);
        flipped = true;
    }
    if (flipped) {
        m_seats.sendToBoth(QStringLiteral("CARDFLIP"));
    }
    sendPoints();

    if (m_placements == kCells) {
        finish();
        return;
    }
    m_turn = other;
    m_seats.sendTo(seat, QStringLiteral("TURNOVER"));
    m_seats.sendTo(other, QStringLiteral("YOURTURN"));
}

// Each of the ten cards counts for exactly one player, so the two scores add up to 10. A first
// placement leaves 5 to 5 (1 on the board and 4 in hand against 5 in hand), and each capture moves
// one point across. At the end seat 1 has played five cards and seat 2 four, so seat 2 still
// counts one in hand.
int CairnfoldReferee::score(int seat) const
{
    int count = 0;
    for (const Cell &cell : m_board)
        count += cell.owner == seat ? 1 : 0;
    for (bool played : m_played[seat - 1])
        count += played ? 0 : 1;
    return count;
}

void CairnfoldReferee::sendPoints()
{
    const QString points = QStringLiteral("POINTS %1 %2").arg(score(1)).arg(score(2));
    m_seats.sendToBoth(points);
}

void CairnfoldReferee::finish()
{
    const int one = score(1);
    const int two = score(2);
    m_winner = one > two ? 1 : two > one ? 2 : 0;
    // A draw has no card to hand over and ends the match here, while a win stays in the Taking
    // phase until the winner's choice has been handled.
    if (m_winner == 0) {
        sendResult(1, kDraw, 0, false);
        sendResult(2, kDraw, 0, false);
        m_phase = Phase::Over;
        return;
    }
    const int loser = 3 - m_winner;
    // The winner takes one card of the loser's hand.
    sendResult(m_winner, kWin, 1, true);
    sendResult(loser, kLoss, 1, false);
    m_phase = Phase::Taking;
}

// After a win both players are shown the same five cards, the loser's, and picks is set for the
// winner alone. After a draw picks is false for both, so each sees the own hand.
void CairnfoldReferee::sendResult(int seat, const MatchOutcome &outcome, int cardsToTake, bool picks)
{
    const int other = 3 - seat;
    // The cards to take from: the loser's hand (the own for the loser).
    const int owner = picks ? other : seat;
    QStringList cards;
    for (const QString &card : m_hands[owner - 1])
        cards << CardOnWire(card);
    m_seats.sendLines(seat, SeatEndLines(m_seats, seat, outcome, score(seat), score(other), m_seats.nick(other), picks,
                                         cardsToTake, CardMatchDisplayTail(cards, QStringLiteral("0"))));
}

void CairnfoldReferee::take(int seat, const QString &line)
{
    if (seat != m_winner)
        return;
    const int loser = 3 - seat;
    // "TAKECARD <nick> <count> <c1> .. <c5>" or "... Nothing": one card of
    // the loser's hand at most, and only one the loser still holds; anything
    // else takes nothing.
    const QStringList f = line.split(QLatin1Char(' '));
    QString taken;
    // Fields 1 and 2 are the nickname and the count, so cards start at 3. The loop stops at the
    // first card that qualifies, however many are named.
    for (int i = 3; i < f.size() && taken.isEmpty(); ++i) {
        const QString card = CardFromWire(f[i]);
        for (const QString &inHand : m_hands[loser - 1])
            if (!card.isEmpty() && inHand == card && HoldsCopy(m_seats.account(loser), inHand))
                taken = inHand;
    }
    // The four trailing blanks keep five card fields on the line, the last four of them empty.
    const QString cards = taken.isEmpty() ? QStringLiteral("Nothing") : CardOnWire(taken) + QStringLiteral("    ");
    m_seats.sendTo(seat, QStringLiteral("CARDGAIN ") + cards);
    m_seats.sendTo(loser, QStringLiteral("CARDLOST ") + cards);
    if (!taken.isEmpty())
        MoveTakenCard(m_seats, seat, taken);
    m_phase = Phase::Over;
}

}  // namespace practice
