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
    // The name case-folded as QString::compare(Qt::CaseInsensitive) folds it,
    // so names equal without regard to case hash alike, then hashed by Qt's
    // own seeded hash, so no list of names from a server can pile up in one
    // bucket. A name of usual length is folded on the stack.
    constexpr qsizetype kOnStack = 128;
    const qsizetype n = key.name.size();
    char16_t onStack[kOnStack];
    QString onHeap;
    char16_t *out = onStack;
    if (n > kOnStack) {
        onHeap.resize(n);
        out = reinterpret_cast<char16_t *>(onHeap.data());
    }
    const auto *in = reinterpret_cast<const char16_t *>(key.name.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(in[i]) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(in[i], in[i + 1]));
            const bool pair = QChar::requiresSurrogates(folded);
            out[i] = pair ? QChar::highSurrogate(folded) : char16_t(folded);
            out[i + 1] = pair ? QChar::lowSurrogate(folded) : u'\0';
            ++i;
        } else {
            out[i] = char16_t(QChar::toCaseFolded(char32_t(in[i])));
        }
    }
    return qHash(QStringView(out, n), seed);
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
