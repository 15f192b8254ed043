#pragma once
// Players of the practice lobby as the practice tests drive them: plain
// sockets that log in and keep every line they are sent until a test takes
// it, two of them (alice and bob) already in the lobby, and the client
// itself logged in from a copy of the built program folder.
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"
#include "tools/practiceserver/practice.h"

#include <QProcess>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class frmselectcards;

namespace practicetest {

using practice::PracticeServer;

constexpr int kSendShift = 5;
constexpr int kReceiveShift = 7;

// A player on a plain socket: lines out scrambled and lines in unscrambled as
// the client does.
//
// The server answers VERSION with SHOWMENU in order, but only in the order of
// that one connection: a line another player sent just before may still be
// on its way to the server when this player's VERSION is answered. So rest()
// first has every other player alive make the same round trip, and only then
// its own: what the others' lines made the server write to this player is in
// this player's stream before its SHOWMENU.
class Player {
public:
    // Logs nick in and forgets the login burst; an empty nick stays outside
    // the lobby.
    Player(quint16 port, const QString &nick);
    ~Player();
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;
    void send(const QString &line);
    void close() { m_socket.disconnectFromHost(); }

    // Lines come in while events are pumped; these look without waiting or taking.
    bool heard(const QString &line) const { return m_lines.contains(line); }
    bool heardStartOf(const QString &prefix) const;
    const QStringList &lines() const { return m_lines; }

    // What came to this player and was not taken yet, once the server has
    // handled everything that every player alive sent.
    QStringList rest();
    // Waits until the server has handled everything this player sent,
    // taking nothing but the answer to its own VERSION. False when the
    // server did not answer (or the connection closed meanwhile).
    bool settle();
    // Sends line and returns what the server wrote back to this player for it.
    QStringList say(const QString &line)
    {
        send(line);
        return rest();
    }
    // Waits for the line, taking nothing.
    bool waitFor(const QString &line);
    // Waits for the line and forgets everything up to it, the line included.
    bool skipPast(const QString &line);
    // Waits for the line and returns everything before it, forgetting both;
    // a line that never comes fails the test.
    QStringList upTo(const QString &line);
    // The first line starting with prefix, waited for; everything before it
    // forgotten. Empty when none came.
    QString next(const QString &prefix);

private:
    // Sends VERSION and waits for its answer; the index of that SHOWMENU in
    // m_lines, or -1.
    qsizetype roundTrip();

    QTcpSocket m_socket;
    QByteArray m_buffer;
    QStringList m_lines;
};

// alice and bob in the practice lobby, each having heard all there was.
class TwoPracticePlayers : public ::testing::Test {
protected:
    void SetUp() override;
    platform::FakeClockGuard clock;  // before the server: its PING timer runs on this clock
    PracticeServer server{kSendShift, kReceiveShift};
    QStringList log;
    std::unique_ptr<Player> alice;
    std::unique_ptr<Player> bob;
};

// --- The client itself in the practice lobby ---------------------------------

// Lays out folder from the build's program folder for a client of the
// practice server at web, opens the start window and picks the server in it.
::testing::AssertionResult PickPracticeServer(const testutil::TempProgramFolder &folder, const QString &web);

// The same, then logs nick in through the start window.
::testing::AssertionResult LogIn(const testutil::TempProgramFolder &folder, const QString &web, const QString &nick,
                                 platform::FakeClockGuard &clock);

// Closes every window a practice session may have opened and clears what the
// session left behind, so the next test starts afresh.
void UnloadSession();

// Sends a challenge and waits for the answer as a challenge item does. The
// card-match composer also marks its side as the creator before the answer.
enum class MarkCreator { no, yes };
void SendChallenge(const QString &line, const QString &opponent, MarkCreator mark = MarkCreator::no);

// Lists the level and picks the card as the player does.
::testing::AssertionResult Choose(frmselectcards &selection, int level, const QString &card);
// Picks the cards in order and answers yes to the confirmation the last one
// asks for.
::testing::AssertionResult PickHand(frmselectcards &selection, platform::DialogRecorder &boxes,
                                    const std::vector<std::pair<int, QString>> &cards);

// A second client, in a second run of this test program as on a second
// machine: the disabled test named (Suite.DISABLED_Name) alone, with the
// practice server's web address in its environment. It is killed when it is
// still running at the end.
class SecondClient {
public:
    SecondClient(const QString &test, const QString &web);
    ~SecondClient();
    bool started() { return m_process.waitForStarted(); }
    // Everything it wrote so far, for a failure's message.
    std::string said();
    // Waits for it to end and checks that its test ran and passed.
    ::testing::AssertionResult passed(int timeoutMs);

private:
    QProcess m_process;
    QByteArray m_said;
};

// In the second run: logs nick in to the first run's practice server and
// accepts the challenge from challenger in its challenge box.
::testing::AssertionResult AcceptAsSecondClient(const testutil::TempProgramFolder &folder,
                                                platform::FakeClockGuard &clock, const QString &nick,
                                                const QString &challenger);

// The lines that end a side game for a player in his first match on the
// server (a fresh account): what the practice server sends him then.
QStringList FirstSideGameEndLines(int seat, int score1, int score2, const QString &opponent, int forfeitedBy = 0);

// The client and a practice server of its own, with the server's log; the
// session is closed after the test, however it ended.
class ClientInLobby : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Logs the client in as nick; fails with the first box shown, if any.
    ::testing::AssertionResult logIn(const QString &nick);
    // Waits until the server has sent line to nick.
    bool sentTo(const QString &nick, const QString &line);

    platform::FakeClockGuard clock;
    PracticeServer server{kSendShift, kReceiveShift};
    QStringList log;
    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
};

}  // namespace practicetest
