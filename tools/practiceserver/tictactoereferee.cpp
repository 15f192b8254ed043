/*
 * Gives BoardTurnReferee the rules particular to tic-tac-toe: reading a spot, wording a placed
 * mark and finding a win.
 */
#include "tools/practiceserver/tictactoereferee.h"

#include <QRegularExpression>

namespace practice {

namespace {

constexpr int kSpots = 9;
// Spots run row by row from 0 to 8: rows first, then columns, then the two diagonals.
constexpr int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

}  // namespace

TicTacToeReferee::TicTacToeReferee(Seats &seats) : BoardTurnReferee(seats, "TTTTURN", "TTTSPOT", kSpots) {}

std::unique_ptr<Referee> TicTacToeReferee::Make(Seats &seats, const MatchStart &)
{
    return std::make_unique<TicTacToeReferee>(seats);
}

int TicTacToeReferee::cellOf(const QString &line) const
{
    static const QRegularExpression digit("^TTTSPOT ([0-8])$");
    // The whole line must match: "TTTSPOT 9" yields -1.
    const QRegularExpressionMatch m = digit.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString TicTacToeReferee::placedLine(int cell, int seat) const
{
    return QString("TTTSPOT %1 %2").arg(cell).arg(seat == 1 ? "X" : "O");
}

bool TicTacToeReferee::wins(int cell) const
{
    // The mark must already be in m_cells, since its seat is read from there.
    const int seat = m_cells[cell];
    for (const auto &l : kLines) {
        if (m_cells[l[0]] == seat && m_cells[l[1]] == seat && m_cells[l[2]] == seat)
            return true;
    }
    return false;
}

}  // namespace practice
