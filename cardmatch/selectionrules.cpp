#include "cardmatch/selectionrules.h"

#include "challenges/rules.h"
#include "core/cards.h"
#include "core/ini.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "platform/clock.h"

#include <cmath>

namespace {

// A deck names at most this many cards a set: the reading of one set is
// bounded whatever the file holds.
constexpr int kMostNamesInSet = 1000;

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
    if (folder.isEmpty() || file.isEmpty())
        return sets;
    const QString path = folder + file;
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

int CollectionEntryFor(double r, int last)
{
    if (last < 1)
        return 0;
    // rint rounds a half to the even number under the default rounding mode.
    const int entry = static_cast<int>(std::rint(r * (last - 1) + 1));
    return std::clamp(entry, 1, last);
}

int DrawCollectionEntry(int last)
{
    return CollectionEntryFor(platform::Clock::instance().rnd(), last);
}
