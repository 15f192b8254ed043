/*
 * Supplies the connect-four rules to the board base class: reading a column out of a move, wording
 * the line that reports a chip, and looking for four in a row through the chip just placed. A 0 in
 * m_cells marks a free cell, and the last row is the bottom, so a chip in column 3 of an empty
 * grid lands in cell 3 + 7 x 6 = 45.
 */
#include "tools/practiceserver/connect4referee.h"

#include <QRegularExpression>

namespace practice {

ConnectFourReferee::ConnectFourReferee(Seats &seats) : BoardTurnReferee(seats, "C4TURN", "C4PLACE", kSize * kSize) {}

std::unique_ptr<Referee> ConnectFourReferee::Make(Seats &seats, const MatchStart &)
{
    return std::make_unique<ConnectFourReferee>(seats);
}

bool ConnectFourReferee::otherWord(int seat, const QString &word, const QString &line)
{
    if (word != "C4TURN")
        return false;
    // The mover's clock ran out: the other player moves.
    if (seat == m_mover && line == "C4TURN")
        turnTo(3 - seat);
    // A C4TURN from the other seat, or one with more fields, ends here too and changes nothing.
    return true;
}

int ConnectFourReferee::cellOf(const QString &line) const
{
    static const QRegularExpression column("^C4PLACE ([0-6])$");
    const QRegularExpressionMatch m = column.match(line);
    if (!m.hasMatch())
        return -1;
    // The lowest free cell of the column; none when it is full.
    for (int c = m.captured(1).toInt() + kSize * (kSize - 1); c >= 0; c -= kSize) {
        if (m_cells[c] == 0)
            return c;
    }
    return -1;
}

QString ConnectFourReferee::placedLine(int cell, int seat) const
{
    return QString("C4PLACED %1 %2").arg(cell).arg(seat);
}

bool ConnectFourReferee::wins(int cell) const
{
    const int seat = m_cells[cell];
    const int row = cell / kSize, column = cell % kSize;
    const auto owns = [&](int r, int c) {
        // Without the column bounds a run would wrap from the end of one row into the next.
        return r >= 0 && r < kSize && c >= 0 && c < kSize && m_cells[r * kSize + c] == seat;
    };
    static constexpr int kDirections[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (const auto &d : kDirections) {
        // The new chip counts once and both signs walk outward from it, so a chip that fills a gap
        // counts as 2 + 1 + 1 = 4.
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

}  // namespace practice
