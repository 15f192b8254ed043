#pragma once
// The practice server's card shop: quotes for buying (FINDLEVEL, answered
// with CARDLEVEL) and selling (SELLLVL), purchases (CARDSHOPADD) and sales
// (CARDSHOPMINUS) settled in the accounts and told with CARD and GPADD, and
// a new deck (ABNEWDECK), two a run per player.
#include "tools/practiceserver/services.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace practice {

// One card of the practice deck's catalogue (decks/Practice/Practice.db).
struct CatalogueCard {
    const char *name;  // as the deck writes it, blanks and all
    int level;
    bool available;    // sold in the shop
    // The four cards the shop sells at a fixed multiple of the price per
    // level (the client's special prices): the multiple; else 0.
    int specialFactor = 0;
};
// Every card of the practice deck, in the deck's order.
const std::vector<CatalogueCard> &PracticeCatalogue();

// The shop's price for one copy of a card: its level (or its special
// factor) times the price per level; 0 for a card the shop does not sell.
qint64 ShopPrice(const QString &name);
// What the shop pays for one copy: 15 GP a level; 0 for an unknown card.
qint64 SellPrice(const QString &name);
// The price per level the login announces.
inline constexpr qint64 kShopLevelPrice = 100;

class ShopService : public Service {
public:
    explicit ShopService(Desk &desk) : m_desk(desk) {}
    bool handle(const QString &nick, const QString &word, const QString &line) override;

private:
    void quoteBuy(const QString &nick, const QStringList &f);
    void quoteSell(const QString &nick, const QStringList &f);
    void buy(const QString &nick, const QStringList &f);
    void sell(const QString &nick, const QStringList &f);
    void newDeck(const QString &nick);
    void sendCard(const QString &nick, const QString &wireName);

    Desk &m_desk;
    QHash<QString, int> m_newDecks;  // by nickname in lower case
};

}  // namespace practice
