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

bool operator==(const CaseBlindName &a, const CaseBlindName &b)
{
    return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

size_t qHash(const CaseBlindName &key, size_t seed)
{
    // The characters as QString::compare(Qt::CaseInsensitive) folds them, so
    // names equal without regard to case hash alike.
    size_t h = seed ^ size_t(key.name.size());
    const QChar *c = key.name.constData();
    const QChar *const end = c + key.name.size();
    for (; c != end; ++c) {
        char32_t u = c->unicode();
        if (c->isHighSurrogate() && c + 1 != end && c[1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(*c, c[1]);
            ++c;
        }
        h = h * 31 + QChar::toCaseFolded(u);
    }
    return h;
}

int CardStore::find(const QString &name) const
{
    return m_index.value(CaseBlindName{name}, 0);
}

int CardStore::add(const QString &name)
{
    clsCArds card;
    card.cardname = name;
    m_slots.push_back(card);
    const int slot = UBound();
    // The first slot of a name stays the one found, as a walk from slot 1
    // would find it.
    int &first = m_index[CaseBlindName{name}];
    if (first == 0)
        first = slot;
    return slot;
}

int CardStore::store(const QString &name)
{
    // One look-up for the slot of a name and, when it has none, its new slot:
    // the login's burst stores every owned card this way.
    int &slot = m_index[CaseBlindName{name}];
    if (slot != 0)
        return slot;
    clsCArds card;
    card.cardname = name;
    m_slots.push_back(card);
    slot = UBound();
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
