#pragma once
// Every Cairnfold rule in one table: its four spellings (the composer's list
// item, the challenge box's line, the rules box's line, the favourites key),
// its places on the wire and how the accept recognises its box line. Each
// spelling is read by another window or by another client, so each is an
// interface: a text changed here changes what the others understand.
//
// The wording functions below are pure: they take fields or a rule set and
// give lines, or take lines and give a rule set, and touch no window.
#include "challenges/rules.h"

#include <QStringList>
#include <span>

namespace challenges {

// How the accept recognises a rule's line in the challenge box (the line is
// matched with its letter case unless said otherwise).
enum class BoxTest {
    Equal,          // the whole line is the box text
    Contains,       // the line contains the test text
    LowerContains,  // the line in lower case contains the test text
    Starter,        // contains the test text; the value says who starts
    TradeWord,      // a trade-rule line whose lower case contains the test text
    TradeOne,       // a trade-rule line whose rule word contains "one" but does not begin with "n"
};

struct RuleSpelling {
    bool trade;                         // a trade rule (composer's trade list)
    int item;                           // index in the composer's game or trade list
    QString ChallengeRuleSet::*flag;
    QString ChallengeRuleSet::*value;   // nullptr when the rule carries none
    const char16_t *composerItem;       // "t play"
    // The challenge box's line; a rule with a value appends it ("max lvl: 8").
    // The starter line appends "you" or "opponent".
    const char16_t *boxLine;
    // The rules box's line; values appended as in the box ("maxlvl: 8").
    const char16_t *rulesBoxLine;
    const char16_t *favouritesKey;      // nullptr for trade rules
    // Field of the CHALLENGE line as this client sends it (-1 never sent),
    // and of the rule's value. Open and random travel as words.
    int sentField;
    int valueSentField;
    const char16_t *sentOn;             // word for "1" (nullptr: the flag itself)
    const char16_t *sentOff;            // word for anything else
    // Game rules: the line's place in the challenge box (1 first). Trade
    // rules: the rank among the trade fields when more than one is "1"
    // (0 for trade rule one, which the box shows only when all are "0").
    int boxOrder;
    int rulesBoxOrder;                  // place in the rules box (1 first)
    bool drawn;                         // the random and ghost draws may pick it
    BoxTest test;
    const char16_t *testText;
    int valueWord;                      // word of the box line holding the value (-1 none)
};

// The 27 game rules in the composer's order, then the 9 trade rules in the
// order of its trade list.
std::span<const RuleSpelling> RuleSpellings();
// The rule with this flag, or nullptr.
const RuleSpelling *RuleByFlag(QString ChallengeRuleSet::*flag);

// The composer's game-rule list (27 items) and trade list (9 items), in order.
QStringList ComposerGameItems();
QStringList ComposerTradeItems();
// The 27 keys of section [Rules] of the favourites file, in the composer's order.
QStringList FavouriteKeys();

// Where a sent field lands in the line the server relays to the challenged
// player: fields 2 to 4 stay, 5 to 15 move to 10 to 20, 16 to 42 to 22 to 48
// (the server puts in player information at 5 to 9 and 21). -1 stays -1.
int ReceivedField(int sentField);
// The field of CHALLENGEYES that carries the same rule: the sent line without
// its no-dupes field (5). -1 when it travels in no acceptance.
int AcceptanceField(int sentField);

// "CHALLENGE <opponent> <f2> ... <f41>", and " <kind>" when kind is not empty
// (the drawn challenges: "2" randomized, "1" ghost). Values go out as held, so
// an empty one leaves two blanks in a row.
QString ChallengeLine(const ChallengeRuleSet &rules, const QString &opponent, const QString &kind = {});
// "CHALLENGEYES <challenger> <f2> ... <f40>": the acceptance of a Cairnfold
// challenge, carrying the accepted rules.
QString ChallengeYesLine(const ChallengeRuleSet &rules, const QString &challenger);

// Trade rule one is the default: when no trade flag is "1", it becomes "1".
void ImplyTradeOne(ChallengeRuleSet &rules);

// The challenge box's rule lines for a received CHALLENGE line: one line per
// rule that is on, in the box's order, then one trade line ("trade rule: one"
// when every sent trade field is "0", else the first that is "1"; none when
// no field is "1" and one is not "0").
QStringList ChallengeBoxLines(const ChallengeFields &f);

// How the challenge box shows a received Cairnfold challenge.
struct ChallengeBoxLook {
    QString kindWord;  // tag of imgbutton: "kvnormal", "randomized" or "ghost"
    QString picture;   // below the program folder
    bool listVisible;
};
// By the board kind (field 48): "1" ghost and "2" randomized hide the rule
// list, a value that reads as 0 or any other value shows it as a normal
// challenge. A ghost or randomized challenge carrying a rule the draws never
// pick (a wager, elite league, tournament play, assault) shows its list all
// the same, so the player sees what he would accept.
ChallengeBoxLook CairnfoldBoxLook(const ChallengeFields &f);

// The rule set the accept reads back from the challenge box's lines: every
// flag "0" and value empty, then each line sets what its tests find. No line
// sets anything to "0"; lines of no known form are passed over.
ChallengeRuleSet RuleSetFromBoxLines(const QStringList &lines);

// The rules box's lines: one for every flag exactly "1", in the rules box's
// order, values appended as held. The starter line is worded from this
// client's side: creator (this client challenged) reads starter value "1" as
// "starter: you", the challenged client reads "2" so.
QStringList RulesBoxLines(const ChallengeRuleSet &rules, bool creator);

}  // namespace challenges
