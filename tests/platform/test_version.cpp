// The program's version: built in from the project's, in the form the server
// hears at login, and said by "corvanth --version" without a window.
#include "platform/version.h"

#include "buildpaths.h"
#include "tests/support/testutil.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(Version, TheProjectsVersionInTheFormTheServerHears)
{
    const struct {
        const char *dotted;
        const char *program;
    } rows[] = {
        {"1.0.0", "1.0.0"},
        {"1.0.1", "1.0.1"},
        {"2.10.31", "2.10.31"},
        {"8.2.0.109", "8.2.109"},  // major, minor, build, revision: the build is not said
        {"3.1", "3.1.0"},
        {"4", "4.0.0"},
        {"01.002.3", "1.2.3"},
        {" 1.0.2 ", "1.0.2"},
        {"", ""},
        {"1..0", ""},
        {"1.0.0-rc1", ""},
        {"1.0.+1", ""},
        {"1.2.3.4.5", ""},
        {"v1.0.0", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(platform::ProgramVersionOf(QString::fromLatin1(row.dotted)), QString::fromLatin1(row.program))
            << row.dotted;
    EXPECT_EQ(platform::BuiltVersion(), platform::ProgramVersionOf(QStringLiteral(CORVANTH_PROJECT_VERSION)));
    EXPECT_FALSE(platform::BuiltVersion().isEmpty());
}

// Asked for its version, the program says it and ends before it looks for a
// display: with none to be had it still answers.
TEST(Version, TheProgramSaysItsVersionWithoutOpeningAWindow)
{
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty())
        GTEST_SKIP() << "no program built";
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(built + QStringLiteral("/corvanth"), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(30000 * testutil::timeScale()));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
              QStringLiteral("Corvanth %1\n").arg(platform::ProgramVersionOf(QStringLiteral(CORVANTH_PROJECT_VERSION))));
}
