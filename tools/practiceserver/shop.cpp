/*
 * Quotes, sells and buys back cards from a fixed catalogue, and resets a player's collection.
 * Names arrive with "%20" for blanks: the catalogue is searched by the plain name, while account
 * entries and outgoing lines use the wire form. buy and sell work out price and count again for
 * themselves, so a quote need not come first and binds nobody. After a change to the account,
 * sendCard tells the client the new count.
 */
#include "tools/practiceserver/shop.h"

#include <algorithm>
#include <limits>

namespace practice {

namespace {

constexpr qint64 kSellPerLevel = 15;
// A player keeps more than this many copies: the shop buys no more.
constexpr qint64 kLeastCopiesKept = 15;
constexpr int kNewDecksAllowed = 2;
// One order moves at most this many copies.
constexpr qint64 kMostCopies = 1000000;

// replace changes the string it is called on, hence the copy.
QString plainName(const QString &wire)
{
    return QString(wire).replace(QStringLiteral("%20"), QStringLiteral(" "));
}

// "Cinder Newt" becomes "Cinder%20Newt"; with its blank the name would spread over two fields of
// the line.
QString wireName(const QString &plain)
{
    return QString(plain).replace(u' ', QStringLiteral("%20"));
}

// The match is exact, upper and lower case included. The pointer stays valid because the catalogue
// is a static that never changes.
const CatalogueCard *find(const QString &name)
{
    for (const CatalogueCard &card : PracticeCatalogue()) {
        if (name == QLatin1String(card.name))
            return &card;
    }
    return nullptr;
}

// A count as the client writes it: plain digits, 1 to the most an order moves.
qint64 count(const QString &field)
{
    bool ok = false;
    const qint64 n = field.toLongLong(&ok);
    // 0 stands for every count not taken, such as "0", "-3", "abc" or "1000001". Quotes send that
    // 0 on, and orders are refused for it.
    return ok && n > 0 && n <= kMostCopies ? n : 0;
}

}  // namespace

const std::vector<CatalogueCard> &PracticeCatalogue()
{
    // Rows with three values leave specialFactor at 0, so ShopPrice goes by their level.
    static const std::vector<CatalogueCard> cards = {
        {"Cinder Newt", 1, true},        {"Brine Wisp", 1, true},          {"Burrow Mite", 1, true},
        {"Puddle Skink", 1, true},       {"Wickwing Moth", 1, true},       {"Fernwhit", 1, true},
        {"Slatebacked Toad", 2, true},   {"Spindlehog", 2, true},          {"Mirefang Eel", 2, true},
        {"Copperbell Imp", 2, true},     {"Thistlewarden", 2, true},       {"Rattlebone Kite", 2, true},
        {"Galewing Heron", 3, true},     {"Ashmantle Boar", 3, true},      {"Glimmer Ooze", 3, true},
        {"Loomstone Sentinel", 3, true}, {"Frostreed Lynx", 3, true},      {"Hollowoak Stag", 3, true},
        {"Tarnished Orrery", 4, true},   {"Brackwater Serpent", 4, true},  {"Emberglass Lantern", 4, true},
        {"Vesper Nightjar", 4, true},    {"Cobble Colossus", 4, true, 13},     {"Saltspire Wyrm", 5, true, 14},
        {"Thunderloom Ram", 5, true, 16},    {"Gildmoss Titan", 5, true, 30},      {"Duskhollow Chimera", 6, false},
        {"Starforged Anvil", 7, false},  {"Wraithwind Roc", 8, false},     {"Crown of Nine Tides", 10, false},
        {"Lorrel", 10, false},
    };
    return cards;
}

qint64 ShopPrice(const QString &name)
{
    const CatalogueCard *card = find(name);
    // A card above level 7 is not sold, even if its row were marked available.
    if (!card || !card->available || card->level > 7)
        return 0;
    // The factor replaces the level: Saltspire Wyrm, level 5 with factor 14, costs 1400 GP and not
    // 500.
    return (card->specialFactor ? card->specialFactor : card->level) * kShopLevelPrice;
}

// Neither availability nor the special factor counts here: Lorrel, which the shop does not sell,
// brings 150 GP, and Saltspire Wyrm brings 75.
qint64 SellPrice(const QString &name)
{
    const CatalogueCard *card = find(name);
    return card ? card->level * kSellPerLevel : 0;
}

bool ShopService::handle(const QString &nick, const QString &word, const QString &line)
{
    // A missing field reads as empty through value(), which find turns into no card and count into
    // 0, so short lines need no check of their own.
    const QStringList f = line.split(u' ');
    if (word == QLatin1String("FINDLEVEL"))
        quoteBuy(nick, f);
    else if (word == QLatin1String("SELLLVL"))
        quoteSell(nick, f);
    else if (word == QLatin1String("CARDSHOPADD"))
        buy(nick, f);
    else if (word == QLatin1String("CARDSHOPMINUS"))
        sell(nick, f);
    else if (word == QLatin1String("ABNEWDECK"))
        newDeck(nick);
    else
        return false;
    return true;
}

void ShopService::quoteBuy(const QString &nick, const QStringList &f)
{
    const QString wire = f.value(1);
    const QString name = plainName(wire);
    const CatalogueCard *card = find(name);
    // An unknown card or one the shop does not sell is quoted at 0: the
    // client says it is not sold.
    m_desk.sendTo(nick, QStringLiteral("CARDLEVEL %1 %2 %3 %4")
                            .arg(wireName(name))
                            .arg(card ? card->level : 0)
                            .arg(ShopPrice(name))
                            .arg(count(f.value(2))));
}

void ShopService::quoteSell(const QString &nick, const QStringList &f)
{
    const QString name = plainName(f.value(1));
    const CatalogueCard *card = find(name);
    m_desk.sendTo(nick, QStringLiteral("SELLLVL %1 %2 %3 %4")
                            .arg(wireName(name))
                            .arg(card ? card->level : 0)
                            .arg(SellPrice(name))
                            .arg(count(f.value(2))));
}

void ShopService::buy(const QString &nick, const QStringList &f)
{
    const QString name = plainName(f.value(1));
    const qint64 copies = count(f.value(2));
    const qint64 price = ShopPrice(name);
    Account &account = m_desk.accounts().of(nick);
    // The product needs 64 bits: a million copies at the highest price, 3000 GP, come to
    // 3000000000.
    if (copies == 0 || price == 0 || account.gp < copies * price) {
        m_desk.note(QStringLiteral("%1's purchase of %2 refused").arg(nick, name));
        return;
    }
    const QString wire = wireName(name);
    // The sum is made in 64 bits and checked against int, the type the account stores, before any
    // GP is taken.
    const qint64 owned = account.cards.value(wire) + copies;
    if (owned > std::numeric_limits<int>::max())
        return;
    account.gp -= copies * price;
    account.cards[wire] = static_cast<int>(owned);
    // The client lowers its GP itself for a purchase: only the card goes out.
    sendCard(nick, wire);
    m_desk.note(QStringLiteral("%1 bought %2 x %3 for %4 GP").arg(nick).arg(copies).arg(name).arg(copies * price));
}

void ShopService::sell(const QString &nick, const QStringList &f)
{
    const QString name = plainName(f.value(1));
    const QString wire = wireName(name);
    const qint64 copies = count(f.value(2));
    Account &account = m_desk.accounts().of(nick);
    // The limit is on the whole collection, not on the card being sold, so all copies are added
    // up. With 20 in all, selling 6 would leave 14 and is refused.
    qint64 kept = 0;
    for (auto it = account.cards.constBegin(); it != account.cards.constEnd(); ++it)
        kept += it.value();
    const qint64 price = SellPrice(name);
    if (copies == 0 || price == 0 || account.cards.value(wire) < copies || kept - copies < kLeastCopiesKept) {
        m_desk.note(QStringLiteral("%1's sale of %2 refused").arg(nick, name));
        return;
    }
    account.cards[wire] -= static_cast<int>(copies);
    account.gp += copies * price;
    sendCard(nick, wire);
    // Unlike a purchase, a sale has to tell the client its change in GP.
    m_desk.sendTo(nick, QStringLiteral("GPADD %1").arg(copies * price));
    m_desk.note(QStringLiteral("%1 sold %2 x %3 for %4 GP").arg(nick).arg(copies).arg(name).arg(copies * price));
}

void ShopService::newDeck(const QString &nick)
{
    // The first request creates the entry at 0, and the reference lets the increment below count
    // in the hash itself.
    int &taken = m_newDecks[nick.toLower()];
    if (taken >= kNewDecksAllowed) {
        m_desk.sendTo(nick, QStringLiteral("INVALIDCOMMAND 1"));
        return;
    }
    ++taken;
    Account &account = m_desk.accounts().of(nick);
    // Every card goes back to the starting collection's count (0 for the
    // rest), and the GP to nothing.
    const QStringList before = account.cards.keys();
    // A fresh Accounts yields the starting collection for this nickname without touching the
    // server's own accounts.
    Accounts scratch;
    account.cards = scratch.of(nick).cards;
    account.gp = 0;
    // Cards the starting collection lacks stay as entries of 0, so the loop below also reports
    // them. Without this the client would not hear that they are gone.
    for (const QString &card : before) {
        if (!account.cards.contains(card))
            account.cards.insert(card, 0);
    }
    for (auto it = account.cards.constBegin(); it != account.cards.constEnd(); ++it)
        sendCard(nick, it.key());
    m_desk.sendTo(nick, QStringLiteral("WORDCOMMAND 1"));
}

// Takes the wire name, which is the key in the account; a card outside the catalogue is sent with
// level 0.
void ShopService::sendCard(const QString &nick, const QString &wire)
{
    const CatalogueCard *card = find(plainName(wire));
    m_desk.sendTo(nick, QStringLiteral("CARD %1 %2 %3")
                            .arg(wire)
                            .arg(m_desk.accounts().of(nick).cards.value(wire))
                            .arg(card ? card->level : 0));
}

}  // namespace practice
