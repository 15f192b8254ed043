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
// Then, with a private-message window open, the program challenges, and the
// opponent's acceptance opens the board by a server line while another
// program has the focus: the board is held back, asking for attention
// (minimised), and in some matches the End Match box of the opponent's
// stalemate offer with it. The person comes back each way in turn:
//
//   way back                           board held back     board and End Match box
//   click into the private-message     that window keeps   the box in front
//     window (to answer)                 the focus
//   click into the lobby               the board in front  the box in front
//   the board's task-bar button        the board in front  -
//   Alt+Tab (into the private-message  the board in front  -
//     window, used last)
//   a second start                     the board in front  -
//   the main window's task-bar button  the board in front  the box in front
//
// Whichever way, nothing held back asks for attention any longer or stays
// minimised; what the person did not come back to comes back behind what
// they did. The End Match box keeps itself in front of the program's own
// windows, the window clicked too.
#include "tests/program/desktopprogram.h"
#include "tests/program/practiceopponent.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iterator>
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

    // The driver's steps for the program's own challenges from the lobby's
    // menu, one a row, to <opponent>00, <opponent>01, ... each chosen in the
    // lobby's list once the test touches "challenge-<row>"; before each but
    // the first, the OK of the result box of the match before, once the test
    // touches "<okay><row - 1>".
    QStringList challengeSteps(const QString &opponent, int rows, const QString &okay) const
    {
        const QString folder = m_folder.path() + QLatin1Char('/');
        QStringList steps;
        for (int row = 0; row < rows; ++row) {
            if (row > 0)
                steps << QStringLiteral("frmdisplaybox/imgokay@%1%2%3").arg(folder, okay).arg(row - 1);
            steps << QStringLiteral("frmchildchat/playerlist=%1%2@%3challenge-%4")
                         .arg(opponent)
                         .arg(row, 2, 10, QLatin1Char('0'))
                         .arg(folder)
                         .arg(row)
                  << QStringLiteral("frmmenu/menu:TicTacToe");
        }
        return steps;
    }

    // Starts the program, which logs in as focus1, tells where the controls
    // named in places are and takes the steps in turn.
    void startLoggedIn(const QString &places, const QStringList &steps)
    {
        QProcessEnvironment env = drivenEnvironment(QStringLiteral("frmstart/Login"), QString());
        env.insert(QStringLiteral("CORVANTH_DRIVER_LOGIN"), QStringLiteral("focus1"));
        env.insert(QStringLiteral("CORVANTH_DRIVER_PLACES"), places);
        env.insert(QStringLiteral("CORVANTH_DRIVER_THEN"), steps.join(QLatin1Char(',')));
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_folder.path());
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());
    }

    // Another program's window over area takes the front and the keys;
    // then the opponent accepts the program's challenge, so that the board
    // opens while the person is in that program. other is that window, board
    // the board.
    void acceptWhileAway(const QRect &area, XDesktop::Window &other, XDesktop::Window &board)
    {
        other = m_desktop.cover(area);
        ASSERT_TRUE(testutil::waitUntil([&] { return inFront(other); }, 10000 * testutil::timeScale()))
            << where({{"other", other}});
        m_desktop.typeIn(other);
        // The acceptance comes once the program knows that it lost the
        // focus: the toolkit waits a moment for the focus to come back to
        // one of the program's own windows before it says so.
        QElapsedTimer switched;
        switched.start();
        testutil::waitUntil([&] { return switched.elapsed() > 1000; }, 2000);
        m_opponent.say(QStringLiteral("TTTCHALLENGEYES focus1"));
        board = programWindow(QStringLiteral("Tic Tac Toe"));
        ASSERT_NE(board, 0u) << "no board: " << output().toStdString() << m_server.said().toStdString();
    }

    // The private-message window to pmfriend, whom opponent logs in: the
    // driver opens it from the lobby's list; it comes in front. pm is that
    // window, answer where its input line is.
    void openMessageWindow(programtest::PracticeOpponent &opponent, XDesktop::Window main, XDesktop::Window &pm,
                           QPoint &answer)
    {
        ASSERT_TRUE(opponent.logIn(QStringLiteral("pmfriend"))) << m_server.said().toStdString();
        touch(QStringLiteral("pm-open"));
        pm = programWindow(QStringLiteral("pmfriend - Private Message"));
        ASSERT_NE(pm, 0u) << "no private-message window: " << output().toStdString();
        ASSERT_TRUE(holdsWithin([&] { return inFront(pm); }, 10000)) << where({{"main", main}, {"pm", pm}});
        const std::optional<QPoint> at = placeOf(QStringLiteral("frmMsgWind/chatout"), pm);
        ASSERT_TRUE(at) << "the driver never told where the message's input box is: " << output().toStdString();
        answer = *at;
    }

    // A corner of the screen with room for another program's window, clear
    // of window and of the point given (each with a margin, so that a click
    // there lands where it is aimed); a null rectangle when no corner is.
    QRect cornerClearOf(XDesktop::Window window, const std::optional<QPoint> &point = std::nullopt)
    {
        const QSize size(320, 200);
        const QRect clickable = m_desktop.drawnFrame(window).adjusted(-20, -20, 20, 20);
        for (const QPoint corner : {QPoint(m_screen.width() - size.width(), m_screen.height() - size.height()),
                                    QPoint(0, m_screen.height() - size.height()),
                                    QPoint(m_screen.width() - size.width(), 0), QPoint(0, 0)}) {
            const QRect area(corner, size);
            if (!area.intersects(clickable) && !(point && area.adjusted(-20, -20, 20, 20).contains(*point)))
                return area;
        }
        return {};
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

// How the person comes back to the program while a board is held back.
enum class WayBack {
    MainTaskBar,   // the main window's task-bar button (a pager's request)
    BoardTaskBar,  // the held-back board's own task-bar button
    LobbyClick,    // a click into the lobby, in the main window
    MessageClick,  // a click into the private-message window to answer
    Keyboard,      // Alt+Tab, the window manager's switcher, back into the
                   // private-message window
    SecondStart,   // the program started again
};

struct WayBackRow {
    WayBack how;
    const char *name;
    bool offer;  // the opponent's stalemate offer held back with the board
};

// The way back into a private-message window by a click is the one where
// that window keeps the focus; there the End Match box, which keeps itself
// in front of the program's own windows, still comes in front of it.
constexpr WayBackRow kWaysBack[] = {
    {WayBack::MessageClick, "by a click into the private-message window", false},
    {WayBack::LobbyClick, "by a click into the lobby", false},
    {WayBack::BoardTaskBar, "by the board's task-bar button", false},
    {WayBack::Keyboard, "by Alt+Tab into the private-message window", false},
    {WayBack::SecondStart, "by a second start", false},
    {WayBack::MainTaskBar, "by the main window's task-bar button", false},
    {WayBack::MessageClick, "by a click into the private-message window", true},
    {WayBack::LobbyClick, "by a click into the lobby", true},
    {WayBack::MainTaskBar, "by the main window's task-bar button", true},
};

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
    const QString folder = m_folder.path() + QLatin1Char('/');
    QStringList steps;
    for (int round = 0; round < rounds.size(); ++round)
        steps << QStringLiteral("frmchildchat/accept_1@%1answer-%2").arg(folder).arg(round)
              << QStringLiteral("frmdisplaybox/imgokay@%1okay-%2").arg(folder).arg(round);
    steps << QStringLiteral("frmchildchat/playerlist=pmfriend@%1pm-open").arg(folder)
          << QStringLiteral("frmmenu/menu:Private Message");
    steps << challengeSteps(QStringLiteral("back"), int(std::size(kWaysBack)), QStringLiteral("okay-back"));
    startLoggedIn(QStringLiteral("frmchallenge/accept,frmchildchat/chatin,frmMsgWind/chatout"), steps);

    const XDesktop::Window main = programWindow(QStringLiteral("Corvanth"), 60000);
    ASSERT_NE(main, 0u) << "the main window never showed: " << output().toStdString();
    ASSERT_TRUE(holdsWithin([&] { return inFront(main); }, 30000)) << where({{"main", main}});
    // A click into the lobby lands on its chat display, where it does
    // nothing but give the lobby the focus.
    const std::optional<QPoint> lobby = placeOf(QStringLiteral("frmchildchat/chatin"), main);
    ASSERT_TRUE(lobby) << "the driver never told where the lobby's chat is: " << output().toStdString();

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
    // acceptance comes, and in some matches the opponent's stalemate offer
    // too, which opens the End Match box, a box that keeps itself in front.
    // The board (and the box) held back, the person comes back each way in
    // turn. A private-message window is open meanwhile: a click into it
    // leaves it the focus, and what was held back comes back behind it; any
    // other way back gives the held-back window the focus, and a box kept in
    // front stays in front of the board.
    XDesktop::Window pm = 0;
    QPoint answer;
    ASSERT_NO_FATAL_FAILURE(openMessageWindow(m_opponent, main, pm, answer));
    ASSERT_FALSE(m_desktop.drawnFrame(pm).contains(*lobby))
        << "the private-message window covers the lobby's chat: " << where({{"main", main}, {"pm", pm}});
    // The other program's window leaves both places to click clear.
    const QRect awayArea = cornerClearOf(pm, lobby);
    ASSERT_FALSE(awayArea.isNull()) << "no corner clear of the private-message window and the lobby's chat";

    for (int row = 0; row < int(std::size(kWaysBack)); ++row) {
        const WayBackRow &way = kWaysBack[row];
        SCOPED_TRACE(QStringLiteral("%1 held back, back %2")
                         .arg(way.offer ? "the board and the End Match box" : "the board", way.name)
                         .toStdString());
        const QString opponent = QStringLiteral("back%1").arg(row, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(m_opponent.logIn(opponent)) << m_server.said().toStdString();
        touch(QStringLiteral("challenge-%1").arg(row));
        ASSERT_TRUE(saidByServer(QStringLiteral("focus1 challenges ") + opponent))
            << output().toStdString() << m_server.said().toStdString();
        // The private-message window used last before the other program:
        // the switcher goes back to it.
        if (way.how == WayBack::Keyboard) {
            m_desktop.activate(pm);
            ASSERT_TRUE(testutil::waitUntil([&] { return inFront(pm); }, 10000 * scale))
                << where({{"main", main}, {"pm", pm}});
        }
        XDesktop::Window other = 0;
        XDesktop::Window board = 0;
        ASSERT_NO_FATAL_FAILURE(acceptWhileAway(awayArea, other, board));
        QList<std::pair<const char *, XDesktop::Window>> named = {
            {"main", main}, {"board", board}, {"pm", pm}, {"other", other}};
        ASSERT_TRUE(testutil::waitUntil([&] { return asksForAttention(board); }, 10000 * scale))
            << "the board held back does not ask for attention under " << GetParam() << ": "
            << m_desktop.describe(board).toStdString();
        XDesktop::Window front = board;
        if (way.offer) {
            m_opponent.say(QStringLiteral("STALEMATE"));
            front = programWindow(QStringLiteral("End Match"));
            ASSERT_NE(front, 0u) << "no End Match box: " << m_server.said().toStdString();
            named.append({"End Match", front});
            ASSERT_TRUE(testutil::waitUntil([&] { return asksForAttention(front); }, 10000 * scale))
                << "under " << GetParam() << ": " << m_desktop.describe(front).toStdString();
        }
        ASSERT_TRUE(inFront(other)) << "the program took the focus: " << where(named);
        const int timeAsked = m_desktop.timeAskingWindows();

        switch (way.how) {
        case WayBack::MainTaskBar:
            m_desktop.activate(main);
            break;
        case WayBack::BoardTaskBar:
            m_desktop.activate(board);
            break;
        case WayBack::LobbyClick:
            ASSERT_TRUE(m_desktop.click(*lobby)) << "the X server makes no clicks (no XTEST)";
            break;
        case WayBack::MessageClick:
            ASSERT_TRUE(m_desktop.click(answer)) << "the X server makes no clicks (no XTEST)";
            // A box kept in front takes the front back from the window
            // clicked; the private-message window keeps it otherwise.
            if (!way.offer)
                front = pm;
            break;
        case WayBack::Keyboard:
            ASSERT_TRUE(m_desktop.switchWindows()) << "the X server makes no key presses (no XTEST)";
            break;
        case WayBack::SecondStart: {
            QProcess second;
            second.setProcessEnvironment(environment());
            second.setWorkingDirectory(m_folder.path());
            second.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());
            ASSERT_TRUE(second.waitForFinished(30000 * scale)) << "the second start did not end";
            ASSERT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
            break;
        }
        }
        for (const auto &[name, w] : named) {
            if (w != main && w != other && w != pm) {
                EXPECT_TRUE(testutil::waitUntil([&, w = w] { return !asksForAttention(w) && !hidden(w); },
                                                5000 * scale))
                    << name << " under " << GetParam() << ": " << m_desktop.describe(w).toStdString();
            }
        }
        EXPECT_TRUE(holdsWithin([&] { return inFront(front); }, 10000))
            << "under " << GetParam() << ": " << where(named);
        // The program asks the X server's time, where it needs it, on the
        // toolkit's own connection; only a second start asks on one of its
        // own.
        if (way.how != WayBack::SecondStart) {
            EXPECT_EQ(m_desktop.timeAskingWindows(), timeAsked) << "the program asked the time on a new connection";
        }
        m_desktop.uncover(other);
        if (row + 1 == int(std::size(kWaysBack)))
            break;
        m_opponent.say(QStringLiteral("QUIT"));
        ASSERT_TRUE(saidByServer(QStringLiteral("tic-tac-toe match between focus1 and %1 ended").arg(opponent)));
        touch(QStringLiteral("okay-back%1").arg(row));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return output().count(QLatin1String("clicked imgokay")) > rounds.size() + row; }, 10000 * scale))
            << "no result box: " << output().toStdString();
    }
}

namespace {

// How often the person comes back by a click into the private-message
// window and types a reply at once, under each window manager, the first
// rounds right after it started among them. xfwm4 focuses a window brought
// back from minimised and took the focus from the window clicked now and
// then: it gets the most rounds.
struct ReplyRounds {
    const char *windowManager;
    int rounds;
};
constexpr ReplyRounds kReplyRounds[] = {
    {"xfwm4", 20},
    {"openbox", 6},
    {"metacity", 6},
};

}  // namespace

// A board held back while the person is in another program; the person comes
// back by a click into the private-message window's input line and types a
// reply at once, the program's core shared with a busy loop. The reply
// reaches the other player every time: the window clicked keeps the focus,
// and the board comes back behind it, shown, no longer asking for attention,
// and takes the focus when the person asks for it afterwards.
TEST_P(BoardFocus, AReplyTypedRightAfterTheClickIntoTheMessageWindowReachesTheOtherPlayer)
{
    const int scale = testutil::timeScale();
    int rounds = 0;
    for (const ReplyRounds &row : kReplyRounds) {
        if (QLatin1String(row.windowManager) == QLatin1String(GetParam()))
            rounds = row.rounds;
    }
    ASSERT_GT(rounds, 0) << "no rounds for " << GetParam();
    // Logged in; a private-message window to pmfriend; then each round the
    // program's own challenge from the lobby's menu to that round's
    // opponent and, after the match, the result box's OK.
    const QString folder = m_folder.path() + QLatin1Char('/');
    const QStringList steps = QStringList{QStringLiteral("frmchildchat/playerlist=pmfriend@%1pm-open").arg(folder),
                                          QStringLiteral("frmmenu/menu:Private Message")} +
                              challengeSteps(QStringLiteral("reply"), rounds, QStringLiteral("okay-"));
    startLoggedIn(QStringLiteral("frmMsgWind/chatout"), steps);

    const XDesktop::Window main = programWindow(QStringLiteral("Corvanth"), 60000);
    ASSERT_NE(main, 0u) << "the main window never showed: " << output().toStdString();
    // The other player stays in the lobby all along and hears the replies.
    programtest::PracticeOpponent other(m_server);
    XDesktop::Window pm = 0;
    QPoint answer;
    ASSERT_NO_FATAL_FAILURE(openMessageWindow(other, main, pm, answer));
    // Another program's window clear of the place clicked.
    const QRect awayArea = cornerClearOf(pm);
    ASSERT_FALSE(awayArea.isNull()) << "no corner clear of the private-message window";

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(QStringLiteral("round %1 under %2").arg(round).arg(QLatin1String(GetParam())).toStdString());
        const QString opponent = QStringLiteral("reply%1").arg(round, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(m_opponent.logIn(opponent)) << m_server.said().toStdString();
        touch(QStringLiteral("challenge-%1").arg(round));
        ASSERT_TRUE(saidByServer(QStringLiteral("focus1 challenges ") + opponent))
            << output().toStdString() << m_server.said().toStdString();
        XDesktop::Window away = 0;
        XDesktop::Window board = 0;
        ASSERT_NO_FATAL_FAILURE(acceptWhileAway(awayArea, away, board));
        const QList<std::pair<const char *, XDesktop::Window>> named = {
            {"main", main}, {"board", board}, {"pm", pm}, {"other", away}};
        ASSERT_TRUE(testutil::waitUntil([&] { return asksForAttention(board); }, 10000 * scale))
            << "the board held back does not ask for attention: " << m_desktop.describe(board).toStdString();
        ASSERT_TRUE(inFront(away)) << "the program took the focus: " << where(named);

        const int timeAsked = m_desktop.timeAskingWindows();
        startBusy();
        ASSERT_FALSE(HasFatalFailure());
        // The click and the reply's keys at once, as a person types on.
        const QString reply = QStringLiteral("answer%1").arg(round);
        ASSERT_TRUE(m_desktop.click(answer)) << "the X server makes no clicks (no XTEST)";
        ASSERT_TRUE(m_desktop.typeLine(reply)) << "the X server makes no key presses (no XTEST)";
        const QString heard = QStringLiteral("INPM focus1 ");
        EXPECT_TRUE(testutil::waitUntil(
            [&] {
                const QStringList lines = other.heard();
                return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
                    return line.startsWith(heard) && line.endsWith(QLatin1Char(' ') + reply);
                });
            },
            10000 * scale))
            << "the reply never reached the other player: " << where(named);
        EXPECT_TRUE(testutil::waitUntil([&] { return !asksForAttention(board) && !hidden(board); }, 5000 * scale))
            << m_desktop.describe(board).toStdString();
        EXPECT_TRUE(holdsWithin([&] { return inFront(pm); }, 10000)) << where(named);
        EXPECT_EQ(m_desktop.timeAskingWindows(), timeAsked) << "the program asked the time on a new connection";
        stopBusy();
        // Shown again, the board takes the focus as any window when the
        // person asks for it.
        m_desktop.activate(board);
        EXPECT_TRUE(testutil::waitUntil([&] { return inFront(board); }, 10000 * scale))
            << "the board takes no focus after it came back: " << where(named);
        m_desktop.uncover(away);
        if (round + 1 == rounds)
            break;
        m_opponent.say(QStringLiteral("QUIT"));
        ASSERT_TRUE(saidByServer(QStringLiteral("tic-tac-toe match between focus1 and %1 ended").arg(opponent)));
        touch(QStringLiteral("okay-%1").arg(round));
        ASSERT_TRUE(testutil::waitUntil(
            [&] { return output().count(QLatin1String("clicked imgokay")) > round; }, 10000 * scale))
            << "no result box: " << output().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BoardFocus, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
