// The lottery against a scripted server: the window opened by the state the
// server sends, the typed amount kept within the GP shown, the entry line
// at and below the least amount, an amount that would add fields, and the
// draw and winner notices.
#include "tests/economy/rewards_fixture.h"

#include <QLineEdit>

using frmcontest::ServeLines;

namespace {

class Lottery : public rewardstest::RewardsTest {
protected:
    frmlottery &openWithGp(const char *gp)
    {
        menu().mnulottery->trigger();
        EXPECT_TRUE(server.expectLine(QStringLiteral("LOTTERYDATA 0")));
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("LOTTERYDATA 5200 2026-01-06 ") + QLatin1String(gp)}));
        frmlottery *window = Forms::loaded<frmlottery>();
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

TEST_F(Lottery, TheServersStateOpensTheWindowAndSetsTheLobbysGp)
{
    lobby->lblgp->setText(QStringLiteral("10"));
    frmlottery &w = openWithGp("730");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "GP Lottery/Raffle");
    EXPECT_EQ(w.lblpot->text(), "5200");
    EXPECT_EQ(w.lbldate->text(), "2026-01-06");
    EXPECT_EQ(w.lblgp->text(), "730");
    EXPECT_EQ(w.txtgp->text(), "730");
    EXPECT_EQ(lobby->lblgp->text(), "730");
}

TEST_F(Lottery, TypingStaysWithinTheGpShown)
{
    frmlottery &w = openWithGp("730");
    const struct {
        const char *typed;
        const char *kept;
    } rows[] = {{"100", "100"}, {"731", "730"}, {"-5", "0"}, {"abc", "abc"}, {"60.5", "60.5"}};
    for (const auto &row : rows) {
        w.txtgp->setText(QLatin1String(row.typed));
        EXPECT_EQ(w.txtgp->text(), row.kept) << row.typed;
        EXPECT_EQ(w.lblgp->text(), "730") << "the GP shown never changes";
    }
}

TEST_F(Lottery, AGpBelowZeroKeepsTheBoxAtZero)
{
    // A good state first, then GP below zero: the box settles at "0" (its
    // two corrections once undid each other until the stack ran out).
    openWithGp("730");
    const struct {
        const char *line;
        const char *gp;
    } rows[] = {
        {"LOTTERYDATA 5000 12/24/2026 -5", "-5"},
        {"LOTTERYDATA -1 -1 -1 -1 -1 -1", "-1"},
        {"LOTTERYDATA 5000 12/24/2026 -0.5", "-0.5"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_TRUE(ServeLines(server, {QLatin1String(row.line)}));
        frmlottery *w = Forms::loaded<frmlottery>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblgp->text(), row.gp);
        EXPECT_EQ(w->txtgp->text(), "0");
        for (const char *typed : {"25", "-3", "0"}) {
            w->txtgp->setText(QLatin1String(typed));
            EXPECT_EQ(w->txtgp->text(), "0") << typed;
        }
        w->cmdsubmit_Click();
        EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "nothing to put in";
    }
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(Lottery, AmountsFromFiftyAreSentAsTypedAndSmallerOnesNoticed)
{
    const struct {
        const char *typed;
        const char *sent;  // nullptr: nothing sent
        bool notice;
    } rows[] = {
        {"49", nullptr, true},
        {"49.5", "LOTTERYDATA 1 49.5", false},  // rounds to 50 for the checks
        {"50", "LOTTERYDATA 1 50", false},
        {"50.5", "LOTTERYDATA 1 50.5", false},
        {"60 7", nullptr, false},    // a blank would add a field
        {"60\t", nullptr, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        lobby->chatin->setText(QString());
        frmlottery &w = openWithGp("730");
        w.txtgp->setText(QLatin1String(row.typed));
        w.cmdsubmit_Click();
        if (row.sent) {
            EXPECT_TRUE(server.expectLine(QLatin1String(row.sent)));
            EXPECT_FALSE(Forms::isLoaded<frmlottery>());
        } else {
            EXPECT_TRUE(linesUntilQuiet().isEmpty());
            EXPECT_TRUE(Forms::isLoaded<frmlottery>()) << "the window stays";
        }
        EXPECT_EQ(chat().contains("Not enough GP, must be greater than 50GP"), row.notice);
        Forms::unload<frmlottery>();
    }
}

TEST_F(Lottery, DrawAndWinnerAreLobbyNoticesThatOpenNoWindow)
{
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("LOTTERYDATA Y"), QStringLiteral("LOTTERYDATA X bob 5200")}));
    EXPECT_TRUE(chat().contains("Please wait, finding lottery winner.  Server may lag momentarily"));
    EXPECT_TRUE(chat().contains("bob won 5200GP in yesterday's lottery.  Congrats!"));
    EXPECT_FALSE(Forms::isLoaded<frmlottery>());
}

TEST_F(Lottery, ExitSendsNothing)
{
    frmlottery &w = openWithGp("730");
    w.cmdexit_Click();
    EXPECT_FALSE(Forms::isLoaded<frmlottery>());
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
}

}  // namespace
