#include "tools/practiceserver/sidegameend.h"

#include "tools/practiceserver/refereeparts.h"

#include <algorithm>

namespace practice {

namespace {

// What a side game brings, in GP and experience.
constexpr MatchOutcome kWin{"Win", "GPWIN", 10, 10};
constexpr MatchOutcome kLoss{"Loss", "GPLOST", -5, 2};
constexpr MatchOutcome kDraw{"Draw", "GPDRAW", 0, 5};

// The player in seat's scores, own first, and what the game brought that
// player.
struct SideGameEnd {
    int own;
    int other;
    const MatchOutcome &outcome;
};

SideGameEnd EndFor(int seat, int score1, int score2, int forfeitedBy)
{
    const int own = seat == 1 ? score1 : score2;
    const int other = seat == 1 ? score2 : score1;
    const MatchOutcome &o = forfeitedBy == seat          ? kLoss
                            : forfeitedBy == 3 - seat    ? kWin
                            : own > other                ? kWin
                            : own < other                ? kLoss
                                                         : kDraw;
    return {own, other, o};
}

// Nobody picks and no card changes hands in a side game: the box closes at
// once.
QStringList SeatSideGameEndLines(Seats &seats, int seat, int score1, int score2, const QString &opponent,
                                 int forfeitedBy = 0)
{
    const SideGameEnd end = EndFor(seat, score1, score2, forfeitedBy);
    return SeatEndLines(seats, seat, end.outcome, end.own, end.other, opponent, false, 0);
}

}  // namespace

QStringList SideGameEndLines(Account &account, int seat, int score1, int score2, const QString &opponent,
                             int forfeitedBy)
{
    const SideGameEnd end = EndFor(seat, score1, score2, forfeitedBy);
    return MatchEndLines(account, end.outcome, end.own, end.other, opponent, false, 0);
}

void EndSideGame(Seats &seats, int score1, int score2)
{
    for (int seat : {1, 2}) {
        if (seats.nick(seat).isEmpty())
            continue;
        seats.sendLines(seat, SeatSideGameEndLines(seats, seat, score1, score2, seats.nick(3 - seat)));
    }
}

void ForfeitSideGame(Seats &seats, int seat, int score1, int score2)
{
    const int stays = 3 - seat;
    seats.sendLines(stays, SeatSideGameEndLines(seats, stays, score1, score2, seats.nick(seat), seat));
}

void CallOffSideGame(Seats &seats, int seat)
{
    // The opponent's client opened its board with its own acceptance and
    // would leave it open for a refusal: the board closes with the match.
    seats.sendTo(3 - seat, QStringLiteral("KILLMATCH"));
}

bool CallsOffMatch(const Seats &seats, int seat, const QString &word, const QString &line)
{
    const QString opponent = seats.nick(3 - seat);
    return word == "AUTODECLINE" && !opponent.isEmpty() &&
           line.section(' ', 2, 2).compare(opponent, Qt::CaseInsensitive) == 0;
}

BoardTurnReferee::BoardTurnReferee(Seats &seats, const char *turnWord, const char *moveWord, int cells)
    : m_seats(seats), m_cells(cells, 0), m_turnWord(turnWord), m_moveWord(moveWord)
{
}

void BoardTurnReferee::start()
{
    turnTo(1);
}

void BoardTurnReferee::turnTo(int seat)
{
    m_mover = seat;
    m_seats.sendToBoth(QLatin1String(m_turnWord) + QLatin1Char(' ') + QString::number(seat));
}

bool BoardTurnReferee::otherWord(int, const QString &, const QString &)
{
    return false;
}

bool BoardTurnReferee::handle(int seat, const QString &word, const QString &line)
{
    if (m_over)
        return false;
    if (word == "QUIT") {
        // The server then answers the QUIT as always.
        m_over = true;
        ForfeitSideGame(m_seats, seat, 0, 0);
        return false;
    }
    if (CallsOffMatch(m_seats, seat, word, line)) {
        // The server relays the refusal and calls the match off (leave).
        m_calledOff = true;
        return false;
    }
    if (otherWord(seat, word, line))
        return true;
    if (word != QLatin1String(m_moveWord))
        return false;
    if (seat != m_mover)
        return true;
    const int cell = cellOf(line);
    if (cell < 0 || cell >= int(m_cells.size()) || m_cells[cell] != 0) {
        turnTo(m_mover);  // not played: the mover's marker comes back
        return true;
    }
    m_cells[cell] = seat;
    m_seats.sendToBoth(placedLine(cell, seat));
    if (wins(cell)) {
        m_over = true;
        EndSideGame(m_seats, seat == 1 ? 1 : 0, seat == 2 ? 1 : 0);
    } else if (std::all_of(m_cells.begin(), m_cells.end(), [](int s) { return s != 0; })) {
        m_over = true;
        EndSideGame(m_seats, 0, 0);
    } else {
        turnTo(3 - seat);
    }
    return true;
}

void BoardTurnReferee::leave(int seat)
{
    if (m_over)
        return;
    m_over = true;
    // Gone without a word, the match is simply forgotten; called off, the
    // opponent's board closes.
    if (m_calledOff)
        CallOffSideGame(m_seats, seat);
}

ScoredSideGameReferee::ScoredSideGameReferee(Seats &seats) : m_seats(seats) {}

bool ScoredSideGameReferee::handle(int seat, const QString &word, const QString &line)
{
    if (m_over)
        return false;
    if (CallsOffMatch(m_seats, seat, word, line)) {
        // The server relays the refusal and calls the match off (leave).
        m_calledOff = true;
        return false;
    }
    return play(seat, word, line);
}

void ScoredSideGameReferee::finish()
{
    m_over = true;
    EndSideGame(m_seats, m_scores[0], m_scores[1]);
}

void ScoredSideGameReferee::leave(int seat)
{
    if (m_over)
        return;
    m_over = true;
    if (m_calledOff)
        CallOffSideGame(m_seats, seat);
    else
        ForfeitSideGame(m_seats, seat, m_scores[0], m_scores[1]);
}

}  // namespace practice
