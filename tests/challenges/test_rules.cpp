// The Cairnfold rule set: its reset, the splitter of the relayed CHALLENGE
// line, and every wording of a rule, checked on wire lines as the server
// relays them.
#include "challenges/rules.h"
#include "challenges/ruletable.h"

#include "core/forms.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "tests/challenges/relayed_challenge.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

using namespace challenges;

namespace {

// Marks fields the splitter must leave alone. Since it is not empty, a field written as an empty
// string can be told from one that was never written.
const QString kUntouched = QStringLiteral("<old>");

using challengelines::relayed;

// What the server does with a sent CHALLENGE line: the challenger's nick in
// field 1, five fields of player information after field 4 and one more
// after the sender's field 15.
QString relay(const QString &sent, const QString &challenger)
{
    // The split must keep empty parts: a rule value that is not set travels as nothing between two
    // blanks, and dropping it would shift every later field. The insertions move sent 5..15 to
    // relayed 10..20 and sent 16..42 to relayed 22..48, so the wager flag sent in field 16 arrives
    // in field 22.
    QStringList f = sent.split(' ');
    f[1] = challenger;
    const QStringList head = f.mid(0, 5);
    const QStringList middle = f.mid(5, 11);  // sent 5..15
    const QStringList tail = f.mid(16);       // sent 16..42
    return (head + QStringList{"12", "3", "4", "1", "Gold"} + middle + QStringList{"77"} + tail).join(' ');
}

// A rule set with the given members changed from the cleared one.
ChallengeRuleSet with(std::initializer_list<std::pair<QString ChallengeRuleSet::*, const char *>> changes)
{
    // Starting from the cleared set gives unnamed flags "0" and unnamed values an empty text. A
    // default-constructed set would leave the flags empty too and compare unequal to what the
    // reset and the box reader produce.
    ChallengeRuleSet r = ChallengeRuleSet::cleared();
    for (const auto &[member, text] : changes)
        r.*member = QString::fromUtf8(text);
    return r;
}

using R = ChallengeRuleSet;

// Names the members that differ, for a readable failure.
std::string differences(const ChallengeRuleSet &a, const ChallengeRuleSet &b)
{
    // Flag and value are reported separately, so a rule that is on in both sets but holds another
    // amount shows up as "(value)" alone. Most rules carry no value; their value pointer is null
    // and has to be tested before it is applied to a set.
    std::string out;
    for (const RuleSpelling &r : RuleSpellings()) {
        if (a.*(r.flag) != b.*(r.flag))
            out += QString::fromUtf16(r.composerItem).toStdString() + " ";
        if (r.value && a.*(r.value) != b.*(r.value))
            out += QString::fromUtf16(r.composerItem).toStdString() + "(value) ";
    }
    return out;
}

}  // namespace

// --- SplitChallengeFields -------------------------------------------------------

TEST(SplitChallengeFields, AwkwardLines)
{
    // Sixty words overrun the 49 fields, so w48 has to land in the last one and w49 to w59 have to
    // be dropped.
    QStringList sixty;
    for (int i = 0; i < 60; ++i)
        sixty << QStringLiteral("w%1").arg(i);

    // The size of the expected list matters as much as its contents: every field from that size up
    // to 48 must still hold the marker. An expected empty string therefore demands a write, while
    // a missing entry forbids one.
    const struct {
        const char *name;
        QString text;
        QString delimiter;
        QStringList expected;  // outputs written, from 0
    } cases[] = {
        {"too few fields: the rest keep what they held", "CHALLENGE Zed Open", " ", {"CHALLENGE", "Zed", "Open"}},
        {"double blank gives an empty field in its place", "a  b", " ", {"a", "", "b"}},
        {"trailing blank gives an empty last field", "CHALLENGE Zed ", " ", {"CHALLENGE", "Zed", ""}},
        {"too many fields: the 49th is the last kept", sixty.join(' '), " ", sixty.mid(0, 49)},
        {"empty text writes nothing", "", " ", {}},
        {"delimiter matched with its case", "aXbxc", "x", {"aXb", "c"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChallengeFields f;
        // The fill has to come before the split, because this overload writes into the caller's
        // array and its contract includes which entries it does not touch.
        f.fill(kUntouched);
        SplitChallengeFields(c.text, c.delimiter, f);
        for (int i = 0; i < 49; ++i) {
            if (i < c.expected.size())
                EXPECT_EQ(f[i], c.expected[i]) << "field " << i;
            else
                EXPECT_EQ(f[i], kUntouched) << "field " << i;
        }
    }
}

// The overload that returns its fields splits at blanks without being told to. Having no earlier
// contents to keep, it leaves the fields beyond the end of a short line empty, where the other
// overload would leave the caller's old text.
TEST(SplitChallengeFields, FreshFieldsOfAWholeRelayedLine)
{
    const ChallengeFields f = SplitChallengeFields(relayed({{22, "1"}, {23, "50"}, {48, "2"}}));
    EXPECT_EQ(f[0], "CHALLENGE");
    EXPECT_EQ(f[1], "Zed");
    EXPECT_EQ(f[9], "Gold");
    EXPECT_EQ(f[14], "") << "an empty value keeps its place";
    EXPECT_EQ(f[23], "50");
    EXPECT_EQ(f[48], "2");

    const ChallengeFields shortLine = SplitChallengeFields(u"CHALLENGE Zed");
    EXPECT_EQ(shortLine[1], "Zed");
    EXPECT_TRUE(shortLine[2].isEmpty());
    EXPECT_TRUE(shortLine[48].isEmpty());
}

// --- ClearMatchVariables -----------------------------------------------------------

class ClearMatch : public ::testing::Test {
protected:
    // Everything the reset might touch is first given a value other than its cleared one; a member
    // that already held "0" or an empty text would pass even if the reset skipped it. ResetGlobals
    // runs first so that these values are not wiped again.
    void SetUp() override
    {
        ResetGlobals();
        for (const RuleSpelling &r : RuleSpellings()) {
            gChallengeRuleSet.*(r.flag) = QStringLiteral("1");
            if (r.value)
                gChallengeRuleSet.*(r.value) = QStringLiteral("7");
        }
        gintZdMatch = 1;
        for (int *flag : {&gintKvMatch, &gintCwMatch, &gintTttMatch, &gintMemoryMatch, &gintPrsMatch, &gintC4Match,
                          &gintGhostRules, &gintBusy, &gintChallengePending})
            *flag = -1;
        // Set so that the two modes can be told apart: mode 0 clears this flag and mode 1 keeps
        // it.
        gintChallengeCancelled = 1;
        gstrChallengeTarget = QStringLiteral("Zed");
    }
    // Rule set, flags and menu form outlive a single test. The form is unloaded because one test
    // here creates it while another asserts that none is loaded, and the rule set goes back to its
    // all-empty start state, not to the cleared one.
    void TearDown() override
    {
        Forms::unload<frmmenu>();
        gChallengeRuleSet = ChallengeRuleSet();
        ResetGlobals();
    }
};

TEST_F(ClearMatch, ResetsRulesAndMatchFlagsAndSwitchesSeeRulesOff)
{
    // The menu has to exist and its item has to be enabled before the call, otherwise the final
    // check would not show that the reset disabled it.
    frmmenu &menu = Forms::get<frmmenu>();
    menu.mnurules->setEnabled(true);

    ClearMatchVariables(0);

    // Compares the whole set, so members that no line below names are covered too.
    EXPECT_EQ(gChallengeRuleSet, ChallengeRuleSet::cleared()) << differences(gChallengeRuleSet, ChallengeRuleSet::cleared());
    EXPECT_EQ(gstrCross, "0") << "the program's names reach the same set";
    EXPECT_EQ(gstrTradeOne, "0");
    EXPECT_EQ(gstrWagerAmount, "");
    for (int flag : {gintZdMatch, gintKvMatch, gintCwMatch, gintTttMatch, gintMemoryMatch, gintPrsMatch, gintC4Match,
                     gintGhostRules, gintBusy, gintChallengeCancelled})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(gintChallengePending, -1) << "a pending challenge box is not the reset's business";
    EXPECT_EQ(gstrChallengeTarget, "Zed");
    EXPECT_FALSE(menu.mnurules->isEnabled());
}

// Here the menu form is deliberately not fetched beforehand: the reset may change a menu that is
// loaded, but must not bring one into being.
TEST_F(ClearMatch, OtherModesKeepTheWithdrawnFlagAndNoMenuIsCreated)
{
    ClearMatchVariables(1);
    EXPECT_EQ(gintChallengeCancelled, 1);
    EXPECT_EQ(gintBusy, 0);
    EXPECT_EQ(gstrMaxLevelValue, "");
    EXPECT_FALSE(Forms::isLoaded<frmmenu>());
}

// The single names have to be aliases of the set's members, not copies. Both directions are
// checked: assigning a whole set shows through the names, and writing to a name changes the set.
TEST(RuleSet, NamesFollowTheSetWhenItIsAssignedWhole)
{
    gChallengeRuleSet = with({{&R::gstrSame, "1"}, {&R::gstrStarterValue, "2"}});
    EXPECT_EQ(gstrSame, "1");
    EXPECT_EQ(gstrStarterValue, "2");
    gstrPlus = QStringLiteral("1");
    EXPECT_EQ(gChallengeRuleSet.gstrPlus, "1");
    // Checks the start state and also keeps the values set above from reaching later tests.
    gChallengeRuleSet = ChallengeRuleSet();
    EXPECT_TRUE(gstrSame.isEmpty()) << "everything is empty at program start";
}

// --- The table -----------------------------------------------------------------------

TEST(RuleTable, CoversEveryVariableAndEveryWireFieldOnce)
{
    // A member added to the set but not to the table would be neither reset
    // nor sent nor shown.
    static_assert(sizeof(ChallengeRuleSet) == 41 * sizeof(QString));
    // Collecting into sets makes duplicates visible: two rules with the same composer item would
    // collapse into one entry and miss the expected 36. Together, 36 flags and 5 values account
    // for the 41 strings asserted above.
    QSet<QString> flags, values;
    QMap<int, int> sources;  // sent field -> how many rules fill it
    QSet<int> boxOrders, rulesBoxOrders;
    for (const RuleSpelling &r : RuleSpellings()) {
        const QString name = QString::fromUtf16(r.composerItem);
        flags << name;
        if (r.value)
            values << name;
        // A negative field number means the member is not sent. Trade rule one is such a flag,
        // which is why 41 members fill only 40 sent fields, 2 to 41.
        if (r.sentField >= 0)
            ++sources[r.sentField];
        if (r.valueSentField >= 0)
            ++sources[r.valueSentField];
        // Trade rules are left out because the challenge box shows at most one of them, on a
        // single last line; the 27 game rules each need a place of their own. The rules box can
        // list all 36, so there every order number must differ.
        if (!r.trade)
            boxOrders << r.boxOrder;
        rulesBoxOrders << r.rulesBoxOrder;
        // Compares addresses, so the lookup has to return the table's own entry and not an equal
        // copy.
        EXPECT_EQ(RuleByFlag(r.flag), &r);
    }
    EXPECT_EQ(flags.size(), 36);
    EXPECT_EQ(values.size(), 5);
    // Reading with value() inserts nothing for an absent key, so the size check that follows still
    // counts the fields rules really fill and would reveal one outside 2..41.
    for (int field = 2; field <= 41; ++field)
        EXPECT_EQ(sources.value(field), 1) << "sent field " << field;
    EXPECT_EQ(sources.size(), 40);
    EXPECT_EQ(boxOrders.size(), 27);
    EXPECT_EQ(rulesBoxOrders.size(), 36);
}

TEST(RuleTable, ComposerItemsAndFavouriteKeys)
{
    EXPECT_EQ(ComposerGameItems(),
              QStringList({"random", "open", "no dupes", "no ccs", "traditional", "same", "wall", "mirror", "max lvl",
                           "min lvl", "elemental", "combo", "plus", "cross", "order", "neutral", "wager", "reverse",
                           "minus", "set wall", "sudden death", "immune", "elite league", "t play", "assault",
                           "starter", "skip"}));
    EXPECT_EQ(ComposerTradeItems(),
              QStringList({"difference", "none", "one", "two", "three", "four", "all", "direct", "capture"}));
    // The favourite keys repeat the composer's game items in the same order with one exception: "t
    // play" is stored there as "tournament play". Trade items are not among the keys.
    QStringList keys = ComposerGameItems();
    keys.replace(keys.indexOf("t play"), "tournament play");
    EXPECT_EQ(FavouriteKeys(), keys);
}

// --- The lines on the wire ---------------------------------------------------------

TEST(ChallengeLines, NoRuleSelected)
{
    // Trade rule one is on here, yet the line looks as if nothing were: it has no field, and the
    // receiver infers it from the other trade flags being "0".
    const ChallengeRuleSet none = with({{&R::gstrTradeOne, "1"}});
    const QString sent = ChallengeLine(none, "Zed");
    // Each double blank is an empty value holding its place: fields 9, 15, 17, 30 and 37. Closing
    // one up would move every field after it.
    EXPECT_EQ(sent, "CHALLENGE Zed Basic Normal 0 0 0 0 0  0 0 0 0 0  0  0 0 0 0 0 0 0 0 0 0 0 0  0 0 0 0 0 0  0 0 0 0");
    EXPECT_EQ(sent.split(' ').size(), 42) << "the word and 41 fields";
    // The kind becomes sent field 42, which the relay moves to 48. Without a kind no word is
    // added, not even an empty one.
    EXPECT_EQ(ChallengeLine(none, "Zed", "2").split(' ').size(), 43) << "a drawn challenge adds its kind";
    EXPECT_TRUE(ChallengeLine(none, "Zed", "1").endsWith(" 0 1"));
}

TEST(ChallengeLines, AcceptanceOfSamePlusWagerAndDirectTrade)
{
    const ChallengeRuleSet rules = RuleSetFromBoxLines({"same", "plus", "wager: 50", "trade rule: direct"});
    const QStringList f = ChallengeYesLine(rules, "Zed").split(' ');
    ASSERT_EQ(f.size(), 41);
    EXPECT_EQ(f.mid(0, 4), QStringList({"CHALLENGEYES", "Zed", "Basic", "Normal"}));
    // An acceptance lacks the no dupes field, sent field 5, so later numbers are one lower than in
    // the challenge. The wager flag is 15 here, 16 in the sent challenge and 22 once relayed;
    // direct trade is 18, 19 and 25. The empty entries are the values of max level, min level, set
    // wall and starter.
    const QMap<int, QString> expected{{10, "1"}, {11, "1"}, {15, "1"}, {16, "50"}, {18, "1"},
                                      {8, ""},   {14, ""},  {29, ""},  {36, ""}};
    for (int i = 4; i < 41; ++i)
        EXPECT_EQ(f[i], expected.value(i, "0")) << "field " << i;
}

TEST(ChallengeLines, OpenAndRandomTravelAsWords)
{
    // In the set both rules are ordinary "1" flags; only on the wire do they become words in
    // fields 2 and 3, with Basic and Normal standing for off.
    const ChallengeRuleSet rules = RuleSetFromBoxLines({"open", "random"});
    EXPECT_EQ(rules.gstrOpen, "1");
    EXPECT_EQ(rules.gstrRandom, "1");
    EXPECT_TRUE(ChallengeYesLine(rules, "Zed").startsWith("CHALLENGEYES Zed Open Random 0 "));
    EXPECT_TRUE(ChallengeLine(rules, "Zed").startsWith("CHALLENGE Zed Open Random 0 "));
}

// --- The challenge box's lines ------------------------------------------------------

TEST(ChallengeBoxLines, FromRelayedLines)
{
    // Field numbers are those of the relayed line. A flag counts as on only when its text is
    // exactly "1", so "01" and "-1" are off. Trade rule one is derived: the trade flags must read
    // "0", hence a "2" in field 39 or fields lost from a short line give no trade line at all.
    const struct {
        const char *name;
        QString line;
        QStringList expected;
    } cases[] = {
        {"no rule: trade rule one", relayed(), {"trade rule: one"}},
        {"field 22 gives the wager line with the amount of 23", relayed({{22, "1"}, {23, "50"}}),
         {"wager: 50", "trade rule: one"}},
        {"an amount without the wager flag shows no wager", relayed({{23, "50"}}), {"trade rule: one"}},
        {"the server's field 21 is not a rule", relayed({{21, "1"}}), {"trade rule: one"}},
        {"starter value 1: the opponent starts", relayed({{42, "1"}, {43, "1"}}), {"starter: opponent", "trade rule: one"}},
        {"starter value 2", relayed({{42, "1"}, {43, "2"}}), {"starter: you", "trade rule: one"}},
        {"starter without a value", relayed({{42, "1"}}), {"starter: you", "trade rule: one"}},
        {"levels and wall with their values",
         relayed({{13, "1"}, {14, "8"}, {19, "1"}, {20, "2"}, {35, "1"}, {36, "5"}}),
         {"min lvl: 2", "max lvl: 8", "set wall: 5", "trade rule: one"}},
        {"a level flag without its value", relayed({{13, "1"}}), {"max lvl: ", "trade rule: one"}},
        {"open and random are words", relayed({{2, "Open"}, {3, "Random"}}), {"open", "random", "trade rule: one"}},
        {"a word in another case is not on", relayed({{2, "open"}, {3, "RANDOM"}}), {"trade rule: one"}},
        {"a flag other than 1 is off", relayed({{31, "-1"}, {16, "01"}, {17, "yes"}}), {"trade rule: one"}},
        {"a trade flag other than 0 or 1 rules out one without naming another", relayed({{39, "2"}}), {}},
        {"the first trade rule on wins, direct before capture", relayed({{47, "1"}, {25, "1"}}), {"trade rule: direct"}},
        {"capture alone", relayed({{47, "1"}}), {"trade rule: capture"}},
        {"none", relayed({{4, "1"}}), {"trade rule: none"}},
        {"all before difference", relayed({{12, "1"}, {11, "1"}}), {"trade rule: all"}},
        {"a short line: no trade fields, no trade line", relayed({}, 40), {}},
        {"only the word and the nick", "CHALLENGE Zed", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChallengeBoxLines(SplitChallengeFields(c.line)), c.expected);
    }
}

TEST(ChallengeBoxLines, EveryRuleInTheBoxOrder)
{
    // Turns on every flag the relayed line can carry. Left out of the list are the value fields
    // 14, 20, 23, 36 and 43, the two word fields 2 and 3, and field 21, which belongs to the
    // server.
    QMap<int, QString> all;
    for (int flag : {4, 10, 11, 12, 13, 15, 16, 17, 18, 19, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38,
                     39, 40, 41, 42, 44, 45, 46, 47})
        all[flag] = "1";
    all[2] = "Open";
    all[3] = "Random";
    all[14] = "9";
    all[20] = "1";
    all[23] = "100";
    all[36] = "3";
    all[43] = "2";
    // All eight trade flags are on, but just direct is shown, after the 27 game lines. This order
    // is the box's own and differs from both the composer's and the rules box's.
    EXPECT_EQ(ChallengeBoxLines(SplitChallengeFields(relayed(all))),
              QStringList({"cross", "order", "neutral", "elemental", "mirror", "combo", "skip", "wall", "wager: 100",
                           "sudden death", "starter: you", "assault", "no ccs", "immune", "traditional",
                           "elite league", "same", "plus", "reverse", "min lvl: 1", "max lvl: 9", "minus",
                           "tournament play", "no dupes", "set wall: 3", "open", "random", "trade rule: direct"}));
}

TEST(ChallengeBoxLook, ByBoardKindAndUndrawnRules)
{
    // Only the exact texts "1" and "2" in field 48 select another look; anything else is normal
    // with a visible list. For ghost and randomized the list stays hidden unless wager, tournament
    // play, elite league or assault is on, since rules such as starter or max level do not reveal
    // it.
    const struct {
        const char *name;
        QMap<int, QString> fields;
        QString kindWord;
        QString picture;
        bool listVisible;
    } cases[] = {
        {"0: normal", {{48, "0"}}, "kvnormal", "skins/kv-normal.jpg", true},
        {"absent: normal", {{48, ""}}, "kvnormal", "skins/kv-normal.jpg", true},
        {"1: ghost", {{48, "1"}}, "ghost", "skins/kv-ghost.jpg", false},
        {"2: randomized", {{48, "2"}}, "randomized", "skins/kv-random.jpg", false},
        {"3: shown as normal", {{48, "3"}}, "kvnormal", "skins/kv-normal.jpg", true},
        {"01: shown as normal", {{48, "01"}}, "kvnormal", "skins/kv-normal.jpg", true},
        {"-1: shown as normal", {{48, "-1"}}, "kvnormal", "skins/kv-normal.jpg", true},
        {"ghost with drawn rules stays hidden", {{48, "1"}, {31, "1"}, {42, "1"}, {13, "1"}}, "ghost",
         "skins/kv-ghost.jpg", false},
        {"randomized with a wager shows its list", {{48, "2"}, {22, "1"}, {23, "10"}}, "randomized",
         "skins/kv-random.jpg", true},
        {"ghost with elite league", {{48, "1"}, {37, "1"}}, "ghost", "skins/kv-ghost.jpg", true},
        {"ghost with tournament play", {{48, "1"}, {34, "1"}}, "ghost", "skins/kv-ghost.jpg", true},
        {"randomized with assault", {{48, "2"}, {44, "1"}}, "randomized", "skins/kv-random.jpg", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A line without rules still yields "trade rule: one", so visibility cannot be decided by
        // whether the list has entries.
        const ChallengeBoxLook look = CairnfoldBoxLook(SplitChallengeFields(relayed(c.fields)));
        EXPECT_EQ(look.kindWord, c.kindWord);
        EXPECT_EQ(look.picture, c.picture);
        EXPECT_EQ(look.listVisible, c.listVisible);
    }
}

// --- Reading the box back -------------------------------------------------------------

TEST(RuleSetFromBoxLines, EachFormOfLine)
{
    // Plain rule words must match whole and in their case, while the trade and set wall lines are
    // accepted in any case. Whole matching matters: "none" contains "one" and "all wall" contains
    // "wall", so a substring search would switch on a second rule. The reader implies no trade
    // rule either; an empty list gives the cleared set.
    const struct {
        const char *name;
        QStringList lines;
        ChallengeRuleSet expected;
    } cases[] = {
        {"an empty list", {}, ChallengeRuleSet::cleared()},
        {"same, plus, wager and direct", {"same", "plus", "wager: 50", "trade rule: direct"},
         with({{&R::gstrSame, "1"}, {&R::gstrPlus, "1"}, {&R::gstrWager, "1"}, {&R::gstrWagerAmount, "50"},
               {&R::gstrTradeDirect, "1"}})},
        {"starter: opponent", {"starter: opponent"}, with({{&R::gstrStarter, "1"}, {&R::gstrStarterValue, "1"}})},
        {"starter: you", {"starter: you"}, with({{&R::gstrStarter, "1"}, {&R::gstrStarterValue, "2"}})},
        {"trade rule none is not one", {"trade rule: none"}, with({{&R::gstrTradeNone, "1"}})},
        {"trade rule one", {"trade rule: one"}, with({{&R::gstrTradeOne, "1"}})},
        {"a trade line in capitals", {"Trade Rule: Capture"}, with({{&R::gstrCapture, "1"}})},
        {"a level without its value", {"min lvl:"}, with({{&R::gstrMinLevel, "1"}})},
        {"levels with values", {"min lvl: 2", "max lvl: 8"},
         with({{&R::gstrMinLevel, "1"}, {&R::gstrMinLevelValue, "2"}, {&R::gstrMaxLevel, "1"},
               {&R::gstrMaxLevelValue, "8"}})},
        {"set wall in any case", {"Set Wall: 4"}, with({{&R::gstrSetWall, "1"}, {&R::gstrSetWallValue, "4"}})},
        {"tournament play", {"tournament play"}, with({{&R::gstrTournamentPlay, "1"}})},
        {"a rule word in capitals is not a rule", {"Cross", "t play"}, ChallengeRuleSet::cleared()},
        {"a rule word inside a trade line sets no game rule", {"trade rule: all wall"}, with({{&R::gstrTradeAll, "1"}})},
        {"lines of another kind", {"Orrowind, Regular", "Tic Tac Toe", ""}, ChallengeRuleSet::cleared()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ChallengeRuleSet got = RuleSetFromBoxLines(c.lines);
        EXPECT_EQ(got, c.expected) << differences(got, c.expected);
    }
}

// What one client composes reaches the other's box and comes back from it
// unchanged: sent line, server relay, box lines, the accept's reading and its
// acceptance line.
TEST(RuleWording, RoundTripFromComposerToAcceptance)
{
    // One set per rule pins a failure to that rule, and the set with all game rules on catches
    // fields that disturb each other.
    std::vector<ChallengeRuleSet> sets;
    for (const RuleSpelling &r : RuleSpellings()) {
        ChallengeRuleSet one = ChallengeRuleSet::cleared();
        one.*(r.flag) = "1";
        // The starter line has just two wordings, read back as "1" or "2", so a "6" could not
        // survive the trip. The other values are copied as text and may be anything without
        // blanks.
        if (r.value)
            one.*(r.value) = r.test == BoxTest::Starter ? "2" : "6";
        // Without this a set holding only a game rule would come back different: the box would add
        // "trade rule: one" and the reader would switch that flag on.
        ImplyTradeOne(one);
        sets.push_back(one);
    }
    ChallengeRuleSet all = ChallengeRuleSet::cleared();
    for (const RuleSpelling &r : RuleSpellings()) {
        if (!r.trade)
            all.*(r.flag) = "1";
        if (r.value)
            all.*(r.value) = "3";
    }
    // Replaces the "3" the loop gave the starter value, which the box cannot express. One trade
    // rule is then chosen, because the box names no more than one and a second would be lost.
    all.gstrStarterValue = "1";
    all.gstrTradeFour = "1";
    sets.push_back(all);

    for (const ChallengeRuleSet &sent : sets) {
        // The line is addressed to Ann, and the relay puts Zed, the challenger, in her place. The
        // acceptance goes back to Zed.
        const QString line = ChallengeLine(sent, "Ann");
        SCOPED_TRACE(line.toStdString());
        const QStringList box = ChallengeBoxLines(SplitChallengeFields(relay(line, "Zed")));
        const ChallengeRuleSet accepted = RuleSetFromBoxLines(box);
        EXPECT_EQ(accepted, sent) << differences(accepted, sent);

        // The expected acceptance is built from the sent line, not from the accepted set, so an
        // error shared by the box writer and the box reader cannot hide. Removing field 5 turns
        // the 42 words into 41.
        QStringList yes = line.split(' ');
        yes.removeAt(5);  // no dupes travels in no acceptance
        yes[0] = "CHALLENGEYES";
        yes[1] = "Zed";
        EXPECT_EQ(ChallengeYesLine(accepted, "Zed"), yes.join(' '));
    }
}

TEST(ImplyTradeOne, OnlyWhenNoTradeRuleIsOn)
{
    ChallengeRuleSet none = ChallengeRuleSet::cleared();
    ImplyTradeOne(none);
    EXPECT_EQ(none.gstrTradeOne, "1");
    // A trade rule that is already on leaves the set as it was, with trade rule one still "0".
    ChallengeRuleSet capture = with({{&R::gstrCapture, "1"}});
    ImplyTradeOne(capture);
    EXPECT_EQ(capture.gstrTradeOne, "0");
}

// --- The rules box's lines --------------------------------------------------------------

TEST(RulesBoxLines, WordingAndOrder)
{
    // The starter value is relative to the challenger: "1" means the challenger starts, which
    // reads "you" to the creator and "opponent" to the other side. For the challenged side
    // anything but "2" reads "opponent", even an empty value, whereas the challenge box shows
    // "starter: you" when the value is missing.
    const struct {
        const char *name;
        ChallengeRuleSet rules;
        bool creator;
        QStringList expected;
    } cases[] = {
        {"nothing on", ChallengeRuleSet::cleared(), false, {}},
        {"empty at program start", ChallengeRuleSet(), false, {}},
        {"challenged: value 2 is you", with({{&R::gstrStarter, "1"}, {&R::gstrStarterValue, "2"}}), false,
         {"starter: you"}},
        {"challenged: value 1 is the opponent", with({{&R::gstrStarter, "1"}, {&R::gstrStarterValue, "1"}}), false,
         {"starter: opponent"}},
        {"challenger: value 1 is you", with({{&R::gstrStarter, "1"}, {&R::gstrStarterValue, "1"}}), true,
         {"starter: you"}},
        {"challenger: value 2 is the opponent", with({{&R::gstrStarter, "1"}, {&R::gstrStarterValue, "2"}}), true,
         {"starter: opponent"}},
        {"no starter value names no one as starting", with({{&R::gstrStarter, "1"}}), false, {"starter: opponent"}},
        {"a starter value without its flag", with({{&R::gstrStarterValue, "2"}}), false, {}},
        {"values appended as held", with({{&R::gstrWager, "1"}, {&R::gstrMaxLevel, "1"}, {&R::gstrMaxLevelValue, " 8"}}),
         false, {"wager: ", "maxlvl:  8"}},
        {"flags other than 1 give no line", with({{&R::gstrCross, "-1"}, {&R::gstrOrder, ""}, {&R::gstrSame, "01"}}),
         false, {}},
        {"trade rule one, never carried, still shows", with({{&R::gstrTradeOne, "1"}}), false, {"trade rule: one"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RulesBoxLines(c.rules, c.creator), c.expected);
    }

    // Starts from the empty set, since every flag and value is overwritten anyway. The starter
    // value becomes "4", neither side's number, and so reads "opponent".
    ChallengeRuleSet all;
    for (const RuleSpelling &r : RuleSpellings()) {
        all.*(r.flag) = "1";
        if (r.value)
            all.*(r.value) = "4";
    }
    // Unlike the challenge box, this one gives each trade rule that is on its own line, nine after
    // the 27 game rules. Its wordings differ as well, as in "maxlvl: 4" against "max lvl: 4", so
    // these lines are no input for the box reader.
    EXPECT_EQ(RulesBoxLines(all, false),
              QStringList({"Cross", "Order", "Neutral", "Elemental", "Elite League", "Sudden Death", "Mirror", "Combo",
                           "Wall", "Assault", "starter: opponent", "wager: 4", "set wall: 4", "no ccs",
                           "tournament play", "Traditional", "Skip", "Same", "Plus", "Reverse", "minlvl: 4",
                           "maxlvl: 4", "No dupes", "Immune", "Open", "Random", "Minus", "trade rule: direct",
                           "trade rule: two", "trade rule: capture", "trade rule: three", "trade rule: four",
                           "trade rule: all", "trade rule: difference", "trade rule: none", "trade rule: one"}));
}
