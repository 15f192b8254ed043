#pragma once
// The session's state, kept in module-level variables with the program's own
// names, read and written directly by every window. Everything starts at 0,
// empty text or false and lives until the program ends; nothing is saved.
// Flags keep their -1/0/1 conventions. 16-bit counters of the old program are
// plain ints here so a large number from the server cannot overflow them.
#include <QString>

// Identity and server
extern QString gstrNick;
extern QString gstrLanguage;
extern QString gstrServerName;
extern QString gstrDeckName;
extern QString gstrMotd;

// 0 logging in, 1 in the lobby, 2 quitting
extern int gintSessionState;

// Player record
extern QString gstrWins, gstrLosses, gstrDraws;
extern QString gstrIllegalQuits;
extern QString gstrExpGained;
extern int gintTokens;
extern QString gstrShopLevelPrice;
extern int gintShopOpen;
extern int gintSellOpen;

// Game mode of the server
extern int gintKvOnly;
extern int gintZdOnly;
extern int gintCwOnly;

// Counters sent with QUIT, and the banner click lock
extern int gintTopBannerClicks;
extern int gintBottomBannerClicks;
extern qint64 glngAdminMinutes;
extern int gintAdClickLock;

// Lobby and chat
extern int gintFloodCount;
extern int gintFloodWarned;
extern int gintBotOn;
extern QString gstrBotKind;
extern int gintTriviaRunning;
extern int gintRoomEntries;
extern int gintPendingMsgCount;

// Administrator
extern int gintAdmin;
extern int gintTriviaAccess;

// Challenges and matches
extern int gintBusy;
extern int gintChallengePending;
extern int gintChallengeCancelled;
extern int gintGhostRules;
extern QString gstrChallengeTarget;
extern int gintZdMatch;
extern int gintCwMatch;
extern int gintTttMatch;
extern int gintMemoryMatch;
extern int gintPrsMatch;
extern int gintKvMatch;
extern int gintC4Match;

// Match data
extern QString gstrMyHand[5];
extern int gintTurnSeconds;
extern int gintCardsTaken;
extern QString gstrCardsToTake;
extern int gintJustSold;

// Sponsor pane loads (the lobby's banner panes)
extern qint64 glngSponsorRefreshes;

// Puts every global back to its start value (tests).
void ResetGlobals();
