#include "core/cards.h"

#include "core/globals.h"
#include "core/ini.h"
#include "core/settings.h"
#include "core/syshelpers.h"
#include "platform/paths.h"

#include <optional>

CardStore CardCollection;

void CardStore::reset()
{
    m_slots.assign(1, clsCArds{});
    m_index.clear();
}

int CardStore::find(const QString &name) const
{
    return m_index.value(name.toLower(), 0);
}

int CardStore::add(const QString &name)
{
    clsCArds card;
    card.cardname = name;
    m_slots.push_back(card);
    const int slot = UBound();
    // The first slot of a name stays the one found, as a walk from slot 1
    // would find it.
    const QString key = name.toLower();
    if (!m_index.contains(key))
        m_index.insert(key, slot);
    return slot;
}

int CardStore::store(const QString &name)
{
    // One lower-case key for the look-up and the new slot: the login's burst
    // stores every owned card this way.
    const QString key = name.toLower();
    const auto it = m_index.constFind(key);
    if (it != m_index.cend())
        return *it;
    clsCArds card;
    card.cardname = name;
    m_slots.push_back(card);
    const int slot = UBound();
    m_index.insert(key, slot);
    return slot;
}

void StoreCard(const QString &name, int amount, int level)
{
    if (name.isEmpty() || name == QLatin1String("Nothing"))
        return;
    const int slot = CardCollection.store(name);
    CardCollection[slot].CardAmount = amount;
    CardCollection[slot].cardlevel = level;
}

namespace {

// The deck's name comes from the server: it names a folder and a file only
// when it is one safe path component.
std::optional<QString> SafeDeckName()
{
    return platform::SafeComponent(gstrDeckName);
}

QString DeckDatabase()
{
    return DeckFolder() + DeckFileName();
}

}  // namespace

// An unsafe deck name gives "" from both, so the deck's files never exist.
QString DeckFolder()
{
    const auto deck = SafeDeckName();
    if (!deck)
        return QString();
    return platform::AppPath("decks/" + *deck) + "/";
}

QString DeckFileName()
{
    const auto deck = SafeDeckName();
    if (!deck)
        return QString();
    return *deck + ".db";
}

QString GetCardLevel(const QString &card)
{
    return GetCardValue("Level", card);
}

QString GetCardValue(const QString &key, const QString &card)
{
    const QString file = DeckDatabase();
    if (file.isEmpty())
        return QString();
    return ReadIni(card, key, file);
}
