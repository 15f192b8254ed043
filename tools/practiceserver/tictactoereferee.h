#pragma once
// The practice server's tic-tac-toe: seat 1 plays X and moves first; a spot
// taken or sent out of turn is not played (the mover is told again); three in
// a row wins, a full board is a draw; a player who quits loses.
#include "tools/practiceserver/referee.h"

#include <array>
#include <memory>

namespace practice {

class TicTacToeReferee : public Referee {
public:
    explicit TicTacToeReferee(Seats &seats) : m_seats(seats) {}
    void start() override;
    bool handle(int seat, const QString &word, const QString &line) override;
    void leave(int seat) override;
    bool over() const override { return m_over; }

    static std::unique_ptr<Referee> Make(Seats &seats, const MatchStart &start);

private:
    void both(const QString &line);
    void finish(int winnerSeat);
    int winner() const;  // the seat with three in a row, else 0

    Seats &m_seats;
    std::array<int, 9> m_spots{};  // 0 free, else the seat
    int m_mover = 1;
    bool m_over = false;
};

}  // namespace practice
