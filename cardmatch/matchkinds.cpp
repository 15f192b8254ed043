#include "cardmatch/matchkinds.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmplaying.h"
#include "core/forms.h"
#include "core/globals.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/frmmemory.h"
#include "sidegames/frmprs.h"
#include "sidegames/frmtictactoe.h"


namespace {

template <class T>
QWidget &LoadBoard()
{
    return Forms::get<T>();
}

template <class T>
QWidget *LoadedBoard()
{
    return Forms::loaded<T>();
}

// Touches only a loaded board: giving input back to a board that has
// closed must not open it again.
template <class T>
void EnableBoard(bool on)
{
    if (T *board = Forms::loaded<T>())
        board->setEnabled(on);
}

template <class T>
constexpr MatchBoard BoardOf(const char *name)
{
    return {name, &LoadBoard<T>, &LoadedBoard<T>, &Forms::unload<T>, &EnableBoard<T>};
}

// Challenge word, board, match flag and its running value, card game,
// end-match id, stalemate Tag, offer rank. Orrowind's flag is set to 1, the
// others to -1; offers look for Orrowind first. Paper-rock-scissors has a stalemate Tag the box answers, but no
// offer names it; connect four's end-match area asks for the End Matches menu
// like the other side games', but no offer reaches its board.
const MatchKind kKinds[] = {
    {"CHALLENGE", BoardOf<frmplaying>("frmplaying"), &gintKvMatch, -1, true, "kv", "stalematekv", 2},
    {"ORROWINDCHALLENGE", BoardOf<frmorrowind>("frmorrowind"), &gintZdMatch, 1, true, "zd", "stalematezd", 1},
    {"CWCHALLENGE", BoardOf<frmcardwars>("frmcardwars"), &gintCwMatch, -1, true, "cw", "stalematecw", 3},
    {"TTTCHALLENGE", BoardOf<frmtictactoe>("frmtictactoe"), &gintTttMatch, -1, false, "tictactoe", "stalematettt",
     4},
    {"MEMORYCHALLENGE", BoardOf<frmmemory>("frmmemory"), &gintMemoryMatch, -1, false, "memory", "stalematememory",
     5},
    {"PRSCHALLENGE", BoardOf<frmprs>("frmprs"), &gintPrsMatch, -1, false, "prs", "stalemateprs", 0},
    {"CONNECT4CHALLENGE", BoardOf<frmconnect4>("frmconnect4"), &gintC4Match, -1, false, "c4", nullptr, 0},
};

const MatchKind *Find(const char *(*field)(const MatchKind &), QAnyStringView text)
{
    for (const MatchKind &kind : kKinds) {
        const char *value = field(kind);
        if (value && text == QAnyStringView(value))
            return &kind;
    }
    return nullptr;
}

}  // namespace

std::span<const MatchKind> MatchKinds()
{
    return kKinds;
}

const MatchKind *MatchKindOfBoard(QAnyStringView board)
{
    return Find([](const MatchKind &k) { return k.board.name; }, board);
}

const MatchKind *MatchKindOfChallengeWord(QAnyStringView word)
{
    return Find([](const MatchKind &k) { return k.challengeWord; }, word);
}

const MatchKind *MatchKindOfEndMatchId(QAnyStringView endMatchId)
{
    return Find([](const MatchKind &k) { return k.endMatchId; }, endMatchId);
}

const MatchKind *MatchKindOfStalemateTag(QAnyStringView stalemateTag)
{
    return Find([](const MatchKind &k) { return k.stalemateTag; }, stalemateTag);
}
