#pragma once
// The practice server's connect four: seat 1 (blue) moves first; a chip goes
// to the lowest free cell of its column; a move out of turn or into a full
// column is not played (the mover is told again); a bare C4TURN from the
// mover gives the turn up; four in a row wins, a full grid is a draw; a player
// who quits loses.
#include "tools/practiceserver/referee.h"

#include <array>
#include <memory>

namespace practice {

class ConnectFourReferee : public Referee {
public:
    static constexpr int kSize = 7;

    explicit ConnectFourReferee(Seats &seats) : m_seats(seats) {}
    void start() override;
    bool handle(int seat, const QString &word, const QString &line) override;
    void leave(int seat) override;
    bool over() const override { return m_over; }

    static std::unique_ptr<Referee> Make(Seats &seats, const MatchStart &start);

private:
    void both(const QString &line);
    void turnTo(int seat);
    bool fourInARowThrough(int cell) const;

    Seats &m_seats;
    std::array<int, kSize * kSize> m_cells{};  // 0 empty, else the seat; cell = 7 x row + column
    int m_mover = 1;
    bool m_over = false;
};

}  // namespace practice
