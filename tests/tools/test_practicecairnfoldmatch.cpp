// The client itself playing a Cairnfold match to its end in the practice
// lobby, against a second player there: the challenge accepted, five cards
// picked in the selection window, every placement made by clicking the board,
// the opponent's placements, captures and scores arriving on the board, and
// the result lines of the end.
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/frmchallenge.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmain.h"
#include "core/frmmenu.h"
#include "core/frmstart.h"
#include "core/globals.h"
#include "core/syshelpers.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/listbox.h"
#include "platform/program.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"
#include "tools/practiceserver/practice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <algorithm>

using practice::PracticeServer;

namespace {

constexpr int kSendShift = 5;
constexpr int kReceiveShift = 7;

void CopyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir())
            CopyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

// The second player, on a plain socket.
class Opponent {
public:
    Opponent(quint16 port, const QString &nick)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            m_buffer += m_socket.readAll();
            m_lines << testsupport::takeWireLines(m_buffer, kReceiveShift);
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        testutil::waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
        send("LOADGAME " + nick + " pw");
        testutil::waitUntil([this] { return heard("SHOWMAIN", true); });
    }
    void send(const QString &line)
    {
        m_socket.write(testsupport::encodeWireLine(line, kSendShift));
        m_socket.flush();
    }
    bool heard(const QString &text, bool prefix = false) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&](const QString &l) { return prefix ? l.startsWith(text) : l == text; });
    }
    // Waits for the line and forgets everything up to it.
    bool waitFor(const QString &line)
    {
        if (!testutil::waitUntil([&] { return m_lines.contains(line); }))
            return false;
        m_lines.remove(0, m_lines.indexOf(line) + 1);
        return true;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    QStringList m_lines;
};

// Lays out a program folder from the build's for a client of the practice
// server at web, and logs nick in through the start window.
::testing::AssertionResult LogIn(const testutil::TempProgramFolder &folder, const QString &web, const QString &nick,
                                 platform::FakeClockGuard &clock)
{
    const QString built = testutil::builtProgramFolder();
    for (const char *part : {"skins", "data", "decks", "element", "wavs"})
        CopyTree(built + "/" + part, folder.path() + "/" + part);
    folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + web.toUtf8() + "\r\n");
    platform::resetProgramEnded();
    ResetGlobals();
    CardCollection.reset();
    frmstart &start = Forms::get<frmstart>();
    if (start.grid->count() != 1)
        return ::testing::AssertionFailure() << "no server listed";
    start.grid->setCurrentRow(0);
    start.grid_Click();
    start.txtlogin_username->setText(nick);
    start.txtlogin_password->setText("anything");
    start.txtproxy_port->setText("0");
    start.publicjoin_Click();
    clock->advance(600);  // the connect timer's first tick
    if (!testutil::waitUntil([] {
            const frmchildchat *lobby = Forms::loaded<frmchildchat>();
            return gintSessionState == 1 && lobby && lobby->isVisible();
        }))
        return ::testing::AssertionFailure() << nick.toStdString() << " did not reach the lobby";
    return ::testing::AssertionSuccess();
}

void UnloadSession()
{
    Forms::unload<frmplaying>();
    Forms::unload<frmselectcards>();
    Forms::unload<frmchallenge>();
    Forms::unload<frmchallengewaiting>();
    Forms::unload<frmchildchat>();
    Forms::unload<frmmenu>();
    Forms::unload<frmmain>();
    Forms::unload<frmCon>();
    platform::resetProgramEnded();
    CardCollection.reset();
    ResetGlobals();
}

// Lists the level and picks the card as the player does.
void Choose(frmselectcards &selection, int level, const QString &card)
{
    selection.levels_Click(level);
    const auto found = selection.cardname->findItems(card, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << card.toStdString();
    selection.cardname->setCurrentItem(found.first());
    selection.pick_Click();
}

}  // namespace

TEST(PracticeCairnfoldMatch, TheClientPlaysAMatchToItsEndAgainstAnotherPlayer)
{
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    platform::FakeClockGuard clock;
    PracticeServer server{kSendShift, kReceiveShift};
    QStringList log;
    QObject::connect(&server, &PracticeServer::logLine, [&log](const QString &l) { log << l; });
    ASSERT_TRUE(server.listen(0, 0));
    testutil::TempProgramFolder folder;
    for (const char *part : {"skins", "data", "decks", "element", "wavs"})
        CopyTree(built + "/" + part, folder.path() + "/" + part);
    folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + server.httpBaseUrl().toUtf8() + "\r\n");
    platform::DialogRecorder boxes;
    platform::resetProgramEnded();
    ResetGlobals();
    CardCollection.reset();

    frmstart &start = Forms::get<frmstart>();
    ASSERT_EQ(start.grid->count(), 1);
    start.grid->setCurrentRow(0);
    start.grid_Click();
    start.txtlogin_username->setText("alice");
    start.txtlogin_password->setText("anything");
    start.txtproxy_port->setText("0");
    start.publicjoin_Click();
    clock->advance(600);  // the connect timer's first tick
    ASSERT_TRUE(testutil::waitUntil([] {
        const frmchildchat *lobby = Forms::loaded<frmchildchat>();
        return gintSessionState == 1 && lobby && lobby->isVisible();
    }));
    Opponent bob(server.gamePort(), "bob");
    const auto aliceHeard = [&](const QString &line) {
        return testutil::waitUntil([&] { return log.contains("-> alice: " + line); });
    };

    // Alice challenges bob as the composer would, with the rules all off.
    gChallengeRuleSet = ChallengeRuleSet::cleared();
    frmselectcards::Tag = "Normal";
    SendLine("CHALLENGE bob 0 0");
    frmCon &con = Forms::get<frmCon>();
    con.versus = "bob";
    con.creator = true;
    SetLobbyActionsEnabled(0);
    Forms::get<frmchallengewaiting>().show();
    ASSERT_TRUE(testutil::waitUntil([&] { return bob.heard("CHALLENGE alice", true); }));
    bob.send("CHALLENGEYES alice 0 0");
    ASSERT_TRUE(bob.waitFor("PICKCARDS"));
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }));
    EXPECT_FALSE(Forms::isLoaded<frmchallengewaiting>());

    // Both pick their hands; the challenger starts.
    frmselectcards &selection = Forms::get<frmselectcards>();
    platform::DialogAnswer yes;
    yes.button = platform::vbYes;
    boxes.queue(yes);
    Choose(selection, 1, "Cinder Newt");
    Choose(selection, 1, "Brine Wisp");
    Choose(selection, 3, "Glimmer Ooze");
    Choose(selection, 3, "Ashmantle Boar");
    Choose(selection, 2, "Spindlehog");
    ASSERT_TRUE(testutil::waitUntil([] { return !Forms::isLoaded<frmselectcards>(); }));
    const QStringList bobHand = {"Puddle%20Skink", "Burrow%20Mite", "Mirefang%20Eel", "Galewing%20Heron",
                                 "Slatebacked%20Toad"};
    for (int slot = 0; slot < 5; ++slot)
        bob.send(QStringLiteral("MYCARD %1 %2").arg(slot).arg(bobHand[slot]));
    bob.send("READY bob");
    ASSERT_TRUE(bob.waitFor("STARTER 1"));
    frmplaying *board = Forms::loaded<frmplaying>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(testutil::waitUntil([&] { return board->iam == "1" && board->TimerTurn->Enabled(); }));
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->windowTitle(), "Playing versus bob");

    // Alice takes the corners and the middle by clicking, bob the edges.
    const int aliceCells[] = {0, 2, 4, 6, 8};
    const int bobCells[] = {1, 3, 5, 7};
    for (int turn = 0; turn < 9; ++turn) {
        SCOPED_TRACE(turn);
        const int slot = turn / 2;
        if (turn % 2 == 0) {
            ASSERT_TRUE(testutil::waitUntil([&] { return board->playerturn[1]->isVisibleTo(board); }));
            board->Player1_Click(slot);
            board->Board_Click(aliceCells[slot]);
            ASSERT_TRUE(bob.waitFor(QStringLiteral("PLACEDCARD %1 %2 %3")
                                        .arg(aliceCells[slot])
                                        .arg(slot)
                                        .arg(QString(gstrMyHand[slot]).replace(" ", "%20"))));
        } else {
            ASSERT_TRUE(bob.waitFor("YOURTURN"));
            bob.send(QStringLiteral("PLACEAT %1 %2 alice").arg(bobCells[slot]).arg(slot));
            ASSERT_TRUE(testutil::waitUntil([&] { return board->Board[bobCells[slot]]->Tag != "empty"; }));
            EXPECT_EQ(board->Board[bobCells[slot]]->Tag, QString(bobHand[slot]).replace("%20", " "));
            EXPECT_TRUE(ShowsCardBack(board->Player2[slot]));
        }
    }

    // The captures as the board shows them, and the final score.
    ASSERT_TRUE(aliceHeard("POINTS 4 6"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return !Forms::isLoaded<frmplaying>() || board->player1_cards->text() == "4";
    }));
    if (Forms::isLoaded<frmplaying>()) {
        EXPECT_EQ(board->player2_cards->text(), "6");
        EXPECT_EQ(board->Board[0]->Tag, "Cinder Newt");
    }
    EXPECT_TRUE(aliceHeard("GPLOST -5"));
    EXPECT_TRUE(aliceHeard("EXP 5 5 1 100"));
    ASSERT_TRUE(testutil::waitUntil([&] {
        return std::any_of(log.begin(), log.end(), [](const QString &l) { return l.startsWith("-> alice: DISPLAY 995 -5 "); });
    }));
    ASSERT_TRUE(bob.waitFor("GPWIN 20"));

    // Bob takes one of alice's cards.
    bob.send("TAKECARD bob 1 Glimmer%20Ooze    ");
    EXPECT_TRUE(aliceHeard("CARDLOST Glimmer%20Ooze    "));
    EXPECT_TRUE(bob.waitFor("CARDGAIN Glimmer%20Ooze    "));

    EXPECT_FALSE(platform::programEnded());
    EXPECT_TRUE(std::none_of(boxes.records().begin(), boxes.records().end(), [](const platform::DialogRecord &r) {
        return r.title == "Error" || r.title == "Fatal error";
    }));
    Forms::unload<frmplaying>();
    Forms::unload<frmselectcards>();
    Forms::unload<frmchallengewaiting>();
    Forms::unload<frmchildchat>();
    Forms::unload<frmmenu>();
    Forms::unload<frmmain>();
    Forms::unload<frmCon>();
    platform::resetProgramEnded();
    CardCollection.reset();
    ResetGlobals();
}

// Two clients, each in its own process as on two machines: alice here, bob
// in a second run of this test program (the disabled test below, which only
// this test starts). Bob answers the challenge from its challenge box, both
// pick their cards in the selection window and click every move; bob wins 6
// to 4 and takes one of alice's cards.
TEST(PracticeCairnfoldMatch, TwoClientsPlayAMatchToItsEnd)
{
    if (testutil::builtProgramFolder().isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    platform::FakeClockGuard clock;
    PracticeServer server{kSendShift, kReceiveShift};
    QStringList log;
    QObject::connect(&server, &PracticeServer::logLine, [&log](const QString &l) { log << l; });
    ASSERT_TRUE(server.listen(0, 0));

    QProcess bob;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORVANTH_PRACTICE_WEB", server.httpBaseUrl());
    bob.setProcessEnvironment(env);
    bob.setProcessChannelMode(QProcess::MergedChannels);
    bob.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=PracticeCairnfoldMatch.DISABLED_SecondClientPlaysBob"});
    ASSERT_TRUE(bob.waitForStarted());
    const auto finishBob = [&] {
        if (bob.state() != QProcess::NotRunning) {
            bob.kill();
            bob.waitForFinished();
        }
    };

    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
    ASSERT_TRUE(LogIn(folder, server.httpBaseUrl(), "alice", clock));
    if (!testutil::waitUntil([&] { return server.lobby().contains("bob"); }, 60000)) {
        finishBob();
        FAIL() << "bob never came: " << bob.readAll().toStdString();
    }

    gChallengeRuleSet = ChallengeRuleSet::cleared();
    frmselectcards::Tag = "Normal";
    SendLine("CHALLENGE bob 0 0");
    frmCon &con = Forms::get<frmCon>();
    con.versus = "bob";
    con.creator = true;
    SetLobbyActionsEnabled(0);
    Forms::get<frmchallengewaiting>().show();
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }, 30000))
        << bob.readAll().toStdString();
    platform::DialogAnswer yes;
    yes.button = platform::vbYes;
    boxes.queue(yes);
    frmselectcards &selection = Forms::get<frmselectcards>();
    Choose(selection, 1, "Cinder Newt");
    Choose(selection, 1, "Brine Wisp");
    Choose(selection, 3, "Glimmer Ooze");
    Choose(selection, 3, "Ashmantle Boar");
    Choose(selection, 2, "Spindlehog");
    QPointer<frmplaying> board = Forms::loaded<frmplaying>();
    ASSERT_FALSE(board.isNull());
    const int aliceCells[] = {0, 2, 4, 6, 8};
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[1]->isVisibleTo(board); }, 30000))
            << bob.readAll().toStdString();
        board->Player1_Click(slot);
        board->Board_Click(aliceCells[slot]);
    }
    const auto heard = [&](const QString &line) {
        return testutil::waitUntil([&] { return log.contains(line); }, 30000);
    };
    EXPECT_TRUE(heard("-> alice: POINTS 4 6"));
    EXPECT_TRUE(heard("-> bob: GPWIN 20"));
    EXPECT_TRUE(heard("-> alice: CARDLOST Glimmer%20Ooze    "));
    EXPECT_TRUE(heard("-> bob: CARDGAIN Glimmer%20Ooze    "));
    EXPECT_TRUE(bob.waitForFinished(30000));
    const QByteArray bobSaid = bob.readAll();
    EXPECT_EQ(bob.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bob.exitCode(), 0) << bobSaid.toStdString();
    EXPECT_TRUE(bobSaid.contains("[  PASSED  ] 1 test")) << bobSaid.toStdString();
    EXPECT_FALSE(platform::programEnded());
    finishBob();
    UnloadSession();
}

// Bob's side of the test above, run only by it in a second process: answers
// alice's challenge, picks five cards and clicks its moves.
TEST(PracticeCairnfoldMatch, DISABLED_SecondClientPlaysBob)
{
    const QString web = qEnvironmentVariable("CORVANTH_PRACTICE_WEB");
    ASSERT_FALSE(web.isEmpty()) << "started by TwoClientsPlayAMatchToItsEnd only";
    platform::FakeClockGuard clock;
    testutil::TempProgramFolder folder;
    platform::DialogRecorder boxes;
    ASSERT_TRUE(LogIn(folder, web, "bob", clock));

    ASSERT_TRUE(testutil::waitUntil(
        [] { return gintChallengePending == -1 && Forms::isLoaded<frmchallenge>(); }, 30000));
    Forms::get<frmchallenge>().accept_Click();
    ASSERT_TRUE(testutil::waitUntil([] { return Forms::isLoaded<frmselectcards>(); }, 30000));
    platform::DialogAnswer yes;
    yes.button = platform::vbYes;
    boxes.queue(yes);
    frmselectcards &selection = Forms::get<frmselectcards>();
    Choose(selection, 1, "Puddle Skink");
    Choose(selection, 1, "Burrow Mite");
    Choose(selection, 2, "Mirefang Eel");
    Choose(selection, 3, "Galewing Heron");
    Choose(selection, 2, "Slatebacked Toad");
    QPointer<frmplaying> board = Forms::loaded<frmplaying>();
    ASSERT_FALSE(board.isNull());
    const int bobCells[] = {1, 3, 5, 7};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(testutil::waitUntil([&] { return board && board->playerturn[2]->isVisibleTo(board); }, 30000));
        board->Player2_Click(slot);
        board->Board_Click(bobCells[slot]);
    }
    // Alice's last card ends the match; the winner takes, as the result box
    // sends its take.
    ASSERT_TRUE(testutil::waitUntil([&] { return !board || board->Board[8]->Tag != "empty"; }, 30000));
    SendLine("TAKECARD bob 1 Glimmer%20Ooze    ");
    frmCon &con = Forms::get<frmCon>();
    EXPECT_TRUE(testutil::waitUntil([&] { return !con.gblnSendingData && con.gstrDataWaitingToBeSent.isEmpty(); }));
    EXPECT_FALSE(platform::programEnded());
    UnloadSession();
}
