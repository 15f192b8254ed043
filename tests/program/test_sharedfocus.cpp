// The real program shares a desktop of the test's own, under a real window
// manager, with another program: while the lobby's Options box (a box that
// keeps itself in front of the program's own windows) is open, the other
// program's window, activated as a person's click does, keeps the focus and
// the keys. A click on the main window's task-bar button brings the program
// back with the box in front again.
#include "tests/program/desktopprogram.h"

#include <QProcess>
#include <QElapsedTimer>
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

    // Shown, in front of every other window, with the focus and the keys.
    bool inFront(XDesktop::Window w)
    {
        const QList<XDesktop::Window> stack = m_desktop.stacking();
        return m_desktop.activeWindow() == w && m_desktop.inputFocus() == w && !stack.isEmpty() && stack.last() == w;
    }

    // Where each window stands, for failure messages.
    std::string where(const QList<std::pair<const char *, XDesktop::Window>> &named)
    {
        const auto name = [&](XDesktop::Window w) {
            for (const auto &[n, id] : named)
                if (id == w)
                    return QString::fromLatin1(n);
            return QStringLiteral("0x%1").arg(w, 0, 16);
        };
        QStringList stack;
        for (XDesktop::Window w : m_desktop.stacking())
            stack << name(w);
        return QStringLiteral("stacking (bottom to top) %1; active %2; keys to %3")
            .arg(stack.join(QLatin1String(", ")), name(m_desktop.activeWindow()), name(m_desktop.inputFocus()))
            .toStdString();
    }

    XDesktop::Window programWindow(const QString &title)
    {
        XDesktop::Window w = 0;
        testutil::waitUntil([&] { return (w = m_desktop.findWindow(m_program.processId(), title)) != 0; },
                            60000 * testutil::timeScale());
        return w;
    }

    QProcess m_program;
};

}  // namespace

TEST_P(SharedFocus, AnotherProgramKeepsTheFocusWhileTheOptionsBoxIsOpen)
{
    const int scale = testutil::timeScale();
    // Logged in, the lobby's Options clicked.
    QProcessEnvironment env = drivenEnvironment(QStringLiteral("frmstart/Login"), QString());
    env.insert(QStringLiteral("CORVANTH_DRIVER_LOGIN"), QStringLiteral("focus1"));
    env.insert(QStringLiteral("CORVANTH_DRIVER_THEN"), QStringLiteral("frmchildchat/trigger_config"));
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
    EXPECT_FALSE(taken) << "under " << GetParam() << ": " << where(named) << m_program.readAll().toStdString();

    // The person comes back to the program by the main window's task-bar
    // button: the box is in front again, with the focus.
    m_desktop.activate(main);
    EXPECT_TRUE(testutil::waitUntil([&] { return inFront(box); }, 10000 * scale))
        << "under " << GetParam() << ": " << where(named);
    m_desktop.uncover(other);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SharedFocus, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
