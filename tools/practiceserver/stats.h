#pragma once
// The practice server's statistics: a player's STATS figures (from the
// accounts: the copies owned per card level, GP, SP) and the ladder of twenty
// rows (the players in the lobby and practice rivals, ranked together by
// level and experience).
#include "tools/practiceserver/services.h"

namespace practice {

class StatsService : public Service {
public:
    explicit StatsService(Desk &desk) : m_desk(desk) {}
    bool handle(const QString &nick, const QString &word, const QString &line) override;

    // The STATS answer for a nickname: 29 fields after the word.
    QString statsLine(const QString &nick);
    // The twenty GETLADDER rows, rank 1 first: the highest level first, and
    // within a level the most experience.
    QStringList ladderLines() const;

private:
    Desk &m_desk;
};

}  // namespace practice
