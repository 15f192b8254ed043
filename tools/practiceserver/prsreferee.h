#pragma once
// Paper-rock-scissors on the practice server: a match of a fixed number of
// turns. Each turn opens with the turns left; both players choose (0 paper,
// 1 rock, 2 scissors), each then hears the other's choice and both the
// score. After the last turn the match ends with the side games' result
// lines. A player who leaves an unfinished match loses it.
#include "tools/practiceserver/referee.h"
#include "tools/practiceserver/sidegameend.h"

#include <QString>
#include <array>
#include <memory>

namespace practice {

class PrsReferee : public ScoredSideGameReferee {
public:
    static constexpr int kTurns = 10;

    explicit PrsReferee(Seats &seats, int turns = kTurns);

    // 1 when choice a beats choice b, -1 when b beats a, 0 for the same.
    static int Compare(int a, int b);

    void start() override;

private:
    bool play(int seat, const QString &word, const QString &line) override;
    void openTurn();

    int m_turnsLeft;
    std::array<int, 2> m_choices{-1, -1};  // this turn's; -1: not yet chosen
    bool m_turnOpen = false;
};

std::unique_ptr<Referee> MakePrsReferee(Seats &seats, const MatchStart &start);

}  // namespace practice
