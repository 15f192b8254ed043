/*
 * Holds the one rule set of the current or pending Cairnfold match, resets it together with the
 * match state around it, and splits a relayed challenge line into fields. Other code reaches the
 * rules through global references bound to the members of that set, so a change by name and a
 * change of the whole set act on the same texts. A reset wipes the rules, so it has to come before
 * the rules of a new challenge are written.
 */
#include "challenges/rules.h"

#include "cardmatch/matchkinds.h"
#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/linesplit.h"
#include "sidegames/sidegameframe.h"

// Until the first reset a flag is an empty text, neither "1" nor "0", so a test for "0" and a test
// for not "1" give different answers.
ChallengeRuleSet gChallengeRuleSet;

// Bound once to the members of the one rule set: assigning the set whole
// keeps every name pointing at it.
QString &gstrRandom = gChallengeRuleSet.gstrRandom;
QString &gstrOpen = gChallengeRuleSet.gstrOpen;
QString &gstrNoDupes = gChallengeRuleSet.gstrNoDupes;
QString &gstrNoCcs = gChallengeRuleSet.gstrNoCcs;
QString &gstrTraditional = gChallengeRuleSet.gstrTraditional;
QString &gstrSame = gChallengeRuleSet.gstrSame;
QString &gstrWall = gChallengeRuleSet.gstrWall;
QString &gstrMirror = gChallengeRuleSet.gstrMirror;
QString &gstrMaxLevel = gChallengeRuleSet.gstrMaxLevel;
QString &gstrMinLevel = gChallengeRuleSet.gstrMinLevel;
QString &gstrElemental = gChallengeRuleSet.gstrElemental;
QString &gstrCombo = gChallengeRuleSet.gstrCombo;
QString &gstrPlus = gChallengeRuleSet.gstrPlus;
QString &gstrCross = gChallengeRuleSet.gstrCross;
QString &gstrOrder = gChallengeRuleSet.gstrOrder;
QString &gstrNeutral = gChallengeRuleSet.gstrNeutral;
QString &gstrWager = gChallengeRuleSet.gstrWager;
QString &gstrReverse = gChallengeRuleSet.gstrReverse;
QString &gstrMinus = gChallengeRuleSet.gstrMinus;
QString &gstrSetWall = gChallengeRuleSet.gstrSetWall;
QString &gstrSuddenDeath = gChallengeRuleSet.gstrSuddenDeath;
QString &gstrImmune = gChallengeRuleSet.gstrImmune;
QString &gstrEliteLeague = gChallengeRuleSet.gstrEliteLeague;
QString &gstrTournamentPlay = gChallengeRuleSet.gstrTournamentPlay;
QString &gstrAssault = gChallengeRuleSet.gstrAssault;
QString &gstrStarter = gChallengeRuleSet.gstrStarter;
QString &gstrSkip = gChallengeRuleSet.gstrSkip;
QString &gstrTradeDifference = gChallengeRuleSet.gstrTradeDifference;
QString &gstrTradeNone = gChallengeRuleSet.gstrTradeNone;
QString &gstrTradeOne = gChallengeRuleSet.gstrTradeOne;
QString &gstrTradeTwo = gChallengeRuleSet.gstrTradeTwo;
QString &gstrTradeThree = gChallengeRuleSet.gstrTradeThree;
QString &gstrTradeFour = gChallengeRuleSet.gstrTradeFour;
QString &gstrTradeAll = gChallengeRuleSet.gstrTradeAll;
QString &gstrTradeDirect = gChallengeRuleSet.gstrTradeDirect;
QString &gstrCapture = gChallengeRuleSet.gstrCapture;
QString &gstrMaxLevelValue = gChallengeRuleSet.gstrMaxLevelValue;
QString &gstrMinLevelValue = gChallengeRuleSet.gstrMinLevelValue;
QString &gstrWagerAmount = gChallengeRuleSet.gstrWagerAmount;
QString &gstrSetWallValue = gChallengeRuleSet.gstrSetWallValue;
QString &gstrStarterValue = gChallengeRuleSet.gstrStarterValue;

// Fills a local set and leaves gChallengeRuleSet alone, so RuleSetFromBoxLines can start from it
// without disturbing the current match. A flag added to the struct needs its line here too, or it
// stays empty instead of "0".
ChallengeRuleSet ChallengeRuleSet::cleared()
{
    ChallengeRuleSet r;
    const QString off = QStringLiteral("0");
    r.gstrRandom = off;
    r.gstrOpen = off;
    r.gstrNoDupes = off;
    r.gstrNoCcs = off;
    r.gstrTraditional = off;
    r.gstrSame = off;
    r.gstrWall = off;
    r.gstrMirror = off;
    r.gstrMaxLevel = off;
    r.gstrMinLevel = off;
    r.gstrElemental = off;
    r.gstrCombo = off;
    r.gstrPlus = off;
    r.gstrCross = off;
    r.gstrOrder = off;
    r.gstrNeutral = off;
    r.gstrWager = off;
    r.gstrReverse = off;
    r.gstrMinus = off;
    r.gstrSetWall = off;
    r.gstrSuddenDeath = off;
    r.gstrImmune = off;
    r.gstrEliteLeague = off;
    r.gstrTournamentPlay = off;
    r.gstrAssault = off;
    r.gstrStarter = off;
    r.gstrSkip = off;
    r.gstrTradeDifference = off;
    r.gstrTradeNone = off;
    r.gstrTradeOne = off;
    r.gstrTradeTwo = off;
    r.gstrTradeThree = off;
    r.gstrTradeFour = off;
    r.gstrTradeAll = off;
    r.gstrTradeDirect = off;
    r.gstrCapture = off;
    // The five values stay empty.
    return r;
}

void ClearMatchVariables(int mode)
{
    // The texts change under the global names at once. A caller that still needs a rule of the
    // ended match has to copy it beforehand, because a reference would read the cleared text.
    gChallengeRuleSet = ChallengeRuleSet::cleared();
    for (const MatchKind &kind : MatchKinds())
        *kind.flag = 0;
    // No match runs: a side-game board still open may now be closed.
    sidegames::OfferBoardClosesAsMatchesStand();
    // The receivers take gintBusy -1 as busy, so the 0 set here ends that ground for refusal. A
    // waiting challenge still blocks new ones, as gintChallengePending is not touched.
    gintGhostRules = 0;
    gintBusy = 0;
    if (mode == 0)
        gintChallengeCancelled = 0;
    // "See Rules" is on only while a match with rules to show runs. The menu
    // window is touched only when loaded: a new one starts with it disabled.
    if (frmmenu *menu = Forms::loaded<frmmenu>())
        menu->mnurules->setEnabled(false);
}

void SplitChallengeFields(QStringView text, QStringView delimiter, ChallengeFields &out)
{
    DivideLineInto(text, delimiter, out.data(), static_cast<int>(out.size()));
}

// The splitter leaves unfilled slots as they were, so it starts here from a new array. "CHALLENGE
// Ann Open" fills fields 0 to 2 and leaves 3 to 48 empty.
ChallengeFields SplitChallengeFields(QStringView text)
{
    ChallengeFields f;
    SplitChallengeFields(text, u" ", f);
    return f;
}
