#pragma once
// A test of the built program on Wayland without X: a compositor of the
// test's own without a screen (headless weston) in a runtime folder of the
// test's, ready before the test's body runs. The test is skipped where weston,
// Qt's Wayland plug-in or the program is missing.
//
//     class WaylandSomething : public programtest::WaylandProgramTest {};
//     TEST_F(WaylandSomething, ...)
//     {
//         QProcess program;
//         QProcessEnvironment env = environment();  // the compositor's session
//         env.insert(...);                          // the driver's steps
//         program.setProcessEnvironment(env);
//         program.start(folder + "/corvanth", {});
//         ...
//         EndProgram(program);  // before the compositor goes
//     }
#include "buildpaths.h"
#include "tests/program/headlessweston.h"
#include "tests/support/testutil.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace programtest {

class WaylandProgramTest : public ::testing::Test {
public:
    // Ends a program that still runs.
    static void EndProgram(QProcess &program)
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

protected:
    // The compositor's socket in the runtime folder, which is the test's own.
    static constexpr char kSocket[] = "corvanth-wayland";

    void SetUp() override
    {
        if (const QString missing = WaylandProgramMissing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        m_built = testutil::builtProgramFolder();
        ASSERT_TRUE(m_runtime.isValid());
        m_compositor = std::make_unique<HeadlessWeston>(m_runtime.path(), QLatin1String(kSocket));
        ASSERT_TRUE(m_compositor->ready(20000 * m_scale)) << m_compositor->said().toStdString();
    }

    // The environment of a Wayland session without X on the compositor:
    // nothing of the test's own (its windowing system, its scale, a launch's
    // startup id), the driver's plug-in on the plug-in path. The compositor
    // has no seat: the desktop's compose input method stands in for the
    // seat's text input, which the toolkit's Wayland input method would
    // reach for when it draws the cursor of a focused input box.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *drop : {"DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "CORVANTH_PROGRAM_DIR",
                                 "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
            env.remove(QLatin1String(drop));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(kSocket));
        env.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("compose"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CORVANTH_TEST_PLUGINS));
        return env;
    }

    const int m_scale = testutil::timeScale();
    QString m_built;  // the program folder the build laid out
    QTemporaryDir m_runtime;  // made for its owner alone, as the compositor wants
    std::unique_ptr<HeadlessWeston> m_compositor;
};

}  // namespace programtest
