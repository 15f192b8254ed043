// What the composer's prompts accept and what they set, and the rule draws
// with a seeded generator.
#include "challenges/composerrules.h"
#include "challenges/ruletable.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <set>

using namespace challenges;

// Checks the composer's rule logic without a window, by passing callbacks where the program would
// show a box or take a random number. PromptAnswerAccepted judges a single answer, and
// AskRuleValue repeats the question until an answer passes and turns it into a flag and a value.
// DrawRules takes numbers from 0 up to but not including 1, first from a seeded generator to check
// ranges and odds, then from fixed scripts to check the order in which they are used.
TEST(ComposerPrompts, AcceptOnlyTheAnswersOfTheirRule)
{
    // The gp bounds a wager; rows of the other rules pass 0.
    struct Row {
        PromptRule rule;
        const char *answer;
        double gp;
        bool accepted;
    };
    // Levels are judged by the number at the start of the text: "3abc" and "3.5" pass, "0" and
    // "10" are out of range. Any blank or control character refuses the answer, even around a good
    // number. Starter and wall compare the text itself, so "1.0" and "00" fail although their
    // numbers would fit.
    const Row rows[] = {
        {PromptRule::Wager, "NA", 0, true},
        {PromptRule::Wager, "0", 0, true},
        {PromptRule::Wager, "", 10, true},  // a cancelled box counts as 0
        {PromptRule::Wager, "10", 10, true},
        {PromptRule::Wager, "11", 10, false},
        {PromptRule::Wager, "-1", 10, false},
        {PromptRule::Wager, "5 5", 10, false},  // would add a field to the line
        {PromptRule::Wager, "na", 10, true},   // no number: 0
        {PromptRule::Starter, "1", 0, true},
        {PromptRule::Starter, "2", 0, true},
        {PromptRule::Starter, "NA", 0, true},
        {PromptRule::Starter, "3", 0, false},
        {PromptRule::Starter, "1.0", 0, false},
        {PromptRule::Starter, "", 0, false},
        {PromptRule::MinLevel, "1", 0, true},
        {PromptRule::MinLevel, "9", 0, true},
        {PromptRule::MinLevel, "3abc", 0, true},
        {PromptRule::MinLevel, "3.5", 0, true},
        {PromptRule::MinLevel, "0", 0, false},
        {PromptRule::MinLevel, "10", 0, false},
        {PromptRule::MinLevel, "", 0, false},
        {PromptRule::MinLevel, " 3", 0, false},
        {PromptRule::MinLevel, "3\t", 0, false},
        {PromptRule::MaxLevel, "4\x01", 0, false},
        {PromptRule::MaxLevel, "NA", 0, true},
        {PromptRule::SetWall, "0", 0, true},
        {PromptRule::SetWall, "00", 0, false},
        {PromptRule::SetWall, "NA ", 0, false},
        {PromptRule::SetWall, "9", 0, true},
    };
    for (const Row &r : rows)
        EXPECT_EQ(PromptAnswerAccepted(r.rule, QString::fromLatin1(r.answer), r.gp), r.accepted)
            << "answer \"" << r.answer << "\" to prompt " << static_cast<int>(r.rule);
}

TEST(ComposerPrompts, AskUntilAcceptedAndKeepTheAnswerAsTyped)
{
    // The answers are given in order, and the last one is the first to be accepted, so the asking
    // ends just as they run out.
    struct Row {
        PromptRule rule;
        std::vector<const char *> answers;
        const char *flag;
        const char *value;
    };
    // For wager and starter "NA" survives as the value only from the first box. With 100 gp, 900
    // is refused and the "NA" after it gives flag "0" and value "0". Accepted text is not tidied
    // up: "3abc" stays "3abc" and an empty wager stays empty.
    const Row rows[] = {
        {PromptRule::Wager, {"NA"}, "0", "NA"},
        {PromptRule::Wager, {"900", "NA"}, "0", "0"},
        {PromptRule::Wager, {"900", "40"}, "1", "40"},
        {PromptRule::Wager, {""}, "1", ""},
        {PromptRule::Starter, {"NA"}, "0", "NA"},
        {PromptRule::Starter, {"x", "NA"}, "0", "0"},
        {PromptRule::Starter, {"x", "2"}, "1", "2"},
        {PromptRule::MinLevel, {"NA"}, "0", "0"},
        {PromptRule::MinLevel, {"0", "", "NA"}, "0", "0"},
        {PromptRule::MinLevel, {"3abc"}, "1", "3abc"},
        {PromptRule::MaxLevel, {"1 0", "7"}, "1", "7"},
        {PromptRule::SetWall, {"0"}, "1", "0"},
        {PromptRule::SetWall, {"12", "10", "5"}, "1", "5"},
    };
    for (const Row &r : rows) {
        std::deque<const char *> answers(r.answers.begin(), r.answers.end());
        std::vector<bool> further;
        // The callback plays the input box. Its argument tells whether an earlier answer was
        // refused, which the composer shows as "Not accepted."; the closing 100 is the gp.
        const PromptOutcome out = AskRuleValue(
            r.rule,
            [&](bool f) {
                further.push_back(f);
                const char *a = answers.front();
                answers.pop_front();
                return QString::fromLatin1(a);
            },
            100);
        // Built from the row, since the deque has been emptied by now.
        const std::string what = "answers starting \"" + std::string(r.answers.front()) + "\"";
        EXPECT_EQ(out.flag, QLatin1String(r.flag)) << what;
        EXPECT_EQ(out.value, QLatin1String(r.value)) << what;
        EXPECT_TRUE(answers.empty()) << what << ": every answer was asked for";
        // front() needs at least one entry, so an empty list has to end the test here.
        ASSERT_FALSE(further.empty());
        EXPECT_FALSE(further.front()) << what;
        for (size_t i = 1; i < further.size(); ++i)
            EXPECT_TRUE(further[i]) << what << ": a box after a refused answer is a further one";
    }
}

TEST(RuleDraws, StayInTheirRangesWithEvenOddsAndLeaveUndrawnValuesEmpty)
{
    // The fixed seed gives the same draws on every run with the same standard library, so the
    // tolerances below cannot fail by chance now and then.
    std::mt19937_64 gen(20261215);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    const auto rnd = [&] { return uniform(gen); };

    std::map<QString, int> maxLevels, trades;
    std::set<QString> minLevels, walls, starters;
    std::array<int, kGameItems> chosen{};
    // Enough for narrow bounds: a coin should come up about 2000 times, within 400; each maximum
    // level about 400 times, within 133; each trade item about 444 times, within 148.
    const int draws = 4000;
    for (int n = 0; n < draws; ++n) {
        const DrawnRules d = DrawRules(rnd);
        for (int i = 0; i < kGameItems; ++i)
            chosen[i] += d.game[i] ? 1 : 0;
        // Compared both ways: a drawn rule must have its value, and a rule not drawn must not
        // carry one.
        EXPECT_EQ(d.maxLevel.isEmpty(), !d.game[itemMaxLevel]);
        EXPECT_EQ(d.minLevel.isEmpty(), !d.game[itemMinLevel]);
        EXPECT_EQ(d.setWall.isEmpty(), !d.game[itemSetWall]);
        EXPECT_EQ(d.starter.isEmpty(), !d.game[itemStarter]);
        if (!d.maxLevel.isEmpty())
            ++maxLevels[d.maxLevel];
        if (!d.minLevel.isEmpty())
            minLevels.insert(d.minLevel);
        if (!d.setWall.isEmpty())
            walls.insert(d.setWall);
        if (!d.starter.isEmpty())
            starters.insert(d.starter);
        ASSERT_GE(d.trade, 0);
        ASSERT_LT(d.trade, kTradeItems);
        ++trades[QString::number(d.trade)];
    }
    // These four are left out of the draw altogether, so the count must be exactly zero and not
    // merely low.
    for (int never : {itemWager, itemEliteLeague, itemTournamentPlay, itemAssault})
        EXPECT_EQ(chosen[never], 0) << ComposerGameItems().at(never).toStdString();
    for (int i = 0; i < kGameItems; ++i) {
        if (i == itemWager || i == itemEliteLeague || i == itemTournamentPlay || i == itemAssault)
            continue;
        EXPECT_NEAR(chosen[i], draws / 2, draws / 10) << ComposerGameItems().at(i).toStdString();
    }
    // Five different levels, all between 6 and 10, can only be 6, 7, 8, 9 and 10.
    ASSERT_EQ(maxLevels.size(), 5u);
    for (const auto &[level, count] : maxLevels) {
        EXPECT_GE(level.toInt(), 6);
        EXPECT_LE(level.toInt(), 10);
        EXPECT_NEAR(count, draws / 2 / 5, draws / 2 / 5 / 3) << "max level " << level.toStdString();
    }
    EXPECT_EQ(minLevels, (std::set<QString>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(walls, (std::set<QString>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(starters, (std::set<QString>{"1", "2"}));
    ASSERT_EQ(trades.size(), 9u) << "none and capture included";
    for (const auto &[trade, count] : trades)
        EXPECT_NEAR(count, draws / 9, draws / 9 / 3) << "trade item " << trade.toStdString();
}

TEST(RuleDraws, FollowTheListOrderOneNumberPerCoinAndValue)
{
    // Every coin 1 and every value the lowest: each rule drawn, each value
    // right after its coin, the trade last. A generator stuck at its lowest
    // value gives the lowest maximum level at once (no redraw can run on).
    std::vector<double> script;
    // More numbers than are needed, so the count below tells how many were really taken; at()
    // throws if the draw runs past them.
    for (int i = 0; i < 100; ++i)
        script.push_back(0.99);  // coins 1, values highest
    size_t at = 0;
    const DrawnRules high = DrawRules([&] { return script.at(at++); });
    // 23 coins, one for each of the 27 rules except the four that are never drawn, then four
    // values and one trade rule: 28 numbers.
    EXPECT_EQ(at, 23u + 4u + 1u);
    // The results fit a lowest value plus a truncated share: 0.99 of five levels is 4.95, cut to
    // 4, and 6 + 4 is 10.
    EXPECT_EQ(high.maxLevel, "10");
    EXPECT_EQ(high.minLevel, "5");
    EXPECT_EQ(high.setWall, "10");
    EXPECT_EQ(high.starter, "2");
    EXPECT_EQ(high.trade, tradeCapture);

    // Zero turns every coin down, so no value is drawn, and the trade rule falls on the first of
    // its items.
    const DrawnRules none = DrawRules([] { return 0.0; });
    for (int i = 0; i < kGameItems; ++i)
        EXPECT_FALSE(none.game[i]);
    EXPECT_EQ(none.trade, tradeDifference);
    EXPECT_TRUE(none.maxLevel.isEmpty());

    // Coin 1 for max lvl only, then the value from a generator stuck at 0.
    int n = 0;
    // The eight coins before it are 0 and draw no values, so number nine is the ninth coin. It
    // also pins the limit: exactly 0.5 already counts as drawn. The next number is 0 again and
    // gives the lowest level, 6.
    const DrawnRules stuck = DrawRules([&] {
        ++n;
        return n == 9 ? 0.5 : 0.0;  // the ninth number is the coin of max lvl
    });
    EXPECT_TRUE(stuck.game[itemMaxLevel]);
    EXPECT_EQ(stuck.maxLevel, "6");
}
