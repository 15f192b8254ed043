/*
 * Checks how chat lines are written to log files, one file for each log name and day. LogLine
 * stamps a line with the clock's time and adds it to the file, and ChatLogPath gives that file's
 * name. The tests work in a temporary program folder under a fake clock, so names and times are
 * exact. A failed write must show only in the return value.
 */
#include "lobby/chatlog.h"
#include "tests/support/testutil.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class ChatLog : public ::testing::Test {
protected:
    // LogLine returns false without this folder.
    void SetUp() override { QDir(folder.path()).mkpath(QStringLiteral("logs")); }
    testutil::TempProgramFolder folder;
    // Two seconds before midnight, so two steps of one second cross into the next day's file.
    platform::FakeClockGuard clock{QDateTime(QDate(2026, 3, 7), QTime(23, 59, 58))};
};

}  // namespace

TEST_F(ChatLog, LinesGoToTheDaysFileOfTheirLogWithTheTime)
{
    EXPECT_TRUE(LogLine(QStringLiteral(">> LOGIN"), QStringLiteral("mainchat")));
    clock->advance(1000);
    EXPECT_TRUE(LogLine(QStringLiteral("bob>> hi caf\u00e9 \u20ac5"), QStringLiteral("mainchat")));
    EXPECT_TRUE(LogLine(QString(), QStringLiteral("mainchat")));
    EXPECT_TRUE(LogLine(QStringLiteral("staff line"), QStringLiteral("adminchat")));
    // The file is in the single-byte code page, with \xe9 for e-acute and \x80 for the euro sign.
    // The literal is split because the 5 would otherwise be read as part of the hex escape.
    EXPECT_EQ(folder.read(QStringLiteral("logs/mainchat_03-07-2026.log")),
              QByteArray("(23:59:58) >> LOGIN\r\n"
                         "(23:59:59) bob>> hi caf\xe9 \x80"
                         "5\r\n"
                         "(23:59:59) \r\n"));
    EXPECT_EQ(folder.read(QStringLiteral("logs/adminchat_03-07-2026.log")), "(23:59:59) staff line\r\n");

    // Just after midnight: the next day's file.
    clock->advance(1000);
    EXPECT_TRUE(LogLine(QStringLiteral("later"), QStringLiteral("mainchat")));
    EXPECT_EQ(folder.read(QStringLiteral("logs/mainchat_03-08-2026.log")), "(00:00:00) later\r\n");
    EXPECT_EQ(ChatLogPath(QStringLiteral("mainchat"), QDateTime(QDate(2026, 11, 23), QTime(1, 2, 3))),
              folder.path() + "/logs/mainchat_11-23-2026.log");
}

TEST_F(ChatLog, ALogThatCannotBeWrittenIsSkippedQuietly)
{
    platform::DialogRecorder boxes;
    platform::resetProgramEnded();
    // No "logs" folder, and a log whose file is a folder.
    QDir(folder.path() + "/logs").removeRecursively();
    EXPECT_FALSE(LogLine(QStringLiteral("x"), QStringLiteral("mainchat")));
    // This also brings the "logs" folder back, so only the mainchat file is blocked.
    QDir(folder.path()).mkpath(QStringLiteral("logs/mainchat_03-07-2026.log"));
    EXPECT_FALSE(LogLine(QStringLiteral("x"), QStringLiteral("mainchat")));
    EXPECT_TRUE(boxes.records().empty());
    EXPECT_FALSE(platform::programEnded());
    // Other logs go on.
    EXPECT_TRUE(LogLine(QStringLiteral("y"), QStringLiteral("adminchat")));
}
