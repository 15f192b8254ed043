// The random entry draw of a timed-out selection: which owned card a random
// number picks.
#include "cardmatch/selectionrules.h"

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
