/*
 * Decides which cards a player may choose under the match's rules, and fills the empty slots of a
 * hand or a war deck at random. The name sets are read from the deck file and passed to the rule
 * checks, which combine them with the global rule flags. The random fills draw entry numbers from
 * the given source and take each placed copy out of the store's GameAmount. Only the hand fill
 * applies the rule checks; the war deck is bound by the free copies and its copy limit alone.
 */
#include "cardmatch/selectionrules.h"

#include "challenges/rules.h"
#include "core/cards.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace {

// A deck names at most this many cards a set: the reading of one set is
// bounded whatever the file holds.
constexpr int kMostNamesInSet = 1000;

// Reads the keys 1, 2, 3 and so on until the first empty value, so a gap ends the set: with keys
// 1, 2 and 4 only two names are returned.
QStringList ReadNameSet(const QString &file, const QString &section)
{
    QStringList names;
    for (int i = 1; i <= kMostNamesInSet; ++i) {
        const QString name = ReadIni(section, QString::number(i), file);
        if (name.isEmpty())
            break;
        names << name;
    }
    return names;
}

// Only the exact text "1" switches a rule on; "-1" or "True" counts as off.
bool On(const QString &flag)
{
    return flag == QLatin1String("1");
}

}  // namespace

SelectionNameSets LoadSelectionNameSets()
{
    SelectionNameSets sets;
    const QString folder = DeckFolder();
    const QString file = DeckFileName();
    // Without a deck the sets stay empty: nothing is barred by name, but the traditional rule then
    // refuses every named card.
    if (folder.isEmpty() || file.isEmpty())
        return sets;
    const QString path = folder + file;
    // With the blanks inside a name encoded, the plain blank after each name can only be a
    // separator.
    for (const QString &name : ReadNameSet(path, QStringLiteral("Traditional")))
        sets.catalogue += EncodeBlanks(name) + QLatin1Char(' ');
    sets.noCcsOne = ReadNameSet(path, QStringLiteral("NoCcs1"));
    sets.noCcsTwo = ReadNameSet(path, QStringLiteral("NoCcs2"));
    return sets;
}

bool InTraditionalCatalogue(const QString &name, const SelectionNameSets &sets)
{
    return sets.catalogue.contains(EncodeBlanks(name), Qt::CaseSensitive);
}

bool ListedUnderRules(const QString &name, const SelectionNameSets &sets)
{
    if (On(gstrNoCcs)) {
        const QStringList &barred = On(gstrReverse) ? sets.noCcsTwo : sets.noCcsOne;
        if (barred.contains(name, Qt::CaseSensitive))
            return false;
    }
    if (On(gstrTraditional) && !InTraditionalCatalogue(name, sets))
        return false;
    return true;
}

// Both bounds are inclusive here, while the random draw excludes them: with a maximum of 5, a
// level 5 card passes this check but is never drawn by DrawRandomHand.
bool LevelInsideListBounds(int level)
{
    if (On(gstrMaxLevel) && level > Val(gstrMaxLevelValue))
        return false;
    if (On(gstrMinLevel) && level < Val(gstrMinLevelValue))
        return false;
    return true;
}

bool PassesRandomDrawRules(const clsCArds &card, const QString (&hand)[20], const SelectionNameSets &sets)
{
    if (On(gstrMaxLevel) && !(card.cardlevel < Val(gstrMaxLevelValue)))
        return false;
    if (On(gstrMinLevel) && !(card.cardlevel > Val(gstrMinLevelValue)))
        return false;
    if (On(gstrTraditional) && !InTraditionalCatalogue(card.cardname, sets))
        return false;
    if (On(gstrNoDupes)) {
        // Only the first five of the twenty slots make up the hand.
        for (int i = 0; i < 5; ++i)
            if (hand[i] == card.cardname)
                return false;
    }
    if (On(gstrNoCcs)) {
        const QStringList &barred = On(gstrReverse) ? sets.noCcsTwo : sets.noCcsOne;
        if (barred.contains(card.cardname, Qt::CaseSensitive))
            return false;
    }
    return true;
}

// Maps r from 0 to 1 onto the entries 1 to last, and returns 0 for an empty collection. With last
// = 5, r = 0.5 gives 3, and r = 0.625 gives 3.5, which rounds to 4. The first and last entries
// each get half the share of an inner one.
int CollectionEntryFor(double r, int last)
{
    if (last < 1)
        return 0;
    // rint rounds a half to the even number under the default rounding mode.
    const int entry = static_cast<int>(std::rint(r * (last - 1) + 1));
    return std::clamp(entry, 1, last);
}

double ProgramRandom()
{
    return platform::Clock::instance().rnd();
}

int DrawCollectionEntry(int last, const RandomSource &random)
{
    return CollectionEntryFor(random(), last);
}

namespace {

constexpr int kHandSize = 5;
constexpr int kWarDeckSize = 20;
constexpr int kMostCopiesInWarDeck = 3;
// A hand never holds a third copy of a card, whatever the copies owned.
constexpr int kTooManyCopiesInHand = 3;
// A random five-card completion gives up after this many passes.
constexpr int kMostPasses = 250;

int CountInSlots(const QString (&chosen)[20], const QString &name, int slotCount)
{
    int n = 0;
    for (int i = 0; i < slotCount; ++i)
        if (chosen[i] == name)
            ++n;
    return n;
}

}  // namespace

// Slots already chosen are kept, and stepping over one also uses up a pass. If the passes run out,
// the cards placed so far stay in chosen with their copies taken from owned; fill.filled names
// those slots.
RandomFill DrawRandomHand(CardStore &owned, QString (&chosen)[20], const SelectionNameSets &sets,
                          const RandomSource &random)
{
    RandomFill fill;
    const int last = owned.UBound();
    // Reads chosen and GameAmount afresh at each call, so cards placed in earlier passes count for
    // the duplicate rule and the free copies.
    const auto drawable = [&](int entry) {
        return owned[entry].GameAmount >= 1 && PassesRandomDrawRules(owned[entry], chosen, sets);
    };
    int slot = 0;
    int passes = 0;
    while (chosen[kHandSize - 1].isEmpty() && passes < kMostPasses) {
        ++passes;
        // slot cannot run past the hand: the loop goes on only while the last hand slot is empty,
        // and an empty slot is never stepped over.
        if (!chosen[slot].isEmpty()) {
            ++slot;
            continue;
        }
        const int first = DrawCollectionEntry(last, random);
        if (first == 0 || owned[first].GameAmount < 1)
            continue;  // the pass fails; the slot stays
        // Redraw until a free card that passes the rules comes up. When no
        // owned card can, the pass fails at once instead of drawing forever;
        // when one can, the draws are still bounded.
        bool anyPasses = false;
        for (int i = 1; i <= last && !anyPasses; ++i)
            anyPasses = drawable(i);
        if (!anyPasses)
            continue;
        int pick = 0;
        // With 100 entries this allows 7424 draws; if none hits, pick stays 0 and the pass fails.
        for (qint64 draws = 0; draws < 64LL * last + 1024; ++draws) {
            const int entry = DrawCollectionEntry(last, random);
            if (drawable(entry)) {
                pick = entry;
                break;
            }
        }
        if (pick == 0)
            continue;
        clsCArds &card = owned[pick];
        chosen[slot] = card.cardname;
        card.GameAmount -= 1;
        // The count includes the card just placed, so a third copy is undone here and its amount
        // given back before the slot is recorded as filled.
        if (CountInSlots(chosen, card.cardname, kHandSize) >= kTooManyCopiesInHand) {
            chosen[slot].clear();
            card.GameAmount += 1;
            continue;
        }
        fill.filled << slot;
        ++slot;
    }
    fill.complete = !chosen[kHandSize - 1].isEmpty();
    return fill;
}

RandomFill DrawRandomWarDeck(CardStore &owned, QString (&chosen)[20], const RandomSource &random)
{
    RandomFill fill;
    // The deck can be completed only when the free copies, at most three of
    // a card with those already chosen, fill the empty chosen.
    const int last = owned.UBound();
    int room = 0;
    for (int i = 1; i <= last; ++i) {
        const clsCArds &card = owned[i];
        // A card with 5 free copies and 1 already chosen adds min(5, 3 - 1) = 2; the outer max
        // keeps a card chosen more than three times from lowering the sum.
        room += std::max(0, std::min(card.GameAmount,
                                     kMostCopiesInWarDeck - CountInSlots(chosen, card.cardname, kWarDeckSize)));
    }
    int empty = 0;
    for (const QString &slot : chosen)
        empty += slot.isEmpty() ? 1 : 0;
    // Returning here leaves chosen and owned untouched, unlike the return on too many draws below,
    // which keeps what was placed.
    if (room < empty)
        return fill;

    int slot = 0;
    qint64 draws = 0;
    const qint64 mostDraws = 4096LL * (last + 20);
    while (chosen[kWarDeckSize - 1].isEmpty()) {
        if (!chosen[slot].isEmpty()) {
            ++slot;
            continue;
        }
        if (++draws > mostDraws)
            return fill;
        // The entry is never 0 here: an empty last slot means room is at least 1, which needs at
        // least one entry in the collection.
        const int entry = DrawCollectionEntry(last, random);
        clsCArds &card = owned[entry];
        // This check runs before placing, so it refuses a fourth copy; the hand's check runs after
        // placing and refuses a third.
        if (card.GameAmount < 1 || CountInSlots(chosen, card.cardname, kWarDeckSize) >= kMostCopiesInWarDeck)
            continue;
        chosen[slot] = card.cardname;
        card.GameAmount -= 1;
        fill.filled << slot;
        ++slot;
    }
    fill.complete = true;
    return fill;
}
