#pragma once
// The practice server's lobby: a small game server on loopback that lets any
// nickname in with any password, sends a stub session (a few cards, the
// players online, the lobby values), relays chat and private messages, puts a
// player in any room asked for (all rooms hold the whole lobby), answers a
// new account and closes, as a service does once the password is mailed, and
// answers a quit (refused while the player is in a match). It relays
// challenges of every kind, their acceptances (with the start lines each
// leads to) and refusals between players, and referees the matches of the
// kinds it knows (referee.h). It speaks the scripted server's wire form
// (every byte shifted, lines ended by CR) and serves a one-entry server list
// over HTTP.
// Nothing is kept beyond the lobby in memory; nothing is written to disk.
#include "tests/support/httpserver.h"
#include "tools/practiceserver/referee.h"
#include "tools/practiceserver/services.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace platform {
class Timer;
}

namespace practice {

class PracticeServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kPingIntervalMs = 60000;
    // A client that sends this much without ending a line is cut off.
    static constexpr int kMaxPendingBytes = 65536;
    static inline const QString kServerName = "Practice";

    // sendShift: what clients add to each byte they send; receiveShift: what
    // this server adds to each byte it sends.
    explicit PracticeServer(int sendShift = 5, int receiveShift = 7, QObject *parent = nullptr);
    ~PracticeServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. False when a port is taken.
    bool listen(quint16 gamePort, quint16 httpPort);
    quint16 gamePort() const;
    quint16 httpPort() const { return m_http.port(); }
    QString httpBaseUrl() const { return m_http.baseUrl(); }

    // For measuring: a few seconds after a player enters the lobby, send it
    // bursts, each in one write and followed by a PING, and log the time from
    // the write to the PING's answer as "BURST <word> <lines> <ms>": as many
    // INTCHECK lines as chat lines (they only set two counters: the cost of
    // the wire), the chat lines, the same again for the NEWPLAYER lines;
    // "BURST done" at the end. 0 leaves that burst out.
    void setBursts(int chatLines, int players);
    // For measuring how server lines can stall the client, one burst in the
    // same way instead: "pictures" (300 PLACEDCARD lines naming cards that
    // have no picture), "flood" (one such line, whose box holds dispatch,
    // then 200 MB of INTCHECK lines) or "turns" (PRSYES opening the board,
    // then 20 PRSTURNS lines without a turn count). False for another kind.
    bool setStallCheck(const QString &kind);

    // Settings of the services (services.h); the services are made afresh.
    void setServiceOptions(const ServiceOptions &options);

    // What the server keeps of each nickname (services.h).
    Accounts &accounts() { return m_accounts; }

    // Nicknames in the lobby, in the order they logged in.
    QStringList lobby() const;
    int connectionCount() const { return int(m_clients.size()); }

signals:
    // One line of the server's whole log: every line in ("<- ") and out
    // ("-> ") and every event.
    void logLine(const QString &text);
    // One of the server's own events alone: a player logged in or gone, a
    // challenge passed on, a match started or ended, a line refused.
    void happened(const QString &text);

private:
    struct Client {
        QTcpSocket *socket = nullptr;
        int number = 0;  // connection number, also the user number of INPM
        QByteArray buffer;
        QString nick;    // set at login
        bool inLobby = false;
        bool awaitingPing = false;
        bool closed = false;
    };

    struct Burst {
        QString word;
        int lines = 0;
    };
    void startBursts(Client *c);
    void nextBurst(Client *c);

    void onNewConnection();
    void onReadyRead(Client *c);
    void onDisconnected(Client *c);
    void handleLine(Client *c, const QString &line);
    void login(Client *c, const QString &line);
    // NEWPLAYER for everyone in the lobby, c's own nickname first.
    void sendPlayersTo(Client *c);
    void send(Client *c, const QString &line);
    void sendToLobby(const QString &line, const Client *except = nullptr);
    void pingClients();
    void publishServerList();
    Client *findInLobby(const QString &nick) const;
    // An event: into the whole log and the events' own.
    void note(const QString &text);
    // Challenges, acceptances and refusals (relay.h); false for any other word.
    bool relayChallenge(Client *c, const QString &word, const QString &line);
    void forgetChallengesOf(const QString &nick);
    QString who(const Client *c) const;

    // A refereed match between two clients (referee.h).
    struct Match : Seats {
        PracticeServer *server = nullptr;
        Client *seats[2] = {nullptr, nullptr};
        QString players[2];  // the nicknames, kept for the log once a seat is empty
        QString game;        // as the log names it
        std::unique_ptr<Referee> referee;
        StalemateTalk stalemate;
        QString endedBy;  // how it ended, when not played out
        QString winner;   // the player who won; empty: none
        void sendTo(int seat, const QString &line) override;
        QString nick(int seat) const override;
        Account &account(int seat) override;
        void wins(int seat) override;
        // Played out or agreed a stalemate: no line of its players is its any more.
        bool finished() const { return referee->over() || stalemate.agreed(); }
    };
    void startMatch(Client *challenger, Client *accepter, const MatchStart &start);
    // The match a client plays in and its seat there (1 or 2); nullptr: none.
    Match *matchOf(const Client *c, int *seat = nullptr) const;
    // A stalemate offer or answer, in whatever match the client plays.
    void stalemate(Client *c, const QString &word, const QString &line);
    // Tells the referee that a player left (how, for the log) and forgets the match.
    void leaveMatch(Client *c, const QString &how);
    void forgetFinishedMatches();

    // The services' view of the lobby (services.h).
    class LobbyDesk;
    friend class LobbyDesk;
    // Hands a player's line to the services; true when one took it.
    bool offerToServices(Client *c, const QString &word, const QString &line);

    int m_sendShift;
    int m_receiveShift;
    QTcpServer *m_game;
    testsupport::HttpServer m_http;
    platform::Timer *m_pingTimer;
    std::vector<std::unique_ptr<Client>> m_clients;
    QList<Client *> m_lobby;
    QSet<QString> m_members;  // nicknames seen since start, in lower case
    // Open challenges by the challenger's nickname in lower case: whom it
    // asked, and with which word. One per challenger; a new one replaces it.
    struct OpenChallenge {
        QString target;
        QString word;
        QString line;  // as the challenger sent it
    };
    QHash<QString, OpenChallenge> m_challenges;
    std::vector<std::unique_ptr<Match>> m_matches;
    int m_nextNumber = 1;
    int m_chatBurst = 0;
    QString m_stallCheck;
    int m_playerBurst = 0;
    QList<Burst> m_bursts;   // still to send
    Client *m_bursting = nullptr;
    qint64 m_burstSentAt = -1;  // when the burst waiting for its PING was sent; -1: none waits
    Burst m_current;
    Accounts m_accounts;
    std::unique_ptr<Desk> m_desk;
    std::vector<std::unique_ptr<Service>> m_services;
};

}  // namespace practice
