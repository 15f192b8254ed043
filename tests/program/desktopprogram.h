#pragma once
// The real program on a desktop of the test's own: a virtual X screen under
// the real window manager the test runs for (its parameter: "openbox",
// "metacity" or "xfwm4"), a practice server, and a program folder pointed at
// it. A test that lacks the program, the server or the window manager is
// skipped.
#include "buildpaths.h"
#include "platform/singleinstance.h"
#include "tests/program/programfolder.h"
#include "tests/program/xdesktop.h"
#include "tests/support/practiceprocess.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcessEnvironment>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    void TearDown() override
    {
        QLocalServer::removeServer(
            platform::SingleInstance::serverName(platform::SingleInstance::keyForFolder(m_folder.path())));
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

    const QSize m_screen;
    const bool m_compositing;
    QString m_built;
    testsupport::XDesktop m_desktop;
    testsupport::PracticeServerProcess m_server;
    QTemporaryDir m_folder;
};

}  // namespace programtest
