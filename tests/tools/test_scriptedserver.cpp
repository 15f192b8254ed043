// The scripted server against a plain socket: what the client sends reaches a
// scenario as the lines it meant, and what a scenario sends reaches the client
// as the real server would put it on the wire.
#include "platform/codec.h"
#include "platform/profile.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using testsupport::ScriptedServer;
using testsupport::ServerEntry;

namespace {

// A client as bare as it gets: bytes in and out.
struct RawClient {
    QTcpSocket socket;
    QByteArray received;

    // The reading handler is connected before the socket is, so no early bytes are missed. True
    // means only that the client's end is connected; the tests call waitForClient() as well before
    // they rely on the server's end.
    bool connectTo(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        return testutil::waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    // The flush hands the bytes to the system at once instead of leaving them in Qt's buffer,
    // which lets a test send one line in separate pieces.
    void write(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
};

// The client side of the scrambling, written out on its own.
QByteArray clientScramble(const QByteArray &bytes, int shift)
{
    // Each byte is made unsigned before the shift, since char may be signed. With a shift of 5,
    // 'C' (67) becomes 72, and 255 wraps round to 4.
    QByteArray out;
    for (char ch : bytes)
        out += char((quint8(ch) + shift) % 256);
    return out;
}

QByteArray allBytesExcept(int skipped)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != skipped)
            bytes += char(b);
    }
    return bytes;
}

QByteArray httpGet(const QString &url)
{
    QNetworkAccessManager nam;
    // The reply is declared after its manager and so is destroyed before it. A time-out gives an
    // empty result, but an HTTP error page comes back like any other body, because the status is
    // not looked at.
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(url))));
    if (!testutil::waitUntil([&] { return reply->isFinished(); }))
        return {};
    return reply->readAll();
}

// Both directions are seen from the client: send shifts what it writes, receive shifts what it
// hears.
struct Shifts {
    int send;
    int receive;
};

class ScramblingTest : public ::testing::TestWithParam<Shifts> {};

}  // namespace

TEST_P(ScramblingTest, EveryByteValueCrossesBothWays)
{
    const Shifts shifts = GetParam();
    ScriptedServer server(shifts.send, shifts.receive);
    RawClient client;
    ASSERT_TRUE(client.connectTo(server.gamePort()));
    ASSERT_TRUE(server.waitForClient());

    // Client to server: every byte whose scrambled form is not the line end.
    const QByteArray sent = allBytesExcept((13 - shifts.send + 256) % 256);
    // The line end is added after scrambling and travels as a plain 13. That is why one value is
    // left out of the text: with a shift of 5 it is 8, as 8 + 5 = 13, and with 200 it is 69, as
    // 269 wraps to 13.
    client.write(clientScramble(sent, shifts.send) + '\r');
    const QString line = server.nextLine();
    // A null line means that none came, while an empty one is a line in its own right, so the
    // check is for null.
    ASSERT_FALSE(line.isNull()) << server.lastError().toStdString();
    EXPECT_EQ(platform::toCp1252(line), sent);

    // Server to client: all 256 values, compared as bytes on the wire.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QByteArray expected = clientScramble(all, shifts.receive) + '\r';
    EXPECT_EQ(server.encode(platform::fromCp1252(all)), expected);
    server.sendLine(platform::fromCp1252(all));
    // The wait goes by length, not by the first 13, because one of the 256 values scrambles to 13
    // inside the line: with a shift of 7 it is 6. The comparison after it would also show surplus
    // bytes.
    ASSERT_TRUE(testutil::waitUntil([&] { return client.received.size() >= expected.size(); }));
    EXPECT_EQ(client.received, expected);
}

INSTANTIATE_TEST_SUITE_P(ShiftPairs, ScramblingTest,
                         ::testing::Values(Shifts{5, 7}, Shifts{0, 0}, Shifts{200, 251}, Shifts{255, 1}),
                         [](const ::testing::TestParamInfo<Shifts> &info) {
                             // Names such as "Send5Receive7" use only letters and digits, as
                             // GoogleTest requires, and must differ for each pair.
                             return "Send" + std::to_string(info.param.send) + "Receive" +
                                    std::to_string(info.param.receive);
                         });

TEST(ScriptedServer, FramingTakesWholeLinesInOrder)
{
    ScriptedServer server;
    RawClient client;
    ASSERT_TRUE(client.connectTo(server.gamePort()));
    ASSERT_TRUE(server.waitForClient());

    // A line in two writes is taken once, when its end arrives.
    const QByteArray wire = clientScramble("LOADGAME alice secret", 5);
    // The first seven bytes are "LOADGAM" in scrambled form. Waiting for them to arrive as a block
    // of their own keeps TCP from joining the two writes, which would leave the split untested.
    client.write(wire.left(7));
    ASSERT_TRUE(testutil::waitUntil([&] { return server.rawBlocks().size() == 1; }));
    EXPECT_TRUE(server.pending().isEmpty());
    client.write(wire.mid(7) + '\r');
    EXPECT_TRUE(server.expectLine("LOADGAME alice secret")) << server.lastError().toStdString();
    EXPECT_TRUE(server.pending().isEmpty());

    // Several lines in one write, an empty one among them, come in order.
    client.write(clientScramble("CHAT one", 5) + '\r' + '\r' + clientScramble("CHAT two", 5) + '\r');
    EXPECT_TRUE(server.expectLine("CHAT one"));
    EXPECT_TRUE(server.expectLine(""));
    EXPECT_TRUE(server.expectLine("CHAT two"));
    // allLines() still holds the lines that expectLine() has taken, whereas pending() was empty
    // once the first had been taken.
    EXPECT_EQ(server.allLines(), QStringList({"LOADGAME alice secret", "CHAT one", "", "CHAT two"}));
}

TEST(ScriptedServer, ExpectLineFailsOnAWrongLineAndOnTimeOut)
{
    ScriptedServer server;
    RawClient client;
    ASSERT_TRUE(client.connectTo(server.gamePort()));
    ASSERT_TRUE(server.waitForClient());

    client.write(clientScramble("VERSION 1.0.0", 5) + '\r');
    EXPECT_FALSE(server.expectLine("VERSION 1.0.1"));
    EXPECT_TRUE(server.lastError().contains("VERSION 1.0.0"));
    EXPECT_TRUE(server.lastError().contains("VERSION 1.0.1"));

    // Timing out here also shows that the failed comparison above used up the VERSION line; had it
    // stayed in the queue, the error would be another mismatch.
    EXPECT_FALSE(server.expectLine("SHOWMENU", 50));
    EXPECT_TRUE(server.lastError().contains("timed out"));
    EXPECT_TRUE(server.nextLine(20).isNull());
}

TEST(ScriptedServer, ServesTheServerListAsTheStartWindowReadsIt)
{
    ScriptedServer server;
    QTemporaryDir dir;
    const QString file = dir.filePath("list.ini");
    // The default "<missing>" tells an absent key from one with an empty value, which matters for
    // DeckUrl, expected to be present but blank.
    auto read = [&](const char *section, const char *key) {
        return platform::GetPrivateProfileString(section, key, "<missing>", file);
    };
    // Truncating removes the previous list, and the file is closed as the lambda returns, so
    // read() finds the whole text on disk. A failed ASSERT_TRUE leaves only the lambda, not the
    // test.
    auto fetch = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(httpGet(server.httpBaseUrl() + "/serverfiles/login_data.php"));
    };

    fetch();
    EXPECT_EQ(read("Servers", "Number"), "1");
    EXPECT_EQ(read("Servers", "1"), "Practice");
    EXPECT_EQ(read("Practice", "IP"), "127.0.0.1");
    EXPECT_EQ(read("Practice", "Port"), QString::number(server.gamePort()));
    EXPECT_EQ(read("Practice", "Deck"), "Practice");
    EXPECT_EQ(read("Practice", "DeckUrl"), "");
    EXPECT_EQ(read("Players", "Practice"), "1");

    ServerEntry second;
    second.name = "Second Realm";
    second.deck = "Old Deck";
    second.deckUrl = "http://example.com/deck.zip";
    second.port = 7000;
    second.players = "12";
    // The default entry is expected to keep the name Practice and the server's own game port,
    // while the second carries its fixed port 7000.
    server.setServerList({ServerEntry{}, second});
    fetch();
    EXPECT_EQ(read("Servers", "Number"), "2");
    EXPECT_EQ(read("Servers", "2"), "Second Realm");
    EXPECT_EQ(read("Practice", "Port"), QString::number(server.gamePort()));
    EXPECT_EQ(read("Second Realm", "Port"), "7000");
    EXPECT_EQ(read("Second Realm", "Deck"), "Old Deck");
    EXPECT_EQ(read("Second Realm", "DeckUrl"), "http://example.com/deck.zip");
    EXPECT_EQ(read("Players", "Second Realm"), "12");
    // httpGet() returns error pages too, so the body is searched for the 404 such a page would
    // show.
    EXPECT_FALSE(QString::fromLatin1(httpGet(server.httpBaseUrl() + "/serverfiles/login_data.php")).contains("404"));
}

TEST(ScriptedServer, ConnectionControl)
{
    ScriptedServer server;
    EXPECT_FALSE(server.waitForClient(30));

    // Closed port: the connect is refused.
    server.setAccepting(false);
    {
        QTcpSocket refused;
        bool failed = false;
        // Only a refusal sets the flag; any other socket error leaves it false and the wait fails.
        QObject::connect(&refused, &QTcpSocket::errorOccurred, [&](QAbstractSocket::SocketError e) {
            failed = e == QAbstractSocket::ConnectionRefusedError;
        });
        refused.connectToHost(QHostAddress::LocalHost, server.gamePort());
        EXPECT_TRUE(testutil::waitUntil([&] { return failed; }));
        EXPECT_FALSE(server.hasClient());
    }
    server.setAccepting(true);

    RawClient first;
    ASSERT_TRUE(first.connectTo(server.gamePort()));
    ASSERT_TRUE(server.waitForClient());

    // A second connection takes over; the first is dropped, nothing breaks.
    RawClient second;
    ASSERT_TRUE(second.connectTo(server.gamePort()));
    // The first socket being dropped is the sign that the takeover has happened. waitForClient()
    // would prove little here, since a client was already connected.
    EXPECT_TRUE(testutil::waitUntil([&] { return first.socket.state() == QAbstractSocket::UnconnectedState; }));
    second.write(clientScramble("VERSION 1.0.0", 5) + '\r');
    EXPECT_TRUE(server.expectLine("VERSION 1.0.0"));
    server.sendLine("SHOWMENU");
    const QByteArray showmenu = server.encode("SHOWMENU");
    EXPECT_TRUE(testutil::waitUntil([&] { return second.received == showmenu; }));
    // Checked once the second client has its line, this shows that the server's lines go to the
    // newest connection alone.
    EXPECT_TRUE(first.received.isEmpty());

    // The server hangs up.
    server.disconnectClient();
    EXPECT_TRUE(server.waitForDisconnect());
    EXPECT_FALSE(server.hasClient());
    EXPECT_TRUE(testutil::waitUntil([&] { return second.socket.state() == QAbstractSocket::UnconnectedState; }));

    // The client hangs up.
    RawClient third;
    ASSERT_TRUE(third.connectTo(server.gamePort()));
    ASSERT_TRUE(server.waitForClient());
    third.socket.disconnectFromHost();
    EXPECT_TRUE(server.waitForDisconnect());
}

TEST(ScriptedServer, SendRawPassesBytesUnchanged)
{
    ScriptedServer server;
    RawClient client;
    ASSERT_TRUE(client.connectTo(server.gamePort()));
    ASSERT_TRUE(server.waitForClient());
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end: three bytes and " half" make 8. The 13 among them must pass as data, with no shift
    // applied and no line end added.
    const QByteArray garbage("\x00\x0d\xff half", 8);
    server.sendRaw(garbage);
    EXPECT_TRUE(testutil::waitUntil([&] { return client.received == garbage; }));
}
