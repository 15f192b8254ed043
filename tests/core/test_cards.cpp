/*
 * Exercises the card store, its lookup by name, the readers of a deck's database file and the
 * search for card pictures. Tests fill the global CardCollection through StoreCard, or write files
 * into a temporary program folder and set gstrDeckName, from which the readers and picture
 * functions take their deck. The fixture resets the globals before each test, so one test's slots
 * and deck name do not reach the next.
 */
#include "core/cardpicture.h"
#include "core/cards.h"
#include "core/globals.h"
#include "core/syshelpers.h"
#include "platform/dialogs.h"
#include "tests/core/frmcon_fixture.h"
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

// The box text is compared exactly, so its wording and the two spaces after "directory." must
// match the program's. The card is passed with its .jpg ending.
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
    // UBound is the highest slot in use: three calls with two different names give 2. Slot 0 stays
    // an empty entry, which leaves 0 free to mean "not found" in find.
    ASSERT_EQ(CardCollection.UBound(), 2);
    EXPECT_EQ(CardCollection[0].cardname, "");
    EXPECT_EQ(CardCollection[1].cardname, "Fire Imp") << "the name as first stored";
    EXPECT_EQ(CardCollection[1].CardAmount, 5) << "the amount is replaced, not added";
    EXPECT_EQ(CardCollection[1].cardlevel, 7);
    EXPECT_EQ(CardCollection[2].cardname, "Sea Drake");
    EXPECT_EQ(CardCollection.find("sea drake"), 2);
    EXPECT_EQ(CardCollection.find("Unknown"), 0);
}

TEST_F(Cards, NamesBeyondAsciiAreFoundWithoutRegardToCase)
{
    // Letters that Windows-1252 holds in both cases, one beyond the first
    // plane, and names that differ by one letter.
    struct Row {
        const char16_t *stored;
        const char16_t *asked;
        bool found;
    };
    // The pairs do not all lie a fixed distance apart: U+0178 goes with U+00FF. The U+10400 pair
    // takes two UTF-16 units a letter, so folding unit by unit would miss it. Accents and a
    // trailing space count as differences.
    const Row rows[] = {
        {u"\u00C9clair Knight", u"\u00E9CLAIR KNIGHT", true},
        {u"\u0160koda Golem", u"\u0161KODA golem", true},
        {u"\u0152uvre Wisp", u"\u0153uvre wisp", true},
        {u"\u0178ew Shade", u"\u00FFEW SHADE", true},
        {u"Stra\u00DFe Ogre", u"STRA\u00DFE ogre", true},
        {u"\U00010400 Rune", u"\U00010428 RUNE", true},
        {u"Naga \u00C5", u"naga a", false},
        {u"Imp", u"Imp ", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QString::fromUtf16(r.asked).toStdString());
        CardCollection.reset();
        // Takes slot 1, so that the name under test sits in slot 2 and a find that merely gave the
        // first slot would fail.
        StoreCard("Other", 1, 1);
        StoreCard(QString::fromUtf16(r.stored), 2, 3);
        EXPECT_EQ(CardCollection.find(QString::fromUtf16(r.asked)), r.found ? 2 : 0);
        // Storing under the asked name tells an update from an insert. If the names match, slot 2
        // goes from amount 2 to 7 and the bound stays 2; if not, slot 3 is added and slot 2 keeps
        // its 2.
        StoreCard(QString::fromUtf16(r.asked), 7, 4);
        EXPECT_EQ(CardCollection.UBound(), r.found ? 2 : 3);
        EXPECT_EQ(CardCollection[2].CardAmount, r.found ? 7 : 2);
        EXPECT_EQ(CardCollection[2].cardname, QString::fromUtf16(r.stored)) << "the name as first stored";
    }
}

TEST_F(Cards, NothingAndEmptyNamesAreNotStored)
{
    StoreCard("Nothing", 1, 1);
    StoreCard("", 1, 1);
    EXPECT_EQ(CardCollection.UBound(), 0);
    // Only the exact spelling "Nothing" is turned away. In lower case it is stored like any other
    // name, and "NOTHING" then updates that slot from 4 to 6.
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
    // The fixed seed repeats the same sequence on each run. Seven bases with 40 numbers make at
    // most 280 names, so most of the 2000 calls are updates. The upper bounds are exclusive:
    // amounts run from 0 to 99 and levels from 1 to 10.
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
        // Stops at the first match, so a name held in two slots would show up as a walked value
        // below the later slot's number.
        for (int s = 1; s <= CardCollection.UBound() && !walked; ++s)
            if (CardCollection[s].cardname.toLower() == name.toLower())
                walked = s;
        EXPECT_EQ(walked, slot) << "one slot per name: " << name.toStdString();
        EXPECT_EQ(CardCollection.find(name.toLower()), slot);
    }
    // The index has to be emptied along with the slots, or find could return a slot that no longer
    // exists.
    ResetGlobals();
    EXPECT_EQ(CardCollection.UBound(), 0);
    EXPECT_EQ(CardCollection.find("imp1"), 0);
}

TEST_F(Cards, DeckDatabaseReaders)
{
    // The deck name gives both the folder and the file name: "Elder" leads to
    // decks/Elder/Elder.db.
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
    // A card without a section and a key missing from a section both read as empty text, not as an
    // error.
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
    // "El?er" would match this file if the name were taken as a pattern.
    folder.write("decks/Elder/Elder.db", "[Fire Imp]\r\nLevel=9\r\n");
    for (const QString deck : {"*", "..", ".", "", "a/b", "..\\Elder", "El?er", "c:"}) {
        gstrDeckName = deck;
        EXPECT_FALSE(FileExists(DeckFolder() + DeckFileName())) << deck.toStdString();
        EXPECT_EQ(GetCardLevel("Fire Imp"), "") << deck.toStdString();
    }
}

TEST_F(Cards, PicturePathOfTheBuiltInAndOtherDecks)
{
    folder.write("cards/blue/Fire Imp.jpg", "jpg");
    folder.write("decks/Elder/red/Sea Drake.jpg", "jpg");
    folder.write("cards/red/Shout.JPG", "jpg");

    struct Row {
        QString deck, card, colour;
        QString path;  // "" when missing
    };
    // The .jpg ending is added unless the name already has it in lower case: "Fire Imp.jpg" stays
    // as it is, while "Shout.JPG" gets a second ending and misses the file on disk. From
    // cards/red, "../blue/Fire Imp" would reach a file that exists, so its empty result comes from
    // the name being refused.
    const Row rows[] = {
        {"Standard", "Fire Imp", "blue", "/cards/blue/Fire Imp.jpg"},
        {"Standard", "Fire Imp.jpg", "blue", "/cards/blue/Fire Imp.jpg"},
        {"Standard", "Fire Imp", "red", ""},
        {"Standard", "Shout.JPG", "red", ""},  // looked for as "Shout.JPG.jpg"
        // Only "Standard" exactly is the built-in deck.
        {"standard", "Fire Imp", "blue", ""},
        {"Elder", "Sea Drake", "red", "/decks/Elder/red/Sea Drake.jpg"},
        {"Elder", "Fire Imp", "blue", ""},
        // Card and deck names that are no plain file names are missing pictures.
        {"Standard", "../blue/Fire Imp", "red", ""},
        {"..", "Fire Imp", "blue", ""},
    };
    for (const Row &row : rows) {
        gstrDeckName = row.deck;
        const QString card = row.card;
        const std::string what = (row.deck + " " + row.card + " " + row.colour).toStdString();
        EXPECT_EQ(CardPicturePath(card, row.colour), row.path.isEmpty() ? QString() : folder.path() + row.path)
            << what;
        EXPECT_EQ(card, row.card) << "the caller's name is left as it was: " << what;
    }
    EXPECT_TRUE(boxes.records().empty()) << "finding the path reports nothing";
}

TEST_F(Cards, OnlyTheFirstMissingPictureOfASessionOpensABox)
{
    folder.write("settings.ini", "[Settings]\r\nSupportEmail=help@example.invalid\r\n");
    // The odd size marks this picture, so the size check proves that this very file was loaded.
    folder.write("cards/blue/Fire Imp.jpg", frmcontest::TinyJpeg(QSize(6, 4)));
    folder.write("cards/red/Broken.jpg", "no picture in here");
    gstrDeckName = QStringLiteral("Standard");

    const QPixmap found = LoadCardPicture("Fire Imp", "blue");
    EXPECT_EQ(found.size(), QSize(6, 4));
    EXPECT_TRUE(boxes.records().empty());

    // Unknown names, an unreadable file and an unsafe name: every one is
    // missing, and only the first opens the box.
    for (const QString card : {"Nowhere 1", "Nowhere 2", "Broken", "../blue/Fire Imp", "Nowhere 1"})
        EXPECT_TRUE(LoadCardPicture(card, "red").isNull()) << card.toStdString();
    ASSERT_EQ(boxes.records().size(), 1u);
    const platform::DialogRecord &box = boxes.records()[0];
    EXPECT_EQ(box.title, "Fatal error");
    EXPECT_EQ(box.style, platform::vbOKOnly);
    // The box names the first card that failed, with the ending added, and the address from
    // settings.ini.
    EXPECT_EQ(box.text, MissingText("Nowhere 1.jpg", "red", "help@example.invalid"));
    EXPECT_EQ(LoadCardPicture("Fire Imp", "blue").size(), QSize(6, 4)) << "found pictures still load";

    // A new session tells its first missing picture again.
    ResetGlobals();
    // The deck name is a global as well, so it is set again after the reset. The settings file
    // stays on disk, hence the same address in the second box.
    gstrDeckName = QStringLiteral("Standard");
    EXPECT_TRUE(LoadCardPicture("Nowhere 3", "blue").isNull());
    ASSERT_EQ(boxes.records().size(), 2u);
    EXPECT_EQ(boxes.records()[1].text, MissingText("Nowhere 3.jpg", "blue", "help@example.invalid"));
}
