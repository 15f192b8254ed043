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
    RefereeMaker make;
};

// One row per refereed game, keyed by the word of its challenge.
const std::vector<RefereeRow> &Referees()
{
    static const std::vector<RefereeRow> rows = {
        {"CHALLENGE", &CairnfoldReferee::make},
        {"MEMORYCHALLENGE", MakeMemoryReferee},
        {"PRSCHALLENGE", MakePrsReferee},
        {"CWCHALLENGE", &CardWarReferee::make},
        {"ORROWINDCHALLENGE", MakeOrrowindReferee},
        {"TTTCHALLENGE", TicTacToeReferee::Make},
        {"CONNECT4CHALLENGE", ConnectFourReferee::Make},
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

}  // namespace practice
