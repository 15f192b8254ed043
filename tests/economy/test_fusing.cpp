// Fusing against a scripted server: the owned copies listed one entry each
// (reserved cards left out), at most nine chosen, the request line, a stone
// and a card as results under the animation, a refusal, a reply after the
// window closed, and a window opened again.
#include "tests/economy/rewards_fixture.h"

#include "platform/listbox.h"

#include <QMovie>

using frmcontest::ServeLines;

namespace {

// Every test starts from the same stored cards, and the expected counts below all follow from
// them: 3 Cinder Newt and 8 Glimmer Ooze can be listed, 11 entries in all. Changing a number here
// changes those sums.
class Fusing : public rewardstest::RewardsTest {
protected:
    void SetUp() override
    {
        RewardsTest::SetUp();
        StoreCard(QStringLiteral("Cinder Newt"), 3, 1);
        // Two copies are stored under this name, yet no test expects to see it: it stands for the
        // reserved cards that must stay out of the list.
        StoreCard(QStringLiteral("xxxxxx"), 2, 1);
        // Known but with zero copies, so it is absent at first and can only enter the own list as
        // a fusing result.
        StoreCard(QStringLiteral("Brine Wisp"), 0, 1);
        StoreCard(QStringLiteral("Glimmer Ooze"), 8, 3);
    }

    // Goes through the menu item rather than creating the window directly, so the menu's own
    // handling is tested too. Calling it while the window is loaded is allowed; the last test
    // relies on that.
    frmcardmod &open()
    {
        menu();  // the menu window and its items
        Forms::get<frmmenu>().mnufusecards->trigger();
        frmcardmod *window = Forms::loaded<frmcardmod>();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Selects the first entry equal to text and clicks add (list 0) or
    // remove (list 1).
    static void move(frmcardmod &w, int from, const QString &text)
    {
        // List 0 holds the own copies still free, list 1 the chosen ones. Copies of one card are
        // equal entries, so taking the first match is enough.
        platform::ListBox *list = w.lstcards[from];
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
        from == 0 ? w.imgadd_Click() : w.imgremove_Click();
    }
};

TEST_F(Fusing, OwnCopiesAreListedOneEntryEachWithoutReservedOrMissingCards)
{
    frmcardmod &w = open();
    EXPECT_TRUE(w.isVisible());
    QStringList expected{"Cinder Newt", "Cinder Newt", "Cinder Newt"};
    for (int i = 0; i < 8; ++i)
        expected << "Glimmer Ooze";
    EXPECT_EQ(frmcardmod::Entries(w.lstcards[0]), expected);
    EXPECT_TRUE(frmcardmod::Entries(w.lstcards[1]).isEmpty());
}

TEST_F(Fusing, NineCopiesAtMostAndTheLineNamesEachCopyInOrder)
{
    frmcardmod &w = open();
    // Clicked before anything is chosen, so any line seen here would be an empty request.
    w.imgokay_Click();
    EXPECT_TRUE(linesUntilQuiet().isEmpty()) << "nothing chosen, nothing sent";

    // Ten adds are tried: 2 Cinder Newt and 7 Glimmer Ooze fill the nine places, and the eighth
    // Ooze stays behind. Of 11 copies, 1 Newt and 1 Ooze remain.
    move(w, 0, "Cinder Newt");
    move(w, 0, "Cinder Newt");
    for (int i = 0; i < 8; ++i)
        move(w, 0, "Glimmer Ooze");
    EXPECT_EQ(w.lstcards[1]->count(), 9) << "the tenth add does nothing";
    EXPECT_EQ(w.lstcards[0]->count(), 2);
    move(w, 1, "Glimmer Ooze");
    EXPECT_EQ(w.lstcards[1]->count(), 8);
    EXPECT_EQ(w.lstcards[0]->count(), 3);

    w.imgokay_Click();
    // After one Ooze went back, 2 Newts and 6 Oozes are sent, a name for each copy and not a
    // count. Blanks inside a name travel as %20, because a plain blank separates the names.
    EXPECT_TRUE(server.expectLine(QStringLiteral(
        "FUSE Cinder%20Newt Cinder%20Newt Glimmer%20Ooze Glimmer%20Ooze Glimmer%20Ooze Glimmer%20Ooze "
        "Glimmer%20Ooze Glimmer%20Ooze")));
    EXPECT_FALSE(w.imgokay->isEnabled()) << "waiting for the answer";
}

TEST_F(Fusing, RefusalGivesEveryChosenCopyBack)
{
    frmcardmod &w = open();
    move(w, 0, "Cinder Newt");
    move(w, 0, "Glimmer Ooze");
    w.imgokay_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("FUSE Cinder%20Newt Glimmer%20Ooze")));

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("NOFUSE")}));
    EXPECT_TRUE(w.imgokay->isEnabled());
    EXPECT_EQ(w.lstcards[1]->count(), 0);
    // The 9 copies left plus the 2 given back make the full 11 again.
    EXPECT_EQ(w.lstcards[0]->count(), 11);
    EXPECT_TRUE(played(sndDenied));
}

TEST_F(Fusing, StonesAndCardsAreShownUnderTheAnimation)
{
    struct Row {
        const char *result;
        bool stone;
    };
    // Compared exactly: "cardshop" is a card's name.
    const Row rows[] = {{"Cardshop", true}, {"Brine%20Wisp", false}, {"cardshop", false}};
    frmcardmod &w = open();
    // One window serves all rows, each using up one of the eight Oozes. The button must therefore
    // be enabled again after each answer, or the next row could send nothing.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.result);
        move(w, 0, "Glimmer Ooze");
        w.imgokay_Click();
        ASSERT_TRUE(server.nextLine().startsWith("FUSE "));
        // Counted after the move, so the spent copy is already out. The list goes 11 to 10 and
        // stays 10 for the stone, then 9 to 10 for each of the two cards.
        const int own = w.lstcards[0]->count();
        w.imgcardwon->clear();
        ASSERT_TRUE(ServeLines(server, {QStringLiteral("FUSE ") + QLatin1String(row.result)}));
        EXPECT_EQ(w.lstcards[1]->count(), 0) << "the chosen copies are gone";
        EXPECT_TRUE(w.imgokay->isEnabled());
        EXPECT_EQ(w.lstcards[0]->count(), row.stone ? own : own + 1) << "a card joins the own list";
        EXPECT_EQ(frmcardmod::StonePicture(QString(QLatin1String(row.result))).isEmpty(), !row.stone);
        // The movie is valid only where its animation could be loaded; without it the results are
        // still checked.
        if (w.movie->isValid()) {
            EXPECT_EQ(w.movie->state(), QMovie::Running);
        }
    }
    EXPECT_TRUE(frmcardmod::Entries(w.lstcards[0]).contains("Brine Wisp"));
    EXPECT_EQ(boxes.records().size(), 1u) << "the card \"cardshop\" has no picture: told once";
}

TEST_F(Fusing, TheAnimationIsHiddenWhenItsRunsEnd)
{
    frmcardmod &w = open();
    if (!w.movie->isValid())
        GTEST_SKIP() << "no fusing animation drawn by the build";
    // QMovie reports -1 for an endless movie, which never emits finished().
    EXPECT_GT(w.movie->loopCount(), 0) << "a finite run: its end is signalled";
    move(w, 0, "Glimmer Ooze");
    w.imgokay_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("FUSE Glimmer%20Ooze")));
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("FUSE Cardshop")}));
    EXPECT_TRUE(w.AniGIF->isVisible()) << "over the result while it plays";
    // Waits on the condition instead of a fixed time, so the length of the animation is not built
    // into the test.
    EXPECT_TRUE(testutil::waitUntil([&] { return !w.AniGIF->isVisible(); }, 20000));
    EXPECT_FALSE(w.imgcardwon->pixmap().isNull()) << "the red stone uncovered";
}

TEST_F(Fusing, AReplyAfterTheWindowClosedIsIgnoredWithoutAGhostWindow)
{
    frmcardmod &w = open();
    move(w, 0, "Cinder Newt");
    w.imgokay_Click();
    ASSERT_TRUE(server.expectLine(QStringLiteral("FUSE Cinder%20Newt")));
    // Closing unloads the window, so w must not be used from here on.
    w.imgcancel_Click();
    ASSERT_FALSE(Forms::isLoaded<frmcardmod>());
    // Both kinds of answer are sent, since either could load the window again by touching it, and
    // the refusal could also play its sound.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("FUSE Brine%20Wisp"), QStringLiteral("NOFUSE")}));
    EXPECT_FALSE(Forms::isLoaded<frmcardmod>());
    EXPECT_FALSE(played(sndDenied));
}

TEST_F(Fusing, OpeningAgainNeverListsACopyInBothLists)
{
    frmcardmod &w = open();
    move(w, 0, "Cinder Newt");
    move(w, 0, "Cinder Newt");
    // Opened a second time without closing, with two copies still chosen. Refilling the own list
    // from the stored cards alone would show 3 Newts there, 5 in both lists together.
    open();
    EXPECT_EQ(frmcardmod::Entries(w.lstcards[1]), QStringList({"Cinder Newt", "Cinder Newt"})) << "kept";
    EXPECT_EQ(frmcardmod::Entries(w.lstcards[0]).count("Cinder Newt"), 1) << "three owned, two chosen";
}

}  // namespace
