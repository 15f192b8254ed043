#pragma once
// The practice server's SP exchange, to GP or to tokens. One GP for each SP,
// one token for each 1500 SP; at least 10 SP to GP (the login's VARIABLES)
// and 1500 SP to tokens, and never more than the player holds: a request
// outside these limits is refused with SPADD and the true figure (the client
// lowered its own when it asked).
//
// With nobody on admin duty the exchange is settled at once. With staff on
// duty it waits for them: it reaches each of them as SPREQUEST, a grant
// (SPAPPROVE) settles it as the exchange at once would, a denial (DENYSP)
// gives the player's SP figure back. A player learns every outcome from the
// balance words alone: SPADD sets the SP figure, GPADD or TOKENADD follows a
// settled exchange.
#include "tools/practiceserver/services.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace practice {

class SpExchanges {
public:
    static constexpr int kLeastSpForGp = 10;  // the login's VARIABLES
    static constexpr int kSpPerToken = 1500;
    static constexpr int kLeastSpForTokens = kSpPerToken;  // one token at least

    explicit SpExchanges(Desk &desk) : m_desk(desk) {}

    // A player's EXCHANGEGP or EXCHANGETOKEN with the amount as sent; staff:
    // the staff on duty, none when the exchange is to be settled at once.
    void ask(const QString &nick, const QString &word, const QString &amountText, const QStringList &staff);
    // A staff member's grant or denial of the player's oldest waiting exchange.
    void answer(const QString &staff, const QString &player, bool granted);

private:
    struct Exchange {
        bool toGp = true;
        qint64 amount = 0;
    };
    void settle(const QString &nick, const Exchange &exchange);

    Desk &m_desk;
    QHash<QString, QList<Exchange>> m_waiting;  // by nickname in lower case, oldest first
};

}  // namespace practice
