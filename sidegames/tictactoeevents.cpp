// The server's tic-tac-toe words: the challenger's opening, the turns and the
// marks. Turn and mark lines act on an open board only.
#include "challenges/frmchallengewaiting.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/linesplit.h"
#include "core/numberfields.h"
#include "sidegames/frmtictactoe.h"
#include "sidegames/sidegameframe.h"
#include "sidegames/sidegameswords.h"


namespace sidegames {

void tttyes(frmCon &con, const QString & /*line*/)
{
    if (RefuseWithdrawnSideGame(con))
        return;
    IgnoreErrors([&] { con.creator = true; });
    // The match is on for this side too: its stalemate and end-match
    // handling look for it by this flag.
    MarkSideMatchRunning(gintTttMatch);
    frmtictactoe *board = nullptr;
    IgnoreErrors([&] { board = &Forms::get<frmtictactoe>(); });
    Steps step(board);
    step([&] { board->show(); });
    step([&] { board->EmptySpots(); });
    IgnoreErrors([] { Forms::unload<frmchallengewaiting>(); });
}

void tttturn(frmCon & /*con*/, const QString &line)
{
    frmtictactoe *board = Forms::loaded<frmtictactoe>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    board->TurnLine(f[1]);
}

void tttspot(frmCon & /*con*/, const QString &line)
{
    frmtictactoe *board = Forms::loaded<frmtictactoe>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    if (const std::optional<int> spot = LeadingNumberIn(f[1], 0, 8))
        board->MarkSpot(*spot, f[2]);
}

}  // namespace sidegames
