// The real program started on an X server that has just started, as a kiosk
// or a test rig starts it: the program is the server's first and only
// client. An X server resets when its last client leaves (and, started with
// -terminate, ends), so nothing the program does before its toolkit has
// connected may leave the server without a client. And a server that takes
// the connection and turns it down is named as such, with its reason.
#include "buildpaths.h"
#include "tests/program/programfolder.h"
#include "tests/program/xprogramtest.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

// An Xvfb of the test's own with no client yet, started with the extra
// arguments given; display() is empty when it did not start.
class FreshServer {
public:
    explicit FreshServer(const QStringList &arguments)
    {
        m_display = programtest::StartXvfb(m_process, QStringLiteral("1024x768x24"), arguments);
    }
    ~FreshServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(10000);
            }
        }
    }

    const QString &display() const { return m_display; }
    // Stops or resumes the server, as a server that does not get the
    // processor for a while.
    bool pause(bool stop)
    {
        const qint64 pid = m_process.processId();
        return pid > 0 && ::kill(pid_t(pid), stop ? SIGSTOP : SIGCONT) == 0;
    }
    QString said() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    QString m_display;
};

class FreshDisplay : public programtest::XProgramTest {
protected:
    // The environment of a desktop session on display, with nothing of the
    // test's own (its Wayland, its choice of windowing system, its scale).
    QProcessEnvironment environment(const QString &display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *drop : {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                 "XDG_SESSION_TYPE", "CORVANTH_PROGRAM_DIR", "DESKTOP_STARTUP_ID"})
            env.remove(QLatin1String(drop));
        env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    }

    // The same, for a program whose start window's Quit is pressed as soon
    // as it shows: it ends with 0 only by that.
    QProcessEnvironment quittingEnvironment(const QString &display) const
    {
        QProcessEnvironment env = environment(display);
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CORVANTH_TEST_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:frmstart/Quit"));
        return env;
    }

    // Runs the program to its end; false when it had not ended by then.
    bool run(QProcess &program, const QProcessEnvironment &env, const QStringList &arguments = {})
    {
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_folder.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(m_folder.path() + QStringLiteral("/corvanth"), arguments);
        testutil::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 90000 * testutil::timeScale());
        return EndedOrKilled(program);
    }

    // Whether the program has ended; one still running is ended now.
    static bool EndedOrKilled(QProcess &program)
    {
        if (program.state() == QProcess::NotRunning)
            return true;
        program.kill();
        program.waitForFinished(10000);
        return false;
    }

    // Waits until the program of every row (its member program) has ended,
    // or the deadline has passed.
    template <typename Rows> static void WaitUntilAllEnd(const Rows &rows, int deadlineMs)
    {
        testutil::waitUntil(
            [&] {
                for (const auto &row : rows) {
                    if (row.program->state() != QProcess::NotRunning)
                        return false;
                }
                return true;
            },
            deadlineMs);
    }
};

// Started with -terminate, the server ends as its last client leaves: a
// check that connected and left before the toolkit's own connection would
// end it under the program every time. The program reaches its start window
// and ends by its Quit.
TEST_F(FreshDisplay, TheProgramAloneOnANewServerReachesItsStartWindow)
{
    FreshServer server({QStringLiteral("-terminate")});
    ASSERT_FALSE(server.display().isEmpty()) << server.said().toStdString();
    QProcessEnvironment env = quittingEnvironment(server.display());
    QProcess program;
    const bool ended = run(program, env);
    const QString said = QString::fromLocal8Bit(program.readAll());
    ASSERT_TRUE(ended) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("corvanthdriver: clicked"))) << said.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
}

// A server that asks for a key the program does not have: one line, the
// server's reason in it, not "no X server", and not the library's own line.
TEST_F(FreshDisplay, AServerThatRefusesIsNamedWithItsReason)
{
    QTemporaryDir keys;
    ASSERT_TRUE(keys.isValid());
    // A key file with one key in it makes the server ask every client for it.
    const QString keyFile = keys.filePath(QStringLiteral("server-key"));
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray name = "MIT-MAGIC-COOKIE-1";
    const QByteArray number = "0";  // the server takes the keys of every entry
    QByteArray entry;
    const auto counted = [&entry](const QByteArray &field) {
        entry.append(char(field.size() >> 8)).append(char(field.size() & 0xff)).append(field);
    };
    entry.append('\xff').append('\xff');  // any address
    counted({});  // the address, none for any
    counted(number);
    counted(name);
    counted(QByteArray(16, '\x5a'));
    file.write(entry);
    file.close();
    FreshServer server({QStringLiteral("-auth"), keyFile});
    ASSERT_FALSE(server.display().isEmpty()) << server.said().toStdString();

    QProcessEnvironment env = environment(server.display());
    env.insert(QStringLiteral("XAUTHORITY"), keys.filePath(QStringLiteral("no-keys-here")));
    QProcess program;
    ASSERT_TRUE(run(program, env));
    const QString said = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.startsWith(QStringLiteral("corvanth: a graphical desktop is required: the X server at "
                                               "DISPLAY=\"%1\" refused the connection (")
                                    .arg(server.display())))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Authorization required"))) << said.toStdString();
    EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
}

// Launchers and scripts start programs with standard streams closed
// (">&-"). Whatever the program or its toolkit opened next would be given
// the closed number: the check's pipe, the toolkit's X connection, which a
// warning or a line meant for the terminal would then be written into. Every
// combination, each on a server that ends with its last client, reaches the
// start window.
TEST_F(FreshDisplay, EveryCombinationOfClosedStreamsReachesTheStartWindow)
{
    // The rows run side by side, each with a server and a program folder of
    // its own (a second copy in one folder would hand over to the first).
    struct Row {
        QString closing;
        std::unique_ptr<FreshServer> server;
        std::unique_ptr<QTemporaryDir> folder;
        std::unique_ptr<QProcess> program;
    };
    std::vector<Row> rows;
    for (int closed = 1; closed < 8; ++closed) {
        Row row;
        for (int fd = 0; fd < 3; ++fd) {
            if (closed & (1 << fd))
                row.closing += QStringLiteral(" %1>&-").arg(fd);
        }
        row.server = std::make_unique<FreshServer>(QStringList{QStringLiteral("-terminate")});
        ASSERT_FALSE(row.server->display().isEmpty()) << row.server->said().toStdString();
        row.folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(row.folder->isValid());
        ASSERT_TRUE(programtest::layOutProgramFolder(m_built, row.folder->path(), m_web.baseUrl()));
        QProcessEnvironment env = quittingEnvironment(row.server->display());
        // The shell closes the streams and becomes the program.
        row.program = std::make_unique<QProcess>();
        row.program->setProcessEnvironment(env);
        row.program->setWorkingDirectory(row.folder->path());
        row.program->setProcessChannelMode(QProcess::MergedChannels);
        row.program->start(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), QStringLiteral("exec \"$0\"") + row.closing,
                            row.folder->path() + QStringLiteral("/corvanth")});
        rows.push_back(std::move(row));
    }
    WaitUntilAllEnd(rows, 120000 * testutil::timeScale());
    for (Row &row : rows) {
        SCOPED_TRACE(row.closing.toStdString());
        QProcess &program = *row.program;
        const bool ended = EndedOrKilled(program);
        const QString said = QString::fromLocal8Bit(program.readAll());
        EXPECT_TRUE(ended) << said.toStdString();
        // Killed by a write into a pipe or a connection, it would not end normally.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
        // Only the start window's Quit ends the program with 0 here.
        EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
        if (!row.closing.contains(u'1') && !row.closing.contains(u'2')) {
            EXPECT_TRUE(said.contains(QLatin1String("corvanthdriver: clicked"))) << said.toStdString();
        }
    }
}

// A server without the screen asked for: one line naming it, status 1,
// before the toolkit would abort on it.
TEST_F(FreshDisplay, AScreenTheServerLacksIsNamed)
{
    FreshServer server({});
    ASSERT_FALSE(server.display().isEmpty()) << server.said().toStdString();
    const struct {
        QString display;
        QStringList arguments;
        QString where;
        int screen;
    } rows[] = {
        {server.display() + QStringLiteral(".5"), {}, QStringLiteral("DISPLAY=\"%1.5\"").arg(server.display()), 5},
        {server.display(), {QStringLiteral("-display"), server.display() + QStringLiteral(".1")},
         QStringLiteral("-display \"%1.1\"").arg(server.display()), 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.where.toStdString());
        QProcess program;
        ASSERT_TRUE(run(program, environment(row.display), row.arguments));
        const QString said = QString::fromLocal8Bit(program.readAll());
        EXPECT_EQ(program.exitCode(), 1) << said.toStdString();
        EXPECT_EQ(said, QStringLiteral("corvanth: a graphical desktop is required: the X server at %1 has no screen "
                                       "%2 and no Wayland compositor at WAYLAND_DISPLAY (unset).\n")
                            .arg(row.where)
                            .arg(row.screen));
    }
}

// A server that has taken the connection and is slow to answer (stopped,
// swapped out, starting on a busy machine) is waited for: the program says
// so in one line after the first bound and starts once the server answers.
TEST_F(FreshDisplay, ASlowServerIsWaitedForAndStartsTheProgram)
{
    FreshServer server({});
    ASSERT_FALSE(server.display().isEmpty()) << server.said().toStdString();
    ASSERT_TRUE(server.pause(true));
    QProcessEnvironment env = quittingEnvironment(server.display());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_folder.path());
    program.start(m_folder.path() + QStringLiteral("/corvanth"));
    QByteArray errors;
    // The server goes on once the program has said that it waits.
    const bool told = testutil::waitUntil(
        [&] {
            errors += program.readAllStandardError();
            return errors.contains('\n') || program.state() == QProcess::NotRunning;
        },
        60000 * testutil::timeScale());
    server.pause(false);
    testutil::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 90000 * testutil::timeScale());
    const bool ended = EndedOrKilled(program);
    errors += program.readAllStandardError();
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput() + errors);
    ASSERT_TRUE(told) << output.toStdString();
    ASSERT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("corvanthdriver: clicked"))) << output.toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(errors).split(u'\n').filter(QLatin1String("corvanth: ")),
              QStringList{QStringLiteral("corvanth: the X server at DISPLAY=\"%1\" has not answered within 5 seconds; "
                                         "waiting up to 60 seconds in all")
                              .arg(server.display())});
}

// Output and errors into a pipe whose reader has gone (a terminal's
// "2>&1 | true", a launcher's log reader that ended): every line the program
// or its toolkit writes there fails, and the program goes on to its start
// window. The line about a slow server is written 5 seconds into the start,
// the server answering at 8; the toolkit warns of XDG_RUNTIME_DIR unset as
// it starts. The rows run side by side, each with a server and a program
// folder of its own; only the start window's Quit ends a program with 0.
TEST_F(FreshDisplay, OutputIntoAPipeWhoseReaderHasGoneNeverEndsTheProgram)
{
    constexpr qint64 kServerAnswersAfterMs = 8000;
    QTemporaryDir runtime;  // made for its owner alone, as the toolkit wants
    ASSERT_TRUE(runtime.isValid());
    struct Row {
        const char *what;
        bool slow;          // the server is stopped until 8 seconds into the start
        bool runtimeFolder; // XDG_RUNTIME_DIR is set
        std::unique_ptr<FreshServer> server;
        std::unique_ptr<QTemporaryDir> folder;
        std::unique_ptr<QProcess> program;
        bool runningWhenAnswered = true;
    };
    Row rows[] = {
        {"a server that answers 8 seconds into the start", true, true, {}, {}, {}},
        {"XDG_RUNTIME_DIR unset", false, false, {}, {}, {}},
    };
    QElapsedTimer started;
    for (Row &row : rows) {
        row.server = std::make_unique<FreshServer>(QStringList{});
        ASSERT_FALSE(row.server->display().isEmpty()) << row.server->said().toStdString();
        if (row.slow) {
            ASSERT_TRUE(row.server->pause(true));
        }
        row.folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(row.folder->isValid());
        ASSERT_TRUE(programtest::layOutProgramFolder(m_built, row.folder->path(), m_web.baseUrl()));
        QProcessEnvironment env = quittingEnvironment(row.server->display());
        if (row.runtimeFolder)
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        else
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // The pipe's reader has gone before the program starts; the program
        // starts with SIGPIPE at its default, as from a terminal.
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        ::close(ends[0]);
        const int output = ends[1];
        row.program = std::make_unique<QProcess>();
        row.program->setProcessEnvironment(env);
        row.program->setWorkingDirectory(row.folder->path());
        row.program->setStandardInputFile(QProcess::nullDevice());
        row.program->setProcessChannelMode(QProcess::ForwardedChannels);
        row.program->setChildProcessModifier([output] {
            ::signal(SIGPIPE, SIG_DFL);
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
        });
        if (row.slow)
            started.start();
        row.program->start(row.folder->path() + QStringLiteral("/corvanth"));
        ::close(output);
    }
    Row &slow = rows[0];
    testutil::waitUntil(
        [&] { return started.elapsed() >= kServerAnswersAfterMs || slow.program->state() == QProcess::NotRunning; },
        int(kServerAnswersAfterMs) + 5000);
    slow.runningWhenAnswered = slow.program->state() != QProcess::NotRunning;
    slow.server->pause(false);
    WaitUntilAllEnd(rows, 90000 * testutil::timeScale());
    for (Row &row : rows) {
        SCOPED_TRACE(row.what);
        QProcess &program = *row.program;
        const bool ended = EndedOrKilled(program);
        EXPECT_TRUE(ended);
        EXPECT_TRUE(row.runningWhenAnswered) << "ended before the server answered";
        // Ended by SIGPIPE, it would not end normally (a shell says 141).
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by signal " << program.exitCode();
        EXPECT_EQ(program.exitCode(), 0) << "the start window's Quit was not reached";
    }
}

}  // namespace
