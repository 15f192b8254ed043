// The practice lobby's rooms as a plain socket sees them: the room list and
// the answer to joining one. Nothing about rooms is kept by the server.
#include "platform/clock.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"
#include "tools/practiceserver/practice.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

using practice::PracticeServer;

namespace {

constexpr int kSendShift = 5;
constexpr int kReceiveShift = 7;

// One connection speaking the wire form as the client does.
class Socket {
public:
    explicit Socket(quint16 port)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            m_buffer += m_socket.readAll();
            m_lines << testsupport::takeWireLines(m_buffer, kReceiveShift);
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        testutil::waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    void send(const QString &line)
    {
        m_socket.write(testsupport::encodeWireLine(line, kSendShift));
        m_socket.flush();
    }
    // Everything the server wrote to this socket in answer to line: the
    // server answers VERSION with SHOWMENU in order, so what came before that
    // answer is the whole reply.
    QStringList answer(const QString &line)
    {
        send(line);
        send("VERSION 0.0.0");
        if (!testutil::waitUntil([&] { return m_lines.contains("SHOWMENU"); }))
            return {"<no answer>"};
        const QStringList before = m_lines.mid(0, m_lines.indexOf("SHOWMENU"));
        m_lines.clear();
        return before;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QStringList m_lines;
};

class PracticeRooms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(0, 0)); }
    platform::FakeClockGuard clock;
    PracticeServer server{kSendShift, kReceiveShift};
};

}  // namespace

TEST_F(PracticeRooms, ListsRoomsAndPutsThePlayerInTheOneAskedFor)
{
    Socket alice(server.gamePort());
    // Not logged in yet: no rooms.
    EXPECT_TRUE(alice.answer("ROOMLIST").isEmpty());
    EXPECT_TRUE(alice.answer("JOINROOM Main%20Lobby").isEmpty());

    alice.answer("LOADGAME alice pw");
    Socket bob(server.gamePort());
    bob.answer("LOADGAME bob pw");

    // Everyone is in the one lobby, which each room shows when joined: each
    // room counts the lobby's players.
    const auto roomList = [](int players) {
        QStringList rooms;
        for (const char *room : {"Main%20Lobby", "Cards%20(Casual)", "Quiet%20Corner"})
            rooms << QString("ROOMLIST %1 %2").arg(room).arg(players);
        return rooms;
    };
    EXPECT_EQ(alice.answer("ROOMLIST"), QStringList{"NEWPLAYER bob"} + roomList(2));
    // The client starts its player list afresh in a room it joins: the room's
    // players follow, the own nickname first as at login. A second change of
    // rooms is answered as the first.
    struct Row {
        const char *join;
        QStringList answer;
    };
    const QStringList players = {"NEWPLAYER alice", "NEWPLAYER bob"};
    const Row rows[] = {
        {"JOINROOM Cards%20(Casual)", QStringList{"CHATROOM Cards%20(Casual) 2 2 Practice"} + players},
        {"JOINROOM Main%20Lobby", QStringList{"CHATROOM Main%20Lobby 2 2 Practice"} + players},
        // the name is echoed, never formatted
        {"JOINROOM %1%2", QStringList{"CHATROOM %1%2 2 2 Practice"} + players},
        {"JOINROOM", {}},
        {"JOINROOM Quiet%20Corner", QStringList{"CHATROOM Quiet%20Corner 2 2 Practice"} + players},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.join);
        EXPECT_EQ(alice.answer(r.join), r.answer);
        // The room joined is never counted empty.
        EXPECT_EQ(alice.answer("ROOMLIST"), roomList(2));
    }
    EXPECT_EQ(server.lobby(), (QStringList{"alice", "bob"}));
    // The others hear nothing of it.
    EXPECT_EQ(bob.answer("PING"), QStringList{});
    // The counts follow the lobby.
    Socket carol(server.gamePort());
    carol.answer("LOADGAME carol pw");
    EXPECT_EQ(bob.answer("ROOMLIST"), QStringList{"NEWPLAYER carol"} + roomList(3));
}
