#include "tools/practiceserver/connect4referee.h"

#include "tools/practiceserver/sidegameend.h"

#include <QRegularExpression>

#include <algorithm>

namespace practice {

std::unique_ptr<Referee> ConnectFourReferee::Make(Seats &seats, const MatchStart &)
{
    return std::make_unique<ConnectFourReferee>(seats);
}

void ConnectFourReferee::both(const QString &line)
{
    m_seats.sendTo(1, line);
    m_seats.sendTo(2, line);
}

void ConnectFourReferee::turnTo(int seat)
{
    m_mover = seat;
    both("C4TURN " + QString::number(seat));
}

void ConnectFourReferee::start()
{
    turnTo(1);
}

bool ConnectFourReferee::fourInARowThrough(int cell) const
{
    const int seat = m_cells[cell];
    const int row = cell / kSize, column = cell % kSize;
    const auto owns = [&](int r, int c) {
        return r >= 0 && r < kSize && c >= 0 && c < kSize && m_cells[r * kSize + c] == seat;
    };
    static constexpr int kDirections[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (const auto &d : kDirections) {
        int run = 1;
        for (int sign : {1, -1}) {
            for (int step = 1; owns(row + sign * step * d[0], column + sign * step * d[1]); ++step)
                ++run;
        }
        if (run >= 4)
            return true;
    }
    return false;
}

bool ConnectFourReferee::handle(int seat, const QString &word, const QString &line)
{
    if (m_over)
        return false;
    if (word == "QUIT") {
        // A player who quits (the turn clock's forfeit among them) loses;
        // the server then answers the QUIT as always.
        m_over = true;
        for (const QString &end : SideGameEndLines(3 - seat, 0, 0, m_seats.nick(seat), seat))
            m_seats.sendTo(3 - seat, end);
        return false;
    }
    if (CallsOffMatch(m_seats, seat, word, line)) {
        m_over = true;
        return false;
    }
    if (word == "C4TURN") {
        // The mover's clock ran out: the other player moves.
        if (seat == m_mover && line == "C4TURN")
            turnTo(3 - seat);
        return true;
    }
    if (word != "C4PLACE")
        return false;
    if (seat != m_mover)
        return true;
    static const QRegularExpression column("^C4PLACE ([0-6])$");
    const QRegularExpressionMatch m = column.match(line);
    int cell = -1;
    if (m.hasMatch()) {
        for (int c = m.captured(1).toInt() + kSize * (kSize - 1); c >= 0; c -= kSize) {
            if (m_cells[c] == 0) {
                cell = c;
                break;
            }
        }
    }
    if (cell < 0) {
        turnTo(m_mover);  // not played: the mover's marker comes back
        return true;
    }
    m_cells[cell] = seat;
    both(QString("C4PLACED %1 %2").arg(cell).arg(seat));
    if (fourInARowThrough(cell)) {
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

void ConnectFourReferee::leave(int)
{
    // Gone without a word: the match is simply forgotten.
    m_over = true;
}

}  // namespace practice
