/*
 * Plays against a practice server in two ways: Player speaks raw protocol lines over a socket,
 * while LogIn, Choose, PickHand and their neighbours work the real client's forms in this process.
 * A further real client is a child process, started by SecondClient, whose test calls
 * AcceptAsSecondClient. A Player gathers what it hears in m_lines, and the reading methods consume
 * that list from the front, so the order of their calls matters. Forms and globals outlive a
 * session, so UnloadSession clears them before the next one.
 */
#include "tests/tools/practice_players.h"

#include "admin/frmadmin.h"
#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmdisplaybox.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/frmselectcards.h"
#include "challenges/challengesend.h"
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
#include "economy/frmtrading.h"
#include "lobby/frmchildchat.h"
#include "platform/listbox.h"
#include "platform/program.h"
#include "sidegames/frmtictactoe.h"
#include "tools/practiceserver/sidegameend.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <algorithm>

namespace practicetest {

namespace {

// Every Player alive, in the order they were made.
std::vector<Player *> &Alive()
{
    // Built on first use, so the list is there before the first Player registers. Tests reach it
    // from one thread, as nothing here locks it.
    static std::vector<Player *> players;
    return players;
}

}  // namespace

Player::Player(quint16 port, const QString &nick)
{
    Alive().push_back(this);
    QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
        // TCP may deliver a line in pieces or several at once, so m_buffer is kept between reads.
        m_buffer += m_socket.readAll();
        m_lines << testsupport::takeWireLines(m_buffer, kReceiveShift);
    });
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    testutil::waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    // An empty nick leaves the player connected but not logged in, with nothing sent.
    if (nick.isEmpty())
        return;
    send("LOADGAME " + nick + " pw");
    const auto showMain = [this] {
        return std::find_if(m_lines.begin(), m_lines.end(), [](const QString &l) { return l.startsWith("SHOWMAIN "); });
    };
    EXPECT_TRUE(testutil::waitUntil([&] { return showMain() != m_lines.end(); }))
        << nick.toStdString() << " never reached the lobby; heard " << m_lines.join(" | ").toStdString();
    // Drops the login's lines up to and including SHOWMAIN, so a list of A, SHOWMAIN, B keeps only
    // B. std::min keeps the range inside the list when SHOWMAIN never came; then all lines go.
    m_lines.erase(m_lines.begin(), std::min(showMain() + 1, m_lines.end()));
}

Player::~Player()
{
    // rest() of another player walks this list and would otherwise use a destroyed object.
    std::erase(Alive(), this);
}

void Player::send(const QString &line)
{
    m_socket.write(testsupport::encodeWireLine(line, kSendShift));
    m_socket.flush();
}

bool Player::heardStartOf(const QString &prefix) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const QString &l) { return l.startsWith(prefix); });
}

// Sends a line that the server answers with SHOWMENU and returns the index of that answer.
// Whatever the server sent this player earlier lies before it, because a connection keeps its
// order. The result is -1 when the connection is closed or no answer came in time.
qsizetype Player::roundTrip()
{
    // A connection the server closed (a player that quit) answers nothing;
    // there is nothing of it left to wait for either.
    const auto open = [this] { return m_socket.state() == QAbstractSocket::ConnectedState; };
    if (!open())
        return -1;
    // Searching from the present end passes over an older SHOWMENU not yet read: with three lines
    // held, only index 3 or later counts.
    const qsizetype from = m_lines.size();
    send("VERSION 0.0.0");
    // Ends on a closed connection too, so a server that hangs up does not cost the whole timeout.
    testutil::waitUntil([&] { return m_lines.indexOf("SHOWMENU", from) >= 0 || !open(); });
    return m_lines.indexOf("SHOWMENU", from);
}

bool Player::settle()
{
    const qsizetype answer = roundTrip();
    if (answer < 0)
        return false;
    // Only the answer goes; lines heard in the meantime stay for the test to read.
    m_lines.removeAt(answer);
    return true;
}

QStringList Player::rest()
{
    // The others go first: once they have their answers, the server has handled what they sent
    // before, so lines this caused for the present player arrive ahead of its own answer below.
    for (Player *other : Alive())
        if (other != this)
            other->settle();
    const qsizetype answer = roundTrip();
    // A marker rather than an empty list, so that a dead connection is not mistaken for one that
    // heard nothing.
    if (answer < 0)
        return {"<no answer>"};
    const QStringList before = m_lines.mid(0, answer);
    // The answer goes as well: found at index 2, it means two lines returned and three removed.
    m_lines.remove(0, answer + 1);
    return before;
}

// Consumes nothing, so a line heard earlier and still in the list satisfies it at once.
bool Player::waitFor(const QString &line)
{
    return testutil::waitUntil([&] { return m_lines.contains(line); });
}

bool Player::skipPast(const QString &line)
{
    if (!waitFor(line))
        return false;
    // Cuts after the first occurrence; a repeat further on stays in the list.
    m_lines.remove(0, m_lines.indexOf(line) + 1);
    return true;
}

QStringList Player::upTo(const QString &line)
{
    // On a timeout the test is marked as failed and the list is left as it was, so later reads
    // still see those lines.
    if (!waitFor(line)) {
        ADD_FAILURE() << "never heard " << line.toStdString() << "; heard " << m_lines.join(" | ").toStdString();
        return {};
    }
    const qsizetype at = m_lines.indexOf(line);
    QStringList before = m_lines.mid(0, at);
    m_lines.remove(0, at + 1);
    return before;
}

// Returns the first line that starts with prefix and drops it with all before it. When none comes
// in time, the result is empty and the list is unchanged.
QString Player::next(const QString &prefix)
{
    QString found;
    testutil::waitUntil([&] {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].startsWith(prefix)) {
                found = m_lines[i];
                // The predicate itself consumes the lines, which works because waitUntil does not
                // call it again once it has returned true.
                m_lines.remove(0, i + 1);
                return true;
            }
        }
        return false;
    });
    return found;
}

void TwoPracticePlayers::SetUp()
{
    QObject::connect(&server, &PracticeServer::logLine, [this](const QString &l) { log << l; });
    // Port 0 lets the system choose, so tests running side by side do not collide; gamePort()
    // tells the players where to connect.
    ASSERT_TRUE(server.listen(0, 0));
    alice = std::make_unique<Player>(server.gamePort(), "alice");
    bob = std::make_unique<Player>(server.gamePort(), "bob");
    alice->rest();  // NEWPLAYER bob
}

::testing::AssertionResult PickPracticeServer(const testutil::TempProgramFolder &folder, const QString &web)
{
    if (!testutil::copyFromBuiltProgram(folder, {"skins", "data", "decks", "element", "wavs"}))
        return ::testing::AssertionFailure() << "no program folder laid out by the build";
    folder.write("settings.ini", "[Settings]\r\nServiceWebServer=" + web.toUtf8() + "\r\n");
    // Clears what an earlier session in this process left behind before the start window is used.
    platform::resetProgramEnded();
    ResetGlobals();
    CardCollection.reset();
    frmstart &start = Forms::get<frmstart>();
    if (start.grid->count() != 1)
        return ::testing::AssertionFailure() << "the start window lists " << start.grid->count()
                                             << " servers instead of the practice server alone";
    start.grid->setCurrentRow(0);
    start.grid_Click();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult LogIn(const testutil::TempProgramFolder &folder, const QString &web, const QString &nick,
                                 platform::FakeClockGuard &clock)
{
    if (::testing::AssertionResult picked = PickPracticeServer(folder, web); !picked)
        return picked;
    frmstart &start = Forms::get<frmstart>();
    start.txtlogin_username->setText(nick);
    start.txtlogin_password->setText("anything");
    start.txtproxy_port->setText("0");
    start.publicjoin_Click();
    clock->advance(600);  // the connect timer's first tick
    // The client's clock is a fake that moves only when advanced, but waitUntil measures real
    // time, which the replies over the socket need.
    if (!testutil::waitUntil([] {
            const frmchildchat *lobby = Forms::loaded<frmchildchat>();
            return gintSessionState == 1 && lobby && lobby->isVisible();
        }))
        return ::testing::AssertionFailure() << nick.toStdString() << " did not reach the lobby";
    return ::testing::AssertionSuccess();
}

void UnloadSession()
{
    // The boards and boxes first, the lobby and the connection last.
    for (auto unload : {Forms::unload<frmadmin>, Forms::unload<frmtrading>, Forms::unload<frmtictactoe>, Forms::unload<frmcardwars>, Forms::unload<frmorrowind>,
                        Forms::unload<frmplaying>, Forms::unload<frmselectcards>, Forms::unload<frmdisplaybox>,
                        Forms::unload<frmchallenge>, Forms::unload<frmchallengewaiting>, Forms::unload<frmchildchat>,
                        Forms::unload<frmmenu>, Forms::unload<frmmain>, Forms::unload<frmCon>, Forms::unload<frmstart>})
        unload();
    // Done after the unloading, so whatever the forms' unload handlers leave in these globals is
    // cleared too.
    platform::resetProgramEnded();
    CardCollection.reset();
    gChallengeRuleSet = ChallengeRuleSet();
    ResetGlobals();
}

void SendChallenge(const QString &line, const QString &opponent, MarkCreator mark)
{
    SendLine(line);
    // Only MarkCreator::yes touches the flag; otherwise it keeps the value it had.
    if (mark == MarkCreator::yes)
        Forms::get<frmCon>().creator = true;
    challenges::EnterOutgoingChallenge(opponent);
}

::testing::AssertionResult Choose(frmselectcards &selection, int level, const QString &card)
{
    selection.levels_Click(level);
    // The search covers the list as levels_Click left it, so the level has to be chosen first.
    const auto found = selection.cardname->findItems(card, Qt::MatchExactly);
    if (found.isEmpty())
        return ::testing::AssertionFailure() << card.toStdString() << " is not listed at level " << level;
    selection.cardname->setCurrentItem(found.first());
    selection.pick_Click();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PickHand(frmselectcards &selection, platform::DialogRecorder &boxes,
                                    const std::vector<std::pair<int, QString>> &cards)
{
    // One Yes serves the whole hand. It is queued before the first pick, so it is already waiting
    // when a pick asks.
    platform::DialogAnswer yes;
    yes.button = platform::vbYes;
    boxes.queue(yes);
    for (const auto &card : cards) {
        const ::testing::AssertionResult chosen = Choose(selection, card.first, card.second);
        if (!chosen)
            return chosen;
    }
    return ::testing::AssertionSuccess();
}

namespace {

// Carries the server's web address from the SecondClient constructor to AcceptAsSecondClient in
// the child.
constexpr char kWebVariable[] = "CORVANTH_PRACTICE_WEB";

}  // namespace

SecondClient::SecondClient(const QString &test, const QString &web)
{
    // Starting from this process's environment hands the child the QT_QPA_PLATFORM value set in
    // main, so it gets the same offscreen screens.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kWebVariable, web);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test binary again, filtered to one test. The first flag lets that test be a
    // disabled one, which an ordinary run passes over.
    m_process.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
}

SecondClient::~SecondClient()
{
    // A test that fails early may leave the child running; it is killed and waited for so that it
    // does not outlive the test.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

std::string SecondClient::said()
{
    // readAll() returns only what is new, so the output is gathered and each call gives all of it
    // so far.
    m_said += m_process.readAll();
    return m_said.toStdString();
}

::testing::AssertionResult SecondClient::passed(int timeoutMs)
{
    // This wait runs no event loop, so a server living in this thread answers nobody until it
    // returns.
    if (!m_process.waitForFinished(timeoutMs))
        return ::testing::AssertionFailure() << "the second client did not end: " << said();
    said();
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
        return ::testing::AssertionFailure() << "the second client failed (" << m_process.exitCode() << "): " << said();
    // GoogleTest also exits with 0 when the filter matches nothing or the test skips itself, so
    // the exit code alone would let a misspelt name pass.
    if (!m_said.contains("[  PASSED  ] 1 test"))
        return ::testing::AssertionFailure() << "the second client ran no test: " << said();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AcceptAsSecondClient(const testutil::TempProgramFolder &folder,
                                                platform::FakeClockGuard &clock, const QString &nick,
                                                const QString &challenger)
{
    const QString web = qEnvironmentVariable(kWebVariable);
    if (web.isEmpty())
        return ::testing::AssertionFailure() << "run only as a second client, by the test that starts it";
    ::testing::AssertionResult in = LogIn(folder, web, nick, clock);
    if (!in)
        return in;
    if (!testutil::waitUntil([] { return gintChallengePending == -1 && Forms::isLoaded<frmchallenge>(); }, 30000))
        return ::testing::AssertionFailure() << "no challenge came";
    frmchallenge &box = Forms::get<frmchallenge>();
    // The box's Tag is compared with the expected name before accepting, so a challenge from
    // anyone else is left unanswered.
    if (box.Tag != challenger)
        return ::testing::AssertionFailure() << "the challenge came from " << box.Tag.toStdString();
    box.accept_Click();
    return ::testing::AssertionSuccess();
}

void ClientInLobby::SetUp()
{
    // A skip here leaves SetUp and bars the test body, but TearDown still runs, so UnloadSession
    // must also work when no session was begun.
    if (testutil::builtProgramFolder().isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    QObject::connect(&server, &PracticeServer::logLine, [this](const QString &l) { log << l; });
    ASSERT_TRUE(server.listen(0, 0));
}

void ClientInLobby::TearDown()
{
    UnloadSession();
}

::testing::AssertionResult ClientInLobby::logIn(const QString &nick)
{
    ::testing::AssertionResult result = LogIn(folder, server.httpBaseUrl(), nick, clock);
    // Dialogs are recorded instead of shown, so the first one's text is added to the failure to
    // tell why the login stopped.
    if (!result && !boxes.records().empty())
        result << "; the box said: " << boxes.records()[0].text.toStdString();
    return result;
}

bool ClientInLobby::sentTo(const QString &nick, const QString &line)
{
    // Looks in the server's log for an entry such as "-> alice: SHOWMENU". It proves that the
    // server sent the line, not that the client has acted on it.
    return testutil::waitUntil([&] { return log.contains("-> " + nick + ": " + line); });
}

QStringList FirstSideGameEndLines(int seat, int score1, int score2, const QString &opponent, int forfeitedBy)
{
    // A new account for each call, so no result carries over from one call to the next.
    practice::Account fresh;
    return practice::SideGameEndLines(fresh, seat, score1, score2, opponent, forfeitedBy);
}

}  // namespace practicetest
