#pragma once
// Which owned cards the rules of the current challenge let into a hand, and
// the random entry draw of a timed-out selection. Pure functions over the
// rule set (challenges/rules.h) and the owned cards (core/cards.h); the
// selection window lists, picks and draws through them.
#include <QString>
#include <QStringList>

class clsCArds;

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

// One random entry of the owned cards 1..last: r × (last − 1) + 1 rounded to
// the nearest whole number, a half to the even one, r from the program's one
// random generator. 0 when there is no card (last below 1).
int DrawCollectionEntry(int last);
// The same from a given r in [0, 1) (tests).
int CollectionEntryFor(double r, int last);
