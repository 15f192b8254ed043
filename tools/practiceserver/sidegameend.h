#pragma once
// What the side games refereed by the practice server share: how a match
// ends for each player (the GP it brought, the experience and the result
// line, with no cards to take), and the course of a game of turns on a board (tic-tac-toe, connect four) and of
// one played for a score (memory, paper-rock-scissors).
#include "tools/practiceserver/referee.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace practice {

// The lines that end a side game for the player in seat (1 or 2), given both
// players' scores and the opponent's nickname, with what it brought settled
// in the player's account (MatchEndLines): a GP line (GPWIN, GPLOST or
// GPDRAW), EXP, then DISPLAY with the score as "own-opponent's", the result
// "Win", "Loss" or "Draw", and no cards to take. The higher score wins,
// unless a player forfeited (seat 1 or 2 in forfeitedBy): that one loses.
QStringList SideGameEndLines(Account &account, int seat, int score1, int score2, const QString &opponent,
                             int forfeitedBy = 0);

// Sends each seat its end lines. A seat whose player has gone gets nothing.
void EndSideGame(Seats &seats, int score1, int score2);

// The player in seat forfeits the match (quits or leaves it unfinished):
// the opponent alone hears its end lines, won whatever the scores.
void ForfeitSideGame(Seats &seats, int seat, int score1, int score2);

// True for a refusal from the player in seat to the opponent (a withdrawn
// challenge accepted all the same): the match is then called off, lost by
// nobody. A refusal to anyone else (a third player's challenge) is not.
bool CallsOffMatch(const Seats &seats, int seat, const QString &word, const QString &line);

// The player in seat called the match off: the opponent, whose board is
// open, gets KILLMATCH, which closes it. The player who called it off has no
// board (its client refused the acceptance) and gets nothing.
void CallOffSideGame(Seats &seats, int seat);

// A game of turns on a board of cells: seat 1 moves first, each turn told to
// both with the turn word; the mover's move word names where its piece
// goes. A move out of turn is not played; one the board does not allow gives
// the mover its turn again. A move that wins or fills the board ends the
// match. A player who quits (the turn clock's forfeit among them) loses; one
// who leaves without a word is forgotten; a refusal between the two players
// calls the match off (CallOffSideGame) once the server relays it.
class BoardTurnReferee : public Referee {
public:
    void start() final;
    bool handle(int seat, const QString &word, const QString &line) final;
    void leave(int seat) final;
    bool over() const final { return m_over; }

protected:
    BoardTurnReferee(Seats &seats, const char *turnWord, const char *moveWord, int cells);

    // The cell a move line names, -1 for none.
    virtual int cellOf(const QString &line) const = 0;
    // What both players hear of the mover's piece put in cell.
    virtual QString placedLine(int cell, int seat) const = 0;
    // True when the piece just put in cell wins the match.
    virtual bool wins(int cell) const = 0;
    // A word of the game's own besides the move, asked first; true when taken.
    virtual bool otherWord(int seat, const QString &word, const QString &line);

    void turnTo(int seat);

    Seats &m_seats;
    std::vector<int> m_cells;  // 0 free, else the seat
    int m_mover = 1;

private:
    const char *m_turnWord;
    const char *m_moveWord;
    bool m_calledOff = false;
    bool m_over = false;
};

// A game played for a score: the challenge withdrawn and accepted all the
// same calls the match off, lost by nobody (CallOffSideGame); a player who
// leaves it unfinished loses it, whatever the score.
class ScoredSideGameReferee : public Referee {
public:
    bool handle(int seat, const QString &word, const QString &line) final;
    void leave(int seat) final;
    bool over() const final { return m_over; }

    int score(int seat) const { return m_scores[seat == 1 ? 0 : 1]; }

protected:
    explicit ScoredSideGameReferee(Seats &seats);

    // A line of the game's own; false when it has no use for it.
    virtual bool play(int seat, const QString &word, const QString &line) = 0;
    // The match is played out: each player hears its result.
    void finish();

    Seats &m_seats;
    std::array<int, 2> m_scores{};

private:
    bool m_calledOff = false;
    bool m_over = false;
};

}  // namespace practice
