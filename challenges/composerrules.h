#pragma once
// What the Cairnfold rule composer and the rule draws decide, apart from the
// window: the presets, the value prompts and which answers end them, the
// rule draws, and how a selection of the composer's two lists becomes the
// rule set. Pure: nothing here touches a window, a file or the wire.
#include "challenges/rules.h"

#include <QString>
#include <array>
#include <functional>
#include <span>
#include <vector>

namespace challenges {

constexpr int kGameItems = 27;
constexpr int kTradeItems = 9;
// Indexes of the composer's game list that a preset or a test names.
enum GameItem : int {
    itemRandom = 0, itemOpen, itemNoDupes, itemNoCcs, itemTraditional, itemSame, itemWall, itemMirror,
    itemMaxLevel, itemMinLevel, itemElemental, itemCombo, itemPlus, itemCross, itemOrder, itemNeutral,
    itemWager, itemReverse, itemMinus, itemSetWall, itemSuddenDeath, itemImmune, itemEliteLeague,
    itemTournamentPlay, itemAssault, itemStarter, itemSkip,
};
enum TradeItem : int {
    tradeDifference = 0, tradeNone, tradeOne, tradeTwo, tradeThree, tradeFour, tradeAll, tradeDirect, tradeCapture,
};

using GameSelection = std::array<bool, kGameItems>;

// --- Presets ------------------------------------------------------------------
struct Preset {
    const char *image;            // the composer's image ("imgzult")
    std::vector<int> gameItems;   // the game rules it selects, every other one deselected
    bool selectsTradeOne;         // also selects trade rule "one"
};
// The nine preset images in the order they stand on the window.
std::span<const Preset> Presets();
// Ctrl+Q: the rules of the first preset, the trade list untouched.
const std::vector<int> &QuickPresetItems();

// --- Value prompts --------------------------------------------------------------
enum class PromptRule { Wager, Starter, MinLevel, MaxLevel, SetWall };

struct ValuePrompt {
    PromptRule rule;
    int item;                        // the rule's index in the game list
    const char *promptKey;           // [Main]
    const char *titleKey;            // [Blocks]
    const char *defaultAnswer;
    QString ChallengeRuleSet::*flag;
    QString ChallengeRuleSet::*value;
};
// The five rules that carry a value, in the order they are asked for.
std::span<const ValuePrompt> ValuePrompts();

// Whether an answer ends the asking. An answer holding a blank or a control
// character never does: it would travel as more than one field of the line.
// "NA" always does (what it sets depends on the box it came from).
bool PromptAnswerAccepted(PromptRule rule, const QString &answer, double ownGp);

struct PromptOutcome {
    QString flag;   // "1" or "0"
    QString value;  // the accepted answer as typed, "NA" or "0" after a "NA"
};
// Asks until an answer is accepted. ask(further) shows one box (the first, or
// a further one after a refused answer) and returns the answer; a cancelled
// box answers "". ownGp is the player's GP, the wager's ceiling.
PromptOutcome AskRuleValue(PromptRule rule, const std::function<QString(bool further)> &ask, double ownGp);

// --- Rule draws ---------------------------------------------------------------
struct DrawnRules {
    GameSelection game{};
    int trade = 0;
    QString maxLevel;  // "6" to "10" when max lvl is drawn, else empty
    QString minLevel;  // "1" to "5"
    QString setWall;   // "1" to "10"
    QString starter;   // "1" or "2"
};
// A coin from a uniform number in [0, 1): 0 or 1.
int CoinFrom(double r);
// A whole number from lo to hi, each with the same odds, from a uniform
// number in [0, 1).
int DrawFrom(double r, int lo, int hi);
// One draw: a coin per drawable rule in the list's order, each value drawn
// right after the coin that chose its rule, the trade rule last; every number
// comes from rnd. The maximum level is drawn from 6 to 10 straight away, with
// the odds of drawing 1 to 10 until above 5, so it cannot run on.
DrawnRules DrawRules(const std::function<double()> &rnd);

// --- Selection to rule set -------------------------------------------------------
// The composer's challenge button: every game flag and trade flag "1" when
// its item is selected and "0" otherwise, except the five rules that carry a
// value, which their prompts set. Values are left as they are.
void SetComposedFlags(ChallengeRuleSet &rules, const GameSelection &game, int tradeItem);
// The drawn challenges: as the composer, but the rules the draws never pick
// (wager, elite league, tournament play, assault) stay "0" and the four drawn
// value rules take only their flag from the list (the draw wrote the value).
void SetDrawnFlags(ChallengeRuleSet &rules, const GameSelection &game, int tradeItem);

}  // namespace challenges
