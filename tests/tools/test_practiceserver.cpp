// The practice lobby as two or three plain sockets see it: the login burst,
// chat and private messages between players, leaving, and the minute's PING.
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmcreate.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program.h"
#include "platform/profile.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"
#include "tests/tools/practice_players.h"
#include "tools/practiceserver/practice.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using practice::PracticeServer;

namespace {

constexpr int kSendShift = 5;
constexpr int kReceiveShift = 7;

// Cards of the practice deck, so the client finds their levels and pictures.
const QStringList kLoginCards = {
    "CARD Cinder%20Newt 3 1",      "CARD Brine%20Wisp 3 1",      "CARD Burrow%20Mite 3 1",
    "CARD Puddle%20Skink 3 1",     "CARD Slatebacked%20Toad 3 2", "CARD Spindlehog 3 2",
    "CARD Mirefang%20Eel 3 2",     "CARD Galewing%20Heron 3 3",  "CARD Ashmantle%20Boar 3 3",
    "CARD Glimmer%20Ooze 3 3",
};
// Where the burst's lines stand: the three lines before the cards, then the
// cards, then the players and SHOWMAIN.
const int kCards = int(kLoginCards.size());

// A player's connection: lines out scrambled as the client does, lines in
// unscrambled as the client does.
class Player {
public:
    explicit Player(quint16 port)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            m_buffer += m_socket.readAll();
            m_lines << testsupport::takeWireLines(m_buffer, kReceiveShift);
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        testutil::waitUntil([this] { return connected(); });
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    bool closed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    // Several lines leave in one write.
    void send(const QStringList &lines)
    {
        QByteArray wire;
        for (const QString &line : lines)
            wire += testsupport::encodeWireLine(line, kSendShift);
        m_socket.write(wire);
        m_socket.flush();
    }
    void send(const QString &line) { send(QStringList{line}); }
    void close() { m_socket.disconnectFromHost(); }
    QTcpSocket &socket() { return m_socket; }

    // Waits until n lines have come that were not taken yet, and takes them.
    QStringList take(int n)
    {
        testutil::waitUntil([&] { return m_lines.size() >= n; });
        const QStringList taken = m_lines.mid(0, n);
        m_lines.remove(0, taken.size());
        return taken;
    }
    QString takeOne() { return take(1).value(0); }
    // Lines not taken yet, once the server has handled everything this player
    // sent: the server answers VERSION with SHOWMENU in order, so whatever it
    // wrote to this player before has arrived when that answer does.
    QStringList rest()
    {
        send("VERSION 0.0.0");
        if (!testutil::waitUntil([&] { return m_lines.contains("SHOWMENU"); }))
            return {"<the server did not answer>"};
        QStringList before = m_lines.mid(0, m_lines.indexOf("SHOWMENU"));
        m_lines.clear();
        return before;
    }

    // Logs in and takes the whole burst; returns it from LOADGAME-OK to SHOWMAIN.
    QStringList login(const QString &nick)
    {
        send("VERSION 1.0.0");
        if (takeOne() != "SHOWMENU")
            return {};
        send("LOADGAME " + nick + " pw-" + nick);
        QStringList burst;
        while (testutil::waitUntil([&] { return !m_lines.isEmpty(); })) {
            burst << takeOne();
            if (burst.last().startsWith("SHOWMAIN ") || (burst.size() == 1 && burst.last() != "LOADGAME-OK"))
                break;
        }
        return burst;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QStringList m_lines;
};

class PracticeLobby : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&server, &PracticeServer::logLine, [this](const QString &l) { log << l; });
        ASSERT_TRUE(server.listen(0, 0));
    }
    // alice logs in, then bob; alice has heard of bob.
    static void logInAliceAndBob(Player &alice, Player &bob)
    {
        alice.login("alice");
        bob.login("bob");
        alice.take(1);  // NEWPLAYER bob
    }
    platform::FakeClockGuard clock;  // before the server: its PING timer runs on this clock
    PracticeServer server{kSendShift, kReceiveShift};
    QStringList log;
};

}  // namespace

TEST_F(PracticeLobby, LoginBurstComesInOrderAndEndsWithTwentyFields)
{
    Player alice(server.gamePort());
    const QStringList burst = alice.login("alice");
    ASSERT_EQ(burst.size(), 5 + kCards) << burst.join(" | ").toStdString();
    EXPECT_EQ(burst[0], "LOADGAME-OK");
    EXPECT_EQ(burst[1], "VARIABLES 10");
    EXPECT_EQ(burst[2], "MOTD Welcome to the practice server");
    EXPECT_EQ(burst.mid(3, kCards), kLoginCards);
    EXPECT_EQ(burst[3 + kCards], "NEWPLAYER alice");

    const QStringList f = burst[4 + kCards].split(' ');
    ASSERT_EQ(f.size(), 21) << burst[4 + kCards].toStdString();
    EXPECT_EQ(f[0], "SHOWMAIN");
    struct Field {
        int index;
        const char *value;  // nullptr: any whole number
    };
    const Field fields[] = {
        {1, nullptr}, {2, "1"},  {3, "0"},  {4, nullptr},  {5, "1"},         {6, "1"},         {7, "0"},
        {8, "0"},     {9, "0"},  {10, "0"}, {11, "0"},     {12, nullptr},    {13, "Practice"}, {14, "Practice"},
        {15, "0"},    {16, "0"}, {17, "1"}, {18, nullptr}, {19, nullptr},    {20, nullptr},
    };
    for (const Field &field : fields) {
        SCOPED_TRACE(field.index);
        if (field.value) {
            EXPECT_EQ(f[field.index], field.value);
        } else {
            bool number = false;
            f[field.index].toInt(&number);
            EXPECT_TRUE(number) << f[field.index].toStdString();
        }
    }
    EXPECT_GT(f[18].toInt(), 0);  // the client divides by it
    EXPECT_EQ(server.lobby(), QStringList({"alice"}));
    EXPECT_TRUE(alice.rest().isEmpty());
}

TEST_F(PracticeLobby, SecondPlayerSeesBothAndTheFirstHearsOfTheSecond)
{
    Player alice(server.gamePort());
    alice.login("alice");
    Player bob(server.gamePort());
    const QStringList burst = bob.login("bob");
    ASSERT_EQ(burst.size(), 6 + kCards) << burst.join(" | ").toStdString();
    EXPECT_EQ(burst.mid(3 + kCards, 2), QStringList({"NEWPLAYER bob", "NEWPLAYER alice"})) << "the own nickname first";
    EXPECT_EQ(burst[5 + kCards].split(' ').value(2), "2");  // two members now
    EXPECT_EQ(alice.take(1), QStringList({"NEWPLAYER bob"}));
    EXPECT_EQ(server.lobby(), QStringList({"alice", "bob"}));
}

TEST_F(PracticeLobby, RefusalsAndAccounts)
{
    Player alice(server.gamePort());
    alice.login("alice");

    struct Case {
        const char *line;
        const char *answer;
        bool closes;  // the server ends the connection after its answer
    };
    const Case cases[] = {
        {"LOADGAME Alice other", "LOAD-ONLINE", false},  // the nick is taken, whatever its case
        {"LOADGAME  pw", "LOADGAME-NOSUCHNICK", false},  // empty nick
        {"LOADGAME bad_nick pw", "LOADGAME-NOSUCHNICK", false},
        // The password is mailed; nothing more is said on this connection.
        {"NEWUSER carol carol@example.com", "NEWUSEROK", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Player other(server.gamePort());
        other.send(c.line);
        EXPECT_EQ(other.take(1), QStringList({c.answer}));
        if (c.closes)
            EXPECT_TRUE(testutil::waitUntil([&] { return other.closed(); })) << "still connected";
        else
            EXPECT_TRUE(other.rest().isEmpty());
    }
    EXPECT_EQ(server.lobby(), QStringList({"alice"}));
    EXPECT_TRUE(alice.rest().isEmpty());
    EXPECT_TRUE(log.contains(
        "a new account was asked for as \"carol\"; answered NEWUSEROK and closed the connection"))
        << log.join('\n').toStdString();
}

TEST_F(PracticeLobby, ChatReachesEveryoneInTheLobbyTheSenderIncluded)
{
    Player alice(server.gamePort()), bob(server.gamePort());
    logInAliceAndBob(alice, bob);

    bob.send("CHAT hello  there, alice");
    EXPECT_EQ(bob.take(1), QStringList({"CHAT bob hello  there, alice"}));
    EXPECT_EQ(alice.take(1), QStringList({"CHAT bob hello  there, alice"}));

    // Someone not logged in is not heard.
    Player lurker(server.gamePort());
    lurker.send("CHAT spam");
    EXPECT_TRUE(lurker.rest().isEmpty());
    EXPECT_TRUE(alice.rest().isEmpty());
}

TEST_F(PracticeLobby, PrivateMessageReachesOnlyTheAddressee)
{
    Player alice(server.gamePort()), bob(server.gamePort());
    logInAliceAndBob(alice, bob);

    alice.send("PM bob hi%20bob%50second%20line");
    const QStringList f = bob.takeOne().split(' ');
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[0], "INPM");
    EXPECT_EQ(f[1], "alice");
    EXPECT_EQ(f[3], "hi%20bob%50second%20line");

    alice.send("PM nobody hello");
    EXPECT_TRUE(alice.rest().isEmpty());
    EXPECT_TRUE(bob.rest().isEmpty());
}

TEST_F(PracticeLobby, QuitIsAnsweredAndTheOthersAreTold)
{
    Player alice(server.gamePort()), bob(server.gamePort());
    logInAliceAndBob(alice, bob);

    bob.send({"QUIT 0 0 0 1", "CHAT after quitting"});
    EXPECT_EQ(bob.take(1), QStringList({"QUITOKAY"}));
    EXPECT_TRUE(testutil::waitUntil([&] { return bob.closed(); }));
    EXPECT_EQ(alice.take(1), QStringList({"REMPLAYER bob"}));
    EXPECT_EQ(server.lobby(), QStringList({"alice"}));

    // A player that just drops is gone too, and the nick is free again.
    Player carol(server.gamePort());
    carol.login("carol");
    alice.take(1);
    carol.close();
    EXPECT_EQ(alice.take(1), QStringList({"REMPLAYER carol"}));
    Player carolAgain(server.gamePort());
    EXPECT_EQ(carolAgain.login("carol").value(0), "LOADGAME-OK");
    EXPECT_TRUE(testutil::waitUntil([&] { return server.connectionCount() == 2; }));
}

TEST_F(PracticeLobby, PingsEveryMinuteAndNotesWhoDidNotAnswer)
{
    Player alice(server.gamePort()), bob(server.gamePort());
    logInAliceAndBob(alice, bob);

    clock->advance(PracticeServer::kPingIntervalMs - 1);
    EXPECT_TRUE(alice.rest().isEmpty());
    clock->advance(1);
    EXPECT_EQ(alice.take(1), QStringList({"PING"}));
    EXPECT_EQ(bob.take(1), QStringList({"PING"}));
    alice.send("PING");
    ASSERT_TRUE(testutil::waitUntil([&] { return log.contains("<- alice: PING"); }));

    clock->advance(PracticeServer::kPingIntervalMs);
    EXPECT_EQ(alice.take(1), QStringList({"PING"}));
    EXPECT_EQ(bob.take(1), QStringList({"PING"}));
    EXPECT_TRUE(log.contains("no PING answer from bob"));
    EXPECT_FALSE(log.contains("no PING answer from alice"));
    EXPECT_TRUE(bob.connected());  // noted, nothing more
}

TEST_F(PracticeLobby, LogsEveryLineButNoPasswordOrControlCharacter)
{
    Player alice(server.gamePort());
    alice.login("alice");
    EXPECT_TRUE(log.contains("<- #1: VERSION 1.0.0"));
    EXPECT_TRUE(log.contains("-> #1: SHOWMENU"));
    EXPECT_TRUE(log.contains("<- #1: LOADGAME alice ***"));
    EXPECT_TRUE(log.contains("-> alice: LOADGAME-OK"));
    EXPECT_FALSE(log.join('\n').contains("pw-alice"));

    // A terminal escape from a client is not passed to the operator's terminal.
    alice.send(QString("CHAT \x1b[2Jgone"));
    alice.take(1);
    EXPECT_TRUE(log.contains("<- alice: CHAT ?[2Jgone"));
    EXPECT_TRUE(log.contains("-> alice: CHAT alice ?[2Jgone"));
}

TEST_F(PracticeLobby, EndlessLineIsCutOff)
{
    Player alice(server.gamePort());
    alice.login("alice");
    Player flood(server.gamePort());
    flood.socket().write(QByteArray(PracticeServer::kMaxPendingBytes + 100, 'x'));
    EXPECT_TRUE(testutil::waitUntil([&] { return flood.closed(); }));
    alice.send("CHAT still here");
    EXPECT_EQ(alice.take(1), QStringList({"CHAT alice still here"}));
}

TEST_F(PracticeLobby, ServerListNamesThePracticeServer)
{
    QNetworkAccessManager nam;
    auto fetch = [&] {
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(server.httpBaseUrl() + "/serverfiles/login_data.php"))));
        testutil::waitUntil([&] { return reply->isFinished(); });
        QTemporaryDir dir;
        const QString file = dir.filePath("list.ini");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(reply->readAll());
        f.close();
        auto read = [&](const char *s, const char *k) { return platform::GetPrivateProfileString(s, k, "", file); };
        return QStringList{read("Servers", "Number"), read("Servers", "1"), read("Practice", "IP"),
                           read("Practice", "Port"), read("Players", "Practice")};
    };
    const QString port = QString::number(server.gamePort());
    EXPECT_EQ(fetch(), QStringList({"1", "Practice", "127.0.0.1", port, "0"}));
    Player alice(server.gamePort());
    alice.login("alice");
    EXPECT_EQ(fetch(), QStringList({"1", "Practice", "127.0.0.1", port, "1"}));
}

// What the client does with a CARD line: look the card up in the deck's
// database and show its pictures. Both must be there in the laid-out program folder.
TEST(PracticeDeck, CardsSentAtLoginAreInTheShippedDeckWithTheirLevelAndPictures)
{
    const QString folder = testutil::builtProgramFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    const QString deck = folder + "/decks/" + PracticeServer::kServerName + "/";
    const QString db = deck + PracticeServer::kServerName + ".db";
    ASSERT_TRUE(QFileInfo::exists(db));
    for (const QString &line : kLoginCards) {
        SCOPED_TRACE(line.toStdString());
        const QStringList f = line.split(' ');
        const QString name = QString(f[1]).replace("%20", " ");
        EXPECT_EQ(platform::GetPrivateProfileString(name, "Level", "", db), f[3]);
        EXPECT_EQ(QImage(deck + "blue/" + name + ".jpg").size(), QSize(62, 63));
        EXPECT_EQ(QImage(deck + "red/" + name + ".jpg").size(), QSize(62, 63));
    }
}

// The client itself, in a copy of the laid-out program folder, logs in to the
// practice server with any nickname and lands in the lobby.
namespace {

class PracticeClient : public practicetest::ClientInLobby {};

}  // namespace

TEST_F(PracticeClient, AnyNicknameReachesTheLobby)
{
    ASSERT_TRUE(logIn("Wanderer-7"));

    const frmchildchat &lobby = *Forms::loaded<frmchildchat>();
    EXPECT_EQ(lobby.lblnick->text(), "Wanderer-7");
    EXPECT_EQ(lobby.lblservername->text(), PracticeServer::kServerName);
    EXPECT_EQ(lobby.lblactive->text(), "1");
    EXPECT_EQ(CardCollection.UBound(), kLoginCards.size());
    EXPECT_EQ(server.lobby(), QStringList{"Wanderer-7"});
    EXPECT_FALSE(Forms::isLoaded<frmstart>());
    EXPECT_TRUE(boxes.records().empty()) << boxes.records()[0].text.toStdString();
    EXPECT_FALSE(platform::programEnded());
}

TEST_F(PracticeClient, NewAccountIsAnsweredAndTheClientEndsOnceThePlayerHasReadTheAnswer)
{
    ASSERT_TRUE(practicetest::PickPracticeServer(folder, server.httpBaseUrl()));
    frmstart &start = Forms::get<frmstart>();
    start.txtproxy_port->setText("0");
    // The player takes a while over each box: events go on meanwhile, and the
    // server's close reaches the client while the first is read. The box
    // stays until what the close set going has run: the close is relayed
    // once inside the client, so a call posted behind it and posting itself
    // once more comes after it.
    std::vector<std::pair<QString, QString>> shown;  // title, text
    int open = 0;
    int mostOpen = 0;
    const platform::DialogResponder before = platform::setDialogResponder([&](const platform::DialogRecord &r) {
        shown.emplace_back(r.title, r.text);
        mostOpen = std::max(mostOpen, ++open);
        EXPECT_TRUE(testutil::waitUntil([] {
            const frmCon *con = Forms::loaded<frmCon>();
            return !con || con->Winsock.State() != platform::Winsock::sckConnected;
        }));
        bool through = false;
        QMetaObject::invokeMethod(
            qApp, [&through] { QMetaObject::invokeMethod(qApp, [&through] { through = true; }, Qt::QueuedConnection); },
            Qt::QueuedConnection);
        EXPECT_TRUE(testutil::waitUntil([&through] { return through; }));
        --open;
        return platform::DialogAnswer{};
    });
    start.newuser_Click();
    frmcreate &create = Forms::get<frmcreate>();
    create.txtcreate_username->setText("Newcomer");
    create.txtcreate_email->setText("newcomer@example.com");
    create.createaccount_Click();
    clock->advance(600);  // the connect timer's first tick
    EXPECT_TRUE(testutil::waitUntil([] { return platform::programEnded(); })) << "the client did not end";
    platform::setDialogResponder(before);

    const std::vector<std::pair<QString, QString>> expected = {
        {"Registration Successful", "Your password has been sent to you."},
        {"Corvanth", "The connection to the server was closed."},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(mostOpen, 1) << "the closed connection's box came while the answer's box was still read";
    EXPECT_TRUE(
        log.contains("a new account was asked for as \"Newcomer\"; answered NEWUSEROK and closed the connection"))
        << log.join('\n').toStdString();
    EXPECT_TRUE(server.lobby().isEmpty());
}
