/*
 * Plays the server side of a conversation with one client at a time, on loopback. Bytes from the
 * socket gather in m_buffer, takeWireLines cuts them into decoded lines, and these queue in
 * m_pending until nextLine or expectLine takes them, while m_all and m_rawBlocks keep everything
 * that arrived. Lines going out pass through encode and sendRaw straight to the socket. The game
 * port must be known before the server list is published, because entries with port 0 are filled
 * in from it. Waits and sends report failure through m_lastError, which a later success does not
 * clear.
 */
#include "tests/support/scriptedserver.h"

#include "platform/codec.h"
#include "tests/support/waituntil.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

namespace {

const char *const kServerListPath = "/serverfiles/login_data.php";

}  // namespace

// Shifting by n and then by -n restores every byte: 254 + 5 = 259 is stored as 3, and 3 - 5 = -2
// is stored as 254.
QByteArray shiftBytes(const QByteArray &bytes, int shift)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(quint8(int(quint8(bytes[i])) + shift));  // modulo 256, also for negative shifts
    return out;
}

// With shift 7, "Hi" (72, 105) becomes 79, 112 and then a plain 13. The CR is added after the
// shift so that takeWireLines can find line ends before decoding.
QByteArray encodeWireLine(const QString &line, int shift)
{
    QByteArray wire = shiftBytes(platform::toCp1252(line), shift);
    wire.append('\r');
    return wire;
}

// For a buffer holding two bytes, CR and one more byte, the CR is at 2, one line is returned and
// start becomes 3, so the last byte stays for the next call. Without a CR the buffer is left
// unchanged.
QStringList takeWireLines(QByteArray &buffer, int shift)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype cr;
    while ((cr = buffer.indexOf('\r', start)) >= 0) {
        QString line = platform::fromCp1252(shiftBytes(buffer.mid(start, cr - start), -shift));
        // nextLine returns a null string to mean a timeout, so a received empty line must not be
        // null.
        if (line.isNull())
            line = QString("");  // an empty line is a line, not "nothing"
        lines << line;
        start = cr + 1;
    }
    buffer.remove(0, start);
    return lines;
}

ScriptedServer::ScriptedServer(int sendShift, int receiveShift, QObject *parent)
    : QObject(parent), m_sendShift(sendShift), m_receiveShift(receiveShift), m_game(new QTcpServer(this))
{
    connect(m_game, &QTcpServer::newConnection, this, &ScriptedServer::onNewConnection);
    listen();
}

ScriptedServer::~ScriptedServer()
{
    // The sockets die with m_game; they must not call back into a half
    // destroyed server.
    if (m_client)
        m_client->disconnect(this);
    // Deleted here rather than by QObject's own child cleanup, which runs only after this class's
    // members are gone.
    delete m_game;
    m_game = nullptr;
}

bool ScriptedServer::listen(quint16 gamePort, quint16 httpPort)
{
    bool ok = listenGame(gamePort);
    // Port 0 keeps an HTTP server that already listens. The HTTP side is tried even when the game
    // port failed, and ok stays false then.
    if (m_http.port() == 0 || (httpPort != 0 && m_http.port() != httpPort))
        ok = m_http.listen(httpPort) && ok;
    publishServerList();
    if (!ok)
        m_lastError = "cannot listen on the requested ports";
    return ok;
}

bool ScriptedServer::listenGame(quint16 port)
{
    // A listener that already fits the request is kept, so calling listen() again without ports
    // does not move the game port.
    if (m_game->isListening() && (port == 0 || m_game->serverPort() == port)) {
        m_accepting = true;
        return true;
    }
    m_game->close();
    m_accepting = true;
    if (port != 0) {
        const bool ok = m_game->listen(QHostAddress::LocalHost, port);
        m_gamePort = ok ? port : 0;
        return ok;
    }
    // The client reads a server list that holds "404" anywhere as "server
    // down", so a free port whose digits hold "404" would fail a scenario at
    // random. Such ports are held while another is picked.
    std::vector<std::unique_ptr<QTcpServer>> held;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (!m_game->listen(QHostAddress::LocalHost, 0))
            return false;
        if (!QString::number(m_game->serverPort()).contains("404")) {
            m_gamePort = m_game->serverPort();
            return true;
        }
        // Binding the rejected port again, say 40412, keeps the system from offering it on the
        // next attempt. All held ports are released when the function returns.
        auto hold = std::make_unique<QTcpServer>();
        const quint16 bad = m_game->serverPort();
        m_game->close();
        hold->listen(QHostAddress::LocalHost, bad);
        held.push_back(std::move(hold));
    }
    return false;
}

quint16 ScriptedServer::gamePort() const
{
    return m_gamePort;
}

void ScriptedServer::setServerList(const QList<ServerEntry> &entries)
{
    m_entries = entries;
    publishServerList();
}

void ScriptedServer::publishServerList()
{
    // Works on a copy so that m_entries keeps its 0 and a later listen on another port publishes
    // the new number.
    QList<ServerEntry> entries = m_entries;
    for (ServerEntry &e : entries) {
        if (e.port == 0)
            e.port = m_gamePort;
    }
    m_http.setRoute(kServerListPath, serverListIni(entries));
}

// Entries are numbered from 1, so a single default entry gives "Number=1", "1=Practice" and a
// section [Practice]. The name is also the key under [Players]. Ports are written as given, 0
// included; publishServerList replaces zeros beforehand.
QByteArray ScriptedServer::serverListIni(const QList<ServerEntry> &entries)
{
    QString ini = "[Servers]\r\n";
    ini += QString("Number=%1\r\n").arg(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        ini += QString("%1=%2\r\n").arg(i + 1).arg(entries[i].name);
    for (const ServerEntry &e : entries) {
        ini += "[" + e.name + "]\r\n";
        ini += "Deck=" + e.deck + "\r\n";
        ini += "DeckUrl=" + e.deckUrl + "\r\n";
        ini += "Version=" + e.version + "\r\n";
        ini += "ServerOP=" + e.serverOp + "\r\n";
        ini += "Language=" + e.language + "\r\n";
        ini += "IP=" + e.ip + "\r\n";
        ini += QString("Port=%1\r\n").arg(e.port);
    }
    ini += "[Players]\r\n";
    for (const ServerEntry &e : entries)
        ini += e.name + "=" + e.players + "\r\n";
    return platform::toCp1252(ini);
}

bool ScriptedServer::hasClient() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

bool ScriptedServer::waitForClient(int timeoutMs)
{
    const bool ok = testutil::waitUntil([this] { return hasClient(); }, timeoutMs);
    if (!ok)
        m_lastError = "no client connected";
    return ok;
}

bool ScriptedServer::waitForDisconnect(int timeoutMs)
{
    // Tests the pointer, not hasClient(), which turns false as soon as the socket starts closing.
    // The pointer is cleared only after the last received bytes have been read. With no client at
    // all this succeeds at once.
    const bool ok = testutil::waitUntil([this] { return m_client == nullptr; }, timeoutMs);
    if (!ok)
        m_lastError = "the client is still connected";
    return ok;
}

void ScriptedServer::disconnectClient()
{
    if (m_client)
        m_client->disconnectFromHost();
}

void ScriptedServer::setAccepting(bool accepting)
{
    if (accepting == m_accepting)
        return;
    m_accepting = accepting;
    if (!accepting) {
        // Closing stops only the listening; a client already connected stays connected. m_gamePort
        // is kept, so accepting again reopens the port the server list names.
        m_game->close();
        return;
    }
    if (!m_game->listen(QHostAddress::LocalHost, m_gamePort))
        m_lastError = QString("cannot listen again on port %1").arg(m_gamePort);
}

void ScriptedServer::onNewConnection()
{
    while (QTcpSocket *s = m_game->nextPendingConnection()) {
        // One client at a time: the latest connection wins (a client that
        // reconnects after a refusal is the one the scenario talks to).
        if (m_client) {
            // abort() emits disconnected at once, so the old socket is cut off first; otherwise
            // its handler would report clientDisconnected for a client that was merely replaced.
            // Lines it had already delivered stay in m_pending.
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
        }
        m_client = s;
        m_buffer.clear();
        connect(s, &QTcpSocket::readyRead, this, &ScriptedServer::onReadyRead);
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (s != m_client)
                return;
            // Picks up lines that arrived just before the close. This has to come before m_client
            // is cleared, since onReadyRead does nothing without a client.
            onReadyRead();
            m_client = nullptr;
            m_buffer.clear();  // a half line dies with its connection
            s->deleteLater();
            emit clientDisconnected();
        });
        emit clientConnected();
    }
}

void ScriptedServer::onReadyRead()
{
    if (!m_client)
        return;
    const QByteArray block = m_client->readAll();
    if (block.isEmpty())
        return;
    m_rawBlocks << block;
    m_buffer += block;
    for (const QString &line : takeWireLines(m_buffer, m_sendShift)) {
        // Queued and recorded before the signal, so a slot on lineReceived already finds the line
        // in pending() and allLines().
        m_pending.push_back(line);
        m_all << line;
        emit lineReceived(line);
    }
}

void ScriptedServer::sendLine(const QString &line)
{
    sendRaw(encode(line));
}

void ScriptedServer::sendRaw(const QByteArray &bytes)
{
    if (!hasClient()) {
        m_lastError = "no client to send to";
        return;
    }
    m_client->write(bytes);
}

qint64 ScriptedServer::bytesToWrite() const
{
    return hasClient() ? m_client->bytesToWrite() : 0;
}

QByteArray ScriptedServer::encode(const QString &line) const
{
    return encodeWireLine(line, m_receiveShift);
}

bool ScriptedServer::expectLine(const QString &expected, int timeoutMs)
{
    const QString got = nextLine(timeoutMs);
    // Checked before the comparison because Qt treats a null and an empty string as equal, so a
    // timeout would otherwise pass for an expected empty line. A line that does not match has
    // still been taken from the queue.
    if (got.isNull()) {
        m_lastError = "timed out waiting for \"" + expected + "\"";
        return false;
    }
    if (got != expected) {
        m_lastError = "expected \"" + expected + "\", got \"" + got + "\"";
        return false;
    }
    return true;
}

QString ScriptedServer::nextLine(int timeoutMs)
{
    if (!testutil::waitUntil([this] { return !m_pending.empty(); }, timeoutMs))
        return QString();
    const QString line = m_pending.front();
    m_pending.pop_front();
    return line;
}

QStringList ScriptedServer::pending() const
{
    return QStringList(m_pending.begin(), m_pending.end());
}

}  // namespace testsupport
