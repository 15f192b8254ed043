/*
 * Checks the shift scrambler used on lines to and from the server. Sending adds the shift and
 * gives no value when a byte would leave 0 to 255; receiving subtracts it modulo 256 and always
 * gives bytes. Most tests pass the shift in directly, while the last goes through the line
 * functions, which take theirs from the settings.
 */
#include "core/scrambler.h"

#include "tests/support/testutil.h"

#include <gtest/gtest.h>

TEST(Scrambler, RoundTripOverEveryByteThatFits)
{
    for (int shift : {0, 1, 5, 7, 100}) {
        QByteArray all;
        // Stops where b + shift reaches 255, so no byte is refused: shift 100 covers 0 to 155.
        for (int b = 0; b + shift <= 255; ++b)
            all.append(static_cast<char>(b));
        const auto scrambled = ScrambleBytes(all, shift);
        ASSERT_TRUE(scrambled.has_value()) << shift;
        EXPECT_EQ(scrambled->size(), all.size());
        EXPECT_EQ(UnscrambleBytes(*scrambled, shift), all) << shift;
    }
}

TEST(Scrambler, ShiftsEachByteAlone)
{
    const auto s = ScrambleBytes("CHAT a b", 5);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(*s, QByteArray("HMFY%f%g"));
    EXPECT_FALSE(s->contains(' ')) << "blanks do not survive a non-zero shift";
    EXPECT_EQ(ScrambleBytes("x", 3)->size(), 1);
    EXPECT_EQ(*ScrambleBytes("", 9), QByteArray());
}

TEST(Scrambler, SendRefusesBytesPushedOutOfRange)
{
    EXPECT_EQ(*ScrambleBytes(QByteArray(1, char(250)), 5), QByteArray(1, char(255)));
    EXPECT_FALSE(ScrambleBytes(QByteArray("ok") + char(251), 5).has_value()) << "251 + 5 is past 255";
    EXPECT_FALSE(ScrambleBytes(QByteArray(1, char(2)), -3).has_value()) << "2 - 3 is below 0";
}

TEST(Scrambler, ReceiveWrapsModulo256)
{
    QByteArray low;
    low.append(char(0)).append(char(3)).append(char(7)).append(char(8));
    QByteArray expected;
    expected.append(char(249)).append(char(252)).append(char(0)).append(char(1));
    EXPECT_EQ(UnscrambleBytes(low, 7), expected);
    // 10 - 263 is -253, which wraps to 3; below, 250 + 10 is 260, which wraps to 4.
    EXPECT_EQ(UnscrambleBytes(QByteArray(1, char(10)), 7 + 256), QByteArray(1, char(3)));
    EXPECT_EQ(UnscrambleBytes(QByteArray(1, char(250)), -10), QByteArray(1, char(4)));
}

TEST(Scrambler, LinesUseTheShiftsOfTheSettings)
{
    testutil::TempProgramFolder folder;
    // Without settings the defaults hold, the same the scripted server uses.
    EXPECT_EQ(*ScrambleLine("A"), QByteArray("F"));
    EXPECT_EQ(UnscrambleLine("H"), QByteArray("A"));

    // Written after the first calls, so shifts kept from first use would fail here.
    folder.write("settings.ini", "[Settings]\r\nSendShift=2\r\nReceiveShift=3\r\n");
    EXPECT_EQ(*ScrambleLine("A"), QByteArray("C"));
    EXPECT_EQ(UnscrambleLine("D"), QByteArray("A"));
}
