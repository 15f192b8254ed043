// The practice server's card shop: quotes from the practice deck's levels and
// the shop price, purchases and sales settled in the account and told with
// CARD and GPADD, and the new deck; its catalogue is the shipped deck's and
// its special prices are the client's.
#include "tests/tools/practice_players.h"

#include "core/forms.h"
#include "core/ini.h"
#include "economy/cardshop.h"
#include "lobby/frmchildchat.h"
#include "tools/practiceserver/shop.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using practicetest::ClientInLobby;
using practicetest::Player;
using practicetest::TwoPracticePlayers;

namespace {

class PracticeShop : public TwoPracticePlayers {};

TEST_F(PracticeShop, QuotesComeFromTheDecksLevelsAndTheShopPrice)
{
    struct {
        const char *ask;
        const char *quote;
    } rows[] = {
        {"FINDLEVEL Brine%20Wisp 3", "CARDLEVEL Brine%20Wisp 1 100 3"},
        {"FINDLEVEL Ashmantle%20Boar 1", "CARDLEVEL Ashmantle%20Boar 3 300 1"},
        {"FINDLEVEL Gildmoss%20Titan 1", "CARDLEVEL Gildmoss%20Titan 5 3000 1"},   // special: 30 x
        {"FINDLEVEL Wraithwind%20Roc 1", "CARDLEVEL Wraithwind%20Roc 8 0 1"},      // not sold
        {"FINDLEVEL Nowhere 1", "CARDLEVEL Nowhere 0 0 1"},
        {"FINDLEVEL Brine%20Wisp x", "CARDLEVEL Brine%20Wisp 1 100 0"},
        {"SELLLVL Galewing%20Heron 2", "SELLLVL Galewing%20Heron 3 45 2"},
        {"SELLLVL Lorrel 1", "SELLLVL Lorrel 10 150 1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ask);
        EXPECT_EQ(alice->say(row.ask), QStringList{row.quote});
    }
}

TEST_F(PracticeShop, APurchaseAndASaleAreSettledInTheAccount)
{
    practice::Account &account = server.accounts().of("alice");
    const qint64 gp = account.gp;
    EXPECT_EQ(alice->say("CARDSHOPADD Ashmantle%20Boar 2 alice"), QStringList{"CARD Ashmantle%20Boar 5 3"});
    EXPECT_EQ(account.gp, gp - 600);
    EXPECT_EQ(account.cards.value("Ashmantle%20Boar"), 5);

    // A card never owned before.
    EXPECT_EQ(alice->say("CARDSHOPADD Fernwhit 1 alice"), QStringList{"CARD Fernwhit 1 1"});

    EXPECT_EQ(alice->say("CARDSHOPMINUS Ashmantle%20Boar 4 alice"),
              (QStringList{"CARD Ashmantle%20Boar 1 3", "GPADD 180"}));
    EXPECT_EQ(account.gp, gp - 600 - 100 + 180);

    // Refused: more than the GP, fewer copies than asked, a card not sold.
    EXPECT_TRUE(alice->say("CARDSHOPADD Gildmoss%20Titan 9 alice").isEmpty());
    EXPECT_TRUE(alice->say("CARDSHOPMINUS Fernwhit 2 alice").isEmpty());
    EXPECT_TRUE(alice->say("CARDSHOPADD Wraithwind%20Roc 1 alice").isEmpty());
    EXPECT_EQ(account.cards.value("Fernwhit"), 1);
}

TEST_F(PracticeShop, NoSaleLeavesFifteenCopiesOrFewer)
{
    practice::Account &account = server.accounts().of("bob");
    account.cards = {{"Cinder%20Newt", 10}, {"Brine%20Wisp", 6}};
    EXPECT_TRUE(bob->say("CARDSHOPMINUS Cinder%20Newt 2 bob").isEmpty());
    EXPECT_EQ(bob->say("CARDSHOPMINUS Cinder%20Newt 1 bob"), (QStringList{"CARD Cinder%20Newt 9 1", "GPADD 15"}));
}

TEST_F(PracticeShop, TwoNewDecksARunThenTheDailyMaximum)
{
    practice::Account &account = server.accounts().of("alice");
    account.cards.insert("Fernwhit", 4);
    const QStringList first = alice->say("ABNEWDECK alice");
    EXPECT_EQ(first.last(), "WORDCOMMAND 1");
    EXPECT_TRUE(first.contains("CARD Fernwhit 0 1"));
    EXPECT_TRUE(first.contains("CARD Cinder%20Newt 3 1"));
    EXPECT_EQ(account.gp, 0);
    EXPECT_EQ(alice->say("ABNEWDECK alice").last(), "WORDCOMMAND 1");
    EXPECT_EQ(alice->say("ABNEWDECK alice"), QStringList{"INVALIDCOMMAND 1"});
}

// The client itself: logged in, its lists filled from the login, a card
// bought and one sold through the quotes.
class PracticeShopClient : public ClientInLobby {};

TEST_F(PracticeShopClient, BuysAndSellsThroughTheQuotes)
{
    ASSERT_TRUE(logIn("carol"));
    frmchildchat &lobby = Forms::get<frmchildchat>();
    EXPECT_EQ(lobby.cmbcards->count(), 10);
    EXPECT_EQ(lobby.cmbcards->findText("Lorrel"), -1);
    EXPECT_EQ(lobby.cmbbuycards->count(), 26) << "the deck's cards of level 7 or less not marked unavailable";

    lobby.cmbbuycards->setCurrentIndex(lobby.cmbbuycards->findText("Galewing Heron"));
    economy::cmbbuycards_Click();
    EXPECT_EQ(lobby.lblcardshop_price->text(), "300GP");
    lobby.txtcardshop_buy->setText("2");
    platform::DialogAnswer yes;
    yes.button = platform::vbYes;
    boxes.queue(yes);
    lobby.buy->click();
    ASSERT_TRUE(sentTo("carol", "CARD Galewing%20Heron 5 3"));
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.lblgp->text() == "400"; }));
    EXPECT_EQ(server.accounts().of("carol").gp, 400);

    // The CARD line that settles the purchase may still be on its way to the
    // client (and each one clears the owned list's selection): pick the card
    // until the viewer counts the copies bought.
    ASSERT_TRUE(testutil::waitUntil([&] {
        lobby.cmbcards->setCurrentIndex(lobby.cmbcards->findText("Galewing Heron"));
        economy::cmbcards_Click();
        return lobby.lblcardviewer_inhand->text() == "5";
    }));
    lobby.txtcardviewer_sell->setText("4");
    boxes.queue(yes);
    lobby.cmdsell->click();
    ASSERT_TRUE(testutil::waitUntil([&] { return lobby.lblgp->text() == "580"; }));
    EXPECT_EQ(server.accounts().of("carol").cards.value("Galewing%20Heron"), 1);
}

TEST(PracticeShopCatalogue, IsTheShippedDecksAndItsSpecialPricesAreTheClients)
{
    int specials = 0;
    for (const practice::CatalogueCard &card : practice::PracticeCatalogue()) {
        const QString name = QString::fromLatin1(card.name);
        EXPECT_EQ(card.specialFactor, economy::ShopSpecialFactor(name)) << card.name;
        specials += card.specialFactor ? 1 : 0;
    }
    EXPECT_EQ(specials, 4) << "every special card of the client is one of the deck's";

    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    const QString db = built + "/decks/Practice/Practice.db";
    const int total = ReadIni("Main", "Total", db).toInt();
    ASSERT_EQ(total, static_cast<int>(practice::PracticeCatalogue().size()));
    for (int n = 1; n <= total; ++n) {
        const practice::CatalogueCard &card = practice::PracticeCatalogue()[n - 1];
        const QString name = ReadIni("ID", QString::number(n), db);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(name, QString::fromLatin1(card.name));
        EXPECT_EQ(ReadIni(name, "Level", db).toInt(), card.level);
        EXPECT_EQ(ReadIni(name, "Available", db).toLower() != "no", card.available);
    }
    // The card named after a player, which no list shows, is the deck's too.
    EXPECT_EQ(ReadIni("Settings", "SpecialCard", built + "/settings.ini"), "Lorrel");
    EXPECT_EQ(ReadIni("Lorrel", "Level", db), "10");
}

}  // namespace
