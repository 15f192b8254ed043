/*
 * Picks the referee for a match from a table keyed by challenge word, names games for the log from
 * the same table, and settles stalemate offers. Both lookups walk the rows in order and stop at
 * the first match, so one row is enough for a game to be refereed and named. The stalemate talk
 * keeps its own state, the standing offer and the agreement, apart from the referee.
 */
#include "tools/practiceserver/referee.h"

#include "tools/practiceserver/cairnfoldreferee.h"
#include "tools/practiceserver/cardwarreferee.h"
#include "tools/practiceserver/memoryreferee.h"
#include "tools/practiceserver/prsreferee.h"
#include "tools/practiceserver/orrowindreferee.h"
#include "tools/practiceserver/connect4referee.h"
#include "tools/practiceserver/tictactoereferee.h"

#include <vector>

namespace practice {

namespace {

struct RefereeRow {
    const char *challengeWord;
    const char *game;
    RefereeMaker make;
};

// One row per refereed game, keyed by the word of its challenge.
const std::vector<RefereeRow> &Referees()
{
    static const std::vector<RefereeRow> rows = {
        {"CHALLENGE", "Cairnfold", &CairnfoldReferee::make},
        {"MEMORYCHALLENGE", "memory", MakeMemoryReferee},
        {"PRSCHALLENGE", "paper-rock-scissors", MakePrsReferee},
        {"CWCHALLENGE", "card war", &CardWarReferee::make},
        {"ORROWINDCHALLENGE", "Orrowind", MakeOrrowindReferee},
        {"TTTCHALLENGE", "tic-tac-toe", TicTacToeReferee::Make},
        {"CONNECT4CHALLENGE", "connect four", ConnectFourReferee::Make},
    };
    return rows;
}

}  // namespace

std::unique_ptr<Referee> MakeReferee(Seats &seats, const MatchStart &start)
{
    for (const RefereeRow &row : Referees()) {
        if (start.challengeWord == QLatin1String(row.challengeWord))
            return row.make(seats, start);
    }
    return nullptr;
}

QString GameName(const QString &challengeWord)
{
    for (const RefereeRow &row : Referees()) {
        if (challengeWord == QLatin1String(row.challengeWord))
            return QLatin1String(row.game);
    }
    // A trade has a name but no row, so MakeReferee returns nullptr for it.
    if (challengeWord == QLatin1String("MAKETRADE"))
        return QStringLiteral("trade");
    return challengeWord;
}

bool StalemateTalk::handle(Seats &seats, int seat, const QString &word, const QString &line)
{
    if (word != QLatin1String("STALEMATE"))
        return false;
    if (m_agreed)
        return true;
    const int other = 3 - seat;
    // Only a field of exactly 1 is an answer; a bare STALEMATE or one with another value counts as
    // an offer.
    if (line.section(QLatin1Char(' '), 1, 1) == QLatin1String("1")) {
        // Only the answer to the other player's standing offer counts.
        if (m_offeredBy != other)
            return true;
        m_agreed = true;
        seats.sendToBoth(QStringLiteral("STALEMATE 1"));
        return true;
    }
    // The latest offer replaces the one standing: if seat 1 offers and then seat 2 does,
    // m_offeredBy is 2 and only seat 1 can agree.
    m_offeredBy = seat;
    seats.sendTo(other, QStringLiteral("STALEMATE"));
    return true;
}

}  // namespace practice
