#pragma once
// Which owned cards the rules of the current challenge let into a hand, and
// the random entry draw of a timed-out selection. Pure functions over the
// rule set (challenges/rules.h) and the owned cards (core/cards.h); the
// selection window lists, picks and draws through them.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class clsCArds;
class CardStore;

// The three name sets the rules test against. They are data of the deck: its
// database holds them in the sections [Traditional], [NoCcs1] and [NoCcs2],
// one name a key numbered from 1.
struct SelectionNameSets {
    // The traditional catalogue: every name with its blanks written "%20",
    // each followed by one blank, as one string searched for substrings.
    QString catalogue;
    QStringList noCcsOne;  // barred under No Ccs
    QStringList noCcsTwo;  // barred under No Ccs with Reverse
};

// The sets of the current deck; empty sets when the deck has none.
SelectionNameSets LoadSelectionNameSets();

// The catalogue test: the name with its blanks written "%20" occurs in the
// catalogue (case-sensitive; a part of a longer entry passes too).
bool InTraditionalCatalogue(const QString &name, const SelectionNameSets &sets);

// The card list's filter by Traditional, No Ccs and Reverse.
bool ListedUnderRules(const QString &name, const SelectionNameSets &sets);

// The card list's level bounds: a level at exactly the minimum or the maximum
// is inside.
bool LevelInsideListBounds(int level);

// The rule tests of a randomly drawn card: strict level bounds, the
// catalogue, No Dupes against the five slots, and the No Ccs lists.
bool PassesRandomDrawRules(const clsCArds &card, const QString (&hand)[20], const SelectionNameSets &sets);

// A random number in [0, 1) a call. The program draws from its one random
// generator (ProgramRandom); tests give a sequence of their own.
using RandomSource = std::function<double()>;
double ProgramRandom();

// One random entry of the owned cards 1..last: r × (last − 1) + 1 rounded to
// the nearest whole number, a half to the even one, r from the source. 0 when
// there is no card (last below 1).
int DrawCollectionEntry(int last, const RandomSource &random = ProgramRandom);
// The same from a given r in [0, 1).
int CollectionEntryFor(double r, int last);

// What a random completion put into the slots.
struct RandomFill {
    bool complete = false;  // every slot of the hand or deck holds a card
    QList<int> filled;      // the slots it filled, in the order it filled them
};

// The time-out's completion of a five-card hand: the empty slots among the
// first five are filled from the owned cards, lowest slot first, each card
// drawn at random until one with a free copy passes the random draw rules,
// and never a third copy in the hand. Each card put in takes one free copy.
// A pass that draws no such card leaves its slot empty; after 250 passes the
// hand is given up (complete false), the slots filled so far kept.
RandomFill DrawRandomHand(CardStore &owned, QString (&chosen)[20], const SelectionNameSets &sets,
                          const RandomSource &random = ProgramRandom);

// The time-out's completion of a twenty-card war deck: any level, at most
// three copies of a card in the deck, each card taking one free copy. When
// the free copies cannot fill the empty slots nothing is drawn; a deck that
// the draws cannot complete within a bound is given up (complete false).
RandomFill DrawRandomWarDeck(CardStore &owned, QString (&chosen)[20], const RandomSource &random = ProgramRandom);
