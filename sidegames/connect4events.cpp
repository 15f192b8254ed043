// The server's connect-four words: the challenger's seat, the opening of the
// board on both sides, the turns and the landing chips. Turn and chip lines
// act on an open board only.
#include "challenges/frmchallengewaiting.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/linesplit.h"
#include "core/numberfields.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/sidegameframe.h"
#include "sidegames/sidegameswords.h"


namespace sidegames {

namespace {

// The challenger hears of an acceptance twice (C4YES, then C4START). When the
// challenge was withdrawn, the first of the two refuses it and keeps the
// withdrawn mark, so the second opens no board and refuses nothing again.
bool refusedAtC4Yes = false;


}  // namespace

void c4yes(frmCon &con, const QString & /*line*/)
{
    refusedAtC4Yes = false;
    if (RefuseWithdrawnSideGame(con, true)) {
        refusedAtC4Yes = true;
        return;
    }
    IgnoreErrors([&] { con.creator = true; });
}

void c4start(frmCon &con, const QString & /*line*/)
{
    if (gintChallengeCancelled == 1) {
        if (refusedAtC4Yes)
            gintChallengeCancelled = 0;
        else
            RefuseWithdrawnSideGame(con);
        refusedAtC4Yes = false;
        return;
    }
    refusedAtC4Yes = false;
    // The board opens on both sides here: the match is on for the
    // challenger too (the player who accepted has it already).
    MarkSideMatchRunning(gintC4Match);
    frmconnect4 *board = nullptr;
    IgnoreErrors([&] { board = &Forms::get<frmconnect4>(); });
    Steps step(board);
    step([&] { board->show(); });
    step([&] { board->EmptyCells(); });
    IgnoreErrors([] { Forms::unload<frmchallengewaiting>(); });
}

void c4turn(frmCon & /*con*/, const QString &line)
{
    frmconnect4 *board = Forms::loaded<frmconnect4>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    IgnoreErrors([&] { board->TurnLine(f[1]); });
}

void c4placed(frmCon & /*con*/, const QString &line)
{
    frmconnect4 *board = Forms::loaded<frmconnect4>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    // The cell and the player exactly as the server writes them: "07", " 7"
    // or "7.0" name no cell.
    const std::optional<int> cell = ExactNumberIn(f[1], 0, 48);
    const std::optional<int> player = ExactNumberIn(f[2], 1, 2);
    if (!cell || !player)
        return;
    board->DropChip(*cell, *player);
}

}  // namespace sidegames
