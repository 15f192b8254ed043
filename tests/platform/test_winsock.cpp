#include "platform/errors.h"
#include "platform/winsock.h"
#include "tests/support/testutil.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

using platform::RuntimeError;
using platform::Winsock;

namespace {

// Records every signal of one Winsock, in order.
struct Recorder {
    explicit Recorder(Winsock &ws)
    {
        QObject::connect(&ws, &Winsock::Connected, [this] { events << "connected"; });
        QObject::connect(&ws, &Winsock::DataArrival, [this](qint64) { events << "data"; });
        QObject::connect(&ws, &Winsock::SendComplete, [this] { events << "sent"; });
        QObject::connect(&ws, &Winsock::Closed, [this] { events << "closed"; });
        QObject::connect(&ws, &Winsock::Error, [this](int number, const QString &) {
            events << "error";
            errors << number;
        });
    }
    int count(const QString &e) const { return static_cast<int>(events.count(e)); }
    QStringList events;
    QList<int> errors;
};

// A port that was free a moment ago (taken and given back at once).
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

int thrownNumber(const std::function<void()> &call)
{
    try {
        call();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                peers << s;
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    if (s == peers.last())
                        serverGot += s->readAll();
                });
            }
        });
    }

    void aim(Winsock &w) const
    {
        w.RemoteHost = "127.0.0.1";
        w.RemotePort = server.serverPort();
    }

    // Connects w to the server and waits for both ends.
    void connectUp(Winsock &w, Recorder &r)
    {
        aim(w);
        const qsizetype before = peers.size();
        w.Connect();
        ASSERT_TRUE(testutil::waitUntil([&] { return r.count("connected") > 0 && peers.size() > before; }));
        ASSERT_EQ(w.State(), Winsock::sckConnected);
    }

    QTcpSocket *peer() const { return peers.last().data(); }

    QTcpServer server;
    QList<QPointer<QTcpSocket>> peers;
    QByteArray serverGot;
};

TEST_F(WinsockTest, StatesThroughAPeerClosedConnection)
{
    Winsock ws;
    Recorder rec(ws);
    EXPECT_EQ(ws.State(), Winsock::sckClosed);

    aim(ws);
    ws.Connect();
    EXPECT_EQ(ws.State(), Winsock::sckConnecting);
    EXPECT_TRUE(rec.events.isEmpty()) << "signals come from the event loop, never from inside Connect";
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("connected") == 1 && !peers.isEmpty(); }));
    EXPECT_EQ(ws.State(), Winsock::sckConnected);

    peer()->disconnectFromHost();
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("closed") == 1; }));
    EXPECT_EQ(ws.State(), Winsock::sckClosing) << "stays not 0 until Close is called";
    EXPECT_EQ(rec.count("error"), 0) << "a peer's close is no error";
    EXPECT_EQ(thrownNumber([&] { ws.SendData("x"); }), 40006);
    EXPECT_EQ(thrownNumber([&] { ws.Connect(); }), platform::err::InvalidOperation);

    ws.Close();
    EXPECT_EQ(ws.State(), Winsock::sckClosed);
    EXPECT_EQ(rec.events, QStringList({"connected", "closed"}));
}

TEST_F(WinsockTest, LocalCloseRaisesNoEventAndLateEventsAreDropped)
{
    Winsock ws;
    Recorder rec(ws);
    connectUp(ws, rec);

    // Data and the peer's close are seen by the socket, but Close comes before
    // their events are delivered: none of them may surface. Waiting on the
    // inner socket directly lets it take both in without the event loop.
    auto *inner = ws.findChild<QTcpSocket *>();
    ASSERT_NE(inner, nullptr);
    peer()->write("late");
    peer()->flush();
    peer()->disconnectFromHost();
    inner->waitForDisconnected(5000);
    ASSERT_EQ(ws.State(), Winsock::sckClosing);
    ASSERT_EQ(ws.BytesReceived(), 4);
    const int eventsAtClose = static_cast<int>(rec.events.size());
    ws.Close();
    EXPECT_EQ(ws.GetData(), QByteArray());
    testutil::waitUntil([] { return false; }, 100);
    EXPECT_EQ(rec.events.mid(eventsAtClose), QStringList()) << rec.events.join(",").toStdString();

    // Closing our own connection: the peer sees it, we hear nothing.
    connectUp(ws, rec);
    const int eventsBefore = static_cast<int>(rec.events.size());
    QPointer<QTcpSocket> p = peer();
    ws.Close();
    EXPECT_EQ(ws.State(), Winsock::sckClosed);
    ASSERT_TRUE(testutil::waitUntil([&] { return !p || p->state() != QAbstractSocket::ConnectedState; }));
    testutil::waitUntil([] { return false; }, 100);
    EXPECT_EQ(rec.events.mid(eventsBefore), QStringList()) << rec.events.join(",").toStdString();

    // Closing while still connecting: no Connected follows.
    aim(ws);
    ws.Connect();
    ws.Close();
    testutil::waitUntil([] { return false; }, 100);
    EXPECT_EQ(rec.count("connected"), 2);
    EXPECT_EQ(ws.State(), Winsock::sckClosed);
}

TEST_F(WinsockTest, BindsTheLocalPortAndReportsABusyOneAtOnce)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    Winsock ws;
    Recorder rec(ws);
    aim(ws);
    ws.LocalPort = holder.serverPort();
    EXPECT_EQ(thrownNumber([&] { ws.Connect(); }), platform::err::AddressInUse);
    EXPECT_EQ(ws.State(), Winsock::sckClosed) << "a failed bind leaves the socket usable";

    // A free local port is used as given.
    const quint16 local = freePort();
    ws.LocalPort = local;
    connectUp(ws, rec);
    EXPECT_EQ(peer()->peerPort(), local);
    EXPECT_EQ(rec.count("error"), 0);
}

TEST_F(WinsockTest, RefusedConnectionArrivesAsErrorAndTheSocketIsReusable)
{
    Winsock ws;
    Recorder rec(ws);
    const testutil::RefusingPort refusing;
    ws.RemoteHost = "127.0.0.1";
    ws.RemotePort = refusing.port();
    EXPECT_EQ(thrownNumber([&] { ws.Connect(); }), 0) << "a refusal is never thrown";

    // As the client does: on an error, close and connect again from inside
    // the handler.
    bool retried = false;
    QObject::connect(&ws, &Winsock::Error, [&] {
        EXPECT_EQ(ws.State(), Winsock::sckError);
        if (retried)
            return;
        retried = true;
        ws.Close();
        aim(ws);
        ws.Connect();
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("connected") == 1; }));
    EXPECT_EQ(rec.errors, QList<int>({platform::err::ConnectionRefused}));
    EXPECT_EQ(ws.State(), Winsock::sckConnected);
    ASSERT_TRUE(testutil::waitUntil([&] { return !peers.isEmpty(); }));
    ws.SendData("again");
    ASSERT_TRUE(testutil::waitUntil([&] { return serverGot == "again"; }));
}

TEST_F(WinsockTest, FailedConnectStaysInErrorStateUntilClose)
{
    Winsock ws;
    Recorder rec(ws);
    const testutil::RefusingPort refusing;
    ws.RemoteHost = "127.0.0.1";
    ws.RemotePort = refusing.port();
    ws.Connect();
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("error") == 1; }));
    EXPECT_EQ(ws.State(), Winsock::sckError);
    EXPECT_EQ(thrownNumber([&] { ws.Connect(); }), platform::err::InvalidOperation);
    EXPECT_EQ(thrownNumber([&] { ws.SendData("x"); }), 40006);
    ws.Close();
    EXPECT_EQ(ws.State(), Winsock::sckClosed);
}

TEST_F(WinsockTest, UnknownHostIsAnErrorOtherThanRefusal)
{
    Winsock ws;
    Recorder rec(ws);
    ws.RemoteHost = "no-such-host.invalid";
    ws.RemotePort = 4000;
    ws.Connect();
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("error") == 1; }, 15000));
    EXPECT_EQ(rec.errors.value(0), platform::err::HostNotFound);
    EXPECT_EQ(ws.State(), Winsock::sckError);
}

TEST_F(WinsockTest, WrongStateAndBadPortsAreRefused)
{
    Winsock ws;
    EXPECT_EQ(thrownNumber([&] { ws.SendData("x"); }), 40006);

    aim(ws);
    ws.Connect();
    EXPECT_EQ(thrownNumber([&] { ws.SendData("x"); }), 40006) << "not yet connected";
    EXPECT_EQ(thrownNumber([&] { ws.Connect(); }), platform::err::InvalidOperation);
    ws.Close();

    // Out-of-range ports are refused before anything is opened.
    for (const auto &[local, remote] : {std::pair{-1, 4000}, {65536, 4000}, {0, 0}, {0, 65536}}) {
        ws.LocalPort = local;
        ws.RemotePort = remote;
        EXPECT_NE(thrownNumber([&] { ws.Connect(); }), 0) << local << " " << remote;
        EXPECT_EQ(ws.State(), Winsock::sckClosed);
    }
}

TEST_F(WinsockTest, EveryByteValuePassesUnchangedBothWays)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));

    Winsock ws;
    Recorder rec(ws);
    connectUp(ws, rec);

    ws.SendData(all);
    ASSERT_TRUE(testutil::waitUntil([&] { return serverGot.size() >= all.size(); }));
    EXPECT_EQ(serverGot, all);

    peer()->write(all);
    QByteArray got;
    QObject::connect(&ws, &Winsock::DataArrival, [&](qint64 total) {
        EXPECT_EQ(total, ws.BytesReceived());
        got += ws.GetData();
    });
    ASSERT_TRUE(testutil::waitUntil([&] { return got.size() >= all.size(); }));
    EXPECT_EQ(got, all);
    EXPECT_EQ(ws.GetData(), QByteArray()) << "GetData takes the data";
}

TEST_F(WinsockTest, SendCompleteOncePerSendAfterAllBytesWent)
{
    Winsock ws;
    Recorder rec(ws);
    connectUp(ws, rec);

    // Large enough to be written in many pieces.
    QByteArray big(4 * 1024 * 1024, 'a');
    for (qsizetype i = 0; i < big.size(); i += 997)
        big[i] = static_cast<char>(i % 251);
    ws.SendData(big);
    ws.SendData(QByteArray());
    ws.SendData("tail");
    EXPECT_EQ(rec.count("sent"), 0) << "never from inside SendData";
    ASSERT_TRUE(testutil::waitUntil([&] { return serverGot.size() == big.size() + 4; }, 15000));
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("sent") == 3; }));
    testutil::waitUntil([] { return false; }, 100);
    EXPECT_EQ(rec.count("sent"), 3);
    EXPECT_EQ(serverGot, big + "tail");

    // An empty send with nothing pending still completes.
    ws.SendData(QByteArray());
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("sent") == 4; }));
}

TEST_F(WinsockTest, DataSentJustBeforeThePeerClosesComesFirst)
{
    Winsock ws;
    Recorder rec(ws);
    connectUp(ws, rec);

    peer()->write("last words\r");
    peer()->disconnectFromHost();
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("closed") == 1; }));
    ASSERT_GE(rec.count("data"), 1);
    EXPECT_LT(rec.events.indexOf("data"), rec.events.indexOf("closed"));
    EXPECT_EQ(ws.State(), Winsock::sckClosing);
    EXPECT_EQ(ws.GetData(), QByteArray("last words\r"));
}

TEST_F(WinsockTest, CloseInsideADataHandlerDropsTheQueuedClose)
{
    // The server refuses a login and hangs up at once; the client closes and
    // connects again from its data handler, while the server's close may
    // already be on its way. The new connection must not hear of it.
    Winsock ws;
    Recorder rec(ws);
    connectUp(ws, rec);
    int handled = 0;
    QObject::connect(&ws, &Winsock::DataArrival, [&] {
        if (handled++ > 0)
            return;
        EXPECT_EQ(ws.GetData(), QByteArray("REFUSED\r"));
        ws.Close();
        aim(ws);
        ws.Connect();
    });
    peer()->write("REFUSED\r");
    peer()->disconnectFromHost();
    ASSERT_TRUE(testutil::waitUntil([&] { return rec.count("connected") == 2; }));
    testutil::waitUntil([] { return false; }, 100);
    EXPECT_EQ(rec.count("closed"), 0) << rec.events.join(",").toStdString();
    EXPECT_EQ(rec.count("data"), 1);
    EXPECT_EQ(ws.State(), Winsock::sckConnected);
}

TEST_F(WinsockTest, ReconnectAfterCloseStartsClean)
{
    Winsock ws;
    Recorder rec(ws);
    connectUp(ws, rec);
    QPointer<QTcpSocket> first = peer();
    first->write("old");
    ASSERT_TRUE(testutil::waitUntil([&] { return ws.BytesReceived() > 0; }));
    const int dataBefore = rec.count("data");
    ws.Close();

    connectUp(ws, rec);
    EXPECT_EQ(ws.BytesReceived(), 0);
    // The first connection's peer goes on talking and closes: nothing of it
    // reaches the new connection.
    if (first) {
        first->write("ghost");
        first->disconnectFromHost();
    }
    peer()->write("new");
    ASSERT_TRUE(testutil::waitUntil([&] { return ws.BytesReceived() >= 3; }));
    testutil::waitUntil([] { return false; }, 100);
    EXPECT_EQ(ws.GetData(), QByteArray("new"));
    EXPECT_EQ(rec.count("closed"), 0);
    EXPECT_EQ(rec.count("data"), dataBefore + 1);
    EXPECT_EQ(ws.State(), Winsock::sckConnected);
}

TEST_F(WinsockTest, DestroyingTheSocketClosesTheConnection)
{
    auto ws = std::make_unique<Winsock>();
    Recorder rec(*ws);
    connectUp(*ws, rec);
    // Events of the connection are still on their way when it goes.
    QPointer<QTcpSocket> p = peer();
    p->write("pending");
    ws->SendData("bye");
    ASSERT_TRUE(testutil::waitUntil([&] { return ws->BytesReceived() > 0; }));
    ws.reset();
    ASSERT_TRUE(testutil::waitUntil([&] { return !p || p->state() == QAbstractSocket::UnconnectedState; }));
}

}  // namespace

TEST_F(WinsockTest, HeldReadingTakesNothingAndResumesWhereItStopped)
{
    Winsock ws;
    Recorder rec(ws);
    connectUp(ws, rec);
    QByteArray got;
    QObject::connect(&ws, &Winsock::DataArrival, [&](qint64) { got += ws.GetData(); });

    ws.HoldReading(true);
    EXPECT_TRUE(ws.ReadingHeld());
    // Far more than the socket keeps: the rest stays with the sender.
    QByteArray big(32 * 1024 * 1024, 'x');
    for (qsizetype i = 0; i < big.size(); i += 4093)
        big[i] = static_cast<char>(i % 253);
    peer()->write(big);
    const qint64 total = big.size();
    // Until the peer has handed on more than the socket may keep, so the
    // socket is full and tells of nothing new.
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return total - peer()->bytesToWrite() > Winsock::kReadBufferBytes + 64 * 1024; }, 15000));
    testutil::waitUntil([] { return false; }, 100);
    EXPECT_EQ(rec.count("data"), 0) << "nothing is read while held";
    EXPECT_EQ(ws.BytesReceived(), 0);
    EXPECT_GT(peer()->bytesToWrite(), 0) << "the sender waits";

    // Released, what waited in the socket comes without another signal from
    // it, and the rest follows, every byte in order.
    ws.HoldReading(false);
    ASSERT_TRUE(testutil::waitUntil([&] { return got.size() >= total; }, 30000));
    EXPECT_TRUE(got == big);

    // A new connection reads, whatever the last one was left at.
    ws.HoldReading(true);
    ws.Close();
    EXPECT_FALSE(ws.ReadingHeld());
}
