#pragma once
// What the side games refereed by the practice server share: how a match
// ends for each player (the GP it brought, the experience and the result
// line, with no cards to take) and the stalemate both players agree to.
// The practice server keeps no accounts: the totals in these lines start from
// the stub session's (1000 GP, no experience, level 1) every match.
#include "tools/practiceserver/referee.h"

#include <QString>
#include <QStringList>

namespace practice {

// The lines that end a side game for the player in seat (1 or 2), given both
// players' scores and the opponent's nickname: a GP line (GPWIN, GPLOST or
// GPDRAW), EXP, then DISPLAY with the score as "own-opponent's", the result
// "Win", "Loss" or "Draw", and no cards to take. The higher score wins,
// unless a player forfeited (seat 1 or 2 in forfeitedBy): that one loses.
QStringList SideGameEndLines(int seat, int score1, int score2, const QString &opponent, int forfeitedBy = 0);

// Sends each seat its end lines. A seat whose player has gone gets nothing.
void EndSideGame(Seats &seats, int score1, int score2);

// True for a refusal from the player in seat to the opponent (a withdrawn
// challenge accepted all the same): the match is then called off, lost by
// nobody. A refusal to anyone else (a third player's challenge) is not.
bool CallsOffMatch(const Seats &seats, int seat, const QString &word, const QString &line);

// Stalemate offers: STALEMATE from one player goes to the other; STALEMATE 1
// from the other player then ends the match as agreed, told to both.
class StalemateTalk {
public:
    // True when the line was a stalemate word (taken, whatever came of it).
    bool handle(Seats &seats, int seat, const QString &word, const QString &line);
    bool agreed() const { return m_agreed; }

private:
    int m_offeredBy = 0;  // the seat whose offer stands; 0: none
    bool m_agreed = false;
};

}  // namespace practice
