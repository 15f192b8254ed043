// What a hostile or broken server can make the receive loop hold: bytes that
// never end a line, a line far past any real one, and a flood after UPDATE.
// Each scenario ends with the client still answering, within a generous
// deadline.
#include "frmcon_fixture.h"

#include "lobby/frmchildchat.h"
#include "platform/events.h"
#include "platform/richtextbox.h"

#include <algorithm>

using frmcontest::FrmConTest;
using testsupport::ScriptedServer;
using testutil::waitUntil;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

int Deadline()
{
    return 60000 * testutil::timeScale();
}

// Sends bytes in pieces of one MiB, each once the connection has taken most
// of the one before, and notes the most the client held meanwhile.
struct Paced {
    ScriptedServer &server;
    const frmCon &con;
    qsizetype mostBuffered = 0;
    qint64 mostUnread = 0;

    bool send(const QByteArray &piece, int count)
    {
        for (int i = 0; i < count; ++i) {
            server.sendRaw(piece);
            if (!waitUntil([&] { return note(), server.bytesToWrite() < kMiB; }, Deadline()))
                return false;
        }
        return waitUntil([&] { return note(), server.bytesToWrite() == 0; }, Deadline());
    }
    void note()
    {
        mostBuffered = std::max(mostBuffered, con.gstrDataWaitingToBeProcessed.pending());
        mostUnread = std::max<qint64>(mostUnread, con.Winsock.BytesReceived());
    }
};

int Count(const QString &text, const QString &part)
{
    return static_cast<int>(text.count(part));
}

}  // namespace

TEST_F(FrmConTest, BytesThatNeverEndALineAreDroppedOnceAndPingIsStillAnswered)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    frmchildchat &lobby = Forms::get<frmchildchat>();
    lobby.chatin->setText(QString());

    // 32 MiB, five hundred times the bound: a buffer that grew with what
    // came would show long before, and the run stays short on a busy machine.
    Paced paced{server, con};
    ASSERT_TRUE(paced.send(QByteArray(kMiB, 'x'), 32));
    EXPECT_LE(paced.mostBuffered, con.gstrDataWaitingToBeProcessed.maxLine());

    // The CR ends the dropped line; the line after it is handled.
    server.sendRaw("\r" + server.encode("PING"));
    ASSERT_TRUE(server.expectLine("PING", Deadline()));
    EXPECT_EQ(Count(lobby.chatin->Text(), QStringLiteral("A line was too long.")), 1);
}

TEST_F(FrmConTest, NothingIsKeptOfWhatArrivesAfterUpdate)
{
    ScriptedServer server;
    frmCon &con = connectTo(server);
    // Complete lines the client would answer, were any of them handled.
    QByteArray lines;
    while (lines.size() < kMiB)
        lines += server.encode("PING");
    Paced paced{server, con};
    bool sent = false;
    auto previous = platform::setDialogResponder([&](const platform::DialogRecord &) {
        // The update box is open: the server goes on sending.
        sent = paced.send(lines, 16);
        return platform::DialogAnswer{};
    });
    server.sendLine("UPDATE");
    ASSERT_TRUE(waitUntil([] { return platform::programEnded(); }, Deadline()));
    platform::setDialogResponder(previous);
    EXPECT_TRUE(sent);
    EXPECT_EQ(paced.mostBuffered, 0);
    EXPECT_LT(paced.mostUnread, 16 * kMiB) << "the socket's bytes are taken as they arrive";
    EXPECT_EQ(server.allLines(), QStringList{testutil::versionLine()});
}

TEST_F(FrmConTest, AChatLineFarPastAnyRealLineIsDroppedWithOneNotice)
{
    ScriptedServer server;
    connectTo(server);
    frmchildchat &lobby = Forms::get<frmchildchat>();
    lobby.chatin->setText(QString());
    gintSessionState = 1;  // in the lobby

    server.sendLine(QStringLiteral("CHAT Alda ") + QString(300 * 1000, QLatin1Char('w')));
    server.sendLine(QStringLiteral("CHAT Alda hello"));
    server.sendLine(QStringLiteral("PING"));
    ASSERT_TRUE(server.expectLine("PING", Deadline()));

    const QString text = lobby.chatin->Text();
    EXPECT_EQ(Count(text, QStringLiteral("A line was too long.")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("wwww")));
    EXPECT_TRUE(text.contains(QStringLiteral("hello"))) << "the next line is handled as usual";
}
