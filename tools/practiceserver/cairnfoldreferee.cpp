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
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > last)
        return std::nullopt;
    return value;
}

QString Plain(const QString &wire)
{
    return QString(wire).replace(QLatin1String("%20"), QLatin1String(" "));
}

}  // namespace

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

CairnfoldReferee::CairnfoldReferee(Seats &seats) : m_seats(seats) {}

std::unique_ptr<Referee> CairnfoldReferee::make(Seats &seats, const MatchStart &)
{
    return std::make_unique<CairnfoldReferee>(seats);
}

void CairnfoldReferee::start()
{
    // The acceptance's start line has asked both players for their cards.
    m_phase = Phase::Picking;
}

QString CairnfoldReferee::wire(const QString &card)
{
    return QString(card).replace(QLatin1Char(' '), QLatin1String("%20"));
}

bool CairnfoldReferee::handle(int seat, const QString &word, const QString &line)
{
    if (seat != 1 && seat != 2)
        return false;
    switch (m_phase) {
    case Phase::Picking:
        if (word == QLatin1String("MYCARD")) {
            myCard(seat, line);
            return true;
        }
        if (word == QLatin1String("READY")) {
            ready(seat);
            return true;
        }
        // A player who cannot make a hand calls the match off; the refusal
        // itself goes on to the opponent as the lobby relays it.
        if (word == QLatin1String("AUTODECLINE"))
            m_phase = Phase::Over;
        return false;
    case Phase::Playing:
        if (word == QLatin1String("PLACEAT")) {
            placeAt(seat, line);
            return true;
        }
        return false;
    case Phase::Taking:
        if (word == QLatin1String("TAKECARD")) {
            takeCard(seat, line);
            return true;
        }
        return false;
    case Phase::Over:
        return false;
    }
    return false;
}

void CairnfoldReferee::leave(int seat)
{
    if (m_phase == Phase::Over)
        return;
    // A match under way is dropped for the player who stays; one still
    // picking its cards is simply forgotten.
    const int other = 3 - seat;
    if (m_phase == Phase::Playing)
        m_seats.sendTo(other, QStringLiteral("DROPGAME"));
    m_phase = Phase::Over;
}

void CairnfoldReferee::myCard(int seat, const QString &line)
{
    const QStringList f = line.split(QLatin1Char(' '));
    const std::optional<int> slot = IndexOf(f.value(1), kHand - 1);
    const QString card = Plain(f.value(2));
    if (!slot || card.isEmpty() || m_ready[seat - 1])
        return;
    m_hands[seat - 1][*slot] = card;
}

void CairnfoldReferee::ready(int seat)
{
    for (const QString &card : m_hands[seat - 1])
        if (card.isEmpty())
            return;  // not a whole hand: still picking
    m_ready[seat - 1] = true;
    if (!m_ready[0] || !m_ready[1])
        return;
    // The challenger starts.
    m_phase = Phase::Playing;
    m_turn = 1;
    m_seats.sendTo(1, QStringLiteral("STARTER 1"));
    m_seats.sendTo(2, QStringLiteral("STARTER 1"));
}

void CairnfoldReferee::placeAt(int seat, const QString &line)
{
    const QStringList f = line.split(QLatin1Char(' '));
    const std::optional<int> cell = IndexOf(f.value(1), kCells - 1);
    const std::optional<int> slot = IndexOf(f.value(2), kHand - 1);
    if (seat != m_turn || !cell || !slot || m_board[*cell].owner != 0 || m_played[seat - 1][*slot])
        return;
    const QString card = m_hands[seat - 1][*slot];
    m_played[seat - 1][*slot] = true;
    m_board[*cell] = Cell{seat, card};
    ++m_placements;
    const int other = 3 - seat;
    m_seats.sendTo(other, QStringLiteral("PLACEDCARD %1 %2 %3").arg(*cell).arg(*slot).arg(wire(card)));

    // Each neighbour of the other player whose facing side is lower changes
    // hands: up compares the placed card's top with the neighbour's bottom,
    // and so on round the card.
    const CairnfoldCard placed = PracticeCardValues(card).value_or(CairnfoldCard{});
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
        if (!side.exists)
            continue;
        Cell &neighbour = m_board[side.cell];
        if (neighbour.owner != other)
            continue;
        const CairnfoldCard theirs = PracticeCardValues(neighbour.card).value_or(CairnfoldCard{});
        if (side.mine <= side.theirs(theirs))
            continue;
        neighbour.owner = seat;
        const QString flip = QStringLiteral("%1 %2 %3")
                                 .arg(seat == 1 ? QLatin1String("BLUECARD") : QLatin1String("REDCARD"))
                                 .arg(side.cell)
                                 .arg(wire(neighbour.card));
        m_seats.sendTo(1, flip);
        m_seats.sendTo(2, flip);
        flipped = true;
    }
    if (flipped) {
        m_seats.sendTo(1, QStringLiteral("CARDFLIP"));
        m_seats.sendTo(2, QStringLiteral("CARDFLIP"));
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
    m_seats.sendTo(1, points);
    m_seats.sendTo(2, points);
}

void CairnfoldReferee::finish()
{
    const int one = score(1);
    const int two = score(2);
    m_winner = one > two ? 1 : two > one ? 2 : 0;
    if (m_winner == 0) {
        sendResult(1, "Draw", kDrawGp, kOtherExp, 0, false);
        sendResult(2, "Draw", kDrawGp, kOtherExp, 0, false);
        m_phase = Phase::Over;
        return;
    }
    const int loser = 3 - m_winner;
    // The winner takes one card of the loser's hand.
    sendResult(m_winner, "Win", kWinGp, kWinExp, 1, true);
    sendResult(loser, "Loss", kLossGp, kOtherExp, 1, false);
    m_phase = Phase::Taking;
}

void CairnfoldReferee::sendResult(int seat, const char *outcome, int gp, int exp, int cardsToTake, bool picks)
{
    const QString result = QLatin1String(outcome);
    const int other = 3 - seat;
    const QString gpWord = result == QLatin1String("Win")    ? QStringLiteral("GPWIN")
                           : result == QLatin1String("Loss") ? QStringLiteral("GPLOST")
                                                             : QStringLiteral("GPDRAW");
    m_seats.sendTo(seat, QStringLiteral("%1 %2").arg(gpWord).arg(gp));
    // A practice player starts at 1000 GP, no experience, level 1 with 100
    // to go; nothing is kept from match to match.
    m_seats.sendTo(seat, QStringLiteral("EXP %1 %1 1 100").arg(exp));

    QStringList f(37);
    f[0] = QStringLiteral("DISPLAY");
    f[1] = QString::number(1000 + gp);
    f[2] = QString::number(gp);
    f[3] = QString::number(exp);
    f[4] = QString::number(exp);
    f[5] = QString::number(score(seat));
    f[6] = QString::number(score(other));
    f[7] = result;
    f[8] = result == QLatin1String("Win") ? QStringLiteral("1") : QStringLiteral("0");
    f[9] = result == QLatin1String("Loss") ? QStringLiteral("1") : QStringLiteral("0");
    f[10] = result == QLatin1String("Draw") ? QStringLiteral("1") : QStringLiteral("0");
    f[11] = QStringLiteral("0");
    f[12] = m_seats.nick(other);
    f[13] = result == QLatin1String("Win") ? QStringLiteral("1") : QStringLiteral("0");
    f[14] = picks ? QStringLiteral("1") : QStringLiteral("0");
    f[15] = QString::number(cardsToTake);
    // The cards to take from: the loser's hand (the own for the loser).
    const int owner = picks ? other : seat;
    for (int i = 0; i < kHand; ++i)
        f[16 + i] = wire(m_hands[owner - 1][i]);
    f[36] = QStringLiteral("0");
    m_seats.sendTo(seat, f.join(QLatin1Char(' ')));
}

void CairnfoldReferee::takeCard(int seat, const QString &line)
{
    if (seat != m_winner)
        return;
    const int loser = 3 - seat;
    // "TAKECARD <nick> <count> <c1> .. <c5>" or "... Nothing": one card of
    // the loser's hand at most; anything else takes nothing.
    const QStringList f = line.split(QLatin1Char(' '));
    QString taken;
    for (int i = 3; i < f.size() && taken.isEmpty(); ++i) {
        const QString card = Plain(f[i]);
        for (const QString &held : m_hands[loser - 1])
            if (!card.isEmpty() && held == card)
                taken = held;
    }
    const QString cards = taken.isEmpty() ? QStringLiteral("Nothing") : wire(taken) + QStringLiteral("    ");
    m_seats.sendTo(seat, QStringLiteral("CARDGAIN ") + cards);
    m_seats.sendTo(loser, QStringLiteral("CARDLOST ") + cards);
    m_phase = Phase::Over;
}

}  // namespace practice
