// The random draws of a timed-out selection: which owned card a random number
// picks, and the hand or war deck completed from a sequence of them.
#include "cardmatch/selectionrules.h"

#include "challenges/rules.h"
#include "core/cards.h"

#include <algorithm>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>

TEST(SelectionRules, RandomNumberPicksAnEntryRoundingHalvesToEven)
{
    struct Case {
        double r;
        int last;
        int entry;
    };
    const Case cases[] = {
        {0.0, 10, 1},      {0.999999, 10, 10},  // the first and the last entry can come up
        {0.25, 3, 2},      {0.75, 3, 2},        // 1.5 and 2.5 both round to 2
        {0.125, 5, 2},     {0.375, 5, 2},       // 1.5 and 2.5 again
        {0.62, 5, 3},      {0.5, 1, 1},         // one card: always entry 1
        {0.5, 0, 0},       {0.5, -3, 0},        // no card: no entry
    };
    for (const Case &c : cases)
        EXPECT_EQ(CollectionEntryFor(c.r, c.last), c.entry) << c.r << " of " << c.last;
}

namespace {

// The owned cards and the rules of a timed-out selection, and a random source
// that plays back a fixed sequence, counting its draws.
class RandomDraws : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRules = gChallengeRuleSet;
        gChallengeRuleSet = ChallengeRuleSet{};
    }
    void TearDown() override { gChallengeRuleSet = m_savedRules; }

    void own(const char *name, int freeCopies, int level = 2)
    {
        const int entry = owned.add(QString::fromLatin1(name));
        owned[entry].CardAmount = freeCopies;
        owned[entry].GameAmount = freeCopies;
        owned[entry].cardlevel = level;
    }
    int freeCopies(const char *name) const { return owned[owned.find(QString::fromLatin1(name))].GameAmount; }

    // Plays back rs in order, over and over.
    RandomSource sequence(std::vector<double> rs)
    {
        return [this, rs] { return rs[draws++ % rs.size()]; };
    }

    CardStore owned;
    QString chosen[20];
    SelectionNameSets sets;
    std::size_t draws = 0;

private:
    ChallengeRuleSet m_savedRules;
};

// With three owned cards the draws 0, 0.5 and 0.9 pick entries 1, 2 and 3.
constexpr double kFirst = 0.0, kSecond = 0.5, kThird = 0.9;

}  // namespace

TEST_F(RandomDraws, HandFillsTheEmptySlotsInOrderTakingCopiesAndNeverAThirdOfACard)
{
    own("Cinder Newt", 1);
    own("Brine Wisp", 2);
    own("Fernwhit", 5);
    chosen[1] = QStringLiteral("Brine Wisp");  // picked by the player before the time ran out

    // Each filled slot is one gate draw and one pick draw.
    const RandomFill fill = DrawRandomHand(owned, chosen, sets,
                                           sequence({kFirst, kFirst,             // slot 0: the one Cinder Newt
                                                     kFirst,                     // slot 2: its gate finds no copy
                                                     kSecond, kFirst, kSecond,   // a pick without a copy draws again
                                                     kSecond, kSecond,           // slot 3: a third Brine Wisp, put back
                                                     kThird, kThird,             // slot 3: Fernwhit
                                                     kThird, kThird}));          // slot 4: Fernwhit
    EXPECT_TRUE(fill.complete);
    EXPECT_EQ(fill.filled, QList<int>({0, 2, 3, 4}));
    const QStringList hand(std::begin(chosen), std::begin(chosen) + 5);
    EXPECT_EQ(hand, QStringList({"Cinder Newt", "Brine Wisp", "Brine Wisp", "Fernwhit", "Fernwhit"}));
    EXPECT_EQ(draws, 12u);
    EXPECT_EQ(freeCopies("Cinder Newt"), 0);
    EXPECT_EQ(freeCopies("Brine Wisp"), 1) << "the copy of the put-back draw is free again";
    EXPECT_EQ(freeCopies("Fernwhit"), 3);
}

TEST_F(RandomDraws, HandIsGivenUpWhenNoFreeCardPassesNoDupesAndTheLevelBounds)
{
    own("Cinder Newt", 3, 1);  // at the minimum: the draw's bounds are strict
    own("Brine Wisp", 3, 2);
    own("Fernwhit", 3, 3);
    gstrNoDupes = QStringLiteral("1");
    gstrMinLevel = QStringLiteral("1");
    gstrMinLevelValue = QStringLiteral("1");
    chosen[0] = QStringLiteral("Brine Wisp");
    chosen[1] = QStringLiteral("Fernwhit");
    chosen[2] = QStringLiteral("Cinder Newt");
    chosen[3] = QStringLiteral("Spindlehog");

    // Every owned card is either below the bound or already in the hand: each
    // pass fails at its gate, and the hand is given up after 250 of them.
    const RandomFill fill = DrawRandomHand(owned, chosen, sets, sequence({kSecond}));
    EXPECT_FALSE(fill.complete);
    EXPECT_TRUE(fill.filled.isEmpty());
    EXPECT_TRUE(chosen[4].isEmpty());
    EXPECT_EQ(draws, 250u - 4u) << "one draw a pass; the four full slots take a pass each";
    EXPECT_EQ(freeCopies("Brine Wisp"), 3);
}

TEST_F(RandomDraws, HandWithoutOwnedCardsOrAlreadyFull)
{
    RandomFill fill = DrawRandomHand(owned, chosen, sets, sequence({kFirst}));
    EXPECT_FALSE(fill.complete);
    EXPECT_EQ(draws, 250u);

    for (int i = 0; i < 5; ++i)
        chosen[i] = QStringLiteral("Fernwhit");
    draws = 0;
    fill = DrawRandomHand(owned, chosen, sets, sequence({kFirst}));
    EXPECT_TRUE(fill.complete);
    EXPECT_TRUE(fill.filled.isEmpty());
    EXPECT_EQ(draws, 0u);
}

TEST_F(RandomDraws, WarDeckTakesAnyLevelAtMostThreeCopiesOrNothingWhenTheCopiesCannotFillIt)
{
    // Five cards with two free copies each and a sixth with five: room for
    // 5 × 2 + 3 = 13 cards, seven short of a deck. Nothing is drawn.
    const char *names[] = {"Cinder Newt", "Brine Wisp", "Fernwhit", "Spindlehog", "Glimmer Ooze"};
    for (int i = 0; i < 5; ++i)
        own(names[i], 2, i + 1);
    own("Ashmantle Boar", 5, 10);
    RandomFill fill = DrawRandomWarDeck(owned, chosen, sequence({kFirst}));
    EXPECT_FALSE(fill.complete);
    EXPECT_EQ(draws, 0u);
    EXPECT_EQ(freeCopies("Ashmantle Boar"), 5);

    // Two more cards of three copies, but the three copies of one already
    // chosen leave no room for more of it: 16 for the 17 empty slots.
    own("Burrow Mite", 3, 7);
    own("Hollowoak Stag", 3, 9);
    chosen[0] = chosen[1] = chosen[2] = QStringLiteral("Burrow Mite");
    fill = DrawRandomWarDeck(owned, chosen, sequence({kFirst}));
    EXPECT_FALSE(fill.complete);
    EXPECT_EQ(draws, 0u);

    // One more card makes room: the deck fills slots 3 to 19 in order, and
    // with no room to spare every free copy that may go in goes in.
    own("Spare", 1, 4);
    std::vector<double> rs;
    for (int i = 0; i < 400; ++i)
        rs.push_back(static_cast<double>((i * 7919) % 1000) / 1000.0);
    fill = DrawRandomWarDeck(owned, chosen, sequence(rs));
    ASSERT_TRUE(fill.complete);
    QList<int> expected;
    for (int slot = 3; slot < 20; ++slot)
        expected << slot;
    EXPECT_EQ(fill.filled, expected);
    const QStringList deck(std::begin(chosen), std::end(chosen));
    for (const QString &card : deck) {
        EXPECT_LE(deck.count(card), 3) << card.toStdString();
        const clsCArds &entry = owned[owned.find(card)];
        EXPECT_GE(entry.GameAmount, 0) << card.toStdString();
    }
    EXPECT_EQ(deck.count("Burrow Mite"), 3) << "the chosen copies stay, and no fourth is drawn";
    EXPECT_EQ(freeCopies("Burrow Mite"), 3) << "copies chosen before the draw are not the draw's to take";
    EXPECT_EQ(freeCopies("Ashmantle Boar"), 2);
    EXPECT_EQ(freeCopies("Spare"), 0);
    EXPECT_EQ(freeCopies("Cinder Newt"), 0);
}
