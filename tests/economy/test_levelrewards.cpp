// Level-up rewards against a scripted server: the level reached in the
// lobby and its button, the window it opens, each of the three rewards with
// its request and reply, and replies after the window closed.
#include "tests/economy/rewards_fixture.h"

#include <QLabel>

using frmcontest::ServeLines;

namespace {

// Each test reaches the window as a player does: a LEVELUP line first, then the lobby's button.
// The helper returns a reference that holds only until the window is closed, so a test that opens
// the window again has to fetch it anew.
class LevelRewards : public rewardstest::RewardsTest {
protected:
    // LEVELUP, then the lobby's button clicked: the window open.
    frmlevelup &levelUpAndOpen()
    {
        // The fields are the level reached, the experience and the experience for the next level.
        // EXPECT is used because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(ServeLines(server, {QStringLiteral("LEVELUP 4 1200 1600")}));
        emit lobby->imglevelup->Click();
        frmlevelup *window = Forms::loaded<frmlevelup>();
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

TEST_F(LevelRewards, LevelUpShowsTheFiguresAndTheButtonWhichOpensTheWindow)
{
    // This click has to come before the first LEVELUP, while no reward waits.
    emit lobby->imglevelup->Click();
    EXPECT_FALSE(Forms::isLoaded<frmlevelup>()) << "nothing waits before a LEVELUP";

    frmlevelup &window = levelUpAndOpen();
    EXPECT_EQ(lobby->lbllevel->text(), "4");
    EXPECT_EQ(lobby->lblexp->text(), "1200");
    EXPECT_EQ(lobby->lblnextlvl->text(), "1600");
    EXPECT_FALSE(lobby->imglevelup->isHidden());
    EXPECT_TRUE(lobby->imglevelup->isEnabled());
    EXPECT_EQ(lobby->imglevelup->toolTip(), "Level Up!");
    EXPECT_FALSE(lobby->imglevelup->pixmap().isNull());
    EXPECT_TRUE(played(sndLevel));

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Corvanth - Level Up");
    EXPECT_EQ(window.lbllevel->text(), "4");
    EXPECT_EQ(window.lblexp->text(), "1200");
    // In this window lbllevelup carries the next level's figure, the one the lobby shows in
    // lblnextlvl.
    EXPECT_EQ(window.lbllevelup->text(), "1600");
    EXPECT_TRUE(window.lbldetails->text().startsWith("Because you leveled up"));

    // Closed without a choice: the reward still waits.
    window.lblexit_Click();
    // Closing takes effect at once here, without a wait, so window must not be used from this
    // point on.
    EXPECT_FALSE(Forms::isLoaded<frmlevelup>());
    EXPECT_EQ(lobby->imglevelup->toolTip(), "Level Up!");
    // No second LEVELUP was sent, so the window opens on the reward that was left waiting.
    emit lobby->imglevelup->Click();
    EXPECT_TRUE(Forms::isLoaded<frmlevelup>());
}

TEST_F(LevelRewards, EachRewardIsAskedOnceAndShownWhenItComes)
{
    // Pointers to members let one loop drive all three rewards: click names the handler to call
    // and shownIn the label that takes the reply.
    struct Row {
        const char *name;
        void (frmlevelup::*click)();
        const char *request;
        const char *reply;
        QLabel *frmlevelup::*shownIn;  // nullptr: the card picture
    };
    // Request and reply words differ: LEVELTOKENS is answered by LEVELTOKEN, LEVELGAMBLE by
    // GAMBLECARD, while LEVELGP serves both ways. The %20 keeps a card name of two words in one
    // field.
    const Row rows[] = {
        {"tokens", &frmlevelup::imgtokens_Click, "LEVELTOKENS", "LEVELTOKEN 7", &frmlevelup::lbltokens},
        {"gp", &frmlevelup::imggp_Click, "LEVELGP", "LEVELGP 400", &frmlevelup::lblgp},
        {"gamble", &frmlevelup::imggamble_Click, "LEVELGAMBLE", "GAMBLECARD Brine%20Wisp", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Taken before the level-up, so the comparison below covers the whole round, request and
        // reply included.
        const QString gp = lobby->lblgp->text(), tokens = lobby->lbltokens->text();
        // Each round needs a LEVELUP of its own, since the choice of the round before hid and
        // disabled the lobby's button.
        frmlevelup &window = levelUpAndOpen();
        (window.*row.click)();
        EXPECT_TRUE(server.expectLine(QLatin1String(row.request)));
        // All three go off, not just the one clicked, and they do so before any reply is served.
        for (ClickLabel *choice : {window.imggamble, window.imggp, window.imgtokens})
            EXPECT_FALSE(choice->isEnabled()) << "one choice a level";
        EXPECT_TRUE(lobby->imglevelup->isHidden());
        EXPECT_FALSE(lobby->imglevelup->isEnabled());
        EXPECT_TRUE(lobby->imglevelup->toolTip().isEmpty());

        ASSERT_TRUE(ServeLines(server, {QLatin1String(row.reply)}));
        // section(' ', 1) is all that follows the first blank, so "LEVELGP 400" must show as
        // "400".
        if (row.shownIn)
            EXPECT_EQ((window.*row.shownIn)->text(), QString(QLatin1String(row.reply)).section(' ', 1));
        else
            EXPECT_FALSE(window.imgcard->pixmap().isNull());
        EXPECT_EQ(lobby->lblgp->text(), gp) << "the lobby's figures wait for the server's own words";
        EXPECT_EQ(lobby->lbltokens->text(), tokens);
        // The card won belongs in the level-up window itself; the separate gamble window must stay
        // unloaded.
        EXPECT_FALSE(Forms::isLoaded<frmgamble>());
        window.lblexit_Click();
    }
}

TEST_F(LevelRewards, RepliesAfterTheWindowClosedChangeNothing)
{
    frmlevelup &window = levelUpAndOpen();
    window.imggp_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("LEVELGP")));
    window.lblexit_Click();
    // The first line answers the request made above, the second answers nothing that was asked.
    // Neither may load the window again.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("LEVELGP 400"), QStringLiteral("LEVELTOKEN 3")}));
    EXPECT_FALSE(Forms::isLoaded<frmlevelup>()) << "no window opened by a reply";
}

TEST_F(LevelRewards, ALevelUpWhileTheChosenWindowIsOpenKeepsItsChoicesOff)
{
    frmlevelup &window = levelUpAndOpen();
    window.imgtokens_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("LEVELTOKENS")));
    // This level-up arrives while the window still shows the choice already made for level 4. It
    // brings back the lobby's button, but the open window must not offer a second choice.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("LEVELUP 5 1600 2000")}));
    EXPECT_FALSE(lobby->imglevelup->isHidden()) << "the button is back";
    EXPECT_FALSE(window.imggp->isEnabled()) << "until the window is opened anew";
    window.lblexit_Click();
    emit lobby->imglevelup->Click();
    // The window is looked up again because the earlier reference belongs to the one just closed.
    ASSERT_NE(Forms::loaded<frmlevelup>(), nullptr);
    EXPECT_TRUE(Forms::loaded<frmlevelup>()->imggp->isEnabled());
}

}  // namespace
