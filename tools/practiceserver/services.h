#pragma once
// The practice server's services beyond the lobby and the matches: the shop,
// statistics, trades, rewards, staff requests. Each service is a class of its
// own file; MakeServices (services.cpp) makes them, one line each. The lobby
// hands a service every line of a logged-in player that neither a match nor
// the lobby itself took, and tells it of logins, departures and ended matches.
#include "tools/practiceserver/accounts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace practice {

// What a service may do with the lobby.
class Desk {
public:
    virtual ~Desk() = default;
    // To one player in the lobby (any case); nothing when not online.
    virtual void sendTo(const QString &nick, const QString &line) = 0;
    // To every player in the lobby but one (empty: to all).
    virtual void sendToLobby(const QString &line, const QString &except = QString()) = 0;
    // The nicknames in the lobby, in the order they logged in.
    virtual QStringList lobby() const = 0;
    virtual bool isOnline(const QString &nick) const = 0;
    // The address a player's connection comes from; empty when not online.
    virtual QString address(const QString &nick) const = 0;
    // Closes a player's connection once what was sent to it has left.
    virtual void disconnect(const QString &nick) = 0;
    // An event for the server's own log.
    virtual void note(const QString &text) = 0;
    virtual Accounts &accounts() = 0;
    // The match a player plays: the other player and the game as the log
    // names it. False when the player plays none.
    virtual bool matchOf(const QString &nick, QString *opponent, QString *game) const
    {
        (void)nick, (void)opponent, (void)game;
        return false;
    }
    // Ends the match a player plays, as staff end one: both players are told
    // KILLMATCH and the match is forgotten (how: for the log). The players,
    // challenger first, or empty when the player plays none.
    virtual QStringList endMatch(const QString &nick, const QString &how)
    {
        (void)nick, (void)how;
        return {};
    }
    // A page or picture the server's web side serves at path ("/x/y.jpg").
    virtual void serveWeb(const QString &path, const QByteArray &body, const QByteArray &contentType) = 0;
};

// How a match ended, for services that reward or count.
struct MatchResult {
    QString game;        // as the log names it ("tic-tac-toe")
    QString players[2];  // seat 1 the challenger, seat 2 the accepter
    QString endedBy;     // empty: played out
    QString winner;      // the player told of a win; empty: nobody won
};

class Service {
public:
    virtual ~Service() = default;
    // A line of a logged-in player: true when this service took it.
    virtual bool handle(const QString &nick, const QString &word, const QString &line) = 0;
    // Before a login is let in: the line that refuses it, or empty to let it in.
    virtual QString refuseLogin(const QString &nick, const QString &line)
    {
        (void)nick, (void)line;
        return QString();
    }
    // After a login's lobby lines have gone out.
    virtual void loggedIn(const QString &nick) { (void)nick; }
    // A player left the lobby (quit, closed or cut off).
    virtual void left(const QString &nick) { (void)nick; }
    // A challenge of that game (as the log names it: "trade" for a trade) was
    // accepted between the two players.
    virtual void matchStarted(const QString &game, const QString &challenger, const QString &accepter)
    {
        (void)game, (void)challenger, (void)accepter;
    }
    // The player won the match just now, before the end lines that report
    // the account are made: whatever else a win brings is settled here.
    virtual void matchWon(const QString &winner) { (void)winner; }
    virtual void matchEnded(const MatchResult &result) { (void)result; }
};

// An amount a player typed, taken whole only: "120" but not "12 0", "1e3",
// "12.5" or "-5"; -1 for any other text.
qint64 PlainAmount(const QString &text);

// Settings of the services, from the practice server's command line.
struct ServiceOptions {
    // The pass key that puts a nickname on admin duty (8 characters; the
    // client sends the number it begins with), and the access level it gets.
    // Empty: nobody can log in as staff but with a key set by staff.
    QString staffKey;
    int staffLevel = 5;
    // The lottery's draw, this long after its first entry.
    int lotteryDrawSeconds = 180;
    // The rewards' lines nobody asked for: the starting tokens and SP and
    // the enchantment allowed at login, a level gained with each won match.
    // Off for tests that count every line a player hears; the practice
    // server itself turns them on.
    bool rewardNotices = false;
};

std::vector<std::unique_ptr<Service>> MakeServices(Desk &desk, const ServiceOptions &options);

}  // namespace practice
