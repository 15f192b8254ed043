#pragma once
// The practice server's tic-tac-toe: seat 1 plays X and moves first; a spot
// taken or sent out of turn is not played (the mover is told again); three in
// a row wins, a full board is a draw; a player who quits loses.
#include "tools/practiceserver/sidegameend.h"

#include <memory>

namespace practice {

class TicTacToeReferee : public BoardTurnReferee {
public:
    explicit TicTacToeReferee(Seats &seats);

    static std::unique_ptr<Referee> Make(Seats &seats, const MatchStart &start);

private:
    int cellOf(const QString &line) const override;
    QString placedLine(int cell, int seat) const override;
    bool wins(int cell) const override;
};

}  // namespace practice
