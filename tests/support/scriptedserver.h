#pragma once
// A game server for scenario tests, speaking the protocol over loopback TCP:
// every line is scrambled with the configured shifts and ended with CR. It
// also serves the server list over HTTP (/serverfiles/login_data.php), in
// the INI layout the start window reads, naming itself as one entry.
//
// A scenario reads like the conversation it tests:
//   ScriptedServer s;                        // listens at once
//   ... client logs in ...
//   ASSERT_TRUE(s.expectLine(testutil::versionLine()));
//   s.sendLine("SHOWMENU");
//   ASSERT_TRUE(s.expectLine("LOADGAME alice secret"));
#include "tests/support/httpserver.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

// The wire form of a line, shared by the scripted and the practice server.
// Every byte is shifted (mod 256); the CR that ends a line is not.
QByteArray shiftBytes(const QByteArray &bytes, int shift);
// Windows-1252 bytes of line, each plus shift, then CR.
QByteArray encodeWireLine(const QString &line, int shift);
// Takes every complete line (ended by CR) off the front of buffer, takes shift
// off each byte and decodes it; text after the last CR stays in buffer.
QStringList takeWireLines(QByteArray &buffer, int shift);

struct ServerEntry {
    QString name = "Practice";
    QString deck = "Practice";
    QString deckUrl;
    QString version = "1.0";
    QString serverOp = "Corvanth";
    QString language = "English";
    QString ip = "127.0.0.1";
    int port = 0;       // 0: the scripted server's own game port
    QString players = "1";
};

class ScriptedServer : public QObject {
    Q_OBJECT
public:
    // sendShift: what the client adds to every byte it sends (the server takes
    // it off); receiveShift: what the server adds to every byte it sends.
    explicit ScriptedServer(int sendShift = 5, int receiveShift = 7, QObject *parent = nullptr);
    ~ScriptedServer() override;

    // Ports are picked free at construction; gamePort fixed when given.
    bool listen(quint16 gamePort = 0, quint16 httpPort = 0);
    quint16 gamePort() const;
    HttpServer &http() { return m_http; }
    QString httpBaseUrl() const { return m_http.baseUrl(); }

    // The server list served at /serverfiles/login_data.php.
    void setServerList(const QList<ServerEntry> &entries);
    static QByteArray serverListIni(const QList<ServerEntry> &entries);

    // Connection.
    bool hasClient() const;
    bool waitForClient(int timeoutMs = 5000);
    bool waitForDisconnect(int timeoutMs = 5000);
    void disconnectClient();  // the server closes the connection
    // When false, connections are refused (the port is closed).
    void setAccepting(bool accepting);

    // Sending: scrambles with receiveShift and appends CR.
    void sendLine(const QString &line);
    // Sends bytes as they are (already scrambled, partial lines, garbage).
    void sendRaw(const QByteArray &bytes);
    // Bytes sent and not yet handed to the connection (large sends pace
    // themselves on this).
    qint64 bytesToWrite() const;
    // The wire form of a line as this server would send it (with CR).
    QByteArray encode(const QString &line) const;

    // Receiving: lines the client sent, unscrambled, in order.
    // Waits for the next not yet taken line and compares it exactly.
    bool expectLine(const QString &expected, int timeoutMs = 5000);
    // The next not yet taken line, or a null QString at the deadline.
    QString nextLine(int timeoutMs = 5000);
    // Lines received and not yet taken.
    QStringList pending() const;
    QStringList allLines() const { return m_all; }
    // The raw byte blocks as they arrived (to check what left in one send).
    QList<QByteArray> rawBlocks() const { return m_rawBlocks; }
    QString lastError() const { return m_lastError; }

signals:
    void lineReceived(const QString &line);
    void clientConnected();
    void clientDisconnected();

private:
    void onNewConnection();
    void onReadyRead();
    bool listenGame(quint16 port);
    void publishServerList();
    int m_sendShift;
    int m_receiveShift;
    QTcpServer *m_game;
    QTcpSocket *m_client = nullptr;
    HttpServer m_http;
    QByteArray m_buffer;
    std::deque<QString> m_pending;
    QStringList m_all;
    QList<QByteArray> m_rawBlocks;
    QString m_lastError;
    bool m_accepting = true;
    quint16 m_gamePort = 0;
    QList<ServerEntry> m_entries{ServerEntry{}};
};

}  // namespace testsupport
