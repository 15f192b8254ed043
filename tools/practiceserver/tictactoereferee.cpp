#include "tools/practiceserver/tictactoereferee.h"

#include "tools/practiceserver/sidegameend.h"

#include <QRegularExpression>

#include <algorithm>

namespace practice {

namespace {

constexpr int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

}  // namespace

std::unique_ptr<Referee> TicTacToeReferee::Make(Seats &seats, const MatchStart &)
{
    return std::make_unique<TicTacToeReferee>(seats);
}

void TicTacToeReferee::both(const QString &line)
{
    m_seats.sendTo(1, line);
    m_seats.sendTo(2, line);
}

void TicTacToeReferee::start()
{
    both("TTTTURN 1");
}

int TicTacToeReferee::winner() const
{
    for (const auto &l : kLines) {
        const int s = m_spots[l[0]];
        if (s != 0 && s == m_spots[l[1]] && s == m_spots[l[2]])
            return s;
    }
    return 0;
}

void TicTacToeReferee::finish(int winnerSeat)
{
    m_over = true;
    EndSideGame(m_seats, winnerSeat == 1 ? 1 : 0, winnerSeat == 2 ? 1 : 0);
}

bool TicTacToeReferee::handle(int seat, const QString &word, const QString &line)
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
        // The acceptance was refused: the match never began.
        m_over = true;
        return false;
    }
    if (word != "TTTSPOT")
        return false;
    if (seat != m_mover)
        return true;
    static const QRegularExpression digit("^TTTSPOT ([0-8])$");
    const QRegularExpressionMatch m = digit.match(line);
    const int spot = m.hasMatch() ? m.captured(1).toInt() : -1;
    if (spot < 0 || m_spots[spot] != 0) {
        // Not played: the mover's marker comes back.
        both("TTTTURN " + QString::number(m_mover));
        return true;
    }
    m_spots[spot] = seat;
    both(QString("TTTSPOT %1 %2").arg(spot).arg(seat == 1 ? "X" : "O"));
    if (const int w = winner()) {
        finish(w);
        return true;
    }
    if (std::all_of(m_spots.begin(), m_spots.end(), [](int s) { return s != 0; })) {
        finish(0);
        return true;
    }
    m_mover = 3 - m_mover;
    both("TTTTURN " + QString::number(m_mover));
    return true;
}

void TicTacToeReferee::leave(int)
{
    // Gone without a word: the match is simply forgotten.
    m_over = true;
}

}  // namespace practice
