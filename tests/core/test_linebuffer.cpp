// The cut at CR apart from any socket: arrivals in, complete lines out, and a
// line past the limit dropped whole.
#include "core/linebuffer.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

namespace {

struct Taken {
    // Takes copies of the lines. A QByteArrayView owns no bytes, so each line is copied before
    // compact() or the next append() can move what it points at.
    QByteArrayList lines;
    int dropped = 0;
};

// Each arrival appended, then every complete line taken and the buffer
// compacted, as the receive loop does.
Taken Feed(LineBuffer &buffer, const QByteArrayList &arrivals)
{
    Taken out;
    for (const QByteArray &arrival : arrivals) {
        buffer.append(arrival);
        QByteArrayView line;
        // A false from takeLine() does not end the loop by itself. It ends only when hasLine()
        // also reports nothing, so lines behind a dropped one are still collected.
        for (;;) {
            if (buffer.takeLine(&line))
                out.lines << line.toByteArray();
            else if (!buffer.hasLine())
                break;
        }
        buffer.compact();
        // Added up after each arrival, so takeDropped() has to hand over its count and start again
        // from zero. Otherwise the case with four arrivals for one over-long line would total more
        // than 1.
        out.dropped += buffer.takeDropped();
    }
    return out;
}

}  // namespace

TEST(LineBuffer, TableOfArrivals)
{
    // The CR does not count towards the limit: "12345678" with its CR is kept, while "123456789"
    // is dropped.
    constexpr qsizetype kMax = 8;
    const struct {
        const char *name;
        QByteArrayList arrivals;
        QByteArrayList lines;
        int dropped;
        // For "A\rB\rC" this is 1, the C still waiting for its CR. A dropped line leaves nothing
        // here, even before its CR has come.
        qsizetype pending;  // bytes of the unfinished line left
    } cases[] = {
        {"one line", {"PING\r"}, {"PING"}, 0, 0},
        {"a line in two arrivals", {"PI", "NG\r"}, {"PING"}, 0, 0},
        {"lines and a half", {"A\rB\rC"}, {"A", "B"}, 0, 1},
        {"the half completed later", {"A\rB\rC", "D\r"}, {"A", "B", "CD"}, 0, 0},
        {"empty lines", {"\r\r"}, {"", ""}, 0, 0},
        {"a LF stays in the line", {"a\nb\r"}, {"a\nb"}, 0, 0},
        {"a line at the limit is kept", {"12345678\r"}, {"12345678"}, 0, 0},
        {"an unfinished line at the limit is kept", {"1234", "5678"}, {}, 0, 8},
        {"a whole over-long line in one arrival", {"123456789\rOK\r"}, {"OK"}, 1, 0},
        {"over-long across two arrivals", {"1234", "56789\rE\r"}, {"E"}, 1, 0},
        {"over-long without CR, its rest dropped up to the CR", {"123456789", "abc\rOK\r"}, {"OK"}, 1, 0},
        {"dropped once however many arrivals", {"1234567890", "1234567890", "12", "34\rD\r"}, {"D"}, 1, 0},
        {"buffered part and arrival together too long", {"12345", "6789", "x\rC\r"}, {"C"}, 1, 0},
        {"over-long tail behind complete lines", {"A\r123456789", "\rB\r"}, {"A", "B"}, 1, 0},
        {"the rest ends in the arrival with more lines", {"123456789", "z\rF\rG"}, {"F"}, 1, 1},
        {"two over-long lines, two drops", {"123456789\r", "123456789", "\rH\r"}, {"H"}, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LineBuffer buffer(kMax);
        const Taken taken = Feed(buffer, c.arrivals);
        EXPECT_EQ(taken.lines, c.lines);
        EXPECT_EQ(taken.dropped, c.dropped);
        EXPECT_EQ(buffer.pending(), c.pending);
        EXPECT_FALSE(buffer.hasLine());
    }
}

TEST(LineBuffer, LinesAreTakenInOrderBeforeCompactingAndClearForgetsEverything)
{
    LineBuffer buffer(16);
    buffer.append("one\rtwo\rthr");
    EXPECT_TRUE(buffer.hasLine());
    QByteArrayView line;
    ASSERT_TRUE(buffer.takeLine(&line));
    EXPECT_EQ(line, "one");
    // Taken bytes no longer count, even before compact(): "two\rthr" is 3 + 1 + 3 = 7.
    EXPECT_EQ(buffer.pending(), 7);
    // A new arrival before the rest is taken keeps the order.
    buffer.append("ee\r");
    ASSERT_TRUE(buffer.takeLine(&line));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(buffer.takeLine(&line));
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(buffer.takeLine(&line));

    // Clearing in the middle of a dropped line: what follows is a new line.
    buffer.append("0123456789abcdefXYZ");
    // Nineteen bytes against a limit of 16: the drop is counted as soon as the line is too long,
    // without waiting for its CR.
    EXPECT_EQ(buffer.takeDropped(), 1);
    // Without this, "next" would be swallowed as the rest of the dropped line up to its CR.
    buffer.clear();
    buffer.append("next\r");
    ASSERT_TRUE(buffer.takeLine(&line));
    EXPECT_EQ(line, "next");
}

TEST(LineBuffer, UnframedBytesNeverHoldMoreThanTheLimit)
{
    LineBuffer buffer;  // the receive loop's limit
    const QByteArray mebibyte(1024 * 1024, 'x');
    qsizetype most = 0;
    int dropped = 0;
    // Two hundred arrivals of one mebibyte form a single line without a CR. The peak is measured
    // after compact(), so a buffer that kept the bytes would show up as far more than maxLine().
    for (int i = 0; i < 200; ++i) {
        buffer.append(mebibyte);
        QByteArrayView line;
        EXPECT_FALSE(buffer.takeLine(&line));
        buffer.compact();
        dropped += buffer.takeDropped();
        most = std::max(most, buffer.pending());
    }
    EXPECT_LE(most, buffer.maxLine());
    EXPECT_EQ(dropped, 1);
    // The first CR only ends the dropped line and yields no empty line. PING is the first line
    // handed out.
    buffer.append("\rPING\r");
    QByteArrayView line;
    ASSERT_TRUE(buffer.takeLine(&line));
    EXPECT_EQ(line, "PING");
}
