#include "tools/practiceserver/practice.h"

#include "platform/timer.h"
#include "tests/support/scriptedserver.h"
#include "tools/practiceserver/relay.h"
#include "tools/practiceserver/spexchange.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTimer>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace practice {

namespace {

// What the client itself lets through as a nickname: letters, digits and "-".
bool isValidNick(const QString &nick)
{
    if (nick.isEmpty())
        return false;
    return std::all_of(nick.begin(), nick.end(), [](QChar ch) {
        const char16_t u = ch.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-';
    });
}

// The log never shows a password, and control characters from a client never
// reach the terminal.
QString loggable(const QString &line)
{
    QString text = line;
    if (text.startsWith("LOADGAME ") && text.count(' ') >= 2)
        text = text.section(' ', 0, 1) + " ***";
    // Nor a staff pass key, at login or when one is set.
    if (text.startsWith("ADMINLOGIN "))
        text = "ADMINLOGIN ***";
    if (text.startsWith("PASSKEY ") && text.count(' ') >= 2)
        text = text.section(' ', 0, 1) + " ***";
    for (QChar &ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = '?';
    }
    return text;
}

// The sponsor pages of the client's banner panes and skyscraper window, each
// with a link to click, and the page that link leads to. A click on the
// client reports CLICK, which needs no answer (it is only logged).
void serveSponsorPages(testsupport::HttpServer &web)
{
    struct Page {
        const char *path;
        const char *title;
        const char *text;
    };
    const Page pages[] = {
        {"/gamefiles/top.shtml", "Top banner", "Practice sponsor: the top banner."},
        {"/gamefiles/bottom.shtml", "Bottom banner", "Practice sponsor: the bottom banner."},
        {"/gamefiles/skyscraper.shtml", "Skyscraper", "Practice sponsor: the skyscraper."},
        {"/gamefiles/popup.shtml", "Pop-up", "Practice sponsor: the pop-up page."},
    };
    // Two lines: a board shows only a strip below the top of its pane, the
    // lobby the pane's top; the second line, with the link, shows in both.
    for (const Page &p : pages)
        web.setRoute(p.path,
                     QByteArray("<html><head><title>") + p.title + "</title></head><body><p><b>" + p.title +
                         "</b></p><p>" + p.text +
                         " <a href=\"/sponsor/thanks.html\">Visit our sponsor</a></p></body></html>",
                     200, "text/html; charset=utf-8");
    web.setRoute("/sponsor/thanks.html",
                 "<html><head><title>Thanks</title></head><body><p>Thank you for visiting the practice "
                 "sponsor.</p></body></html>",
                 200, "text/html; charset=utf-8");
}

}  // namespace

// The lobby as the services see it: players by nickname.
class PracticeServer::LobbyDesk : public Desk {
public:
    explicit LobbyDesk(PracticeServer &server) : m_server(server) {}
    void sendTo(const QString &nick, const QString &line) override
    {
        if (Client *c = m_server.findInLobby(nick))
            m_server.send(c, line);
    }
    void sendToLobby(const QString &line, const QString &except) override
    {
        m_server.sendToLobby(line, except.isEmpty() ? nullptr : m_server.findInLobby(except));
    }
    QStringList lobby() const override { return m_server.lobby(); }
    bool isOnline(const QString &nick) const override { return m_server.findInLobby(nick) != nullptr; }
    QString address(const QString &nick) const override
    {
        const Client *c = m_server.findInLobby(nick);
        return c ? c->socket->peerAddress().toString() : QString();
    }
    void disconnect(const QString &nick) override
    {
        if (Client *c = m_server.findInLobby(nick))
            c->socket->disconnectFromHost();  // after what was written has left
    }
    void note(const QString &text) override { m_server.note(text); }
    Accounts &accounts() override { return m_server.m_accounts; }
    bool matchOf(const QString &nick, QString *opponent, QString *game) const override
    {
        const Client *c = m_server.findInLobby(nick);
        int seat = 0;
        const Match *match = c ? m_server.matchOf(c, &seat) : nullptr;
        if (!match)
            return false;
        if (opponent)
            *opponent = match->players[2 - seat];
        if (game)
            *game = match->game;
        return true;
    }
    QStringList endMatch(const QString &nick, const QString &how) override
    {
        Client *c = m_server.findInLobby(nick);
        Match *match = c ? m_server.matchOf(c) : nullptr;
        if (!match)
            return {};
        match->endedBy = how;
        for (Client *&seat : match->seats) {
            if (seat)
                m_server.send(seat, "KILLMATCH");
            seat = nullptr;
        }
        // Forgotten once control is back in the event loop, as a left match is.
        QMetaObject::invokeMethod(&m_server, [this] { m_server.forgetFinishedMatches(); }, Qt::QueuedConnection);
        return {match->players[0], match->players[1]};
    }
    void serveWeb(const QString &path, const QByteArray &body, const QByteArray &contentType) override
    {
        m_server.m_http.setRoute(path, body, 200, contentType);
    }

private:
    PracticeServer &m_server;
};

PracticeServer::PracticeServer(int sendShift, int receiveShift, QObject *parent)
    : QObject(parent), m_sendShift(sendShift), m_receiveShift(receiveShift), m_game(new QTcpServer(this)),
      m_pingTimer(new platform::Timer(this))
{
    connect(m_game, &QTcpServer::newConnection, this, &PracticeServer::onNewConnection);
    m_pingTimer->onTick = [this] { pingClients(); };
    m_pingTimer->setInterval(kPingIntervalMs);
    m_pingTimer->setEnabled(true);
    serveSponsorPages(m_http);
    m_desk = std::make_unique<LobbyDesk>(*this);
    m_services = MakeServices(*m_desk, ServiceOptions());
}

void PracticeServer::setServiceOptions(const ServiceOptions &options)
{
    m_services = MakeServices(*m_desk, options);
}

bool PracticeServer::offerToServices(Client *c, const QString &word, const QString &line)
{
    for (const auto &service : m_services) {
        if (service->handle(c->nick, word, line))
            return true;
    }
    return false;
}

PracticeServer::~PracticeServer()
{
    // The sockets die with m_game; their signals must not reach a half
    // destroyed server.
    for (const auto &c : m_clients)
        c->socket->disconnect(this);
    delete m_game;
    m_game = nullptr;
}

bool PracticeServer::listen(quint16 gamePort, quint16 httpPort)
{
    m_game->close();
    if (!m_game->listen(QHostAddress::LocalHost, gamePort))
        return false;
    if (!m_http.listen(httpPort))
        return false;
    publishServerList();
    return true;
}

quint16 PracticeServer::gamePort() const
{
    return m_game->serverPort();
}

QStringList PracticeServer::lobby() const
{
    QStringList nicks;
    for (const Client *c : m_lobby)
        nicks << c->nick;
    return nicks;
}

void PracticeServer::publishServerList()
{
    testsupport::ServerEntry entry;
    entry.name = kServerName;
    entry.deck = kServerName;
    entry.ip = "127.0.0.1";
    entry.port = gamePort();
    entry.players = QString::number(m_lobby.size());
    m_http.setRoute("/serverfiles/login_data.php", testsupport::ScriptedServer::serverListIni({entry}));
}

QString PracticeServer::who(const Client *c) const
{
    return c->nick.isEmpty() ? QString("#%1").arg(c->number) : c->nick;
}

void PracticeServer::onNewConnection()
{
    while (QTcpSocket *s = m_game->nextPendingConnection()) {
        auto owned = std::make_unique<Client>();
        Client *c = owned.get();
        c->socket = s;
        c->number = m_nextNumber++;
        m_clients.push_back(std::move(owned));
        connect(s, &QTcpSocket::readyRead, this, [this, c] { onReadyRead(c); });
        connect(s, &QTcpSocket::disconnected, this, [this, c] { onDisconnected(c); });
        emit logLine(QString("%1 connected from %2:%3").arg(who(c), s->peerAddress().toString()).arg(s->peerPort()));
    }
}

void PracticeServer::onReadyRead(Client *c)
{
    if (c->closed)
        return;
    c->buffer += c->socket->readAll();
    const QStringList lines = testsupport::takeWireLines(c->buffer, m_sendShift);
    for (const QString &line : lines) {
        if (c->closed || c->socket->state() != QAbstractSocket::ConnectedState)
            return;  // gone, or quitting: what follows the QUIT is not taken
        emit logLine("<- " + who(c) + ": " + loggable(line));
        handleLine(c, line);
    }
    if (!c->closed && c->buffer.size() > kMaxPendingBytes) {
        note(who(c) + " sent too much without a line end; cut off");
        c->socket->abort();
    }
}

void PracticeServer::onDisconnected(Client *c)
{
    if (c->closed)
        return;
    c->closed = true;
    if (m_bursting == c)
        m_bursting = nullptr;
    if (c->inLobby) {
        note(c->nick + " left");
        c->inLobby = false;
        m_lobby.removeOne(c);
        forgetChallengesOf(c->nick);
        leaveMatch(c, c->nick + " left the server");
        sendToLobby("REMPLAYER " + c->nick);
        publishServerList();
        for (const auto &service : m_services)
            service->left(c->nick);
    } else {
        emit logLine(who(c) + " disconnected");
    }
    // The socket may be inside one of its own signals here: it and its record
    // go once control is back in the event loop.
    c->socket->deleteLater();
    QMetaObject::invokeMethod(
        this,
        [this, c] {
            auto it = std::find_if(m_clients.begin(), m_clients.end(), [c](const auto &p) { return p.get() == c; });
            if (it != m_clients.end())
                m_clients.erase(it);
        },
        Qt::QueuedConnection);
}

void PracticeServer::send(Client *c, const QString &line)
{
    if (c->closed || c->socket->state() != QAbstractSocket::ConnectedState)
        return;
    emit logLine("-> " + who(c) + ": " + loggable(line));
    c->socket->write(testsupport::encodeWireLine(line, m_receiveShift));
}

void PracticeServer::sendToLobby(const QString &line, const Client *except)
{
    // A copy: sending never changes the lobby, but a handler further up may.
    const QList<Client *> members = m_lobby;
    for (Client *c : members) {
        if (c != except)
            send(c, line);
    }
}

void PracticeServer::note(const QString &text)
{
    emit logLine(text);
    emit happened(text);
}

PracticeServer::Client *PracticeServer::findInLobby(const QString &nick) const
{
    for (Client *c : m_lobby) {
        if (c->nick.compare(nick, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

namespace {

qint64 nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// One line of a burst, as a busy lobby would send it.
QString burstLine(const QString &word, int i)
{
    if (word == "CHAT")
        return QString("CHAT player%1 line %2 of the lobby chat, anyone up for a game of cards tonight?")
            .arg(i % 40)
            .arg(i);
    if (word == "NEWPLAYER")
        return QString("NEWPLAYER burst-player-%1").arg(i);
    if (word == "PLACEDCARD" || (word == "FLOOD" && i == 0))
        return QString("PLACEDCARD %1 %2 Nowhere%20Card%20%3").arg(i % 9).arg(i % 5).arg(i);
    if (word == "PRSTURNS") {
        if (i == 0)
            return QString("PRSYES 1");
        return i % 2 ? QString("PRSTURNS") : QString("PRSTURNS x%1").arg(i);
    }
    return QString("INTCHECK %1 %2").arg(i % 7).arg(i % 11);
}

}  // namespace

void PracticeServer::setBursts(int chatLines, int players)
{
    m_chatBurst = std::max(chatLines, 0);
    m_playerBurst = std::max(players, 0);
}

bool PracticeServer::setStallCheck(const QString &kind)
{
    if (!kind.isEmpty() && kind != "pictures" && kind != "flood" && kind != "turns")
        return false;
    m_stallCheck = kind;
    return true;
}

void PracticeServer::startBursts(Client *c)
{
    m_bursts.clear();
    if (m_stallCheck == "pictures")
        m_bursts << Burst{"PLACEDCARD", 300};
    else if (m_stallCheck == "flood")
        m_bursts << Burst{"FLOOD", 1 + 200 * 1024 * 1024 / int(QByteArray("INTCHECK 3 4\r").size())};
    else if (m_stallCheck == "turns")
        m_bursts << Burst{"PRSTURNS", 21};
    if (m_chatBurst > 0)
        m_bursts << Burst{"INTCHECK", m_chatBurst} << Burst{"CHAT", m_chatBurst};
    if (m_playerBurst > 0)
        m_bursts << Burst{"INTCHECK", m_playerBurst} << Burst{"NEWPLAYER", m_playerBurst};
    if (m_bursts.isEmpty())
        return;
    m_bursting = c;
    // Time for the lobby to show and settle first.
    QTimer::singleShot(3000, this, [this, c] {
        if (m_bursting == c)
            nextBurst(c);
    });
}

void PracticeServer::nextBurst(Client *c)
{
    if (m_bursts.isEmpty() || c->closed) {
        note("BURST done");
        m_bursting = nullptr;
        return;
    }
    m_current = m_bursts.takeFirst();
    QByteArray wire;
    for (int i = 0; i < m_current.lines; ++i)
        wire += testsupport::encodeWireLine(burstLine(m_current.word, i), m_receiveShift);
    wire += testsupport::encodeWireLine("PING", m_receiveShift);
    m_burstSentAt = nowMs();
    c->socket->write(wire);
}

namespace {

// "QUIT <top clicks> <bottom clicks> <admin minutes> 1": the player chose to
// leave. Without the last field it is the quit that ends a match for good
// (a turn clock run out) or a kicked client's last line.
bool IsOwnLeaving(const QString &line)
{
    return line.section(' ', 4, 4) == QLatin1String("1");
}

}  // namespace

void PracticeServer::handleLine(Client *c, const QString &line)
{
    const QString word = line.section(' ', 0, 0);
    forgetFinishedMatches();
    if (word == "STALEMATE") {
        // The same in every kind of match: the referees never see it.
        stalemate(c, word, line);
        forgetFinishedMatches();
        return;
    }
    int seat = 0;
    Match *match = c->inLobby ? matchOf(c, &seat) : nullptr;
    if (word == "QUIT" && IsOwnLeaving(line) && match && !match->referee->decided()) {
        // A player may not walk out of a match: the match goes on and the
        // player stays. A client that loses its connection, or gives up the
        // match with the quit its turn clock sends, still loses it.
        note(QString("%1 asked to leave during the %2 match with %3; refused (NOQUIT)")
                 .arg(c->nick, match->game, match->players[2 - seat]));
        send(c, "NOQUIT");
        return;
    }
    if (match) {
        const bool taken = match->referee->handle(seat, word, line);
        // A match that this line ended is told in the log before its
        // player's next line (a QUIT goes on to be answered).
        forgetFinishedMatches();
        if (taken)
            return;
    }
    if (word == "VERSION") {
        send(c, "SHOWMENU");
    } else if (word == "LOADGAME") {
        login(c, line);
    } else if (word == "NEWUSER") {
        // No account is made (any nickname logs in with any password). A
        // service ends the connection once it has mailed the password, and
        // the client then ends: the player starts it again and logs in.
        note(QString("a new account was asked for as \"%1\"; answered NEWUSEROK and closed the connection")
                 .arg(loggable(line.section(' ', 1, 1))));
        send(c, "NEWUSEROK");
        c->socket->disconnectFromHost();  // after NEWUSEROK has left
    } else if (word == "CHAT") {
        const QString text = line.mid(5);
        if (c->inLobby && !text.isEmpty())
            sendToLobby("CHAT " + c->nick + " " + text);
    } else if (word == "PM") {
        if (!c->inLobby)
            return;
        const QString to = line.section(' ', 1, 1);
        const QString text = line.section(' ', 2);
        if (Client *target = findInLobby(to))
            send(target, QString("INPM %1 %2 %3").arg(c->nick).arg(c->number).arg(text));
        else
            note(QString("%1 is not online; private message of %2 dropped").arg(loggable(to), c->nick));
    } else if (word == "ROOMLIST") {
        // A few rooms to pick from. Everyone stays in the one lobby, and each
        // room shows the lobby's players when joined: each counts them all.
        if (!c->inLobby)
            return;
        const QString everyone = QString::number(m_lobby.size());
        for (const char *room : {"Main%20Lobby", "Cards%20(Casual)", "Quiet%20Corner"})
            send(c, "ROOMLIST " + QLatin1String(room) + " " + everyone);
    } else if (word == "JOINROOM") {
        // Nothing is kept: the client is told it is in the room it asked for
        // (joined, not formatted: the name is the client's text).
        const QString room = line.section(' ', 1, 1);
        const QString players = QString::number(m_lobby.size());
        if (!c->inLobby || room.isEmpty())
            return;
        send(c, "CHATROOM " + room + " " + players + " " + players + " " + kServerName);
        // The client starts the new room's player list afresh: everyone is
        // in the one lobby, so the room's players are the lobby's, sent as
        // at login. The others are not told of a change of rooms.
        sendPlayersTo(c);
    } else if (word == "QUIT") {
        send(c, "QUITOKAY");
        c->socket->disconnectFromHost();  // after QUITOKAY has left
    } else if (word == "PING") {
        c->awaitingPing = false;
        if (c == m_bursting && m_burstSentAt >= 0) {
            note(QString("BURST %1 %2 %3").arg(m_current.word).arg(m_current.lines).arg(nowMs() - m_burstSentAt));
            m_burstSentAt = -1;
            // A moment for the window to paint what the burst left.
            QTimer::singleShot(1000, this, [this, c] {
                if (m_bursting == c)
                    nextBurst(c);
            });
        }
    } else if (relayChallenge(c, word, line)) {
        // relayed (or refused with a log line)
    } else if (c->inLobby && offerToServices(c, word, line)) {
        // answered by a service
    }
    // Anything else (EXTRACHECK, game commands) is only logged.
}

bool PracticeServer::relayChallenge(Client *c, const QString &word, const QString &line)
{
    if (word == "AUTODECLINE") {
        // "AUTODECLINE <code> <nick>": the other player gets the word and the
        // code. A refusal by the challenged player closes the challenge. A
        // withdrawal does not: an acceptance already on its way still starts
        // the match, and the challenger's client, which knows it withdrew,
        // calls it off with another withdrawal. Whichever of the two comes
        // after the acceptance ends the match; the accepting player's side
        // game board is closed by its referee (KILLMATCH).
        const QString code = line.section(' ', 1, 1);
        const QString to = line.section(' ', 2, 2);
        Client *target = c->inLobby ? findInLobby(to) : nullptr;
        if (!target) {
            note(QString("refusal from %1 to %2, who is not online, dropped").arg(who(c), loggable(to)));
            return true;
        }
        const auto open = m_challenges.constFind(target->nick.toLower());
        if (open != m_challenges.constEnd() && open->target.compare(c->nick, Qt::CaseInsensitive) == 0)
            m_challenges.erase(open);
        // A refusal between the two players of a match (a withdrawn challenge
        // accepted all the same, a selection given up) calls the match off.
        int seat = 0;
        if (const Match *match = matchOf(c, &seat); match && match->seats[2 - seat] == target)
            leaveMatch(c, "called off by " + c->nick);
        note(QString("AUTODECLINE %1 from %2 to %3: a challenge refused or withdrawn").arg(loggable(code), c->nick, target->nick));
        send(target, "AUTODECLINE " + code);
        return true;
    }

    if (const Acceptance *accept = FindAcceptance(word)) {
        // "<word> <challenger> ...": only an open challenge of that kind to
        // this player can be accepted.
        const QString challengerNick = line.section(' ', 1, 1);
        Client *challenger = c->inLobby ? findInLobby(challengerNick) : nullptr;
        const auto open = challenger ? m_challenges.constFind(challenger->nick.toLower()) : m_challenges.constEnd();
        if (open == m_challenges.constEnd() || open->target.compare(c->nick, Qt::CaseInsensitive) != 0 ||
            open->word != QLatin1String(accept->challengeWord)) {
            note(QString("%1 from %2: no such challenge of %3; dropped").arg(word, who(c), loggable(challengerNick)));
            return true;
        }
        const MatchStart start{open->word, open->line, line};
        m_challenges.erase(open);
        if (accept->toChallenger)
            send(challenger, accept->toChallenger);
        if (accept->toAccepter)
            send(c, accept->toAccepter);
        if (accept->toBoth) {
            send(challenger, accept->toBoth);
            send(c, accept->toBoth);
        }
        startMatch(challenger, c, start);
        return true;
    }

    if (!IsChallengeWord(word))
        return false;
    const QString to = ChallengeTarget(line);
    if (!c->inLobby)
        return true;
    Client *target = findInLobby(to);
    if (!target || target == c) {
        note(QString("%1 from %2 to %3: nobody to ask; dropped").arg(word, who(c), loggable(to)));
        return true;
    }
    note(QString("%1 challenges %2: %3").arg(c->nick, target->nick, GameName(word)));
    m_challenges.insert(c->nick.toLower(), OpenChallenge{target->nick, word, line});
    send(target, RelayedChallenge(c->nick, line));
    return true;
}

void PracticeServer::forgetChallengesOf(const QString &nick)
{
    for (auto it = m_challenges.begin(); it != m_challenges.end();) {
        if (it.key() == nick.toLower() || it->target.compare(nick, Qt::CaseInsensitive) == 0)
            it = m_challenges.erase(it);
        else
            ++it;
    }
}

void PracticeServer::Match::sendTo(int seat, const QString &line)
{
    // A seat is empty once its player has left: nothing more reaches it.
    if ((seat == 1 || seat == 2) && seats[seat - 1])
        server->send(seats[seat - 1], line);
}

void PracticeServer::Match::wins(int seat)
{
    if (seat != 1 && seat != 2)
        return;
    winner = players[seat - 1];
    for (const auto &service : server->m_services)
        service->matchWon(winner);
}

QString PracticeServer::Match::nick(int seat) const
{
    return (seat == 1 || seat == 2) && seats[seat - 1] ? seats[seat - 1]->nick : QString();
}

Account &PracticeServer::Match::account(int seat)
{
    return server->m_accounts.of(players[seat == 2 ? 1 : 0]);
}

void PracticeServer::startMatch(Client *challenger, Client *accepter, const MatchStart &start)
{
    // A player starts one match at a time: an older one is given up.
    leaveMatch(challenger, challenger->nick + " started another");
    leaveMatch(accepter, accepter->nick + " started another");
    auto match = std::make_unique<Match>();
    match->server = this;
    match->seats[0] = challenger;
    match->seats[1] = accepter;
    match->players[0] = challenger->nick;
    match->players[1] = accepter->nick;
    match->game = GameName(start.challengeWord);
    for (const auto &service : m_services)
        service->matchStarted(match->game, challenger->nick, accepter->nick);
    match->referee = MakeReferee(*match, start);
    if (!match->referee) {
        note(QString("%1 between %2 and %3 started; not refereed here").arg(match->game, challenger->nick, accepter->nick));
        return;
    }
    Match *started = match.get();
    m_matches.push_back(std::move(match));
    note(QString("%1 match between %2 and %3 started").arg(started->game, challenger->nick, accepter->nick));
    started->referee->start();
}

PracticeServer::Match *PracticeServer::matchOf(const Client *c, int *seat) const
{
    for (const auto &match : m_matches) {
        for (int i = 0; i < 2; ++i) {
            if (match->seats[i] == c && !match->finished()) {
                if (seat)
                    *seat = i + 1;
                return match.get();
            }
        }
    }
    return nullptr;
}

void PracticeServer::stalemate(Client *c, const QString &word, const QString &line)
{
    int seat = 0;
    Match *match = c->inLobby ? matchOf(c, &seat) : nullptr;
    if (!match || match->referee->decided()) {
        note(QString("%1 from %2, who plays no match; dropped").arg(loggable(line), who(c)));
        return;
    }
    const bool offer = line.section(' ', 1, 1) != "1";
    match->stalemate.handle(*match, seat, word, line);
    if (match->stalemate.agreed())
        match->endedBy = "agreed stalemate";
    else if (offer)
        note(QString("%1 offers %2 a stalemate").arg(c->nick, match->nick(3 - seat)));
}

void PracticeServer::leaveMatch(Client *c, const QString &how)
{
    int seat = 0;
    Match *match = matchOf(c, &seat);
    if (!match)
        return;
    match->endedBy = how;
    match->referee->leave(seat);
    // Forgotten once control is back in the event loop: the referee may be
    // the caller.
    match->seats[seat - 1] = nullptr;
    match->seats[2 - seat] = nullptr;
    QMetaObject::invokeMethod(this, [this] { forgetFinishedMatches(); }, Qt::QueuedConnection);
}

void PracticeServer::forgetFinishedMatches()
{
    std::erase_if(m_matches, [this](const std::unique_ptr<Match> &m) {
        if (m->seats[0] && m->seats[1] && !m->finished())
            return false;
        note(QString("%1 match between %2 and %3 ended: %4")
                 .arg(m->game, m->players[0], m->players[1], m->endedBy.isEmpty() ? "played out" : m->endedBy));
        const MatchResult result{m->game, {m->players[0], m->players[1]}, m->endedBy, m->winner};
        for (const auto &service : m_services)
            service->matchEnded(result);
        return true;
    });
}

void PracticeServer::login(Client *c, const QString &line)
{
    if (c->inLobby)
        return;
    const QString nick = line.section(' ', 1, 1);
    if (!isValidNick(nick)) {
        note(QString("login as \"%1\" refused: a nickname holds only letters, digits and \"-\"").arg(loggable(nick)));
        send(c, "LOADGAME-NOSUCHNICK");
        return;
    }
    if (findInLobby(nick)) {
        note(QString("login as %1 refused: already online").arg(nick));
        send(c, "LOAD-ONLINE");
        return;
    }
    for (const auto &service : m_services) {
        const QString refusal = service->refuseLogin(nick, line);
        if (!refusal.isEmpty()) {
            note(QString("login as %1 refused: %2").arg(nick, refusal));
            send(c, refusal);
            return;
        }
    }
    c->nick = nick;
    c->inLobby = true;
    m_lobby << c;
    m_members.insert(nick.toLower());

    send(c, "LOADGAME-OK");
    send(c, "VARIABLES " + QString::number(SpExchanges::kLeastSpForGp));
    send(c, "MOTD Welcome to the practice server");
    const Account &account = m_accounts.of(nick);
    for (const QString &card : m_accounts.owned(nick))
        send(c, Accounts::cardLine(account, card));
    sendPlayersTo(c);

    const QStringList showmain = {
        QString::number(account.gp),        // gp
        QString::number(m_members.size()),  // registered members
        "0",                                // top banner clicks
        "100",                              // shop price per card level
        "1",                                // selling open
        "1",                                // shop open
        "0",                                // bottom banner clicks
        "0",                                // wins
        "0",                                // losses
        "0",                                // draws
        "0",                                // illegal quits
        QString::number(account.exp),       // experience
        kServerName,                        // deck name
        kServerName,                        // server name
        "0",                                // game mode: every game
        QString::number(account.tokens),    // tokens
        QString::number(account.level),     // level
        QString::number(account.nextLevelExp()),  // experience for the next level (never 0)
        QString::number(account.sp),        // sp
        "0",                                // cash
    };
    send(c, "SHOWMAIN " + showmain.join(' '));
    sendToLobby("NEWPLAYER " + nick, c);
    publishServerList();
    note(QString("%1 logged in (%2 in the lobby)").arg(nick).arg(m_lobby.size()));
    for (const auto &service : m_services)
        service->loggedIn(nick);
    startBursts(c);
}

void PracticeServer::sendPlayersTo(Client *c)
{
    // The player's own nickname first, as a real server sends it: the client
    // counts it among the players in the lobby but lists only the others.
    send(c, "NEWPLAYER " + c->nick);
    for (const Client *other : std::as_const(m_lobby)) {
        if (other != c)
            send(c, "NEWPLAYER " + other->nick);
    }
}

void PracticeServer::pingClients()
{
    const QList<Client *> everyone = [this] {
        QList<Client *> list;
        for (const auto &c : m_clients)
            list << c.get();
        return list;
    }();
    for (Client *c : everyone) {
        if (c->closed)
            continue;
        if (c->awaitingPing)
            note("no PING answer from " + who(c));
        c->awaitingPing = true;
        send(c, "PING");
    }
}

}  // namespace practice
