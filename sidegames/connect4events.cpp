// The server's connect-four words: the challenger's seat, the opening of the
// board on both sides, the turns and the landing chips. Turn and chip lines
// act on an open board only.
#include "challenges/frmchallengewaiting.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/linesplit.h"
#include "sidegames/frmconnect4.h"
#include "sidegames/sidegameswords.h"

#include <QPointer>

namespace sidegames {

namespace {

// The challenger hears of an acceptance twice (C4YES, then C4START). When the
// challenge was withdrawn, the first of the two refuses it and keeps the
// withdrawn mark, so the second opens no board and refuses nothing again.
bool refusedAtC4Yes = false;

// The cell number exactly as the server writes it, plain decimal 0 to 48:
// "07", " 7" or "7.0" name no cell.
std::optional<int> PlainCell(const QString &field)
{
    const std::optional<int> cell = FieldInRange(field, 0, 48);
    if (!cell || QString::number(*cell) != field)
        return std::nullopt;
    return cell;
}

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
    gintC4Match = -1;
    QPointer<frmconnect4> board;
    IgnoreErrors([&] {
        board = &Forms::get<frmconnect4>();
        board->show();
    });
    IgnoreErrors([&] {
        if (board)
            board->EmptyCells();
    });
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
    const std::optional<int> cell = PlainCell(f[1]);
    const int player = f[2] == QLatin1String("1") ? 1 : f[2] == QLatin1String("2") ? 2 : 0;
    if (!cell || player == 0)
        return;
    board->DropChip(*cell, player);
}

}  // namespace sidegames
