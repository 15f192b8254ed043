#pragma once
// What the practice server keeps of each nickname while it runs: the gold
// pieces and the cards owned, so that a second login (or a second client)
// sees what the first one bought, sold or traded. Kept in memory only; a
// nickname seen for the first time starts with the stub collection.
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace practice {

struct Account {
    qint64 gp = 1000;
    int tokens = 0;
    int sp = 0;
    // Experience and level, raised by the matches played (refereeparts.h)
    // and the levels gained (rewards.h).
    qint64 exp = 0;
    int level = 1;
    // The experience the next level asks for: a hundred a level.
    qint64 nextLevelExp() const { return 100 * qint64(level); }
    // Staff access level while on admin duty (1 to 5); 0: a plain player.
    int staffLevel = 0;
    // Copies owned, by the card's wire name ("Cinder%20Newt").
    QMap<QString, int> cards;
    // The staff rank staff gave this nickname (0 a plain player, 1 helper,
    // 2 sub-administrator, 3 administrator) and the pass key staff set for it
    // (never printed), with which it goes on duty at its rank's level
    // (staff.h).
    int staffRank = 0;
    QString passKey;
    // What the staff's quick figures report, counted by the services that do
    // these things.
    struct Figures {
        qint64 spTraded = 0;
        qint64 cardsSold = 0;
        qint64 redecks = 0;
        qint64 gpGiven = 0;
        qint64 cardsGiven = 0;
    } figures;
};

class Accounts {
public:
    // The account of a nickname (any case), made with the stub collection on
    // first use.
    Account &of(const QString &nick);
    // The cards a nickname owns at least one copy of: the practice deck's in
    // its order, then any other in name order.
    QStringList owned(const QString &nick);
    bool has(const QString &nick) const { return m_accounts.contains(nick.toLower()); }

    // The level of a card of the practice deck; 0 for a name it does not hold.
    static int cardLevel(const QString &wireName);
    // The CARD line that tells a player the copies of a card the account
    // holds now (0 once the last one went) and the card's level.
    static QString cardLine(const Account &account, const QString &wireName);
    // The practice deck's cards in order, by wire name.
    static QStringList deck();

private:
    QHash<QString, Account> m_accounts;  // by nickname in lower case
};

}  // namespace practice
