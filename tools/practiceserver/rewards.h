#pragma once
// The practice server's rewards and pastimes of the card economy: gambling
// and enchanting (a card of the practice deck, in turn), fusing (three to
// five copies make a stone, six to nine a card, fewer are refused), a level
// gained with every won match and its one reward, the lottery (its draw a
// few minutes after the first entry), tokens and the treasure hunter (the
// prize kinds in turn, the month pictures on the web side). A nickname's
// first login brings it 5 tokens and 3000 SP to try them with (SP exchanges:
// spexchange.h).
#include "tools/practiceserver/services.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {
class Timer;
}

namespace practice {

class RewardsService : public Service {
public:
    static constexpr int kStartTokens = 5;
    static constexpr int kStartSp = 3000;
    static constexpr int kLeastLotteryEntry = 50;

    RewardsService(Desk &desk, const ServiceOptions &options);
    ~RewardsService() override;

    bool handle(const QString &nick, const QString &word, const QString &line) override;
    void loggedIn(const QString &nick) override;
    void matchWon(const QString &winner) override;
    void matchEnded(const MatchResult &result) override;

    // The lottery's draw now (the timer calls it).
    void drawLottery();

private:
    // A card of the practice deck, each in turn; one copy more for nick and
    // its CARD line sent.
    QString giveCard(const QString &nick);
    void sendCard(const QString &nick, const QString &card);
    void fuse(const QString &nick, const QStringList &copies);
    void lottery(const QString &nick, const QString &line);
    void dig(const QString &nick);

    Desk &m_desk;
    int m_nextCard = 0;
    int m_nextPrize = 0;
    QSet<QString> m_started;              // nicknames given their starting tokens and SP
    QSet<QString> m_rewardWaits;          // a level's reward not yet chosen, by nickname in lower case
    QHash<QString, qint64> m_lotteryEntries;  // GP put in, by nickname as sent
    qint64 m_pot = 0;
    bool m_notices;
    platform::Timer *m_draw;
    QDateTime m_drawAt;
    int m_drawMs;
};

}  // namespace practice
