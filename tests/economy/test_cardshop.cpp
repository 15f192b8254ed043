// The lobby's card viewer and card shop as a player uses them over the
// connection: quotes, purchases and sales with the lines they send and the
// figures they show, the desks opened and closed by the server, the owned
// list following the CARD lines, and "Get New Deck".
#include "tests/core/frmcon_fixture.h"

#include "core/cards.h"
#include "core/cardviewerhooks.h"
#include "core/frmmenu.h"
#include "core/syshelpers.h"
#include "economy/cardshop.h"
#include "platform/colors.h"
#include "platform/program.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::DialogAnswer;
using platform::DialogRecord;
using testsupport::ScriptedServer;

namespace {

const char *kShopLanguage =
    "buycardq=Do you want to buy\r\n"
    "for=for\r\n"
    "cardpurchased=Bought.\r\n"
    "CardShop=The card shop is closed.\r\n"
    "Sell Cards=Selling is closed.\r\n"
    "cardssold=Sold.\r\n"
    "nocards=Not that many.\r\n"
    "notenoughgpcard=Not enough GP:\r\n"
    "notfound=Not sold here.\r\n"
    "numericalerror=Bad quantity.\r\n"
    "sellcardq=Do you want to sell\r\n"
    "tryagain=Pick a card.\r\n";
const char *kShopBlocks = "cardshop=Card Shop\r\nsellcards=Sell Cards\r\nusell=Sell\r\n";

// A small deck: a card of each kind the shop tells apart.
const char *kDeck =
    "[Main]\r\nTotal=7\r\n"
    "[ID]\r\n1=Cinder Newt\r\n2=Brine Wisp\r\n3=xxxxxx\r\n4=Gildmoss Titan\r\n5=Starforged Anvil\r\n"
    "6=Wraithwind Roc\r\n7=Hollowoak Stag\r\n"
    "[Cinder Newt]\r\nLevel=1\r\nUp=4\r\nDown=2\r\nLeft=1\r\nRight=5\r\nAvailable=yes\r\n"
    "[Brine Wisp]\r\nLevel=3\r\nUp=5\r\nDown=3\r\nLeft=7\r\nRight=2\r\nAvailable=Yes\r\n"
    "[Gildmoss Titan]\r\nLevel=5\r\nAvailable=yes\r\n"
    "[Starforged Anvil]\r\nLevel=7\r\nAvailable=NO\r\n"
    "[Wraithwind Roc]\r\nLevel=8\r\nAvailable=yes\r\n"
    "[Hollowoak Stag]\r\nLevel=7\r\n";

class CardShop : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("data/english.clt", frmcontest::LanguageWith(kShopLanguage, kShopBlocks));
        folder.write("settings.ini", folder.read("settings.ini") + "SpecialCard=Lorrel\r\n");
        folder.write("decks/Practice/Practice.db", kDeck);
        for (const char *card : {"Cinder Newt", "Brine Wisp", "Gildmoss Titan", "Hollowoak Stag", "Starforged Anvil"})
            folder.write(QStringLiteral("decks/Practice/blue/") + card + ".jpg", frmcontest::TinyJpeg());
        gstrNick = QStringLiteral("alice");
        gstrDeckName = QStringLiteral("Practice");
        gstrShopLevelPrice = QStringLiteral("100");
        gintShopOpen = -1;
        gintSellOpen = -1;
        CardCollection.reset();
        lobby = &Forms::get<frmchildchat>();
        con = &connectTo(server);
    }

    void TearDown() override
    {
        Forms::unload<frmmenu>();
        CardCollection.reset();
        FrmConTest::TearDown();
    }

    // The login's burst: the cards stored, the lobby entered, the panel set.
    void logIn(const QList<std::tuple<QString, int, int>> &cards, const QString &gp = QStringLiteral("1000"))
    {
        for (const auto &[name, copies, level] : cards)
            StoreCard(name, copies, level);
        lobby->lblgp->setText(gp);
        economy::loadcardviewer();
        gintSessionState = 1;
    }

    void serve(const QStringList &lines) { ASSERT_TRUE(frmcontest::ServeLines(server, lines)); }

    static QStringList entries(const QComboBox *box)
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    }

    void pick(QComboBox *box, const QString &name)
    {
        box->setCurrentIndex(box->findText(name));
        ASSERT_EQ(box->currentText(), name);
        if (box == lobby->cmbcards)
            economy::cmbcards_Click();
        else
            economy::cmbbuycards_Click();
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const DialogRecord &r : boxes.records())
            texts << r.text;
        return texts;
    }

    static DialogAnswer answer(int button)
    {
        DialogAnswer a;
        a.button = button;
        return a;
    }

    // The player asks for a quote of 2 copies: a purchase of Brine Wisp, a
    // sale of Cinder Newt.
    void askPurchase()
    {
        pick(lobby->cmbbuycards, "Brine Wisp");
        lobby->txtcardshop_buy->setText("2");
        lobby->buy->click();
        ASSERT_TRUE(server.expectLine("FINDLEVEL Brine%20Wisp 2"));
    }
    void askSale()
    {
        pick(lobby->cmbcards, "Cinder Newt");
        lobby->txtcardviewer_sell->setText("2");
        lobby->cmdsell->click();
        ASSERT_TRUE(server.expectLine("SELLLVL Cinder%20Newt 2"));
    }

    frmchildchat *lobby = nullptr;
    frmCon *con = nullptr;
    ScriptedServer server;
};

// Twenty copies of three cards, and the reserved two that are never listed.
const QList<std::tuple<QString, int, int>> kCollection = {
    {"Cinder Newt", 8, 1}, {"Brine Wisp", 6, 3}, {"Hollowoak Stag", 6, 3}, {"xxxxxx", 4, 1}, {"Lorrel", 1, 10}};

TEST_F(CardShop, LoginFillsTheOwnedListSortedWithoutReservedCardsAndTheShopWithWhatItSells)
{
    logIn(kCollection);
    EXPECT_EQ(entries(lobby->cmbcards), (QStringList{"Brine Wisp", "Cinder Newt", "Hollowoak Stag"}));
    // Level 8 and up, "no" in any case and the placeholder stay out.
    EXPECT_EQ(entries(lobby->cmbbuycards),
              (QStringList{"Brine Wisp", "Cinder Newt", "Gildmoss Titan", "Hollowoak Stag"}));
    EXPECT_TRUE(lobby->cmbcards->currentText().isEmpty());
    EXPECT_FALSE(lobby->cmdsell->isHidden());
    EXPECT_TRUE(lobby->txtcardviewer_sell->isEnabled());
    EXPECT_FALSE(lobby->buy->isHidden());
}

TEST_F(CardShop, ALoginWithTheShopClosedHidesItAndOneWithSellingClosedKeepsSellOff)
{
    gintShopOpen = 0;
    gintSellOpen = 0;
    logIn({{"Cinder Newt", 10, 1}, {"Brine Wisp", 5, 3}});  // 15 copies: no selling
    EXPECT_TRUE(lobby->buy->isHidden());
    EXPECT_TRUE(lobby->cmbbuycards->isHidden());
    EXPECT_FALSE(lobby->txtcardshop_buy->isEnabled());
    EXPECT_TRUE(lobby->cmdsell->isHidden());
    EXPECT_FALSE(lobby->txtcardviewer_sell->isEnabled());
    EXPECT_FALSE(lobby->cmdsell->isEnabled());
    EXPECT_FALSE(lobby->buy->isEnabled());
}

TEST_F(CardShop, PickingCardsShowsTheirFiguresAndPrices)
{
    logIn(kCollection);
    pick(lobby->cmbcards, "Brine Wisp");
    EXPECT_EQ(lobby->lblcardviewer_level->text(), "3");
    EXPECT_EQ(lobby->lblcardviewer_inhand->text(), "6");
    EXPECT_EQ(lobby->lblcardviewer_offense->text(), "14");  // left 7 x right 2
    EXPECT_EQ(lobby->lblcardviewer_defense->text(), "15");  // up 5 x down 3
    EXPECT_FALSE(lobby->cardimage->pixmap().isNull());

    struct {
        const char *card;
        const char *price;
    } prices[] = {
        {"Brine Wisp", "300GP"},       // level 3 x 100
        {"Gildmoss Titan", "3000GP"},  // special: 30 x 100 whatever its level
        {"Cinder Newt", "100GP"},
    };
    for (const auto &row : prices) {
        SCOPED_TRACE(row.card);
        pick(lobby->cmbbuycards, row.card);
        EXPECT_EQ(lobby->lblcardshop_price->text(), row.price);
        EXPECT_FALSE(lobby->cardimagebuy->pixmap().isNull());
    }
}

TEST_F(CardShop, APurchaseAsksForAQuoteOrdersOnYesAndLowersTheGp)
{
    logIn(kCollection);
    pick(lobby->cmbbuycards, "Brine Wisp");
    lobby->txtcardshop_buy->setText("2.7");
    lobby->buy->click();
    ASSERT_TRUE(server.expectLine("FINDLEVEL Brine%20Wisp 2"));
    EXPECT_TRUE(lobby->buy->isHidden()) << "hidden until the quote is handled";

    boxes.queue(answer(platform::vbYes));
    server.sendLine("CARDLEVEL Brine%20Wisp 3 100 2");
    ASSERT_TRUE(server.expectLine("CARDSHOPADD Brine%20Wisp 2 alice"));
    serve({});  // the quote's handler has ended
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_EQ(boxes.records()[0].title, "Buy Brine Wisp");
    EXPECT_EQ(boxes.records()[0].text, "Do you want to buy 2 Brine Wisp for 200GP?");
    EXPECT_EQ(boxes.records()[1].text, "Bought.");
    EXPECT_EQ(lobby->lblgp->text(), "800");
    EXPECT_FALSE(lobby->buy->isHidden());

    // The server's CARD line adds the copies; the GP stays as the client set it.
    serve({"CARD Brine%20Wisp 8 3"});
    pick(lobby->cmbcards, "Brine Wisp");
    EXPECT_EQ(lobby->lblcardviewer_inhand->text(), "8");
    EXPECT_EQ(lobby->lblgp->text(), "800");
}

TEST_F(CardShop, PurchaseQuotesThatSendNoOrder)
{
    struct {
        const char *quote;
        int answer;
        const char *box;
    } rows[] = {
        {"CARDLEVEL Brine%20Wisp 3 2500 2", platform::vbYes, "Not enough GP: 5000"},
        {"CARDLEVEL Brine%20Wisp 3 0 2", platform::vbYes, "Not sold here."},
        {"CARDLEVEL Brine%20Wisp 3  2", platform::vbYes, "Not sold here."},
        {"CARDLEVEL Brine%20Wisp 3 100 2", platform::vbNo, "Do you want to buy 2 Brine Wisp for 200GP?"},
    };
    logIn(kCollection);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.quote);
        askPurchase();
        boxes.clear();
        boxes.queue(answer(row.answer));
        serve({row.quote});
        EXPECT_EQ(boxTexts(), QStringList{row.box});
        EXPECT_EQ(lobby->lblgp->text(), "1000");
        EXPECT_FALSE(lobby->buy->isHidden());
        EXPECT_TRUE(frmcontest::NothingSent(server, *con));
    }
}

TEST_F(CardShop, BuyRefusesAMissingCardOrQuantityWithABox)
{
    logIn(kCollection);
    struct {
        const char *card;
        const char *quantity;
        const char *box;
    } rows[] = {
        {"", "3", "Pick a card."},
        {"Brine Wisp", "0", "Bad quantity."},
        {"Brine Wisp", "-2", "Bad quantity."},
        {"Brine Wisp", "lots", "Bad quantity."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.quantity);
        boxes.clear();
        if (*row.card)
            pick(lobby->cmbbuycards, row.card);
        else
            lobby->cmbbuycards->setCurrentIndex(-1);
        lobby->txtcardshop_buy->setText(row.quantity);
        lobby->buy->click();
        EXPECT_EQ(boxTexts(), QStringList{row.box});
        EXPECT_FALSE(lobby->buy->isHidden());
        EXPECT_TRUE(frmcontest::NothingSent(server, *con));
    }
}

TEST_F(CardShop, ASaleAsksForAQuoteOrdersOnYesAndTheServerSettlesIt)
{
    logIn(kCollection);
    pick(lobby->cmbcards, "Cinder Newt");
    lobby->txtcardviewer_sell->setText("2.9");
    lobby->cmdsell->click();
    ASSERT_TRUE(server.expectLine("SELLLVL Cinder%20Newt 2"));
    EXPECT_FALSE(lobby->cmdsell->isHidden());

    boxes.queue(answer(platform::vbYes));
    server.sendLine("SELLLVL Cinder%20Newt 1 15 2");
    ASSERT_TRUE(server.expectLine("CARDSHOPMINUS Cinder%20Newt 2 alice"));
    serve({});
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_EQ(boxes.records()[0].title, "Sell Cinder Newt");
    EXPECT_EQ(boxes.records()[0].text, "Do you want to sell 2 Cinder Newt for 30GP?");
    EXPECT_EQ(boxes.records()[1].text, "Sold.");
    EXPECT_EQ(lobby->lblgp->text(), "1000") << "the server's GPADD pays";
    EXPECT_EQ(gintJustSold, 1);

    serve({"CARD Cinder%20Newt 6 1", "GPADD 30"});
    EXPECT_EQ(lobby->lblgp->text(), "1030");
    EXPECT_EQ(gintJustSold, 0);
    EXPECT_FALSE(lobby->cmdsell->isHidden());
    EXPECT_TRUE(lobby->cmdsell->isEnabled());
}

TEST_F(CardShop, SellRefusalsAreRedNoticesAndSendNothing)
{
    struct {
        const char *quantity;
        bool sellShownAfter;
    } rows[] = {
        {"0", true}, {"-1", true}, {"none", true}, {"9", true},  // 8 in hand
        // Beyond 16 bits: refused like any quantity out of range, not wrapped
        // round to a small one.
        {"65538", true}, {"-65535", true}, {"1e300", true},
    };
    logIn(kCollection);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.quantity);
        lobby->chatin->setText(QString());
        pick(lobby->cmbcards, "Cinder Newt");
        lobby->txtcardviewer_sell->setText(row.quantity);
        lobby->cmdsell->click();
        EXPECT_TRUE(lobby->chatin->Text().contains("Bad quantity.")) << lobby->chatin->Text().toStdString();
        EXPECT_EQ(!lobby->cmdsell->isHidden(), row.sellShownAfter);
        EXPECT_TRUE(frmcontest::NothingSent(server, *con));
    }

    lobby->chatin->setText(QString());
    lobby->cmbcards->setCurrentIndex(-1);
    lobby->txtcardviewer_sell->setText("1");
    lobby->cmdsell->click();
    EXPECT_TRUE(lobby->chatin->Text().contains("Pick a card.")) << lobby->chatin->Text().toStdString();
    EXPECT_TRUE(frmcontest::NothingSent(server, *con));
}

TEST_F(CardShop, SellingNeedsMoreThanFifteenCopiesReservedCardsAside)
{
    // 15 copies plus the reserved ones: no sale, and the button stays away.
    logIn({{"Cinder Newt", 9, 1}, {"Brine Wisp", 6, 3}, {"xxxxxx", 5, 1}, {"Lorrel", 2, 10}});
    pick(lobby->cmbcards, "Cinder Newt");
    lobby->txtcardviewer_sell->setText("1");
    lobby->cmdsell->click();
    EXPECT_TRUE(lobby->chatin->Text().contains("Bad quantity."));
    EXPECT_TRUE(lobby->cmdsell->isHidden());
    EXPECT_TRUE(frmcontest::NothingSent(server, *con));

    // One more copy and the same sale goes out.
    serve({"CARD Cinder%20Newt 10 1"});
    EXPECT_FALSE(lobby->cmdsell->isHidden());
    pick(lobby->cmbcards, "Cinder Newt");
    lobby->cmdsell->click();
    EXPECT_TRUE(server.expectLine("SELLLVL Cinder%20Newt 1"));
}

TEST_F(CardShop, SaleQuotesThatSendNoOrder)
{
    logIn(kCollection);
    struct {
        const char *quote;
        int answer;
        QStringList boxes;
    } rows[] = {
        {"SELLLVL Cinder%20Newt 1 15 9", platform::vbYes, {"Not that many."}},
        {"SELLLVL Cinder%20Newt 1 15 2", platform::vbNo, {"Do you want to sell 2 Cinder Newt for 30GP?"}},
        {"SELLLVL Cinder%20Newt  15 2", platform::vbYes, {}},  // a field missing
        {"SELLLVL", platform::vbYes, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.quote);
        askSale();
        boxes.clear();
        boxes.queue(answer(row.answer));
        serve({row.quote});
        EXPECT_EQ(boxTexts(), row.boxes);
        EXPECT_EQ(gintJustSold, 0);
        EXPECT_TRUE(frmcontest::NothingSent(server, *con));
    }
}

TEST_F(CardShop, AQuoteNobodyAskedForOpensNoBoxAndEachAskedQuoteOpensOne)
{
    struct {
        const char *word;
        bool purchase;  // asked with Buy, or else with Sell
        const char *quote;
        const char *box;
    } kinds[] = {
        {"CARDLEVEL", true, "CARDLEVEL Brine%20Wisp 3 100 2",
         "Do you want to buy 2 Brine Wisp for 200GP?"},
        {"SELLLVL", false, "SELLLVL Cinder%20Newt 1 15 2", "Do you want to sell 2 Cinder Newt for 30GP?"},
    };
    logIn(kCollection);
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.word);
        // A hundred quotes from the server alone: no box, nothing sent, and
        // the PING behind them answered at once.
        boxes.clear();
        serve(QStringList(100, QString::fromLatin1(kind.quote)));
        EXPECT_TRUE(boxes.records().empty()) << boxes.records().size() << " boxes";
        EXPECT_TRUE(frmcontest::NothingSent(server, *con));

        // Asked once: the first quote is shown, the one after it is not.
        if (kind.purchase)
            askPurchase();
        else
            askSale();
        boxes.queue(answer(platform::vbNo));
        serve({kind.quote, kind.quote});
        EXPECT_EQ(boxTexts(), QStringList{kind.box});
        EXPECT_TRUE(frmcontest::NothingSent(server, *con));

    }

    // Sell stays on while a sale quote is awaited: asked twice, two quotes
    // are shown and a third is not.
    boxes.clear();
    askSale();
    askSale();
    boxes.queue(answer(platform::vbNo));
    boxes.queue(answer(platform::vbNo));
    serve({"SELLLVL Cinder%20Newt 1 15 2", "SELLLVL Cinder%20Newt 1 15 2", "SELLLVL Cinder%20Newt 1 15 2"});
    EXPECT_EQ(boxTexts(), QStringList(2, "Do you want to sell 2 Cinder Newt for 30GP?"));

    // A new login forgets what the last session asked.
    askPurchase();
    logIn({});
    boxes.clear();
    serve({"CARDLEVEL Brine%20Wisp 3 100 2"});
    EXPECT_TRUE(boxes.records().empty());
}

TEST_F(CardShop, TheOwnedListFollowsEachCardLineInTheLobby)
{
    logIn(kCollection);
    serve({"CARD Ashen%20Crow 2 1", "CARD Hollowoak%20Stag 0 3", "CARD xxxxxx 9 1", "CARD Lorrel 3 10",
           "CARD Aardwolf 1 1"});
    EXPECT_EQ(entries(lobby->cmbcards), (QStringList{"Aardwolf", "Ashen Crow", "Brine Wisp", "Cinder Newt"}));
    // Bought back: listed again in its place.
    serve({"CARD Hollowoak%20Stag 1 3"});
    EXPECT_EQ(entries(lobby->cmbcards),
              (QStringList{"Aardwolf", "Ashen Crow", "Brine Wisp", "Cinder Newt", "Hollowoak Stag"}));
    // Down to 15 copies of listed cards: the Sell button goes.
    serve({"CARD Cinder%20Newt 1 1", "CARD Aardwolf 0 1"});
    // Cinder Newt 1, Ashen Crow 2, Brine Wisp 6, Hollowoak Stag 1.
    EXPECT_TRUE(lobby->cmdsell->isHidden());
}

TEST_F(CardShop, TheViewerFollowsTheCardLinesAfterTheLogin)
{
    // 14 copies: no selling yet. A card owned 0 times is listed at the login.
    logIn({{"Cinder Newt", 8, 1}, {"Brine Wisp", 6, 3}, {"Hollowoak Stag", 0, 3}});
    EXPECT_EQ(entries(lobby->cmbcards), (QStringList{"Brine Wisp", "Cinder Newt", "Hollowoak Stag"}));
    EXPECT_FALSE(lobby->txtcardviewer_sell->isEnabled());
    pick(lobby->cmbcards, "Cinder Newt");
    ASSERT_EQ(lobby->lblcardviewer_inhand->text(), "8");

    // Three copies sold, traded or fused away: the copies on view follow, and
    // the first CARD line after the login leaves only the cards owned.
    serve({"CARD Cinder%20Newt 5 1"});
    EXPECT_EQ(lobby->lblcardviewer_inhand->text(), "5");
    EXPECT_EQ(entries(lobby->cmbcards), (QStringList{"Brine Wisp", "Cinder Newt"}));
    // Another card's line leaves the figure of the card on view.
    serve({"CARD Brine%20Wisp 5 3"});
    EXPECT_EQ(lobby->lblcardviewer_inhand->text(), "5");

    // Bought past 15 copies: Sell comes with a quantity box to type in.
    serve({"CARD Brine%20Wisp 11 3"});
    EXPECT_FALSE(lobby->cmdsell->isHidden());
    EXPECT_TRUE(lobby->txtcardviewer_sell->isEnabled());
    pick(lobby->cmbcards, "Cinder Newt");
    lobby->txtcardviewer_sell->setText("2");
    lobby->cmdsell->click();
    EXPECT_TRUE(server.expectLine("SELLLVL Cinder%20Newt 2"));

    // Back to 15: the box goes with the button.
    serve({"CARD Brine%20Wisp 10 3"});
    EXPECT_TRUE(lobby->cmdsell->isHidden());
    EXPECT_FALSE(lobby->txtcardviewer_sell->isEnabled());
}

TEST_F(CardShop, TheDesksOpenAndCloseWithTheServerAndStayClosedAcrossAMatch)
{
    logIn(kCollection);
    serve({"CSHOPDEAD 0", "SELLDEAD 0"});
    EXPECT_EQ(gintShopOpen, 0);
    EXPECT_EQ(gintSellOpen, 0);
    EXPECT_FALSE(lobby->buy->isEnabled());
    EXPECT_FALSE(lobby->cmdsell->isEnabled());
    const QString chat = lobby->chatin->Text();
    EXPECT_TRUE(chat.contains("<Card Shop> ") && chat.contains("The card shop is closed.")) << chat.toStdString();
    EXPECT_TRUE(chat.contains("<Sell Cards> ") && chat.contains("Selling is closed.")) << chat.toStdString();

    // A match starts and ends: the lobby's actions come back, the desks not.
    SetLobbyActionsEnabled(0);
    SetLobbyActionsEnabled(1);
    EXPECT_TRUE(lobby->challenge->isEnabled());
    EXPECT_FALSE(lobby->buy->isEnabled());
    EXPECT_FALSE(lobby->cmdsell->isEnabled());

    // Reopened during the next match: on once the match is over.
    SetLobbyActionsEnabled(0);
    lobby->chatin->setText(QString());
    serve({"CSHOPDEAD 1", "SELLDEAD 1"});
    EXPECT_EQ(gintShopOpen, -1);
    EXPECT_EQ(gintSellOpen, -1);
    EXPECT_FALSE(lobby->buy->isEnabled());
    SetLobbyActionsEnabled(1);
    EXPECT_TRUE(lobby->buy->isEnabled());
    EXPECT_TRUE(lobby->cmdsell->isEnabled());
    EXPECT_TRUE(lobby->chatin->Text().isEmpty()) << "opening is silent";
}

TEST_F(CardShop, MalformedLinesOfEachWordEndNothing)
{
    logIn(kCollection, QStringLiteral("500"));
    struct {
        const char *line;
        const char *gp;  // the GP label afterwards (nullptr: not a balance line)
    } rows[] = {
        {"GPADD", "500"},
        {"GPADD abc", "500"},
        {"GPADD -50", "450"},
        {"GPADD 99999999999999999999999", "9223372036854775807"},
        {"GPADD -99999999999999999999999", "-9223372036854775308"},
        {"CSHOPDEAD", nullptr},
        {"CSHOPDEAD x", nullptr},
        {"CSHOPDEAD 99999999999999999999", nullptr},
        {"SELLDEAD", nullptr},
        {"SELLDEAD -", nullptr},
        {"CARDLEVEL", nullptr},
        {"CARDLEVEL %20 x y z", nullptr},
        {"CARDLEVEL Brine%20Wisp 3 99999999999999999999 99999999999999999999", nullptr},
        {"SELLLVL %20%20 1 2 3 4 5 6", nullptr},
        {"SELLLVL Nobody 1 99999999999999999999 99999999999999999999", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        // A quote is taken only when asked for: these are, with both desks
        // open again after the closing lines above.
        const QByteArray line(row.line);
        if (line.startsWith("CARDLEVEL") || line.startsWith("SELLLVL"))
            serve({"CSHOPDEAD 1", "SELLDEAD 1"});
        if (line.startsWith("CARDLEVEL"))
            askPurchase();
        else if (line.startsWith("SELLLVL"))
            askSale();
        lobby->lblgp->setText("500");
        boxes.queue(answer(platform::vbNo));
        serve({row.line});
        if (row.gp) {
            EXPECT_EQ(lobby->lblgp->text(), row.gp);
        }
        lobby->lblgp->setText("500");
        EXPECT_FALSE(platform::programEnded());
        EXPECT_TRUE(frmcontest::NothingSent(server, *con));
    }
}

TEST_F(CardShop, GetNewDeckAsksFirstThenWaitsForTheServer)
{
    logIn(kCollection);
    frmmenu &menu = Forms::get<frmmenu>();
    boxes.queue(answer(platform::vbNo));
    menu.mnunewdeckhotkey->trigger();
    ASSERT_EQ(boxes.records().size(), 1u);
    EXPECT_EQ(boxes.records()[0].title, "New Deck");
    EXPECT_TRUE(frmcontest::NothingSent(server, *con));
    EXPECT_TRUE(lobby->cmbcards->isEnabled());

    boxes.queue(answer(platform::vbYes));
    menu.mnunewdeckhotkey->trigger();
    ASSERT_TRUE(server.expectLine("ABNEWDECK alice"));
    EXPECT_FALSE(lobby->cmbcards->isEnabled());
    EXPECT_TRUE(lobby->chatin->Text().contains("Please wait while the server recognizes your command."));
    serve({"WORDCOMMAND 1"});
    EXPECT_TRUE(lobby->cmbcards->isEnabled());
}

TEST_F(CardShop, TheLoginReachesTheViewerThroughItsHooks)
{
    // The hooks start-up installed are the viewer's own.
    const CardViewerHooks &hooks = InstalledCardViewerHooks();
    EXPECT_EQ(hooks.loadcardviewer, &economy::loadcardviewer);
    EXPECT_EQ(hooks.refreshsellbox, &economy::refreshsellbox);
    ASSERT_NE(hooks.unloadCardInfo, nullptr);

    // During the login burst the list is left alone; in the lobby it follows.
    serve({"CARD Cinder%20Newt 20 1"});
    EXPECT_EQ(lobby->cmbcards->count(), 0);
    gintSessionState = 1;
    economy::loadcardviewer();
    serve({"CARD Brine%20Wisp 1 3"});
    EXPECT_EQ(entries(lobby->cmbcards), (QStringList{"Brine Wisp", "Cinder Newt"}));
}

}  // namespace
