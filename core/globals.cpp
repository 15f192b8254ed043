/*
 * Holds the program's shared state as plain global variables and puts it back to its starting
 * values in one call. The start window writes the nickname and language here. Strings start empty
 * and numbers at 0, so a reset leaves these variables as they were at program start.
 */
#include "core/globals.h"

#include "core/cardpicture.h"
#include "core/cards.h"

// Set at login once nickname and password pass IsLoginText, which accepts empty text, and before
// address and port are checked: a name here does not prove a connection was tried.
QString gstrNick;
// Empty after a reset until the start window writes "english", on loading and again at login.
QString gstrLanguage;
QString gstrServerName;
QString gstrDeckName;
QString gstrMotd;

int gintSessionState = 0;

QString gstrWins, gstrLosses, gstrDraws;
QString gstrIllegalQuits;
QString gstrExpGained;
int gintTokens = 0;
QString gstrShopLevelPrice;
int gintShopOpen = 0;
int gintSellOpen = 0;

int gintKvOnly = 0;
int gintZdOnly = 0;
int gintCwOnly = 0;

int gintTopBannerClicks = 0;
int gintBottomBannerClicks = 0;
qint64 glngAdminMinutes = 0;
int gintAdClickLock = 0;

int gintFloodCount = 0;
int gintFloodWarned = 0;
int gintBotOn = 0;
QString gstrBotKind;
int gintTriviaRunning = 0;
int gintRoomEntries = 0;
int gintPendingMsgCount = 0;

int gintAdmin = 0;
int gintTriviaAccess = 0;

int gintBusy = 0;
int gintChallengePending = 0;
int gintChallengeCancelled = 0;
int gintGhostRules = 0;
QString gstrChallengeTarget;
int gintZdMatch = 0;
int gintCwMatch = 0;
int gintTttMatch = 0;
int gintMemoryMatch = 0;
int gintPrsMatch = 0;
int gintKvMatch = 0;
int gintC4Match = 0;

QString gstrMyHand[5];
int gintTurnSeconds = 0;
int gintCardsTaken = 0;
QString gstrCardsToTake;
int gintJustSold = 0;

qint64 glngSponsorRefreshes = 0;

// A variable added above needs its line here too, or its old value survives the reset.
void ResetGlobals()
{
    ResetMissingCardPictureReport();
    gstrNick.clear();
    gstrLanguage.clear();
    gstrServerName.clear();
    gstrDeckName.clear();
    gstrMotd.clear();

    gintSessionState = 0;

    gstrWins.clear();
    gstrLosses.clear();
    gstrDraws.clear();
    gstrIllegalQuits.clear();
    gstrExpGained.clear();
    gintTokens = 0;
    gstrShopLevelPrice.clear();
    gintShopOpen = 0;
    gintSellOpen = 0;

    gintKvOnly = 0;
    gintZdOnly = 0;
    gintCwOnly = 0;

    gintTopBannerClicks = 0;
    gintBottomBannerClicks = 0;
    glngAdminMinutes = 0;
    gintAdClickLock = 0;

    gintFloodCount = 0;
    gintFloodWarned = 0;
    gintBotOn = 0;
    gstrBotKind.clear();
    gintTriviaRunning = 0;
    gintRoomEntries = 0;
    gintPendingMsgCount = 0;

    gintAdmin = 0;
    gintTriviaAccess = 0;

    gintBusy = 0;
    gintChallengePending = 0;
    gintChallengeCancelled = 0;
    gintGhostRules = 0;
    gstrChallengeTarget.clear();
    gintZdMatch = 0;
    gintCwMatch = 0;
    gintTttMatch = 0;
    gintMemoryMatch = 0;
    gintPrsMatch = 0;
    gintKvMatch = 0;
    gintC4Match = 0;

    // By reference, so the five slots themselves are emptied, not copies.
    for (QString &card : gstrMyHand)
        card.clear();
    gintTurnSeconds = 0;
    gintCardsTaken = 0;
    gstrCardsToTake.clear();
    gintJustSold = 0;

    glngSponsorRefreshes = 0;

    // Defined outside this group; the start window also resets it when it loads.
    CardCollection.reset();
}
