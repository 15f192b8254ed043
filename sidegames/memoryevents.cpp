// The memory match's server words: the challenger's opening, the turn lines
// with their one-second look at the last two cards, the cards the server
// turns up, the matched pairs and the scores. The board only shows what the
// lines say; which card lies where, and who scores, is the server's.
#include "challenges/frmchallengewaiting.h"
#include "core/cardpicture.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/linesplit.h"
#include "core/numberfields.h"
#include "core/syshelpers.h"
#include "sidegames/frmmemory.h"
#include "sidegames/sidegameframe.h"
#include "sidegames/sidegameswords.h"


namespace sidegames {

namespace {

// A place from the server; none when it lies outside the board.
std::optional<int> PlaceOf(const QString &field)
{
    return LeadingNumberIn(field, 0, frmmemory::kPlaces - 1);
}

void HideTurnMarkers(frmmemory &board)
{
    board.playerturn[1]->hide();
    board.playerturn[2]->hide();
}

}  // namespace

void memoryyes(frmCon &con, const QString & /*line*/)
{
    // This player withdrew the challenge: the acceptance that crossed the
    // withdrawal is refused, and no board opens.
    if (RefuseWithdrawnSideGame(con))
        return;
    // Each step on its own: the board may open without its reset.
    IgnoreErrors([&] { con.creator = true; });
    // The match is on for this side too: its stalemate and end-match
    // handling look for it by this flag.
    MarkSideMatchRunning(gintMemoryMatch);
    IgnoreErrors([] { Forms::get<frmmemory>().show(); });
    IgnoreErrors([&] {
        if (frmmemory *board = Forms::loaded<frmmemory>())
            board->TurnAllFaceDown();
    });
    IgnoreErrors([] { Forms::unload<frmchallengewaiting>(); });
}

void memoryturn(frmCon & /*con*/, const QString &line)
{
    // Only a board that a match opened takes turns: a turn line after a
    // refused acceptance opens nothing.
    frmmemory *board = Forms::loaded<frmmemory>();
    if (!board)
        return;
    Steps step(board);
    HideTurnMarkers(*board);
    const Fields35 f = SplitFields(line);
    board->show();
    if (f[1] != QLatin1String("1") && f[1] != QLatin1String("2"))
        return;

    // A moment to see the last two cards. Lines that arrive meanwhile wait
    // for this handler to return; the countdown and clicks may run.
    Pause(1);
    if (!step.alive())
        return;
    const int mover = board->ShowTurnMarkers(f[1]);
    if (mover == OwnPlayerNumber())
        board->StartTurnClock();
    else
        board->StopTurnClock();
    board->TurnUnmatchedFaceDown();
    board->cardschecked = 0;
}

void memoryslot(frmCon & /*con*/, const QString &line)
{
    frmmemory *board = Forms::loaded<frmmemory>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    const std::optional<int> place = PlaceOf(f[2]);
    if (!place)
        return;
    HideTurnMarkers(*board);
    Steps step(board);
    QString card = f[1];
    card.replace(QLatin1String("%20"), QLatin1String(" "));
    // A missing picture leaves the place blank.
    const QPixmap picture = LoadCardPicture(card, QStringLiteral("blue"));
    if (!step.alive())
        return;  // the box about a missing picture let events run
    board->cardspot[*place]->setPixmap(picture);
    board->cardspot[*place]->setToolTip(QString());
    if (f[3] == QLatin1String("1"))
        return;
    if (f[4] == QLatin1String("1")) {
        board->playerturn[OwnPlayerNumber()]->show();
        board->selected.clear();
    }
}

void memoryscore(frmCon & /*con*/, const QString &line)
{
    frmmemory *board = Forms::loaded<frmmemory>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    board->SetScores(f[1], f[2]);
}

void memorymatch(frmCon &con, const QString &line)
{
    frmmemory *board = Forms::loaded<frmmemory>();
    if (!board)
        return;
    const Fields35 f = SplitFields(line);
    for (const QString &field : {f[1], f[2]}) {
        if (const std::optional<int> place = PlaceOf(field))
            board->cardspot[*place]->setPixmap(con.img[1]);
    }
}

}  // namespace sidegames
