/*
 * Checks how a protocol line is cut into fields and how numbers are read, limited and written
 * back. The splitting tests fill fixed arrays of 35 or 37 strings and tell fields written as empty
 * from fields left alone. The number tests go from text to double through Val, then to whole
 * numbers that stop at the ends of their type, and on to sums and products that do the same. The
 * last test closes the circle: NumberText writes a figure and Val must read it back. Apart from
 * one shared marker string, the tests depend on no common state.
 */
#include "core/linesplit.h"
#include "core/numbers.h"

#include <QStringList>

#include <cfloat>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

// Marks an output nobody wrote. An empty string could not do so, since an empty field is a valid
// result.
const QString kUntouched = QStringLiteral("<old>");

struct SplitCase {
    const char *name;
    QString text;
    QString separator;
    int assigned;             // outputs written
    QStringList expected;     // f0.. for the written outputs
};

}  // namespace

TEST(DivideLine, TableOfAwkwardLines)
{
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty << QString::number(i);

    // The separator is matched whole and literally. "a%20b%20%20c" therefore gives four fields,
    // the third empty between two separators in a row, while an empty separator leaves the text in
    // one piece.
    const SplitCase cases[] = {
        {"three words", "CARD Fire 3", " ", 3, {"CARD", "Fire", "3"}},
        {"double blank gives an empty field", "a  b", " ", 3, {"a", "", "b"}},
        {"trailing blank gives an empty last field", "a ", " ", 2, {"a", ""}},
        {"leading blank gives an empty first field", " a", " ", 2, {"", "a"}},
        {"only a blank", " ", " ", 2, {"", ""}},
        {"empty text touches nothing", "", " ", 0, {}},
        {"no separator: the whole text", "QUITOKAY", " ", 1, {"QUITOKAY"}},
        {"a CR stays in its field", "PING\r", " ", 1, {"PING\r"}},
        {"separator of several characters", "a%20b%20%20c", "%20", 4, {"a", "b", "", "c"}},
        {"separator compared with its case", "aXbxc", "x", 2, {"aXb", "c"}},
        {"empty separator does not split", "a b", "", 1, {"a b"}},
        {"pieces past the 35th are dropped", forty.join(' '), " ", 35, forty.mid(0, 35)},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString f[35];
        for (QString &s : f)
            s = kUntouched;
        // The return value is the number of fields written, not of pieces found: forty words still
        // return 35.
        EXPECT_EQ(DivideLine(c.text, c.separator, f), c.assigned);
        for (int i = 0; i < 35; ++i) {
            if (i < c.assigned)
                EXPECT_EQ(f[i], c.expected.at(i)) << "field " << i;
            else
                EXPECT_EQ(f[i], kUntouched) << "field " << i << " must keep what it held";
        }
    }
}

TEST(DivideLine, ThirtySevenFieldsAndEmptiedFields)
{
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("w%1").arg(i);
    QString f[37];
    // Two more fields than the usual form, so the last word kept is w36, the 37th when counting
    // from w0.
    EXPECT_EQ(DivideLine37(words.join(' '), u" ", f), 37);
    EXPECT_EQ(f[36], "w36");

    // The emptied form: fields the line does not have read as empty.
    const Fields35 g = SplitFields(u"NOQUIT");
    // DivideLine leaves unused outputs as they were, whereas SplitFields returns a fresh set. Here
    // only g[0] has text and the other fields checked are empty.
    EXPECT_EQ(g[0], "NOQUIT");
    EXPECT_TRUE(g[1].isEmpty());
    EXPECT_TRUE(g[34].isEmpty());
    const Fields37 h = SplitFields37(words.join(' '));
    EXPECT_EQ(h[36], "w36");
}

TEST(Val, ReadsTheLeadingNumber)
{
    // Reading stops at the first character that cannot continue the number, and what was read so
    // far counts: "1.2.3" gives 1.2, and "2e+" gives 2 because its exponent has no digits.
    const struct {
        QString text;
        double expected;
    } rows[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12abc", 12},
        {"-3.5x", -3.5},
        {"+7", 7},
        {"- 5", -5},
        {"1 2 3", 123},      // blanks inside are skipped
        {"1\t0\n0", 100},    // tabs and line feeds too
        {"1.2.3", 1.2},
        {".5", 0.5},
        {".", 0},
        {"-", 0},
        {"1e3", 1000},
        {"1D2", 100},
        {"2e", 2},
        {"2e+", 2},
        {"2E-1", 0.2},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", -1},      // four hex digits are a 16-bit value
        {"&H10000", 65536},
        {"&O17", 15},
        {"&H", 0},
        {"&Z1", 0},
        {QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92"), 0},  // full-width digits are not digits
        {"99999999999999999999999", 1e23},
    };
    for (const auto &r : rows)
        EXPECT_DOUBLE_EQ(Val(r.text), r.expected) << r.text.toStdString();
}

TEST(Val, NeverInfiniteAndWholeNumbersClamp)
{
    // Exponents too large for a double end at the largest finite value with their sign kept, and
    // very small ones end at zero. The 5000 nines reach the same limit through digits alone.
    EXPECT_EQ(Val("1e400"), DBL_MAX);
    EXPECT_EQ(Val("-1e99999999999999999999"), -DBL_MAX);
    EXPECT_EQ(Val("1e-99999"), 0.0);
    EXPECT_EQ(Val(QString(5000, u'9')), DBL_MAX);

    // The last row looks like the largest qint64, but as a double it rounds up to 2^63, one past
    // the range. It must be caught by the limit, as a plain cast would be undefined.
    const struct {
        double v;
        qint64 expected;
    } rows[] = {
        {2.5, 2},  // halves to the even neighbour
        {3.5, 4},
        {-2.5, -2},
        {2.4999, 2},
        {-0.6, -1},
        {1e30, std::numeric_limits<qint64>::max()},
        {-1e30, std::numeric_limits<qint64>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max()},
        {9223372036854775807.0, std::numeric_limits<qint64>::max()},
    };
    for (const auto &r : rows)
        EXPECT_EQ(CLngSafe(r.v), r.expected) << r.v;

    // 3e9 fits a 64-bit number but lies beyond the 2147483647 of an int, so the narrower
    // conversion needs limits of its own.
    EXPECT_EQ(CIntSafe(3e9), std::numeric_limits<int>::max());
    EXPECT_EQ(CIntSafe(-3e9), std::numeric_limits<int>::min());
    EXPECT_EQ(ValInt("42 cards"), 42);
    EXPECT_EQ(ValLng("123456789012"), 123456789012LL);
    EXPECT_EQ(ValInt("junk"), 0);
}

TEST(SaturatingArithmetic, StopsAtTheEndsInsteadOfWrapping)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Each pair is used for all three operations. With -3 and kMax / 2, the sum and difference
    // still fit, but the product is about -1.4e19, below kMin at about -9.2e18, and stops there.
    const struct {
        qint64 a, b;
        qint64 sum, difference, product;
    } rows[] = {
        {2, 3, 5, -1, 6},
        {-7, 4, -3, -11, -28},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},  // the one product whose sign flips on overflow
        {kMin, kMin, kMin, 0, kMax},
        {kMin, kMax, -1, kMin, kMin},
        {kMax, kMin, -1, kMax, kMin},
        {0, kMin, kMin, kMax, 0},  // 0 - kMin has no 64-bit value
        {-3, kMax / 2, kMax / 2 - 3, -3 - kMax / 2, kMin},
        {4'000'000'000, 4'000'000'000, 8'000'000'000, 0, kMax},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(SatAdd(r.a, r.b), r.sum) << r.a << " + " << r.b;
        EXPECT_EQ(SatSub(r.a, r.b), r.difference) << r.a << " - " << r.b;
        EXPECT_EQ(SatMul(r.a, r.b), r.product) << r.a << " * " << r.b;
    }
}

// Figures the client writes itself read back as the same number through Val.
TEST(NumberText, PlainDecimalThatReadsBack)
{
    const struct {
        double v;
        const char *text;
    } rows[] = {
        {0, "0"},
        {-0.0, "0"},
        {1500, "1500"},
        {-250, "-250"},
        {12.5, "12.5"},
        {0.125, "0.125"},
        {-0.0000001, "0"},  // below the six decimals kept: not "-0"
        {8999999999999999.0, "8999999999999999"},
        {1e20, "100000000000000000000"},  // no exponent
    };
    for (const auto &r : rows) {
        EXPECT_EQ(NumberText(r.v), QString::fromLatin1(r.text)) << r.v;
        // Compared with the number in the expected text and not with r.v, because -0.0000001 is
        // written as "0" and cannot come back as itself.
        EXPECT_DOUBLE_EQ(Val(NumberText(r.v)), Val(QString::fromLatin1(r.text)));
    }
    // Infinity has no plain decimal form, so its text only has to be a figure that Val reads as
    // the largest finite double.
    EXPECT_EQ(Val(NumberText(std::numeric_limits<double>::infinity())), DBL_MAX);
    EXPECT_EQ(Val(NumberText(-std::numeric_limits<double>::infinity())), -DBL_MAX);
}
