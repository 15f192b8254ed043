#pragma once
// The real program on a desktop of the test's own: a virtual X screen under
// the real window manager the test runs for (its parameter: "openbox",
// "metacity" or "xfwm4"), a practice server, and a program folder pointed at
// it. A test that lacks the program, the server or the window manager is
// skipped.
#include "buildpaths.h"
#include "tests/program/programfolder.h"
#include "tests/program/xdesktop.h"
#include "tests/support/practiceprocess.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace programtest {

class DesktopProgram : public ::testing::TestWithParam<const char *> {
protected:
    explicit DesktopProgram(const QSize &screen = QSize(1280, 1024), bool compositing = false)
        : m_screen(screen), m_compositing(compositing)
    {
    }

    void SetUp() override
    {
        m_built = testutil::builtProgramFolder();
        if (m_built.isEmpty() || !QFileInfo(m_built + QStringLiteral("/corvanth")).isExecutable() ||
            !QFileInfo(m_built + QStringLiteral("/../tools/practiceserver")).isExecutable())
            GTEST_SKIP() << "no program or practice server built";
        const QString missing = testsupport::XDesktop::missing(QLatin1String(GetParam()));
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(m_desktop.start(QLatin1String(GetParam()), m_screen, m_compositing))
            << m_desktop.error().toStdString();
        ASSERT_TRUE(m_server.start(QDir::cleanPath(m_built + QStringLiteral("/../tools/practiceserver"))));
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(layOutProgramFolder(m_built, m_folder.path(), m_server.web()));
    }

    // The program's environment on this desktop, on X11, with nothing of the
    // test's own session (its scale, its Wayland, a launch's startup id).
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_desktop.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char *drop : {"QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "CORVANTH_PROGRAM_DIR", "DESKTOP_STARTUP_ID",
                                 "XDG_ACTIVATION_TOKEN"})
            env.remove(QLatin1String(drop));
        return env;
    }

    // As environment(), with the driver plug-in pressing target
    // ("<window class>/<button caption>") once the file waitFor exists.
    QProcessEnvironment drivenEnvironment(const QString &target, const QString &waitFor) const
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CORVANTH_TEST_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:") + target);
        env.insert(QStringLiteral("CORVANTH_DRIVER_WAIT"), waitFor);
        return env;
    }

    bool hidden(testsupport::XDesktop::Window w)
    {
        return m_desktop.state(w).contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
    }

    // Shown, in front of every other shown window (a minimised one covers
    // nothing, wherever the window manager files it), with the focus and the
    // keys.
    bool inFront(testsupport::XDesktop::Window w)
    {
        if (m_desktop.activeWindow() != w || m_desktop.inputFocus() != w)
            return false;
        const QList<testsupport::XDesktop::Window> stack = m_desktop.stacking();
        for (auto top = stack.crbegin(); top != stack.crend(); ++top)
            if (!hidden(*top))
                return *top == w;
        return false;
    }

    // Where each window stands, for failure messages.
    std::string where(const QList<std::pair<const char *, testsupport::XDesktop::Window>> &named)
    {
        const auto name = [&](testsupport::XDesktop::Window w) {
            for (const auto &[n, id] : named)
                if (id == w)
                    return QString::fromLatin1(n);
            return QStringLiteral("0x%1").arg(w, 0, 16);
        };
        QStringList stack;
        for (testsupport::XDesktop::Window w : m_desktop.stacking())
            stack << name(w) + (hidden(w) ? QStringLiteral(" (hidden)") : QString());
        return QStringLiteral("stacking (bottom to top) %1; active %2; keys to %3")
            .arg(stack.join(QLatin1String(", ")), name(m_desktop.activeWindow()), name(m_desktop.inputFocus()))
            .toStdString();
    }

    // program's window of that title once it shows, or 0 when none has by
    // the deadline.
    testsupport::XDesktop::Window windowOf(const QProcess &program, const QString &title, int timeoutMs)
    {
        testsupport::XDesktop::Window w = 0;
        testutil::waitUntil([&] { return (w = m_desktop.findWindow(program.processId(), title)) != 0; },
                            timeoutMs * testutil::timeScale());
        return w;
    }

    const QSize m_screen;
    const bool m_compositing;
    QString m_built;
    testsupport::XDesktop m_desktop;
    testsupport::PracticeServerProcess m_server;
    QTemporaryDir m_folder;
};

}  // namespace programtest
