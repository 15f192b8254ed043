#pragma once
// The practice server's moderation: what staff members ask of the server
// and what every player is told of it. Warnings, kicks and bans go to the
// punished player and, as OPCOMMAND, to the whole lobby; a kicked or banned
// player is cut off once it has had the time to take its leave (its QUIT
// comes first as a rule). The server keeps a ban list, refuses a banned
// nickname at login with its BAN, answers the IP checks with the address of
// each connection, and carries out the topic, announcements, quick calls and
// the server commands.
//
// Every one of these requests is staff's alone: from a player who is not on
// staff duty (Accounts: staffLevel 0) it is taken, logged and changes
// nothing.
#include "tools/practiceserver/services.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <memory>

namespace platform {
class Timer;
}

namespace practice {

class Moderation : public Service {
public:
    // How long a kicked or banned player has to leave before its connection
    // is closed.
    static constexpr int kLeaveSeconds = 10;
    // The ban list holds at most this many names.
    static constexpr int kMostBans = 1000;

    explicit Moderation(Desk &desk);
    ~Moderation() override;

    bool handle(const QString &nick, const QString &word, const QString &line) override;
    QString refuseLogin(const QString &nick, const QString &line) override;
    void left(const QString &nick) override;

private:
    bool isStaff(const QString &nick);
    // WARN, KICK, BAN: the target told, the lobby told, a kicked or banned
    // target cut off in time.
    void measure(const QString &admin, const QString &word, const QString &line);
    bool addBan(const QString &nick, const QString &reason);
    void unban(const QString &admin, const QString &nick);
    void cutOffLater(const QString &nick);
    void tick();

    Desk &m_desk;
    struct Ban {
        QString nick;    // as banned
        QString reason;  // with "%20" for its blanks, as it travels
    };
    QMap<QString, Ban> m_bans;      // by nickname in lower case
    QHash<QString, int> m_leaving;  // nickname in lower case -> seconds left
    std::unique_ptr<platform::Timer> m_leaveTimer;
    bool m_gamesOn = true;
};

}  // namespace practice
