// The server's request to pick cards for an accepted card-game challenge, and
// its confirmations to the challenger. Each request opens the card selection
// for its game, or, when this player has withdrawn the own challenge meanwhile,
// calls the match off with the withdrawn challenge's opponent.
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/challengeswords.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"


namespace challenges {

namespace {

constexpr int kPickCardsCode = 113;
constexpr int kOrrowindPickCardsCode = 403;
constexpr int kCwPickCardsCode = 601;

// When the request came for a challenge this player withdrew: refuse it with
// the opponent the withdrawal kept, leave the match state clean and say so.
bool RefusedAsWithdrawn(frmCon &con, bool lobbyActionsOn)
{
    if (gintChallengeCancelled != 1)
        return false;
    const QString opponent = con.versus;
    SendLine(QStringLiteral("AUTODECLINE 12 ") + opponent);
    ClearMatchVariables(0);
    if (lobbyActionsOn)
        SetLobbyActionsEnabled(1);
    Forms::unload<frmchallengewaiting>();
    return true;
}

// The card selection started and shown, the lobby's sponsor timer off; false
// when a failure reported while starting ended the session.
bool OpenSelection(frmselectcards &selection)
{
    Steps step(&selection);
    selection.Start_this();
    if (!step.alive())
        return false;
    selection.show();
    if (auto *lobby = Forms::loaded<frmchildchat>())
        lobby->Timer2->setEnabled(false);
    return true;
}

}  // namespace

void pickcards(frmCon &con, const QString & /*line*/)
{
    if (RefusedAsWithdrawn(con, false))
        return;
    Trap(kPickCardsCode, [&] {
        frmselectcards &selection = Forms::get<frmselectcards>();
        frmplaying &board = Forms::get<frmplaying>();
        for (int i = 0; i < 5; ++i) {
            selection.selected[i]->setPixmap(con.img[0]);
            board.Player1[i]->setPixmap(con.img[0]);
            board.Player2[i]->setPixmap(con.img[0]);
        }
        gintKvMatch = -1;
        selection.loadkvpictures();
        if (!OpenSelection(selection))
            return;
        if (gintGhostRules != -1) {
            if (auto *menu = Forms::loaded<frmmenu>())
                menu->mnurules->setEnabled(true);
        }
        Forms::unload<frmchallengewaiting>();
    });
}

void orrowindpickcards(frmCon &con, const QString & /*line*/)
{
    if (RefusedAsWithdrawn(con, true))
        return;
    Trap(kOrrowindPickCardsCode, [&] {
        frmorrowind &board = Forms::get<frmorrowind>();
        // The opponent's column by the seat this client has at this moment.
        ClickLabel *const *opponentColumn = con.creator ? board.Player2 : board.Player1;
        for (int i = 0; i < 5; ++i)
            opponentColumn[i]->setPixmap(con.img[0]);
        for (ClickLabel *cell : board.Board)
            cell->setPixmap(con.img[0]);
        frmselectcards &selection = Forms::get<frmselectcards>();
        for (ClickLabel *slot : selection.selected)
            slot->setPixmap(con.img[0]);
        gintZdMatch = 1;
        frmselectcards::Tag.clear();
        selection.loadzdpictures();
        if (!OpenSelection(selection))
            return;
        Forms::unload<frmchallengewaiting>();
    });
}

void cwpickcards(frmCon &con, const QString & /*line*/)
{
    if (RefusedAsWithdrawn(con, true))
        return;
    Trap(kCwPickCardsCode, [&] {
        gintCwMatch = -1;
        frmselectcards::Tag = gstrRandom == QLatin1String("1") ? QStringLiteral("Random") : QStringLiteral("Normal");
        if (!OpenSelection(Forms::get<frmselectcards>()))
            return;
        Forms::get<frmcardwars>().Timer2->setEnabled(true);
        Forms::unload<frmchallengewaiting>();
    });
}

void orrowindyes(frmCon &con, const QString & /*line*/)
{
    IgnoreErrors([&] { con.creator = true; });
}

void cwyes(frmCon &con, const QString & /*line*/)
{
    IgnoreErrors([&] { con.creator = true; });
}

}  // namespace challenges
