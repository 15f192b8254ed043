// The paper-rock-scissors match's server words: the opening on both sides,
// each turn with the turns left, the opponent's choice and the score. Both
// players choose at once; the server decides every turn.
#include "challenges/frmchallengewaiting.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/linesplit.h"
#include "core/numberfields.h"
#include "core/syshelpers.h"
#include "platform/tooltip.h"
#include "sidegames/frmprs.h"
#include "sidegames/sidegameframe.h"
#include "sidegames/sidegameswords.h"

#include <QProgressBar>

#include <algorithm>

namespace sidegames {

namespace {

constexpr int kPrsYesCode = 601;

}  // namespace

void prsyes(frmCon &con, const QString &line)
{
    Trap(kPrsYesCode, [&] {
        // This player withdrew the challenge: the acceptance is refused and
        // nothing opens.
        if (RefuseWithdrawnSideGame(con))
            return;
        const Fields35 f = SplitFields(line);
        con.creator = f[1] == QLatin1String("1");
        MarkSideMatchRunning(gintPrsMatch);
        Forms::get<frmprs>().show();
        Forms::unload<frmchallengewaiting>();
    });
}

void prsturns(frmCon & /*con*/, const QString &line)
{
    // Only a board that a match opened takes turns: a turn line after a
    // refused acceptance opens nothing.
    frmprs *board = Forms::loaded<frmprs>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    // The turns left as the server writes them: plain digits. An empty or
    // other field is no turn count (read as a number it would be 0, a turn
    // that pauses), nor is more than the bar can show: no turn, no pause.
    const std::optional<int> turnsLeft = PlainDigitsIn(f[1], 9, frmprs::kLeastTurns, frmprs::kMostTurns);
    if (!turnsLeft)
        return;
    Steps step(board);

    // A moment to see the last turn's choices. Lines that arrive meanwhile
    // wait for this handler; clicks may run.
    Pause(1);
    if (!step.alive())
        return;
    board->turnsleft->setValue(*turnsLeft);
    platform::SetPlainToolTip(board->turnsleft, f[1]);
    board->ClearChoicePictures();
    board->show();
    board->intplay = -1;
}

void prschoice(frmCon & /*con*/, const QString &line)
{
    frmprs *board = Forms::loaded<frmprs>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    const std::optional<int> choice = LeadingNumberIn(f[1], 0, 2);
    if (!choice)
        return;
    // The opponent's side of the board.
    board->imgprs[3 - OwnPlayerNumber()]->setPixmap(board->imlprs[*choice + 1]);
}

void prsscore(frmCon & /*con*/, const QString &line)
{
    frmprs *board = Forms::loaded<frmprs>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    board->SetScores(f[1], f[2]);
}

}  // namespace sidegames
