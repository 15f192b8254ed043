#include "core/numberfields.h"

#include <limits>
#include <optional>
#include <gtest/gtest.h>

namespace {

constexpr std::optional<qint64> kNone = std::nullopt;

// What one field gives under each rule, with the cells 0..48 of a board as
// the range where a rule takes one; signed is the plain-digits rule with a
// minus allowed, nine digits, no range.
struct FieldCase {
    const char *field;
    std::optional<qint64> leading;
    std::optional<qint64> digits;
    std::optional<qint64> signedDigits;
    std::optional<qint64> exact;
};

std::optional<qint64> Wide(std::optional<int> n)
{
    return n ? std::optional<qint64>(*n) : std::nullopt;
}

}  // namespace

TEST(NumberFields, AwkwardFieldsThroughEachRule)
{
    const FieldCase cases[] = {
        // field                      leading digits signed  exact
        {"7", 7, 7, 7, 7},
        {"0", 0, 0, 0, 0},
        {"48", 48, 48, 48, 48},
        {"", 0, kNone, kNone, kNone},  // also what a missing field gives
        {"07", 7, 7, 7, kNone},
        {"0048", 48, 48, 48, kNone},
        {"00048", 48, kNone, 48, kNone},  // five digits: longer than the board writes
        {" 7", 7, kNone, kNone, kNone},
        {"7 ", 7, kNone, kNone, kNone},
        {"4 2", 42, kNone, kNone, kNone},  // the old reader skips blanks inside
        {"7\r", 7, kNone, kNone, kNone},
        {"+7", 7, kNone, kNone, kNone},
        {"-7", kNone, kNone, -7, kNone},
        {"-0", 0, kNone, 0, kNone},
        {"-", 0, kNone, kNone, kNone},
        {"7.0", 7, kNone, kNone, kNone},
        {"6.5", 6, kNone, kNone, kNone},  // halves go to the even neighbour
        {"7.5", 8, kNone, kNone, kNone},
        {"1e1", 10, kNone, kNone, kNone},
        {"&H1F", 31, kNone, kNone, kNone},
        {"3x", 3, kNone, kNone, kNone},
        {"x3", 0, kNone, kNone, kNone},
        {"\u0663", 0, kNone, kNone, kNone},  // a digit, but not an ASCII one
        {"49", kNone, kNone, 49, kNone},
        {"999999999", kNone, kNone, 999999999, kNone},
        {"-999999999", kNone, kNone, -999999999, kNone},
        {"1000000000", kNone, kNone, kNone, kNone},
        {"99999999999999999999999", kNone, kNone, kNone, kNone},
        {"1e999", kNone, kNone, kNone, kNone},
    };
    for (const FieldCase &c : cases) {
        const QString field = QString::fromUtf8(c.field);
        SCOPED_TRACE(c.field);
        EXPECT_EQ(Wide(LeadingNumberIn(field, 0, 48)), c.leading) << "leading number";
        EXPECT_EQ(Wide(PlainDigitsIn(field, 4, 0, 48)), c.digits) << "plain digits";
        EXPECT_EQ(PlainDigits(field, 9, Negative::Allowed), c.signedDigits) << "signed plain digits";
        EXPECT_EQ(Wide(ExactNumberIn(field, 0, 48)), c.exact) << "exact number";
    }
}

TEST(NumberFields, RangesAreInclusiveAndNeverOverflow)
{
    // Both ends belong to the range; one past either end does not.
    EXPECT_EQ(LeadingNumberIn("1", 1, 2), 1);
    EXPECT_EQ(LeadingNumberIn("2", 1, 2), 2);
    EXPECT_EQ(LeadingNumberIn("0", 1, 2), std::nullopt);
    EXPECT_EQ(LeadingNumberIn("", 1, 2), std::nullopt);  // 0 is no seat
    EXPECT_EQ(LeadingNumberIn("3", 1, 2), std::nullopt);
    EXPECT_EQ(PlainDigitsIn(u"9", 4, 0, 8), std::nullopt);
    EXPECT_EQ(ExactNumberIn(u"3", 1, 2), std::nullopt);

    // Negative ranges: the exact rule takes "-3" but never "-0" or "-03".
    EXPECT_EQ(ExactNumberIn(u"-3", -5, 5), -3);
    EXPECT_EQ(ExactNumberIn(u"-0", -5, 5), std::nullopt);
    EXPECT_EQ(ExactNumberIn(u"-03", -5, 5), std::nullopt);
    EXPECT_EQ(PlainDigitsIn(u"-3", 4, -5, 5), std::nullopt);  // the ranged form takes no minus

    // The widest ranges: huge numbers clamp or are refused, never wrap.
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    EXPECT_EQ(LeadingNumberIn("99999999999", lo, hi), std::nullopt);
    EXPECT_EQ(LeadingNumberIn("2147483647", lo, hi), hi);
    EXPECT_EQ(ExactNumberIn(u"2147483647", lo, hi), hi);
    EXPECT_EQ(ExactNumberIn(u"-2147483648", lo, hi), lo);
    EXPECT_EQ(ExactNumberIn(u"2147483648", lo, hi), std::nullopt);
    EXPECT_EQ(ExactNumberIn(u"4294967303", lo, hi), std::nullopt);  // 7 once the top bits are cut
    EXPECT_EQ(PlainDigits(u"999999999999999999", 40), 999999999999999999LL);
    EXPECT_EQ(PlainDigits(u"9999999999999999999", 40), std::nullopt);  // past 64 bits: no number
}
