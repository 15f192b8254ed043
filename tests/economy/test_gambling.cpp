// Gambling and enchanting against a scripted server: the menu items' lines,
// the card shown under the running animation with its notice, the
// enchanting item switched by the server, and a gamble won through the
// level-up window.
#include "tests/economy/rewards_fixture.h"

#include <QMovie>

using frmcontest::ServeLines;

namespace {

// Adds nothing to the shared fixture and stores no cards of its own; it only gives these tests a
// suite name.
class Gambling : public rewardstest::RewardsTest {};

TEST_F(Gambling, GambleShowsTheCardUnderTheAnimationThenTheNotice)
{
    menu().mnugamble->trigger();
    ASSERT_TRUE(server.expectLine(QStringLiteral("GAMBLECARD")));

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD Cinder%20Newt")}));
    frmgamble *window = Forms::loaded<frmgamble>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Card Gamble");
    // Checked before the clock moves: the picture is there at once, and only the animation and the
    // notice wait.
    EXPECT_FALSE(window->imgcardwon->pixmap().isNull()) << "the card's blue picture";
    // The card stands alone for two seconds, then the animation and the notice.
    clock->advance(1990);
    EXPECT_FALSE(chat().contains("Cinder Newt"));
    clock->advance(10);
    EXPECT_TRUE(chat().contains("You got a(n) Cinder Newt at")) << chat().toStdString();
    EXPECT_TRUE(chat().contains("gamble"));
    if (window->movie->isValid()) {
        EXPECT_EQ(window->movie->state(), QMovie::Running) << "started after the wait";
    }
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(Gambling, EnchantingIsSwitchedByTheServerAndReusesTheGambleWindow)
{
    // The item is followed through a whole round: off at first, on with the server's ENCHANT,
    // still on after the request is sent, and off once the enchanted card has been shown. The same
    // word goes both ways, as permission from the server and as request from the client.
    QAction *item = menu().mnuenchant;
    EXPECT_FALSE(item->isEnabled()) << "off until the server allows it";

    ASSERT_TRUE(ServeLines(server, {QStringLiteral("ENCHANT")}));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(chat().contains("Card enchanting enabled"));
    item->trigger();
    ASSERT_TRUE(server.expectLine(QStringLiteral("ENCHANT")));
    EXPECT_TRUE(item->isEnabled()) << "sending leaves the item as it is";

    // A gamble result is on show when the enchanted card comes.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD Cinder%20Newt")}));
    frmgamble *window = Forms::loaded<frmgamble>();
    ASSERT_NE(window, nullptr);
    // Emptied so that the picture found below can only come from the enchanted card, not from the
    // gamble before it.
    window->imgcardwon->clear();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("ENCHANTEDCARD Brine%20Wisp")}));
    clock->advance(2000);
    // The same pointer shows that no second window was made; only its title and contents changed.
    EXPECT_EQ(Forms::loaded<frmgamble>(), window) << "the open window is reused";
    EXPECT_EQ(window->windowTitle(), "Card Enchantment");
    EXPECT_FALSE(window->imgcardwon->pixmap().isNull());
    EXPECT_TRUE(chat().contains("You got a(n) Brine Wisp at"));
    EXPECT_TRUE(chat().contains("Enchant"));
    EXPECT_FALSE(item->isEnabled());
    if (window->movie->isValid()) {
        EXPECT_EQ(window->movie->state(), QMovie::Running) << "started again";
    }
}

TEST_F(Gambling, AGambleWonAsALevelRewardShowsInTheLevelUpWindowOnly)
{
    // The level-up window has to be loaded and shown before the result comes, as that decides
    // where the card goes.
    frmlevelup &levelup = Forms::get<frmlevelup>();
    levelup.show();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD Glimmer%20Ooze")}));
    EXPECT_FALSE(levelup.imgcard->pixmap().isNull());
    EXPECT_FALSE(Forms::isLoaded<frmgamble>()) << "no gamble window";
    // Found without advancing the clock: on this way the notice does not wait two seconds as it
    // does with the gamble window.
    EXPECT_TRUE(chat().contains("You got a(n) Glimmer Ooze at")) << "the notice all the same";

    // Closed, the next result opens the gamble window instead.
    Forms::unload<frmlevelup>();
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD Cinder%20Newt")}));
    EXPECT_TRUE(Forms::isLoaded<frmgamble>());
}

TEST_F(Gambling, ACardWithoutAPictureIsToldOnceAndStillNoticed)
{
    // The second result comes while the first still waits for its notice, so this also checks that
    // a replaced card is not lost from the chat.
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD Unknown%20Beast"),
                                    QStringLiteral("GAMBLECARD Other%20Beast")}));
    clock->advance(2000);
    EXPECT_EQ(boxes.records().size(), 1u) << "one box a session";
    EXPECT_TRUE(chat().contains("You got a(n) Unknown Beast at"));
    EXPECT_TRUE(chat().contains("You got a(n) Other Beast at"));
    ASSERT_NE(Forms::loaded<frmgamble>(), nullptr);
    EXPECT_TRUE(Forms::loaded<frmgamble>()->imgcardwon->pixmap().isNull());
}

TEST_F(Gambling, ClosingUnloadsTheWindowWhileItsAnimationRuns)
{
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD Cinder%20Newt")}));
    frmgamble *window = Forms::loaded<frmgamble>();
    ASSERT_NE(window, nullptr);
    // The window is unloaded by this call, so the pointer is dead afterwards; what follows asks
    // only Forms and the session.
    window->trigger_cancel_Click();
    EXPECT_FALSE(Forms::isLoaded<frmgamble>());
    EXPECT_TRUE(stillAnswers());
}

TEST_F(Gambling, ClosedBeforeItsAnimationTheCardIsStillNoticedOnce)
{
    ASSERT_TRUE(ServeLines(server, {QStringLiteral("GAMBLECARD Cinder%20Newt")}));
    ASSERT_NE(Forms::loaded<frmgamble>(), nullptr);
    Forms::loaded<frmgamble>()->trigger_cancel_Click();
    // Closing gives the notice at once, before the clock moves. The 5000 ms that follow run well
    // past the two-second wait, so a timer left pending would show as a second notice.
    EXPECT_TRUE(chat().contains("You got a(n) Cinder Newt at"));
    clock->advance(5000);
    EXPECT_EQ(chat().count("Cinder Newt"), 1);
}

TEST_F(Gambling, AStreamOfResultsHoldsNoLineBehindItsWait)
{
    // A hundred results and a PING: on the session's clock the PING is
    // answered at once, the window shows the last card, and every card gets
    // its notice, the last one after its two seconds.
    QStringList lines;
    // Odd numbers are gambles and even ones enchantments, so the two kinds keep replacing each
    // other in one window. Card100 is even, which is why the title at the end is "Card
    // Enchantment".
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral("%1 Card%2").arg(i % 2 ? "GAMBLECARD" : "ENCHANTEDCARD").arg(i);
    const qint64 start = clock->steadyMs();
    ASSERT_TRUE(ServeLines(server, lines));
    const qint64 waited = clock->steadyMs() - start;
    RecordProperty("session_ms_to_ping", QString::number(waited).toStdString());
    // The limit is a single wait. Sitting out two seconds for each of the 100 results would take
    // 200000 ms before the PING was reached.
    EXPECT_LT(waited, 2000) << "the PING waited " << waited << " ms of the session's time";
    frmgamble *window = Forms::loaded<frmgamble>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Card Enchantment");
    // Each new result brings out the notice of the one before it, so 99 are written and only
    // Card100 is still waiting.
    EXPECT_EQ(chat().count("You got a(n) Card"), 99);
    EXPECT_FALSE(chat().contains("Card100 at"));
    clock->advance(2000);
    EXPECT_TRUE(chat().contains("You got a(n) Card100 at"));
    // Counted again after the last wait: exactly one more, so none of the replaced cards is
    // announced a second time.
    EXPECT_EQ(chat().count("You got a(n) Card"), 100);
    EXPECT_EQ(boxes.records().size(), 1u) << "the missing pictures, once";
}

}  // namespace
