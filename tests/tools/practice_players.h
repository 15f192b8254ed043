#pragma once
// Two players of the practice lobby as plain sockets see it: alice and bob
// logged in, each line they are sent kept until a test takes it.
#include "platform/clock.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"
#include "tools/practiceserver/practice.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace practicetest {

using practice::PracticeServer;

constexpr int kSendShift = 5;
constexpr int kReceiveShift = 7;

class Player {
public:
    Player(quint16 port, const QString &nick)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            m_buffer += m_socket.readAll();
            m_lines << testsupport::takeWireLines(m_buffer, kReceiveShift);
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        testutil::waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
        if (!nick.isEmpty()) {
            send("LOADGAME " + nick + " pw");
            testutil::waitUntil([this] {
                return std::any_of(m_lines.begin(), m_lines.end(), [](const QString &l) { return l.startsWith("SHOWMAIN "); });
            });
            m_lines.clear();
        }
    }
    void send(const QString &line)
    {
        m_socket.write(testsupport::encodeWireLine(line, kSendShift));
        m_socket.flush();
    }
    void close() { m_socket.disconnectFromHost(); }
    bool heard(const QString &line) const { return m_lines.contains(line); }
    // What came to this player and was not taken yet, once the server has
    // handled everything this player sent (it answers VERSION in order).
    QStringList rest()
    {
        send("VERSION 0.0.0");
        if (!testutil::waitUntil([&] { return m_lines.contains("SHOWMENU"); }))
            return {"<no answer>"};
        const QStringList before = m_lines.mid(0, m_lines.indexOf("SHOWMENU"));
        m_lines.remove(0, before.size() + 1);
        return before;
    }
    // Sends line and returns what the server wrote back to this player for it.
    QStringList say(const QString &line)
    {
        send(line);
        return rest();
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QStringList m_lines;
};

class TwoPracticePlayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&server, &PracticeServer::logLine, [this](const QString &l) { log << l; });
        ASSERT_TRUE(server.listen(0, 0));
        alice = std::make_unique<Player>(server.gamePort(), "alice");
        bob = std::make_unique<Player>(server.gamePort(), "bob");
        alice->rest();  // NEWPLAYER bob
    }
    platform::FakeClockGuard clock;
    PracticeServer server{kSendShift, kReceiveShift};
    QStringList log;
    std::unique_ptr<Player> alice;
    std::unique_ptr<Player> bob;
};

}  // namespace practicetest
