// A second start of the real program, on a virtual X screen of the test's own
// under a real window manager, shows the first copy's window in front with the
// focus: the start window before the lobby, then the main window, each
// minimised by the window manager or behind another program's focused window,
// and the main window that a login from there opens, over that other window.
// Window managers that prevent focus stealing (metacity, xfwm4) give the focus
// only to a request carrying a time after the person's last action elsewhere.
#include "tests/program/desktopprogram.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

using testsupport::XDesktop;

namespace {

class SecondStart : public programtest::DesktopProgram {
protected:
    void TearDown() override
    {
        if (m_first && m_first->state() != QProcess::NotRunning) {
            m_first->kill();
            m_first->waitForFinished(10000);
        }
        DesktopProgram::TearDown();
    }

    // The first copy, which logs in to the practice server once the file
    // m_loginNow exists.
    void startFirst()
    {
        QProcessEnvironment env = drivenEnvironment(QStringLiteral("frmstart/Login"), loginNow());
        env.insert(QStringLiteral("CORVANTH_DRIVER_LOGIN"), QStringLiteral("second1"));
        m_first = std::make_unique<QProcess>();
        m_first->setProcessEnvironment(env);
        m_first->setWorkingDirectory(m_folder.path());
        m_first->setProcessChannelMode(QProcess::MergedChannels);
        m_first->start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());
    }

    QString loginNow() const { return m_folder.path() + QStringLiteral("/login-now"); }

    // The first copy's window titled title, once the window manager manages it.
    XDesktop::Window firstWindow(const QString &title)
    {
        XDesktop::Window w = 0;
        testutil::waitUntil([&] { return (w = m_desktop.findWindow(m_first->processId(), title)) != 0; },
                            60000 * testutil::timeScale());
        return w;
    }

    // A second start from the same folder; it must end by itself, at once.
    void startSecond(const QMap<QString, QString> &extraEnv = {})
    {
        QProcessEnvironment env = environment();
        for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
            env.insert(it.key(), it.value());
        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(m_folder.path());
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());
        ASSERT_TRUE(testutil::waitUntil([&] { return second.state() == QProcess::NotRunning; },
                                        30000 * testutil::timeScale()))
            << "the second copy did not end";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
        EXPECT_EQ(m_first->state(), QProcess::Running) << m_first->readAll().toStdString();
    }

    bool minimised(XDesktop::Window w) { return m_desktop.state(w).contains(QLatin1String("_NET_WM_STATE_HIDDEN")); }

    // Shown, in front of every other window, with the focus.
    bool inFront(XDesktop::Window w)
    {
        const QList<XDesktop::Window> stack = m_desktop.stacking();
        return !minimised(w) && m_desktop.activeWindow() == w && !stack.isEmpty() && stack.last() == w;
    }

    void expectInFront(XDesktop::Window w, const char *what)
    {
        EXPECT_TRUE(testutil::waitUntil([&] { return inFront(w); }, 10000 * testutil::timeScale()))
            << what << " under " << GetParam() << ": " << m_desktop.describe(w).toStdString();
    }

    // Minimised by the window manager, then a second start.
    void minimiseThenStartAgain(XDesktop::Window w, const char *what)
    {
        m_desktop.minimise(w);
        ASSERT_TRUE(testutil::waitUntil([&] { return minimised(w); }, 10000 * testutil::timeScale()))
            << what << ": the window manager did not minimise it: " << m_desktop.describe(w).toStdString();
        startSecond();
        expectInFront(w, what);
    }

    // Behind another program's window that has the focus and is being typed
    // in, then a second start, which names the launch as a launcher would.
    // Returns the other program's window, still open behind w.
    XDesktop::Window coverThenStartAgain(XDesktop::Window w, const char *what, const QString &startupId)
    {
        const XDesktop::Window other = m_desktop.cover();
        EXPECT_TRUE(testutil::waitUntil([&] { return inFront(other); }, 10000 * testutil::timeScale()))
            << what << ": the other program's window never took the focus: "
            << m_desktop.describe(other).toStdString();
        m_desktop.typeIn(other);
        startSecond({{QStringLiteral("DESKTOP_STARTUP_ID"), startupId}});
        expectInFront(w, what);
        // The launch is answered: the window names it, the launcher is told.
        EXPECT_EQ(m_desktop.textProperty(w, "_NET_STARTUP_ID"), startupId.toUtf8()) << what;
        EXPECT_TRUE(testutil::waitUntil(
            [&] { return m_desktop.startupMessages().contains(QStringLiteral("remove: ID=\"%1\"").arg(startupId)); },
            10000 * testutil::timeScale()))
            << what << ": " << m_desktop.startupMessages().join(QLatin1String(" | ")).toStdString();
        return other;
    }

    std::unique_ptr<QProcess> m_first;
};

}  // namespace

TEST_P(SecondStart, ShowsTheFirstCopysWindowInFrontWithTheFocus)
{
    startFirst();
    const XDesktop::Window start = firstWindow(QStringLiteral("Corvanth - Pick a Server"));
    ASSERT_NE(start, 0u) << "the start window never showed: " << m_first->readAll().toStdString();
    ASSERT_TRUE(testutil::waitUntil([&] { return inFront(start); }, 10000 * testutil::timeScale()))
        << m_desktop.describe(start).toStdString();

    // Before the lobby: the start window.
    minimiseThenStartAgain(start, "the start window, minimised");
    ASSERT_FALSE(HasFatalFailure());
    const XDesktop::Window other = coverThenStartAgain(
        start, "the start window, behind another program's window", QStringLiteral("launcher_TIME1"));
    ASSERT_FALSE(HasFatalFailure());

    // Logged in from there, the other program's window still open below: the
    // main window, maximised, over it. The start window goes as the main
    // window comes. A window manager busy at that moment learns of both at
    // once: it takes on the main window, hands the focus from the start
    // window back to the other program, raising it, and only then shows the
    // main window.
    m_desktop.holdWindowManager();
    QFile(loginNow()).open(QIODevice::WriteOnly);
    const bool swapped =
        testutil::waitUntil([&] { return !m_desktop.mapped(start); }, 60000 * testutil::timeScale());
    m_desktop.resumeWindowManager();
    ASSERT_TRUE(swapped) << "the start window never went: " << m_first->readAll().toStdString();
    const XDesktop::Window main = firstWindow(QStringLiteral("Corvanth"));
    ASSERT_NE(main, 0u) << "the main window never showed: " << m_first->readAll().toStdString();
    const auto maximised = [&] {
        const QStringList state = m_desktop.state(main);
        return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
               state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
    };
    EXPECT_TRUE(testutil::waitUntil([&] { return inFront(main) && maximised(); }, 30000 * testutil::timeScale()))
        << "the main window after the login under " << GetParam() << ": " << m_desktop.describe(main).toStdString();
    EXPECT_TRUE(m_desktop.stacking().contains(other)) << "the other program's window is gone";
    m_desktop.uncover(other);
    ASSERT_TRUE(testutil::waitUntil([&] { return inFront(main) && maximised(); }, 10000 * testutil::timeScale()))
        << m_desktop.describe(main).toStdString();

    m_desktop.uncover(coverThenStartAgain(main, "the main window, behind another program's window",
                                          QStringLiteral("panel/corvanth/42-0-host_TIME7")));
    ASSERT_FALSE(HasFatalFailure());
    minimiseThenStartAgain(main, "the main window, minimised");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(maximised()) << "the main window came back at its normal size: " << m_desktop.describe(main).toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SecondStart, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });
