#pragma once
// The rules of the current or pending Cairnfold match, the reset every
// challenge, refusal and match end goes through, and the splitter of the
// relayed CHALLENGE line.
//
// The rules are 41 texts: 36 flags, "1" on and "0" off, and 5 values, decimal
// text as typed or drawn, empty when unset. They travel on the wire exactly as
// held, so they stay texts. Everything is empty at program start;
// ClearMatchVariables turns every flag "0" and every value empty.
#include <QString>
#include <QStringView>
#include <array>

struct ChallengeRuleSet {
    // Game rules, in the order of the composer's rule list.
    QString gstrRandom;
    QString gstrOpen;
    QString gstrNoDupes;
    QString gstrNoCcs;
    QString gstrTraditional;
    QString gstrSame;
    QString gstrWall;
    QString gstrMirror;
    QString gstrMaxLevel;
    QString gstrMinLevel;
    QString gstrElemental;
    QString gstrCombo;
    QString gstrPlus;
    QString gstrCross;
    QString gstrOrder;
    QString gstrNeutral;
    QString gstrWager;
    QString gstrReverse;
    QString gstrMinus;
    QString gstrSetWall;
    QString gstrSuddenDeath;
    QString gstrImmune;
    QString gstrEliteLeague;
    QString gstrTournamentPlay;
    QString gstrAssault;
    QString gstrStarter;
    QString gstrSkip;

    // Trade rules, in the order of the composer's trade list. The one that is
    // "1" is the match's trade rule; trade rule one is never sent, a line
    // whose trade fields are all "0" stands for it.
    QString gstrTradeDifference;
    QString gstrTradeNone;
    QString gstrTradeOne;
    QString gstrTradeTwo;
    QString gstrTradeThree;
    QString gstrTradeFour;
    QString gstrTradeAll;
    QString gstrTradeDirect;
    QString gstrCapture;

    // Values of the rules that carry one.
    QString gstrMaxLevelValue;  // highest card level allowed
    QString gstrMinLevelValue;  // lowest card level allowed
    QString gstrWagerAmount;    // GP at stake
    QString gstrSetWallValue;
    QString gstrStarterValue;   // "1" the challenger starts, "2" the challenged player

    bool operator==(const ChallengeRuleSet &) const = default;

    // Every flag "0", every value empty: the set after ClearMatchVariables.
    static ChallengeRuleSet cleared();
};

// The rule set of this client's current or pending match, whole, for the
// procedures that fill or copy it at once.
extern ChallengeRuleSet gChallengeRuleSet;

// The program's names for its members, read and written everywhere.
extern QString &gstrRandom;
extern QString &gstrOpen;
extern QString &gstrNoDupes;
extern QString &gstrNoCcs;
extern QString &gstrTraditional;
extern QString &gstrSame;
extern QString &gstrWall;
extern QString &gstrMirror;
extern QString &gstrMaxLevel;
extern QString &gstrMinLevel;
extern QString &gstrElemental;
extern QString &gstrCombo;
extern QString &gstrPlus;
extern QString &gstrCross;
extern QString &gstrOrder;
extern QString &gstrNeutral;
extern QString &gstrWager;
extern QString &gstrReverse;
extern QString &gstrMinus;
extern QString &gstrSetWall;
extern QString &gstrSuddenDeath;
extern QString &gstrImmune;
extern QString &gstrEliteLeague;
extern QString &gstrTournamentPlay;
extern QString &gstrAssault;
extern QString &gstrStarter;
extern QString &gstrSkip;
extern QString &gstrTradeDifference;
extern QString &gstrTradeNone;
extern QString &gstrTradeOne;
extern QString &gstrTradeTwo;
extern QString &gstrTradeThree;
extern QString &gstrTradeFour;
extern QString &gstrTradeAll;
extern QString &gstrTradeDirect;
extern QString &gstrCapture;
extern QString &gstrMaxLevelValue;
extern QString &gstrMinLevelValue;
extern QString &gstrWagerAmount;
extern QString &gstrSetWallValue;
extern QString &gstrStarterValue;

// Resets the rule set (every flag "0", every value empty), the match-kind
// flags, the ghost flag and the busy flag, and disables "See Rules" when the
// menu window is loaded. mode 0 also clears the withdrawn-challenge flag;
// any other mode leaves it. The pending-box flag, the last challenged nick,
// frmCon.creator and frmCon.versus are left as they are. The lobby's action
// buttons are not touched: callers that end a match switch them back on.
void ClearMatchVariables(int mode);

// The relayed CHALLENGE line: the word and 48 fields.
using ChallengeFields = std::array<QString, 49>;

// Splits text at every occurrence of delimiter (exact, case-sensitive) and
// puts piece k, counted from 0, into out[k] for k up to 48; later pieces are
// dropped. Two delimiters in a row give an empty piece. An output without a
// piece keeps what it held, and an empty text writes nothing.
void SplitChallengeFields(QStringView text, QStringView delimiter, ChallengeFields &out);
// The same at single blanks into fresh fields: absent ones are empty.
ChallengeFields SplitChallengeFields(QStringView text);
