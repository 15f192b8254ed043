#pragma once
// A match the practice server referees between two players. The server makes
// one when an acceptance it relays starts a match of a kind it knows (the
// table in referee.cpp, one row per game), hands it every line either player
// sends while it lasts, and forgets it when it is over or a player leaves.
// Its rules may be simpler than a real server's: it is there so that two
// clients on one machine can play a match to its end.
#include "tools/practiceserver/accounts.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace practice {

// The two players of a match: seat 1 the challenger, seat 2 the player who
// accepted.
class Seats {
public:
    virtual ~Seats() = default;
    virtual void sendTo(int seat, const QString &line) = 0;
    virtual QString nick(int seat) const = 0;
    // The account of the player in that seat, where what the match brings
    // is settled (also once the player has left).
    virtual Account &account(int seat) = 0;
    // The player in that seat won the match. Called before that player's
    // end lines are made, so whatever else a win brings (a level) is in the
    // account those lines report.
    virtual void wins(int seat) { (void)seat; }
    // The same line to seat 1, then to seat 2.
    void sendToBoth(const QString &line)
    {
        sendTo(1, line);
        sendTo(2, line);
    }
    void sendLines(int seat, const QStringList &lines)
    {
        for (const QString &line : lines)
            sendTo(seat, line);
    }
};

class Referee {
public:
    virtual ~Referee() = default;
    // After the acceptance's start lines have gone out to both seats.
    virtual void start() {}
    // A line from seat 1 or 2; false when the referee has no use for it,
    // which then goes on as a lobby line (chat, private messages, ...).
    virtual bool handle(int seat, const QString &word, const QString &line) = 0;
    // The player in that seat left the server or called the match off.
    virtual void leave(int seat) { (void)seat; }
    // True once the match has ended; the server then forgets it.
    virtual bool over() const = 0;
    // True once the result is out, though the match may still wait for the
    // winner's take: too late for a stalemate.
    virtual bool decided() const { return over(); }
};

// Stalemate offers, the same in every kind of match: STALEMATE from one
// player goes to the other; STALEMATE 1 from the other player then ends the
// match as agreed, told to both. An answer with no offer standing, or to
// one's own, counts for nothing.
class StalemateTalk {
public:
    // True when the line was a stalemate word (taken, whatever came of it).
    bool handle(Seats &seats, int seat, const QString &word, const QString &line);
    bool agreed() const { return m_agreed; }

private:
    int m_offeredBy = 0;  // the seat whose offer stands; 0: none
    bool m_agreed = false;
};

// How a match began: the challenge word (CHALLENGE, TTTCHALLENGE, ...), the
// challenge line as the challenger sent it, and the acceptance line.
struct MatchStart {
    QString challengeWord;
    QString challengeLine;
    QString acceptLine;
};

using RefereeMaker = std::unique_ptr<Referee> (*)(Seats &seats, const MatchStart &start);

// The referee for a match that starts so, or nullptr for a kind the practice
// server does not referee (its players' lines are then only logged).
std::unique_ptr<Referee> MakeReferee(Seats &seats, const MatchStart &start);

// The game a challenge word starts, as the server's log names it
// ("tic-tac-toe", "trade"); the word itself for any other word.
QString GameName(const QString &challengeWord);

}  // namespace practice
