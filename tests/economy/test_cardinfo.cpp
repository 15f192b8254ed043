// The card information popup: what it shows for a card, how hovering over
// the lobby's card pictures opens it and a move over the lobby closes it, its
// see-through ground (and the plain see-through one where the desktop cannot
// be copied), and that its texts stand out from that ground.
#include "tests/core/frmcon_fixture.h"
#include "tests/support/readability.h"

#include "cardmatch/frmdisplaybox.h"
#include "core/cards.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "economy/cardshop.h"
#include "economy/frmcardinfo.h"
#include "platform/colors.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

namespace {

const char *kDeck =
    "[Main]\r\nTotal=4\r\n[ID]\r\n1=Tide Crab\r\n2=Ember Drake\r\n3=Storm Roc\r\n4=Old Oak\r\n"
    "[Tide Crab]\r\nLevel=4\r\nUp=5\r\nDown=3\r\nLeft=7\r\nRight=2\r\nElement=Water\r\nAvailable=yes\r\n"
    "[Ember Drake]\r\nLevel=10\r\nUp=9\r\nDown=9\r\nLeft=8\r\nRight=9\r\nElement=Fire\r\n"
    "[Storm Roc]\r\nLevel=8\r\nUp=1\r\nDown=1\r\nLeft=1\r\nRight=1\r\n"
    "[Old Oak]\r\nLevel=7\r\nUp=2\r\nDown=2\r\nLeft=2\r\nRight=2\r\n";

class CardInfo : public frmcontest::FrmConTest {
protected:
    void SetUp() override
    {
        FrmConTest::SetUp();
        folder.write("decks/Practice/Practice.db", kDeck);
        for (const char *card : {"Tide Crab", "Ember Drake"})
            folder.write(QStringLiteral("decks/Practice/blue/") + card + ".jpg", frmcontest::TinyJpeg());
        gstrDeckName = QStringLiteral("Practice");
        gstrShopLevelPrice = QStringLiteral("100");
        gintShopOpen = -1;
        gintSellOpen = -1;
        // A white desktop: the darkest the blue ground can be made lightest.
        previousGrabber = setDesktopGrabber([](const QRect &area) {
            QPixmap white(area.size());
            white.fill(Qt::white);
            return white;
        });
    }

    void TearDown() override
    {
        Forms::unload<frmcardinfo>();
        Forms::unload<frmdisplaybox>();
        setDesktopGrabber(previousGrabber);
        CardCollection.reset();
        FrmConTest::TearDown();
    }

    static QColor colourOf(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

    static void moveMouseOver(QWidget *w, const QPoint &at = QPoint(5, 5))
    {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    DesktopGrabber previousGrabber;
};

TEST_F(CardInfo, ShowsACardsFactsWithItsNameColouredByLevel)
{
    frmcardinfo &info = Forms::get<frmcardinfo>();
    struct {
        const char *card;
        QColor name;
        QStringList labels;  // level, offense, defense, element, point value, sell value
    } rows[] = {
        {"Tide Crab", QColor(0, 255, 0),
         {"Level: 4", "Offense: 14", "Defense: 15", "Element: Water", "Point Value: 17", "Sell Value: 60G"}},
        {"Ember Drake", QColor(255, 192, 128),
         {"Level: 10", "Offense: 72", "Defense: 81", "Element: Fire", "Point Value: 35", "Sell Value: 150G"}},
        {"Storm Roc", QColor(255, 255, 0),
         {"Level: 8", "Offense: 1", "Defense: 1", "Element: ", "Point Value: 4", "Sell Value: 120G"}},
        {"Old Oak", QColor(0, 255, 0),
         {"Level: 7", "Offense: 4", "Defense: 4", "Element: ", "Point Value: 8", "Sell Value: 105G"}},
        // Not in the deck: empty and zero figures, in green.
        {"Nowhere Card", QColor(0, 255, 0),
         {"Level: ", "Offense: 0", "Defense: 0", "Element: ", "Point Value: 0", "Sell Value: 0G"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.card);
        info.generatecard(row.card);
        EXPECT_EQ(info.lblcard->text(), row.card);
        EXPECT_EQ(colourOf(info.lblcard), row.name);
        const QStringList shown = {info.lbllevel->text(),  info.lbloffense->text(),     info.lbldefense->text(),
                                   info.Label3->text(),    info.lblpointvalue->text(), info.lblsellvalue->text()};
        EXPECT_EQ(shown, row.labels);
    }
}

TEST_F(CardInfo, HoveringACardPictureOpensItAndAMoveOverTheLobbyClosesIt)
{
    StoreCard("Tide Crab", 20, 4);
    frmchildchat &lobby = Forms::get<frmchildchat>();
    economy::loadcardviewer();
    gintSessionState = 1;

    // Nothing picked: nothing opens.
    moveMouseOver(lobby.cardimage);
    EXPECT_FALSE(Forms::loaded<frmcardinfo>());

    lobby.cmbcards->setCurrentIndex(lobby.cmbcards->findText("Tide Crab"));
    moveMouseOver(lobby.cardimage);
    frmcardinfo *info = Forms::loaded<frmcardinfo>();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->lblcard->text(), "Tide Crab");
    const QPoint corner = lobby.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(info->pos(), QPoint(corner.x(), corner.y() + platform::Twips(1000)));

    // A hover over the shop's picture while it is open keeps the first card.
    lobby.cmbbuycards->setCurrentIndex(lobby.cmbbuycards->findText("Old Oak"));
    moveMouseOver(lobby.cardimagebuy);
    EXPECT_EQ(Forms::loaded<frmcardinfo>()->lblcard->text(), "Tide Crab");

    // Over a control of the lobby it stays; over the lobby itself it goes.
    moveMouseOver(lobby.chatin);
    EXPECT_TRUE(Forms::loaded<frmcardinfo>());
    QPoint bare;
    for (int y = 0; y < lobby.height() && bare.isNull(); y += 3)
        for (int x = 0; x < lobby.width(); x += 3)
            if (!lobby.childAt(x, y)) {
                bare = QPoint(x, y);
                break;
            }
    ASSERT_FALSE(bare.isNull());
    moveMouseOver(&lobby, bare);
    EXPECT_FALSE(Forms::loaded<frmcardinfo>());

    // The next hover loads it afresh, with the shop's card.
    moveMouseOver(lobby.cardimagebuy);
    ASSERT_TRUE(Forms::loaded<frmcardinfo>());
    EXPECT_EQ(Forms::loaded<frmcardinfo>()->lblcard->text(), "Old Oak");
    // Every switch of the lobby actions closes it.
    SetLobbyActionsEnabled(0);
    EXPECT_FALSE(Forms::loaded<frmcardinfo>());
}

TEST_F(CardInfo, TheResultBoxsPictureOpensItForTheSelectedCard)
{
    frmdisplaybox &box = Forms::get<frmdisplaybox>();
    box.cardimage_Click();
    EXPECT_FALSE(Forms::loaded<frmcardinfo>()) << "no row selected";
    box.lstcards->addItem("Ember Drake");
    box.lstcards->setCurrentRow(0);
    box.cardimage_Click();
    ASSERT_TRUE(Forms::loaded<frmcardinfo>());
    EXPECT_EQ(Forms::loaded<frmcardinfo>()->lblcard->text(), "Ember Drake");
}

TEST_F(CardInfo, ItsGroundIsTheDesktopDarkenedToBlueOrPlainSeeThroughWithoutOne)
{
    frmcardinfo &info = Forms::get<frmcardinfo>();
    info.invisibleme();
    const QImage ground = info.palette().brush(QPalette::Window).texture().toImage();
    ASSERT_FALSE(ground.isNull());
    EXPECT_EQ(ground.pixelColor(ground.width() / 2, ground.height() / 2), QColor(0, 0, 200));
    EXPECT_EQ(info.size(), QSize(platform::Twips(3270), platform::Twips(3390)));
    EXPECT_DOUBLE_EQ(info.windowOpacity(), 1.0);
    Forms::unload<frmcardinfo>();

    // The display server keeps the desktop to itself: a tinted, see-through
    // window instead of an opaque black one.
    setDesktopGrabber([](const QRect &) { return QPixmap(); });
    frmcardinfo &plain = Forms::get<frmcardinfo>();
    plain.invisibleme();
    EXPECT_TRUE(plain.isVisible());
    EXPECT_LT(plain.windowOpacity(), 1.0);
    EXPECT_EQ(plain.palette().color(QPalette::Window), QColor(0, 0, 200));
    plain.generatecard("Tide Crab");
    readability::expectReadableText(&plain, "card information, plain see-through");
}

TEST_F(CardInfo, ItsTextsStandOutFromTheBlueGround)
{
    for (const char *card : {"Tide Crab", "Ember Drake", "Storm Roc"}) {
        SCOPED_TRACE(card);
        frmcardinfo &info = Forms::get<frmcardinfo>();
        info.invisibleme();
        info.generatecard(card);
        readability::expectReadableText(&info, std::string("card information: ") + card);
        Forms::unload<frmcardinfo>();
    }
}

}  // namespace
