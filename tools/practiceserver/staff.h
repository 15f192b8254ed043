#pragma once
// The staff's side of the practice server: admin duty with a pass key, the
// staff chat, the request queue (end-match requests are filed by the staff's
// clients from the chat; SP exchanges are filed here), ranks, pass keys,
// trivia rights and quick figures.
//
// A nickname goes on duty with the key given on the server's command line
// (at that level) or with a key that staff set for it (at the level of its
// rank). Every other staff request is refused, and changes nothing, when it
// comes from a player who is not on duty. A pass key is never printed.
#include "tools/practiceserver/services.h"

#include <QHash>
#include <QList>

namespace practice {

class StaffService : public Service {
public:
    StaffService(Desk &desk, const ServiceOptions &options);
    bool handle(const QString &nick, const QString &word, const QString &line) override;
    void loggedIn(const QString &nick) override;
    void left(const QString &nick) override;

    // The number a key's client sends at login: its leading digits without
    // leading zeros, "0" when it begins with none.
    static QString LoginNumber(const QString &key);

private:
    bool onDuty(const QString &nick);
    QStringList staffOnDuty();
    void toStaff(const QString &line);
    void logIn(const QString &nick, const QString &number);
    void setRank(const QString &staff, const QString &player, const QString &code);
    void exchange(const QString &nick, const QString &word, const QString &amount);
    void answerExchange(const QString &staff, const QString &player, bool approved);
    void quick(const QString &staff, const QString &word, const QString &player);

    struct Exchange {
        int kind = 1;  // 1 SP to GP, 2 SP to tokens
        qint64 amount = 0;
    };

    Desk &m_desk;
    ServiceOptions m_options;
    QHash<QString, QList<Exchange>> m_exchanges;  // waiting, by nickname in lower case
};

}  // namespace practice
