#include "tools/practiceserver/accounts.h"

#include <QStringList>

namespace practice {

namespace {

// What every new nickname owns, all of the practice deck (its database,
// decks/Practice/Practice.db, gives the same levels): name ("%20" for
// blanks), copies, level. Ten cards of three copies: thirty of levels 1 to 3,
// enough to challenge and be challenged to a card war, whose deck of twenty
// takes at most three copies of a card.
struct StubCard {
    const char *name;
    int copies;
    int level;
};
constexpr StubCard kStubDeck[] = {
    {"Cinder%20Newt", 3, 1},      {"Brine%20Wisp", 3, 1},      {"Burrow%20Mite", 3, 1},
    {"Puddle%20Skink", 3, 1},     {"Slatebacked%20Toad", 3, 2}, {"Spindlehog", 3, 2},
    {"Mirefang%20Eel", 3, 2},     {"Galewing%20Heron", 3, 3},  {"Ashmantle%20Boar", 3, 3},
    {"Glimmer%20Ooze", 3, 3},
};

}  // namespace

Account &Accounts::of(const QString &nick)
{
    const QString key = nick.toLower();
    auto it = m_accounts.find(key);
    if (it == m_accounts.end()) {
        Account fresh;
        for (const StubCard &card : kStubDeck)
            fresh.cards.insert(QString::fromLatin1(card.name), card.copies);
        it = m_accounts.insert(key, fresh);
    }
    return *it;
}

QStringList Accounts::owned(const QString &nick)
{
    const Account &account = of(nick);
    QStringList names;
    const QStringList inDeck = deck();
    for (const QString &card : inDeck) {
        if (account.cards.value(card) > 0)
            names << card;
    }
    for (auto it = account.cards.constBegin(); it != account.cards.constEnd(); ++it) {
        if (it.value() > 0 && !inDeck.contains(it.key()))
            names << it.key();
    }
    return names;
}

int Accounts::cardLevel(const QString &wireName)
{
    for (const StubCard &card : kStubDeck) {
        if (wireName.compare(QLatin1String(card.name), Qt::CaseInsensitive) == 0)
            return card.level;
    }
    return 0;
}

QString Accounts::cardLine(const Account &account, const QString &wireName)
{
    return QStringLiteral("CARD %1 %2 %3").arg(wireName).arg(account.cards.value(wireName)).arg(cardLevel(wireName));
}

QStringList Accounts::deck()
{
    QStringList names;
    for (const StubCard &card : kStubDeck)
        names << QString::fromLatin1(card.name);
    return names;
}

}  // namespace practice
