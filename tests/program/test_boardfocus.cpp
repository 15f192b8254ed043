// The real program under a real window manager, on a desktop of the test's
// own, with the boards of tic-tac-toe matches against an opponent on a
// connection of the test's own.
//
// A challenge accepted by the person's click on the challenge box's Accept
// (a click through the X server, with its time) opens the board in front
// with the focus, round after round: on an idle machine, with the program's
// core shared with a busy loop, and with the window manager busy as the box
// closes and the board comes, so that it learns of both at once.
//
// Then the program challenges, and the opponent's acceptance opens the board
// by a server line while another program has the focus: the board is held
// back, asking for attention. When the person comes back to the main window
// the board stops asking for attention and has the focus; when the
// opponent's stalemate offer came meanwhile as well, the End Match box, which
// keeps itself in front, is in front of the board with the focus, and
// neither asks for attention any longer.
#include "tests/program/desktopprogram.h"
#include "tests/program/practiceopponent.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sched.h>

using testsupport::XDesktop;

namespace {

class BoardFocus : public programtest::DesktopProgram {
protected:
    BoardFocus() : DesktopProgram(QSize(1366, 768)) {}

    void TearDown() override
    {
        stopBusy();
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(10000);
        }
        DesktopProgram::TearDown();
    }

    bool asksForAttention(XDesktop::Window w)
    {
        return m_desktop.state(w).contains(QLatin1String("_NET_WM_STATE_DEMANDS_ATTENTION"));
    }

    // cond holds, and goes on holding for a second (a window manager may
    // still move the focus after a first look), within the deadline.
    bool holdsWithin(const std::function<bool()> &cond, int deadlineMs)
    {
        QElapsedTimer held;
        return testutil::waitUntil(
            [&] {
                if (!cond()) {
                    held.invalidate();
                    return false;
                }
                if (!held.isValid())
                    held.start();
                return held.elapsed() >= 1000;
            },
            deadlineMs * testutil::timeScale());
    }

    XDesktop::Window programWindow(const QString &title, int timeoutMs = 10000)
    {
        return windowOf(m_program, title, timeoutMs);
    }

    QString output()
    {
        m_output += QString::fromLocal8Bit(m_program.readAll());
        return m_output;
    }

    // Where the driver last said the control is on the screen, once that is
    // inside window (the driver tells it again when the window moves).
    std::optional<QPoint> placeOf(const QString &control, XDesktop::Window window)
    {
        static const QRegularExpression told(QStringLiteral("corvanthdriver: place (\\S+) (-?\\d+) (-?\\d+)"));
        std::optional<QPoint> at;
        testutil::waitUntil(
            [&] {
                at.reset();
                for (auto it = told.globalMatch(output()); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    if (m.captured(1) == control)
                        at = QPoint(m.captured(2).toInt(), m.captured(3).toInt());
                }
                return at && m_desktop.drawnFrame(window).contains(*at);
            },
            10000 * testutil::timeScale());
        if (at && !m_desktop.drawnFrame(window).contains(*at))
            at.reset();
        return at;
    }

    bool saidByServer(const QString &what, int timeoutMs = 10000)
    {
        return testutil::waitUntil([&] { return m_server.said().contains(what); }, timeoutMs * testutil::timeScale());
    }
    void touch(const QString &file) { QFile(m_folder.path() + QLatin1Char('/') + file).open(QIODevice::WriteOnly); }

    // The program's core shared with a busy loop: both on one processor,
    // the loop bounded in time whatever happens to the test.
    void startBusy()
    {
        cpu_set_t own;
        CPU_ZERO(&own);
        ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
        int cpu = 0;
        while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &own))
            ++cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        m_busy = std::make_unique<QProcess>();
        m_busy->start(QStringLiteral("timeout"), {QStringLiteral("120"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                  QStringLiteral("while :; do :; done")});
        ASSERT_TRUE(m_busy->waitForStarted(10000));
        // The loop is the shell below timeout. Pinned before it is read, a
        // shell not made yet is made pinned.
        sched_setaffinity(pid_t(m_busy->processId()), sizeof one, &one);
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(m_busy->processId()));
        if (children.open(QIODevice::ReadOnly)) {
            for (const QByteArray &child : children.readAll().split(' ')) {
                if (const pid_t loop = pid_t(child.trimmed().toInt()); loop > 0) {
                    sched_setaffinity(loop, sizeof one, &one);
                    m_loops << loop;
                }
            }
        }
        ASSERT_EQ(sched_setaffinity(pid_t(m_program.processId()), sizeof one, &one), 0);
    }
    void stopBusy()
    {
        if (!m_busy)
            return;
        // timeout passes the ending on to the loop and waits for it. Were
        // timeout itself to hang, the loop, still there (its own command
        // line), is ended by its id.
        m_busy->terminate();
        if (!m_busy->waitForFinished(10000)) {
            m_busy->kill();
            m_busy->waitForFinished(10000);
            for (const pid_t loop : std::as_const(m_loops)) {
                QFile command(QStringLiteral("/proc/%1/cmdline").arg(loop));
                if (command.open(QIODevice::ReadOnly) && command.readAll().contains("while :; do :; done"))
                    ::kill(loop, SIGKILL);
            }
        }
        m_loops.clear();
        m_busy.reset();
        cpu_set_t own;
        CPU_ZERO(&own);
        if (m_program.state() != QProcess::NotRunning && sched_getaffinity(0, sizeof own, &own) == 0)
            sched_setaffinity(pid_t(m_program.processId()), sizeof own, &own);
    }

    QProcess m_program;
    QString m_output;
    programtest::PracticeOpponent m_opponent{m_server};
    std::unique_ptr<QProcess> m_busy;
    QList<pid_t> m_loops;
};

// How a round's Accept falls.
enum class Machine { Idle, CoreBusy, WindowManagerBusy };

}  // namespace

TEST_P(BoardFocus, TheBoardOfTheAcceptedChallengeHasTheFocusAndAHeldBackOneGetsItWhenThePersonComesBack)
{
    const int scale = testutil::timeScale();
    const QList<Machine> rounds = {Machine::Idle, Machine::CoreBusy, Machine::WindowManagerBusy,
                                   Machine::CoreBusy, Machine::WindowManagerBusy};
    // Logged in; each round the lobby's answer to the challenge and, after
    // the match, the result box's OK, each when the test says; then twice
    // the program's own challenge from the lobby's menu, each to the
    // opponent chosen in the lobby's list.
    QProcessEnvironment env = drivenEnvironment(QStringLiteral("frmstart/Login"), QString());
    env.insert(QStringLiteral("CORVANTH_DRIVER_LOGIN"), QStringLiteral("focus1"));
    env.insert(QStringLiteral("CORVANTH_DRIVER_PLACES"), QStringLiteral("frmchallenge/accept"));
    const QString folder = m_folder.path() + QLatin1Char('/');
    QStringList steps;
    for (int round = 0; round < rounds.size(); ++round)
        steps << QStringLiteral("frmchildchat/accept_1@%1answer-%2").arg(folder).arg(round)
              << QStringLiteral("frmdisplaybox/imgokay@%1okay-%2").arg(folder).arg(round);
    steps << QStringLiteral("frmchildchat/playerlist=held0@%1challenge-0").arg(folder)
          << QStringLiteral("frmmenu/menu:TicTacToe")
          << QStringLiteral("frmdisplaybox/imgokay@%1okay-held0").arg(folder)
          << QStringLiteral("frmchildchat/playerlist=held1@%1challenge-1").arg(folder)
          << QStringLiteral("frmmenu/menu:TicTacToe");
    env.insert(QStringLiteral("CORVANTH_DRIVER_THEN"), steps.join(QLatin1Char(',')));
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(m_folder.path());
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());

    const XDesktop::Window main = programWindow(QStringLiteral("Corvanth"), 60000);
    ASSERT_NE(main, 0u) << "the main window never showed: " << output().toStdString();
    ASSERT_TRUE(holdsWithin([&] { return inFront(main); }, 30000)) << where({{"main", main}});

    for (int round = 0; round < rounds.size(); ++round) {
        const Machine machine = rounds.at(round);
        SCOPED_TRACE(QStringLiteral("round %1 (%2)")
                         .arg(round)
                         .arg(machine == Machine::Idle       ? "idle"
                              : machine == Machine::CoreBusy ? "the core busy"
                                                             : "the window manager busy")
                         .toStdString());
        const QString opponent = QStringLiteral("accept%1").arg(round);
        ASSERT_TRUE(m_opponent.logIn(opponent)) << m_server.said().toStdString();
        m_opponent.say(QStringLiteral("TTTCHALLENGE focus1"));
        ASSERT_TRUE(saidByServer(opponent + QStringLiteral(" challenges focus1")));
        // The lobby takes an answer from the countdown's second second on.
        QElapsedTimer challenged;
        challenged.start();
        testutil::waitUntil([&] { return challenged.elapsed() > 1500; }, 3000);
        touch(QStringLiteral("answer-%1").arg(round));
        const XDesktop::Window box = programWindow(QStringLiteral("Game Challenge"));
        ASSERT_NE(box, 0u) << "no challenge box: " << output().toStdString();
        ASSERT_TRUE(testutil::waitUntil([&] { return inFront(box); }, 10000 * scale))
            << where({{"main", main}, {"box", box}});
        const std::optional<QPoint> accept = placeOf(QStringLiteral("frmchallenge/accept"), box);
        ASSERT_TRUE(accept) << "the driver never told where Accept is inside the box: " << output().toStdString();

        if (machine == Machine::CoreBusy) {
            startBusy();
            ASSERT_FALSE(HasFatalFailure());
        }
        // A window manager busy once it let the person's click through
        // learns at once of all the click brings: the box going and the
        // board coming.
        if (machine != Machine::WindowManagerBusy) {
            ASSERT_TRUE(m_desktop.click(*accept)) << "the X server makes no clicks (no XTEST)";
        } else {
            m_desktop.holdWindowManager();
            m_desktop.clickLetThrough(box, *accept);
            // Both asked of the window manager: the box unmapped and the
            // board made, waiting for the window manager to take it on.
            const bool swapped = testutil::waitUntil(
                [&] {
                    return !m_desktop.mapped(box) &&
                           m_desktop.findUnmanagedWindow(m_program.processId(), QStringLiteral("Tic Tac Toe"));
                },
                20000 * scale);
            m_desktop.resumeWindowManager();
            ASSERT_TRUE(swapped) << "the box stayed or no board came: " << output().toStdString();
        }
        ASSERT_TRUE(saidByServer(QStringLiteral("tic-tac-toe match between %1 and focus1 started").arg(opponent),
                                 20000))
            << output().toStdString() << m_server.said().toStdString();
        const XDesktop::Window board = programWindow(QStringLiteral("Tic Tac Toe"));
        ASSERT_NE(board, 0u) << "no board: " << output().toStdString();
        EXPECT_TRUE(holdsWithin([&] { return inFront(board); }, 10000))
            << "under " << GetParam() << ": " << where({{"main", main}, {"board", board}, {"box", box}});
        stopBusy();

        // The opponent gives the match up: the board closes, the result box
        // shows inside the main window and its OK closes it.
        m_opponent.say(QStringLiteral("QUIT"));
        ASSERT_TRUE(saidByServer(QStringLiteral("tic-tac-toe match between %1 and focus1 ended").arg(opponent)));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return m_desktop.findWindow(m_program.processId(), QStringLiteral("Tic Tac Toe")) == 0; },
            10000 * scale))
            << "the board stayed: " << where({{"main", main}, {"board", board}});
        touch(QStringLiteral("okay-%1").arg(round));
        ASSERT_TRUE(testutil::waitUntil([&] { return output().count(QLatin1String("clicked imgokay")) > round; },
                                        10000 * scale))
            << "no result box: " << output().toStdString();
    }

    // The program challenges; another program has the focus when the
    // acceptance comes, and in the second match the opponent's stalemate
    // offer too, which opens the End Match box, a box that keeps itself in
    // front: when the person comes back that box is in front of the board.
    for (const bool offer : {false, true}) {
        SCOPED_TRACE(offer ? "the board and the End Match box held back" : "the board held back");
        const QString opponent = QStringLiteral("held%1").arg(int(offer));
        ASSERT_TRUE(m_opponent.logIn(opponent)) << m_server.said().toStdString();
        touch(QStringLiteral("challenge-%1").arg(int(offer)));
        ASSERT_TRUE(saidByServer(QStringLiteral("focus1 challenges ") + opponent))
            << output().toStdString() << m_server.said().toStdString();
        const XDesktop::Window other = m_desktop.cover();
        ASSERT_TRUE(testutil::waitUntil([&] { return inFront(other); }, 10000 * scale)) << where({{"other", other}});
        m_desktop.typeIn(other);
        // The acceptance comes once the program knows that it lost the
        // focus: the toolkit waits a moment for the focus to come back to
        // one of the program's own windows before it says so.
        QElapsedTimer switched;
        switched.start();
        testutil::waitUntil([&] { return switched.elapsed() > 1000; }, 2000);
        m_opponent.say(QStringLiteral("TTTCHALLENGEYES focus1"));
        const XDesktop::Window board = programWindow(QStringLiteral("Tic Tac Toe"));
        ASSERT_NE(board, 0u) << "no board: " << output().toStdString() << m_server.said().toStdString();
        QList<std::pair<const char *, XDesktop::Window>> named = {{"main", main}, {"board", board}, {"other", other}};
        ASSERT_TRUE(testutil::waitUntil([&] { return asksForAttention(board); }, 10000 * scale))
            << "the board held back does not ask for attention under " << GetParam() << ": "
            << m_desktop.describe(board).toStdString();
        XDesktop::Window front = board;
        if (offer) {
            m_opponent.say(QStringLiteral("STALEMATE"));
            front = programWindow(QStringLiteral("End Match"));
            ASSERT_NE(front, 0u) << "no End Match box: " << m_server.said().toStdString();
            named.append({"End Match", front});
            ASSERT_TRUE(testutil::waitUntil([&] { return asksForAttention(front); }, 10000 * scale))
                << "under " << GetParam() << ": " << m_desktop.describe(front).toStdString();
        }
        ASSERT_TRUE(inFront(other)) << "the program took the focus: " << where(named);

        // The person comes back by the main window's task-bar button.
        m_desktop.activate(main);
        for (const auto &[name, w] : named) {
            if (w != main && w != other) {
                EXPECT_TRUE(testutil::waitUntil([&, w = w] { return !asksForAttention(w); }, 5000 * scale))
                    << name << " under " << GetParam() << ": " << m_desktop.describe(w).toStdString();
            }
        }
        EXPECT_TRUE(holdsWithin([&] { return inFront(front); }, 10000))
            << "under " << GetParam() << ": " << where(named);
        m_desktop.uncover(other);
        if (offer)
            break;
        m_opponent.say(QStringLiteral("QUIT"));
        ASSERT_TRUE(saidByServer(QStringLiteral("tic-tac-toe match between focus1 and %1 ended").arg(opponent)));
        touch(QStringLiteral("okay-held0"));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return output().count(QLatin1String("clicked imgokay")) > rounds.size(); }, 10000 * scale))
            << "no result box: " << output().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BoardFocus, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
