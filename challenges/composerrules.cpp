/*
 * Turns composer choices, typed answers and random numbers into rule flags and values held as
 * text. Two tables steer it: kPrompts names the rules that carry a value, and RuleSpellings, from
 * the rule table, links list items to members of ChallengeRuleSet. A prompt outcome or a draw
 * gives the values, while the two setters at the end write flags alone, so the caller has to store
 * the values itself.
 */
#include "challenges/composerrules.h"

#include "challenges/ruletable.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace challenges {

namespace {

using R = ChallengeRuleSet;

const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
const QString kNa = QStringLiteral("NA");

// Has to stand above kPresets, which copies it: namespace variables of one file are initialised in
// the order of their definitions.
const std::vector<int> kZult = {itemRandom, itemNoDupes, itemNoCcs, itemSame, itemWall, itemMirror,
                                itemCombo, itemPlus, itemCross, itemNeutral, itemMinus};

const Preset kPresets[] = {
    {"imgzult", kZult, true},
    {"imgferrol", {itemOpen}, false},
    {"imgvarne", {itemRandom, itemElemental}, false},
    {"imgtormundel", {itemSame, itemCombo}, false},
    {"imgyq", {itemElemental, itemSuddenDeath}, false},
    {"imgcoldun", {itemElemental, itemCombo, itemWall}, false},
    {"imgwendel", {itemRandom, itemWall, itemCombo}, false},
    {"imgmossel", {itemSame, itemCombo, itemPlus, itemOpen}, false},
    {"imgmorva", {itemRandom, itemOpen, itemSame, itemWall, itemElemental, itemCombo, itemPlus, itemSuddenDeath},
     false},
};

const ValuePrompt kPrompts[] = {
    {PromptRule::Wager, itemWager, "gpwager", "wager", "5", &R::gstrWager, &R::gstrWagerAmount},
    {PromptRule::Starter, itemStarter, "kvstartee", "startingplayer", "1", &R::gstrStarter, &R::gstrStarterValue},
    {PromptRule::MinLevel, itemMinLevel, "kvminimum", "choosemin", "", &R::gstrMinLevel, &R::gstrMinLevelValue},
    {PromptRule::MaxLevel, itemMaxLevel, "kvmaximum", "choosemax", "", &R::gstrMaxLevel, &R::gstrMaxLevelValue},
    {PromptRule::SetWall, itemSetWall, "wallvalue", "choosewall", "", &R::gstrSetWall, &R::gstrSetWallValue},
};

bool holdsBlankOrControl(const QString &answer)
{
    return std::any_of(answer.cbegin(), answer.cend(),
                       [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

// Looks the item up in kPrompts, so a row added there also takes its rule out of SetComposedFlags.
bool isValueRule(int item)
{
    return std::any_of(std::begin(kPrompts), std::end(kPrompts), [item](const ValuePrompt &p) { return p.item == item; });
}

// Writes each trade flag, not just the chosen one, so an earlier trade choice cannot stay set.
void setTradeFlags(ChallengeRuleSet &rules, int tradeItem)
{
    for (const RuleSpelling &r : RuleSpellings())
        if (r.trade)
            rules.*r.flag = r.item == tradeItem ? kOn : kOff;
}

}  // namespace

std::span<const Preset> Presets()
{
    return kPresets;
}

const std::vector<int> &QuickPresetItems()
{
    return kZult;
}

std::span<const ValuePrompt> ValuePrompts()
{
    return kPrompts;
}

bool PromptAnswerAccepted(PromptRule rule, const QString &answer, double ownGp)
{
    if (holdsBlankOrControl(answer))
        return false;
    if (answer == kNa)
        return true;
    const double value = Val(answer);
    switch (rule) {
    case PromptRule::Wager:
        return value >= 0 && value <= ownGp;
    case PromptRule::Starter:
        return answer == u"1" || answer == u"2";
    case PromptRule::SetWall:
        // Zero is let through only as the exact text "0"; other wall values share the 1 to 9 range
        // of the levels.
        if (answer == u"0")
            return true;
        [[fallthrough]];
    case PromptRule::MinLevel:
    case PromptRule::MaxLevel:
        return value >= 1 && value <= 9;
    }
    return false;
}

PromptOutcome AskRuleValue(PromptRule rule, const std::function<QString(bool further)> &ask, double ownGp)
{
    QString answer = ask(false);
    bool further = false;
    while (!PromptAnswerAccepted(rule, answer, ownGp)) {
        answer = ask(true);
        further = true;
    }
    // A wager answered "NA" at once gives flag "0" and value "NA"; after one refused answer the
    // same "NA" gives "0" and "0".
    if (answer == kNa) {
        // A first wager or starter box keeps its "NA" as the value; the level
        // and wall boxes, and every further box, make it "0".
        const bool keepsNa = !further && (rule == PromptRule::Wager || rule == PromptRule::Starter);
        return {kOff, keepsNa ? kNa : kOff};
    }
    return {kOn, answer};
}

int CoinFrom(double r)
{
    return DrawFrom(r, 0, 1);
}

int DrawFrom(double r, int lo, int hi)
{
    // With r = 0.5 from 6 to 10 the span is 5, floor(2.5) is 2 and the result 8. The clamp keeps
    // an r of exactly 1 at hi, here 10, instead of 11.
    const int span = hi - lo + 1;
    const int k = static_cast<int>(std::floor(r * span));
    return lo + std::clamp(k, 0, span - 1);
}

DrawnRules DrawRules(const std::function<double()> &rnd)
{
    DrawnRules d;
    for (const RuleSpelling &r : RuleSpellings()) {
        if (r.trade || !r.drawn)
            continue;
        // A coin of 0 uses up one number and a chosen value rule two, so the same sequence from
        // rnd gives the same draw only while the table order stays.
        if (CoinFrom(rnd()) != 1)
            continue;
        d.game[r.item] = true;
        switch (r.item) {
        case itemMaxLevel:
            d.maxLevel = QString::number(DrawFrom(rnd(), 6, 10));
            break;
        case itemMinLevel:
            d.minLevel = QString::number(DrawFrom(rnd(), 1, 5));
            break;
        case itemSetWall:
            d.setWall = QString::number(DrawFrom(rnd(), 1, 10));
            break;
        case itemStarter:
            d.starter = QString::number(DrawFrom(rnd(), 1, 2));
            break;
        default:
            break;
        }
    }
    d.trade = DrawFrom(rnd(), 0, kTradeItems - 1);
    return d;
}

void SetComposedFlags(ChallengeRuleSet &rules, const GameSelection &game, int tradeItem)
{
    for (const RuleSpelling &r : RuleSpellings())
        if (!r.trade && !isValueRule(r.item))
            rules.*r.flag = game[r.item] ? kOn : kOff;
    setTradeFlags(rules, tradeItem);
}

void SetDrawnFlags(ChallengeRuleSet &rules, const GameSelection &game, int tradeItem)
{
    for (const RuleSpelling &r : RuleSpellings()) {
        if (r.trade)
            continue;
        // The flag is also written for value rules here, and a rule that is not drawable gets "0"
        // even when its item is selected.
        rules.*r.flag = r.drawn && game[r.item] ? kOn : kOff;
    }
    setTradeFlags(rules, tradeItem);
}

}  // namespace challenges
