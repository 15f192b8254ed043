#pragma once
// The practice server's trades: once a trade request is accepted, each
// player's offer (card copies and GP, never more than the account holds) is
// relayed to the other, with the ready lights. Any change of an offer takes
// both players' readiness back. When both are ready the cards and GP change
// hands in the accounts, both players get their changed cards (CARD) and GP
// (GPADD), and the trade ends with TRADEEXIT to both. A player who leaves the
// trade or the lobby ends it for the other.
#include "tools/practiceserver/services.h"

#include <QMap>
#include <memory>
#include <vector>

namespace practice {

class TradeService : public Service {
public:
    explicit TradeService(Desk &desk) : m_desk(desk) {}
    bool handle(const QString &nick, const QString &word, const QString &line) override;
    void matchStarted(const QString &game, const QString &challenger, const QString &accepter) override;
    void left(const QString &nick) override;

    // Whether the nickname is in a trade now.
    bool trading(const QString &nick) const;

private:
    struct Side {
        QString nick;
        QMap<QString, int> cards;  // offered copies by wire name
        qint64 gp = 0;
        bool ready = false;
    };
    struct Trade {
        Side sides[2];
    };
    // The trade and the player's side in it (0 or 1), or nullptr.
    Trade *find(const QString &nick, int *side);
    void end(Trade *trade);
    // Both ready: the exchange, or the trade called off when an offer is no
    // longer covered by its account.
    void settle(Trade *trade);
    void unready(Trade &trade, int changer);

    Desk &m_desk;
    std::vector<std::unique_ptr<Trade>> m_trades;
};

}  // namespace practice
