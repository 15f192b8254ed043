#pragma once
// The practice server's connect four: seat 1 (blue) moves first; a chip goes
// to the lowest free cell of its column; a move out of turn or into a full
// column is not played (the mover is told again); a bare C4TURN from the
// mover gives the turn up; four in a row wins, a full grid is a draw; a player
// who quits loses.
#include "tools/practiceserver/sidegameend.h"

#include <memory>

namespace practice {

class ConnectFourReferee : public BoardTurnReferee {
public:
    static constexpr int kSize = 7;

    explicit ConnectFourReferee(Seats &seats);

    static std::unique_ptr<Referee> Make(Seats &seats, const MatchStart &start);

private:
    // cell = 7 x row + column
    int cellOf(const QString &line) const override;
    QString placedLine(int cell, int seat) const override;
    bool wins(int cell) const override;
    bool otherWord(int seat, const QString &word, const QString &line) override;
};

}  // namespace practice
