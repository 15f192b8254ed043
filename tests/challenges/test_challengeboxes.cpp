// The waiting box's withdrawal over a scripted server, and the rules box.
#include "challenges/frmchallengewaiting.h"
#include "challenges/frmrulesbox.h"
#include "challenges/rules.h"

#include "core/frmmenu.h"
#include "core/syshelpers.h"
#include "tests/core/frmcon_fixture.h"

#include <gtest/gtest.h>

using testutil::waitUntil;

namespace {

// Gives the rows in display order, so one comparison against a QStringList checks the text, the
// order and the number of lines together; an empty list gives an empty QStringList.
QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

class ChallengeBoxes : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the files and forms of this
        // class exist only while it stands.
        FrmConTest::SetUp();
        gstrNick = QStringLiteral("alice");
        folder.write("config/alice.kvc", "[Options]\r\nSounds=1\r\n");
        folder.write("wavs/" + SoundFileName(sndCommand), "RIFF");
        gChallengeRuleSet = ChallengeRuleSet::cleared();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once, so any of these forms may still be open
        // here and must go before the next test.
        Forms::unload<frmchallengewaiting>();
        Forms::unload<frmrulesbox>();
        Forms::unload<frmmenu>();
        gChallengeRuleSet = ChallengeRuleSet();
        FrmConTest::TearDown();
    }

    testsupport::ScriptedServer server;
};

}  // namespace

TEST_F(ChallengeBoxes, CancelWithdrawsTheChallengeAndMarksIt)
{
    frmCon &con = connectTo(server);
    con.versus = QStringLiteral("Zed");
    con.creator = true;
    // An outgoing card-war challenge with Cairnfold rules left from before.
    SetLobbyActionsEnabled(0);
    // The values set here start away from what the checks after the cancel expect, for example -1
    // against 0, so those checks cannot pass merely because nothing was touched.
    gintCwMatch = -1;
    gstrCross = QStringLiteral("1");
    gstrWagerAmount = QStringLiteral("40");
    Forms::get<frmmenu>().mnurules->setEnabled(true);

    frmchallengewaiting &box = Forms::get<frmchallengewaiting>();
    box.show();
    EXPECT_EQ(box.windowTitle(), "Waiting for Reply");
    EXPECT_EQ(box.lblevent->text(), "Waiting on your opponent");
    // Raising the button's own signal also tests its connection to the handler, which a direct
    // call of cancel_Click would skip.
    emit box.cancel->Click();

    ASSERT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 Zed")));
    // The box may go only after the signal has returned, so its unloading is waited for. The later
    // checks depend on the withdrawal having finished.
    ASSERT_TRUE(waitUntil([] { return !Forms::isLoaded<frmchallengewaiting>(); }));
    EXPECT_EQ(gintBusy, 0) << "the lobby actions are back on";
    EXPECT_EQ(gintCwMatch, 0);
    EXPECT_EQ(gChallengeRuleSet, ChallengeRuleSet::cleared());
    EXPECT_FALSE(Forms::get<frmmenu>().mnurules->isEnabled());
    // A card-pick request for the withdrawn challenge must be refused, with
    // the opponent's name, until the next challenge.
    EXPECT_EQ(gintChallengeCancelled, 1);
    EXPECT_EQ(con.versus, "Zed");
    EXPECT_TRUE(boxes.records().empty()) << "a missing skin picture shows no box";
}

TEST_F(ChallengeBoxes, CancelWithoutAnOpponentLeavesTheLastFieldEmpty)
{
    connectTo(server);
    Forms::get<frmchallengewaiting>().cancel_Click();
    // The blank at the end belongs to the line: with no opponent set, the third field is still
    // there but empty.
    EXPECT_TRUE(server.expectLine(QStringLiteral("AUTODECLINE 12 ")));
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());
    EXPECT_EQ(gintChallengeCancelled, 1);
}

TEST_F(ChallengeBoxes, RulesBoxListsTheRulesFromThisClientsSide)
{
    frmCon &con = Forms::get<frmCon>();
    gstrSame = QStringLiteral("1");
    gstrStarter = QStringLiteral("1");
    // The starter value is relative to the challenge's creator: "1" reads "opponent" while creator
    // is not set on this client, and "you" once it is.
    gstrStarterValue = QStringLiteral("1");
    gstrMaxLevel = QStringLiteral("1");
    gstrMaxLevelValue = QStringLiteral("8");
    gstrTradeOne = QStringLiteral("1");

    frmrulesbox &box = Forms::get<frmrulesbox>();
    box.show();
    box.loadrules();
    EXPECT_EQ(listLines(box.lstgame), QStringList({"starter: opponent", "Same", "maxlvl: 8", "trade rule: one"}));

    con.creator = true;
    // Only creator has changed, so just the first line may differ. Lines appended instead of
    // replaced would make eight.
    box.loadrules();
    EXPECT_EQ(listLines(box.lstgame), QStringList({"starter: you", "Same", "maxlvl: 8", "trade rule: one"}))
        << "a second load replaces the lines";

    // Display only, yet white on black like every list of the program.
    EXPECT_FALSE(box.lstgame->isEnabled());
    // Qt paints a disabled widget from the palette's Disabled group, so the colours must be set
    // there; the Active group would not show.
    const QPalette p = box.lstgame->palette();
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), QColor(Qt::black));

    emit box.imgokay->Click();
    ASSERT_TRUE(waitUntil([] { return !Forms::isLoaded<frmrulesbox>(); }));
    EXPECT_TRUE(played(sndCommand));
}

TEST_F(ChallengeBoxes, SeeRulesOpensTheRulesBoxWithTheRulesAsTheyAreEachTime)
{
    Forms::get<frmCon>().creator = true;
    gstrSame = QStringLiteral("1");
    gstrTradeOne = QStringLiteral("1");
    frmmenu &menu = Forms::get<frmmenu>();
    // QAction::trigger does nothing on a disabled action, so without this the box would never
    // open.
    menu.mnurules->setEnabled(true);

    menu.mnurules->trigger();
    frmrulesbox *box = Forms::loaded<frmrulesbox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(listLines(box->lstgame), QStringList({"Same", "trade rule: one"}));
    EXPECT_TRUE(played(sndCommand));

    // Opened again while it is open: the lines are those of now, once each.
    gstrSame = QStringLiteral("0");
    // One rule goes off, one comes on and the trade rule stays. A stale list would still show
    // "Same", and an appended one would show the trade rule twice.
    gstrMaxLevel = QStringLiteral("1");
    gstrMaxLevelValue = QStringLiteral("5");
    menu.mnurules->trigger();
    // The same pointer means that the open box was reloaded, not that a second one was made.
    EXPECT_EQ(Forms::loaded<frmrulesbox>(), box);
    EXPECT_EQ(listLines(box->lstgame), QStringList({"maxlvl: 5", "trade rule: one"}));
    EXPECT_FALSE(box->isModal()) << "the match goes on while the rules are read";
}
