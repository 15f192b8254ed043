// SP exchange against a scripted server: each limit met and missed, the
// box asked again until an answer fits or is "NA", the SP figure lowered at
// once and set again by SPADD.
#include "tests/economy/amountanswers.h"
#include "tests/economy/rewards_fixture.h"

using frmcontest::ServeLines;
using frmcontest::Typed;

namespace {

// A test sets the lobby's SP label, queues typed answers, triggers a menu item and compares the
// line sent, the boxes recorded and the label afterwards. The label is both the starting balance
// and the result.
class SpExchange : public rewardstest::RewardsTest {
protected:
    void setLeastForGp(const char *value)
    {
        folder.write("data.ini", QByteArray("[Variables]\r\nSP-GP=") + value + "\r\n");
    }
    // Answers are used up in order, one a box, so a list has to end with one that stops the
    // asking: an amount that fits, or NA.
    void answer(std::initializer_list<const char *> typed)
    {
        for (const char *t : typed)
            boxes.queue(Typed(QLatin1String(t)));
    }
};

TEST_F(SpExchange, ToTokensNeedsFifteenHundredAndSendsTheAnswerAsTyped)
{
    lobby->lblsp->setText(QStringLiteral("1499"));
    menu().mnuextokens->trigger();
    EXPECT_TRUE(chat().contains("You need at least 1500 SP to exchange SP for tokens."));
    EXPECT_TRUE(boxes.records().empty()) << "no box below the limit";

    lobby->lblsp->setText(QStringLiteral("1500"));
    // Below the least, above the SP, "na" (a number 0): asked again each time.
    answer({"1499", "1501", "na", "1500"});
    // Only 1500 is neither below the least of 1500 nor above the 1500 SP held. Lower-case na does
    // not cancel as NA does, which makes four boxes.
    menu().mnuextokens->trigger();
    EXPECT_TRUE(server.expectLine(QStringLiteral("EXCHANGETOKEN 1500")));
    EXPECT_EQ(boxes.records().size(), 4u);
    EXPECT_EQ(boxes.records()[0].title, "SP Transfer");
    EXPECT_EQ(boxes.records()[0].text, "How many SP do you want to exchange? Type NA to cancel.");
    // 1500 - 1500 = 0, shown before the server has answered anything.
    EXPECT_EQ(lobby->lblsp->text(), "0");
}

TEST_F(SpExchange, ToGpReadsItsLeastAmountAnewAndLowersTheFigureByTheAmount)
{
    // Stored while the lobby is already up, so the least amount has to be read when the item is
    // triggered.
    setLeastForGp("100");
    lobby->lblsp->setText(QStringLiteral("99"));
    menu().mnuexgp->trigger();
    EXPECT_TRUE(chat().contains("You do not have enough SP for this exchange."));

    lobby->lblsp->setText(QStringLiteral("250"));
    // 99 is under the least of 100 and is asked again; 120.5 passes and leaves 250 - 120.5 =
    // 129.5.
    answer({"99", "120.5"});
    menu().mnuexgp->trigger();
    EXPECT_TRUE(server.expectLine(QStringLiteral("EXCHANGEGP 120.5")));
    EXPECT_EQ(lobby->lblsp->text(), "129.5") << "the fraction counts too";

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("SPADD 250")}));
    EXPECT_EQ(lobby->lblsp->text(), "250") << "replaced, not added";
}

TEST_F(SpExchange, CancelGivesUpAndNoLeastAmountStoredStillNeedsAnAmount)
{
    lobby->lblsp->setText(QStringLiteral("3000"));
    // Cancel (an empty answer) in either box: no exchange, asked no more.
    for (QAction *item : {menu().mnuexgp, menu().mnuextokens}) {
        SCOPED_TRACE(item->text().toStdString());
        // Each item gets its own recorder, so the count of one box belongs to this item alone.
        economytest::AmountAnswers answers({""});
        item->trigger();
        EXPECT_EQ(answers.records().size(), 1u);
    }
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "nothing sent";
    // With no least amount stored, nothing is still no amount.
    economytest::AmountAnswers answers({"0", "na", "50"});
    // 0 and na are refused even without a least amount, then 50 passes: three boxes, and 3000 - 50
    // = 2950.
    menu().mnuexgp->trigger();
    EXPECT_TRUE(server.expectLine(QStringLiteral("EXCHANGEGP 50")));
    EXPECT_EQ(answers.records().size(), 3u);
    EXPECT_EQ(lobby->lblsp->text(), "2950");
}

TEST_F(SpExchange, ARefusedAmountIsAskedAgainWithTheReason)
{
    setLeastForGp("100");
    lobby->lblsp->setText(QStringLiteral("250"));
    const struct {
        const char *typed;
        QString reason;
    } rows[] = {
        {"99", "The least amount is 100 SP."},
        {"251", "You have only 250 SP."},
        {"120 GP", "Type the amount as one number, without blanks."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        // Emptied for each row, so that record 0 is the first prompt and record 1 the repeated
        // one.
        boxes.clear();
        answer({row.typed, "NA"});
        menu().mnuexgp->trigger();
        ASSERT_EQ(boxes.records().size(), 2u);
        EXPECT_EQ(boxes.records()[1].text, row.reason + "\n" + boxes.records()[0].text);
        EXPECT_EQ(boxes.records()[1].defaultText, row.typed) << "the refused answer, to be corrected";
        EXPECT_EQ(boxes.records()[1].title, "SP Transfer");
    }
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    // None of the refused amounts may have lowered the figure, which also lets every row start
    // from 250.
    EXPECT_EQ(lobby->lblsp->text(), "250");
}

TEST_F(SpExchange, NaDropsTheExchangeAndAnAmountThatWouldAddFieldsIsAskedAgain)
{
    lobby->lblsp->setText(QStringLiteral("3000"));
    // With 3000 SP held, 1500 alone would pass, so it is the blank and the control character that
    // get these answers refused.
    answer({"1500 GP", "1500\x01", "NA"});
    menu().mnuextokens->trigger();
    EXPECT_EQ(boxes.records().size(), 3u);
    EXPECT_TRUE(linesUntilQuiet().isEmpty());
    EXPECT_EQ(lobby->lblsp->text(), "3000");
}

}  // namespace
