#include "core/cards.h"
#include "core/globals.h"
#include "core/syshelpers.h"
#include "platform/dialogs.h"
#include "tests/support/testutil.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

class Cards : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
};

QString MissingText(const QString &card, const QString &colour, const QString &email)
{
    return "Missing file " + card + " (color: " + colour +
           "), a black image will be showed instead. Make sure your executable is in the correct installation "
           "directory.  If it is, contact " +
           email + " with this error.";
}

}  // namespace

TEST_F(Cards, StoreCardAddsInArrivalOrderAndUpdatesWithoutRegardToCase)
{
    StoreCard("Fire Imp", 2, 3);
    StoreCard("Sea Drake", 1, 5);
    StoreCard("FIRE IMP", 5, 7);
    ASSERT_EQ(CardCollection.UBound(), 2);
    EXPECT_EQ(CardCollection[0].cardname, "");
    EXPECT_EQ(CardCollection[1].cardname, "Fire Imp") << "the name as first stored";
    EXPECT_EQ(CardCollection[1].CardAmount, 5) << "the amount is replaced, not added";
    EXPECT_EQ(CardCollection[1].cardlevel, 7);
    EXPECT_EQ(CardCollection[2].cardname, "Sea Drake");
    EXPECT_EQ(CardCollection.find("sea drake"), 2);
    EXPECT_EQ(CardCollection.find("Unknown"), 0);
}

TEST_F(Cards, NothingAndEmptyNamesAreNotStored)
{
    StoreCard("Nothing", 1, 1);
    StoreCard("", 1, 1);
    EXPECT_EQ(CardCollection.UBound(), 0);
    StoreCard("nothing", 4, 2);
    StoreCard("NOTHING", 6, 3);
    ASSERT_EQ(CardCollection.UBound(), 1);
    EXPECT_EQ(CardCollection[1].cardname, "nothing");
    EXPECT_EQ(CardCollection[1].CardAmount, 6);
}

// The name index must find what a walk from slot 1 finds, however names,
// case variants and updates interleave.
TEST_F(Cards, IndexAgreesWithAWalkOfTheSlots)
{
    QRandomGenerator rng(12345);
    const QStringList bases = {"Imp", "Drake", "Golem", "Wisp", "Shade", "Ogre", "Naga"};
    for (int i = 0; i < 2000; ++i) {
        QString name = bases[rng.bounded(bases.size())] + QString::number(rng.bounded(40));
        if (rng.bounded(2))
            name = name.toUpper();
        StoreCard(name, rng.bounded(100), rng.bounded(1, 11));
    }
    for (int slot = 1; slot <= CardCollection.UBound(); ++slot) {
        const QString name = CardCollection[slot].cardname;
        int walked = 0;
        for (int s = 1; s <= CardCollection.UBound() && !walked; ++s)
            if (CardCollection[s].cardname.toLower() == name.toLower())
                walked = s;
        EXPECT_EQ(walked, slot) << "one slot per name: " << name.toStdString();
        EXPECT_EQ(CardCollection.find(name.toLower()), slot);
    }
    ResetGlobals();
    EXPECT_EQ(CardCollection.UBound(), 0);
    EXPECT_EQ(CardCollection.find("imp1"), 0);
}

TEST_F(Cards, DeckDatabaseReaders)
{
    gstrDeckName = "Elder";
    folder.write("decks/Elder/Elder.db",
                 "[Main]\r\nTotal=2\r\n[ID]\r\n1=Fire Imp\r\n2=xxxxxx\r\n"
                 "[Fire Imp]\r\nLevel=3\r\nUp=7\r\nDown=2\r\nLeft=A\r\nRight=1\r\nElement=Fire\r\n");
    EXPECT_EQ(DeckFolder(), folder.path() + "/decks/Elder/");
    EXPECT_EQ(DeckFileName(), "Elder.db");
    EXPECT_TRUE(FileExists(DeckFolder() + DeckFileName()));
    EXPECT_EQ(GetCardLevel("Fire Imp"), "3");
    EXPECT_EQ(GetCardLevel("fire imp"), "3");
    EXPECT_EQ(GetCardValue("Element", "Fire Imp"), "Fire");
    EXPECT_EQ(GetCardValue("Up", "Fire Imp"), "7");
    EXPECT_EQ(GetCardLevel("No Such Card"), "");
    EXPECT_EQ(GetCardValue("Available", "Fire Imp"), "");

    gstrDeckName = "Other";
    EXPECT_FALSE(FileExists(DeckFolder() + DeckFileName()));
    EXPECT_EQ(GetCardLevel("Fire Imp"), "");
}

// A deck name from the server never leads outside decks/, nor is it taken as
// a pattern, even when a file sits exactly where it would lead.
TEST_F(Cards, UnsafeDeckNamesFailTheDeckCheck)
{
    folder.write("..db", "[Fire Imp]\r\nLevel=9\r\n");          // decks/../..db
    folder.write("decks/*/*.db", "[Fire Imp]\r\nLevel=9\r\n");  // literal names
    folder.write("decks/Elder/Elder.db", "[Fire Imp]\r\nLevel=9\r\n");
    for (const QString deck : {"*", "..", ".", "", "a/b", "..\\Elder", "El?er", "c:"}) {
        gstrDeckName = deck;
        EXPECT_FALSE(FileExists(DeckFolder() + DeckFileName())) << deck.toStdString();
        EXPECT_EQ(GetCardLevel("Fire Imp"), "") << deck.toStdString();
    }
}

TEST_F(Cards, PicturePathOfTheBuiltInAndOtherDecks)
{
    folder.write("settings.ini", "[Settings]\r\nSupportEmail=help@example.invalid\r\n");
    folder.write("cards/blue/Fire Imp.jpg", "jpg");
    folder.write("decks/Elder/red/Sea Drake.jpg", "jpg");
    folder.write("cards/red/Shout.JPG", "jpg");

    struct Row {
        QString deck, card, colour;
        QString path;      // "" when missing
        QString cardAfter; // the caller's text afterwards
    };
    const Row rows[] = {
        {"Standard", "Fire Imp", "blue", "/cards/blue/Fire Imp.jpg", "Fire Imp.jpg"},
        {"Standard", "Fire Imp.jpg", "blue", "/cards/blue/Fire Imp.jpg", "Fire Imp.jpg"},
        {"Standard", "Fire Imp", "red", "", "Fire Imp.jpg"},
        {"Standard", "Shout.JPG", "red", "", "Shout.JPG.jpg"},
        // Only "Standard" exactly is the built-in deck.
        {"standard", "Fire Imp", "blue", "", "Fire Imp.jpg"},
        {"Elder", "Sea Drake", "red", "/decks/Elder/red/Sea Drake.jpg", "Sea Drake.jpg"},
        {"Elder", "Fire Imp", "blue", "", "Fire Imp.jpg"},
        // Card and deck names that are no plain file names are missing pictures.
        {"Standard", "../blue/Fire Imp", "red", "", "../blue/Fire Imp.jpg"},
        {"..", "Fire Imp", "blue", "", "Fire Imp.jpg"},
    };
    for (const Row &row : rows) {
        gstrDeckName = row.deck;
        boxes.clear();
        QString card = row.card;
        const QString path = CardPicturePath(card, row.colour);
        const std::string what = (row.deck + " " + row.card + " " + row.colour).toStdString();
        EXPECT_EQ(card, row.cardAfter) << what;
        if (!row.path.isEmpty()) {
            EXPECT_EQ(path, folder.path() + row.path) << what;
            EXPECT_TRUE(boxes.records().empty()) << what;
        } else {
            EXPECT_EQ(path, "") << what;
            ASSERT_EQ(boxes.records().size(), 1u) << what;
            const platform::DialogRecord &box = boxes.records()[0];
            EXPECT_EQ(box.title, "Fatal error");
            EXPECT_EQ(box.style, platform::vbOKOnly);
            EXPECT_EQ(box.text, MissingText(row.cardAfter, row.colour, "help@example.invalid")) << what;
        }
    }
}
