#pragma once
// The card pictures of the decks that ship with the program: every card listed
// in a deck database gets a blue and a red face, drawn from its values.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace makeassets {

// A card face fills one board cell.
inline constexpr int kCardWidth = 62;
inline constexpr int kCardHeight = 63;

// The two players' colours; each has its own picture folder below the deck.
enum class CardColour { Blue, Red };
QString colourFolder(CardColour colour);  // "blue" or "red"

// What a face shows of a card, as its deck database gives it.
struct CardFace {
    QString name;
    int level = 0;
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    QString element;  // empty for none
};

// The mark of a side value: "1" to "9", "A" for 10, "-" for anything else.
QString sideValueText(int value);

// The face, kCardWidth x kCardHeight, the same pixels on every run.
QImage drawCardFace(const CardFace &card, CardColour colour);

// The file name the program looks the picture up by: the card's name with
// ".jpg", unless it ends in ".jpg" already.
QString cardPictureFileName(const QString &cardName);

struct DeckDatabaseCards {
    QList<CardFace> cards;  // in the order of the "ID" section
    QStringList refused;    // names that are not safe file names (drawn never)
};

// Reads a deck database with the program's own INI reader: "Main"/"Total"
// cards, names from "ID" 1 .. Total ("xxxxxx" marks a number without a card),
// each card's values from its own section. A missing file or Total reads as
// no cards. Throws std::runtime_error for a Total no deck could hold.
DeckDatabaseCards readDeckDatabase(const QString &dbFile);

struct DeckPictures {
    QString deck;
    QStringList written;  // below the program folder, with "/"
    QStringList refused;  // card names, as listed
};

// For every deck database decks/<deck>/<deck>.db below sourceDir, writes
// decks/<deck>/blue/<card>.jpg and decks/<deck>/red/<card>.jpg below
// programDir (files that hold the same bytes already are left alone). The
// built-in deck "Standard" keeps its pictures elsewhere and is passed over; a
// deck folder whose name is not a safe file name is passed over too. Throws
// std::runtime_error when a picture cannot be written.
QList<DeckPictures> writeDeckPictures(const QString &sourceDir, const QString &programDir);

}  // namespace makeassets
