// The real program shares a desktop of the test's own, under a real window
// manager, with another program: while the lobby's Options box (a box that
// keeps itself in front of the program's own windows) is open, the other
// program's window, activated as a person's click does, keeps the focus and
// the keys. A click on the main window's task-bar button brings the program
// back with the box in front again. Then, in a match, the opponent's
// stalemate offer opens the End Match box by a server line while the other
// program has the focus: the box shows without the focus, asking for
// attention, and is in front when the person comes back.
#include "tests/program/desktopprogram.h"
#include "tests/program/practiceopponent.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using testsupport::XDesktop;

namespace {

class SharedFocus : public programtest::DesktopProgram {
protected:
    SharedFocus() : DesktopProgram(QSize(1366, 768)) {}

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(10000);
        }
        DesktopProgram::TearDown();
    }

    XDesktop::Window programWindow(const QString &title, int timeoutMs = 60000)
    {
        return windowOf(m_program, title, timeoutMs);
    }

    void touch(const QString &file) { QFile(m_folder.path() + QLatin1Char('/') + file).open(QIODevice::WriteOnly); }

    QProcess m_program;
    programtest::PracticeOpponent m_opponent{m_server};
};

}  // namespace

TEST_P(SharedFocus, AnotherProgramKeepsTheFocusWhileABoxKeptInFrontIsOpenOrOpensByAServerLine)
{
    const int scale = testutil::timeScale();
    // Logged in, the lobby's Options clicked.
    QProcessEnvironment env = drivenEnvironment(QStringLiteral("frmstart/Login"), QString());
    env.insert(QStringLiteral("CORVANTH_DRIVER_LOGIN"), QStringLiteral("focus1"));
    // Then, each when the test says: the Options box's Cancel, the lobby's
    // answer to a challenge and the challenge box's Accept.
    const QString folder = m_folder.path() + QLatin1Char('/');
    env.insert(QStringLiteral("CORVANTH_DRIVER_THEN"),
               QStringLiteral("frmchildchat/trigger_config,frmconfig/cmdcancel@%1cancel-now,"
                              "frmchildchat/accept_1@%1answer-now,frmchallenge/accept@%1accept-now")
                   .arg(folder));
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(m_folder.path());
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());

    const XDesktop::Window main = programWindow(QStringLiteral("Corvanth"));
    ASSERT_NE(main, 0u) << "the main window never showed: " << m_program.readAll().toStdString();
    const XDesktop::Window box = programWindow(QStringLiteral("Configuration"));
    ASSERT_NE(box, 0u) << "the Options box never showed: " << m_program.readAll().toStdString();
    // The lobby settled: the main window maximised, the box in front of it.
    const auto settled = [&] {
        const QStringList state = m_desktop.state(main);
        return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
               state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ")) && inFront(box);
    };
    // A window manager may still restack what the login's focus changes
    // left behind (xfwm4 raises a focused window after a delay): the state
    // holds a second before anything else happens.
    QElapsedTimer held;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            if (!settled()) {
                held.invalidate();
                return false;
            }
            if (!held.isValid())
                held.start();
            return held.elapsed() >= 1000;
        },
        30000 * scale))
        << m_desktop.describe(main).toStdString() << "; " << where({{"main", main}, {"box", box}});

    // Another program's window is clicked and typed into.
    const XDesktop::Window other = m_desktop.cover();
    const QList<std::pair<const char *, XDesktop::Window>> named = {
        {"main", main}, {"box", box}, {"other", other}};
    ASSERT_TRUE(testutil::waitUntil([&] { return inFront(other); }, 10000 * scale))
        << "the other program's window never took the focus: " << where(named);
    m_desktop.typeIn(other);
    // It keeps the focus, the keys and the front, well past the moment the
    // program learns that it lost the focus.
    const bool taken = testutil::waitUntil([&] { return !inFront(other); }, 2000 * scale);
    EXPECT_FALSE(taken) << "under " << GetParam() << ": " << where(named);

    // The person comes back to the program by the main window's task-bar
    // button: the box is in front again, with the focus.
    m_desktop.activate(main);
    EXPECT_TRUE(testutil::waitUntil([&] { return inFront(box); }, 10000 * scale))
        << "under " << GetParam() << ": " << where(named);
    m_desktop.uncover(other);

    // A match: the box closed, the opponent's challenge answered and accepted.
    touch(QStringLiteral("cancel-now"));
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return m_desktop.findWindow(m_program.processId(), QStringLiteral("Configuration")) == 0; },
        10000 * scale))
        << "the Options box stayed open";
    ASSERT_TRUE(m_opponent.logIn(QStringLiteral("focus2"))) << m_server.said().toStdString();
    m_opponent.say(QStringLiteral("TTTCHALLENGE focus1"));
    // The lobby takes an answer from the countdown's second second on.
    QElapsedTimer challenged;
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return m_server.said().contains(QLatin1String("focus2 challenges focus1")); }, 10000 * scale));
    challenged.start();
    testutil::waitUntil([&] { return challenged.elapsed() > 1500; }, 3000);
    touch(QStringLiteral("answer-now"));
    touch(QStringLiteral("accept-now"));
    ASSERT_TRUE(testutil::waitUntil([&] { return m_server.said().contains(QLatin1String("tic-tac-toe match")); },
                                    10000 * scale))
        << m_program.readAll().toStdString() << m_server.said().toStdString();

    const XDesktop::Window board = programWindow(QStringLiteral("Tic Tac Toe"), 10000);
    ASSERT_NE(board, 0u) << "no board: " << m_program.readAll().toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return inFront(board); }, 10000 * scale))
        << where({{"main", main}, {"board", board}});

    // Another program has the focus when the opponent offers a stalemate.
    const XDesktop::Window again = m_desktop.cover();
    ASSERT_TRUE(testutil::waitUntil([&] { return inFront(again); }, 10000 * scale));
    m_desktop.typeIn(again);
    // The offer comes once the program knows that it lost the focus: the
    // toolkit waits a moment for the focus to come back to one of the
    // program's own windows before it says so.
    QElapsedTimer switched;
    switched.start();
    testutil::waitUntil([&] { return switched.elapsed() > 1000; }, 2000);
    m_opponent.say(QStringLiteral("STALEMATE"));
    const XDesktop::Window endMatch = programWindow(QStringLiteral("End Match"), 10000);
    ASSERT_NE(endMatch, 0u) << "no End Match box: " << m_server.said().toStdString();
    const QList<std::pair<const char *, XDesktop::Window>> inMatch = {
        {"main", main}, {"board", board}, {"other", again}, {"End Match", endMatch}};
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return m_desktop.state(endMatch).contains(QLatin1String("_NET_WM_STATE_DEMANDS_ATTENTION")); },
        5000 * scale))
        << "under " << GetParam() << ": " << m_desktop.describe(endMatch).toStdString();
    const bool takenByOffer = testutil::waitUntil([&] { return !inFront(again); }, 2000 * scale);
    EXPECT_FALSE(takenByOffer) << "under " << GetParam() << ": " << where(inMatch);
    m_desktop.activate(main);
    EXPECT_TRUE(testutil::waitUntil([&] { return inFront(endMatch); }, 10000 * scale))
        << "under " << GetParam() << ": " << where(inMatch);
    m_desktop.uncover(again);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SharedFocus, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
