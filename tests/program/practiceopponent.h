#pragma once
// The real program's opponent in a test: another player on the practice
// server over a connection of the test's own. Lines go out as the client
// writes them, scrambled with the shipped send shift; what the server sends
// the player is read back unscrambled.
#include "tests/support/practiceprocess.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <memory>

namespace programtest {

class PracticeOpponent {
public:
    explicit PracticeOpponent(const testsupport::PracticeServerProcess &server) : m_server(server) {}

    // Logs in as nick on a new connection (one made before is dropped);
    // true once the server has the player logged in.
    bool logIn(const QString &nick)
    {
        m_socket = std::make_unique<QTcpSocket>();
        m_received.clear();
        m_heard.clear();
        m_socket->connectToHost(QHostAddress::LocalHost, m_server.game());
        if (!m_socket->waitForConnected(10000 * testutil::timeScale()))
            return false;
        say(QStringLiteral("VERSION practice"));
        say(QStringLiteral("LOADGAME %1 practice1").arg(nick));
        return testutil::waitUntil([&] { return m_server.said().contains(nick + QStringLiteral(" logged in")); },
                                   10000 * testutil::timeScale());
    }

    // The lines the server sent this player since it logged in, in order.
    QStringList heard()
    {
        if (m_socket) {
            m_received += m_socket->readAll();
            m_heard += testsupport::takeWireLines(m_received, kReceiveShift);
        }
        return m_heard;
    }

    void say(const QString &line)
    {
        if (!m_socket)
            return;
        m_socket->write(testsupport::encodeWireLine(line, kSendShift));
        m_socket->waitForBytesWritten(10000 * testutil::timeScale());
    }

private:
    // The shift the shipped settings give a client's sends.
    static constexpr int kSendShift = 5;
    // The shift the practice server gives what it sends.
    static constexpr int kReceiveShift = 7;

    const testsupport::PracticeServerProcess &m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
    QStringList m_heard;
};

}  // namespace programtest
