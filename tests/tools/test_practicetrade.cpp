// Two clients, each in its own process as on two machines, trading through
// the practice server: alice asks bob for a trade from the player list's
// menu, bob accepts in his challenge box, alice offers a copy of a card, both
// switch their ready lights on, and the server exchanges the card and closes
// both trade windows.
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "economy/frmtrading.h"
#include "lobby/frmchildchat.h"
#include "platform/program.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tests/tools/sidegame_client.h"

#include <QListWidget>
#include <QPointer>
#include <gtest/gtest.h>

using practicetest::ClickItem;
using practicetest::ClickOn;
using practicetest::SelectPlayer;

namespace {

class PracticeTradeClient : public practicetest::ClientInLobby {};

constexpr int kWait = 30000;

// The trade window once it is open, in view and filled by TRADESTART.
frmtrading *OpenTrade()
{
    const auto filled = [] {
        const frmtrading *w = Forms::loaded<frmtrading>();
        return w && w->isVisible() && w->lstcards[0]->count() > 0;
    };
    testutil::waitUntil(filled, kWait);
    return filled() ? Forms::loaded<frmtrading>() : nullptr;
}

int Copies(const QString &card)
{
    const int slot = CardCollection.find(card);
    return slot ? CardCollection[slot].CardAmount : -1;
}

int Row(const QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? -1 : list->row(found.first());
}

}  // namespace

TEST_F(PracticeTradeClient, TwoClientsTradeACard)
{
    practicetest::SecondClient bob("PracticeTradeClient.DISABLED_SecondClientTradesAsBob", server.httpBaseUrl());
    ASSERT_TRUE(bob.started());
    ASSERT_TRUE(logIn("alice"));
    ASSERT_TRUE(SelectPlayer(*Forms::loaded<frmchildchat>(), "bob", 60000)) << bob.said();
    Forms::get<frmmenu>().mnumaketrade->trigger();
    ASSERT_TRUE(sentTo("bob", "MAKETRADE alice 0 0 0 0 1")) << bob.said();

    QPointer<frmtrading> trade = OpenTrade();
    ASSERT_FALSE(trade.isNull()) << bob.said();
    EXPECT_EQ(trade->Tag, "bob");
    EXPECT_EQ(trade->windowTitle(), "Trading with bob");
    EXPECT_TRUE(Forms::get<frmCon>().creator) << "the asking side";
    EXPECT_EQ(Copies("Cinder Newt"), 3);

    // One copy offered; bob sees it and gets ready, then alice does.
    const int row = Row(trade->lstcards[0], "Cinder Newt");
    ASSERT_GE(row, 0);
    ClickItem(trade->lstcards[0], row);
    ClickOn(trade->imgadd);
    ASSERT_TRUE(sentTo("bob", "TRADEADD Cinder%20Newt")) << bob.said();
    ASSERT_TRUE(testutil::waitUntil([&] { return trade && !trade->showsNotReady(trade->imgtrade[0]); }, kWait))
        << "bob's light came on; " << bob.said();
    ClickOn(trade->trigger_trade);

    // The server exchanges the card and ends the trade on both sides.
    ASSERT_TRUE(testutil::waitUntil([&] { return Forms::isGone(trade.data()); }, kWait)) << bob.said();
    EXPECT_TRUE(testutil::waitUntil([] { return Copies("Cinder Newt") == 2; }, kWait));
    EXPECT_EQ(server.accounts().of("bob").cards.value("Cinder%20Newt"), 4);
    EXPECT_EQ(gintBusy, 0) << "the lobby is free again";
    EXPECT_TRUE(Forms::get<frmmenu>().mnumaketrade->isEnabled());
    EXPECT_TRUE(Forms::get<frmCon>().versus.isEmpty());
    EXPECT_TRUE(bob.passed(kWait));
    EXPECT_FALSE(platform::programEnded());
}

// Bob's side of the test above, run only by it in a second process: accepts
// the trade, waits for alice's card, gets ready, and sees the card arrive and
// the window close.
TEST_F(PracticeTradeClient, DISABLED_SecondClientTradesAsBob)
{
    ASSERT_TRUE(practicetest::AcceptAsSecondClient(folder, clock, "bob", "alice"));
    QPointer<frmtrading> trade = OpenTrade();
    ASSERT_FALSE(trade.isNull());
    EXPECT_EQ(trade->Tag, "alice");
    EXPECT_FALSE(Forms::get<frmCon>().creator) << "the accepting side";
    ASSERT_TRUE(testutil::waitUntil([&] { return trade && Row(trade->lstcards[1], "Cinder Newt") == 0; }, kWait));
    ClickOn(trade->trigger_trade);
    ASSERT_TRUE(testutil::waitUntil([&] { return Forms::isGone(trade.data()); }, kWait));
    EXPECT_TRUE(testutil::waitUntil([] { return Copies("Cinder Newt") == 4; }, kWait));
    EXPECT_EQ(gintBusy, 0);
    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
}
