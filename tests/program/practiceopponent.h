#pragma once
// The real program's opponent in a test: another player on the practice
// server over a connection of the test's own. Lines go out as the client
// writes them, scrambled with the shipped send shift.
#include "tests/support/practiceprocess.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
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
        m_socket->connectToHost(QHostAddress::LocalHost, m_server.game());
        if (!m_socket->waitForConnected(10000 * testutil::timeScale()))
            return false;
        say(QStringLiteral("VERSION practice"));
        say(QStringLiteral("LOADGAME %1 practice1").arg(nick));
        return testutil::waitUntil([&] { return m_server.said().contains(nick + QStringLiteral(" logged in")); },
                                   10000 * testutil::timeScale());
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

    const testsupport::PracticeServerProcess &m_server;
    std::unique_ptr<QTcpSocket> m_socket;
};

}  // namespace programtest
