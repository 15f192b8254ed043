#pragma once
// Memory on the practice server: 24 face-down places holding twelve pairs of
// card names from the practice deck. The player to move turns up two places,
// one pick at a time; a pair scores and keeps the turn, anything else passes
// it. When every pair is found, the match ends with the side games' result
// lines. A player who leaves an unfinished match loses it.
#include "tools/practiceserver/referee.h"
#include "tools/practiceserver/sidegameend.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace practice {

class MemoryReferee : public ScoredSideGameReferee {
public:
    static constexpr int kPlaces = 24;

    // layout: the card name at each place as it goes on the wire ("%20" for
    // a blank); every name twice (a name four times makes two pairs).
    MemoryReferee(Seats &seats, const QStringList &layout);

    // Twelve pairs from the practice deck in a shuffled order, drawn from the
    // program's one random source.
    static QStringList ShuffledLayout();

    void start() override;

private:
    bool play(int seat, const QString &word, const QString &line) override;
    void pick(int place, int pickNumber);

    QStringList m_layout;
    std::array<bool, kPlaces> m_matched{};
    int m_mover = 1;
    int m_firstPick = -1;  // the place turned up first this turn; -1: none yet
};

std::unique_ptr<Referee> MakeMemoryReferee(Seats &seats, const MatchStart &start);

}  // namespace practice
