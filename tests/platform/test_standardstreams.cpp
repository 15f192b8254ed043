#include "platform/standardstreams.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A pipe whose reader has gone: the write end, close-on-exec, or -1.
int brokenPipe()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    close(ends[0]);
    return ends[1];
}

// How a process ended, as a line for a failure message.
std::string ended(int status)
{
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exited with " + std::to_string(WEXITSTATUS(status));
}

// This test program's handling of SIGPIPE, put back when the test is over.
class KeptSigpipe {
public:
    KeptSigpipe() { sigaction(SIGPIPE, nullptr, &m_kept); }
    ~KeptSigpipe() { sigaction(SIGPIPE, &m_kept, nullptr); }

private:
    struct sigaction m_kept {};
};

}  // namespace

// A process that starts as a terminal starts it (SIGPIPE at its default) and
// then writes into a pipe nobody reads: the write fails with EPIPE, and it
// goes on to its own end. The process is a child of the test, so the test
// program lives whichever way it goes.
TEST(BrokenPipe, AWriteIntoAPipeWhoseReaderHasGoneFailsAndTheProgramGoesOn)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only calls that are safe after a fork of a process with threads.
        signal(SIGPIPE, SIG_DFL);
        platform::KeepBrokenPipesFromEndingTheProgram();
        const int fd = brokenPipe();
        if (fd < 0)
            _exit(2);
        for (int i = 0; i < 2; ++i) {
            if (write(fd, "line\n", 5) != -1 || errno != EPIPE)
                _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ended(status);
}

// The programs this one starts end at a broken pipe as they expect to: a
// program that writes until its reader has gone ("yes") ends by SIGPIPE,
// started through the toolkit and by a plain fork and exec alike. An
// ignored SIGPIPE would be passed on to them, and "yes" would write on.
TEST(BrokenPipe, ProgramsItStartsStillEndAtABrokenPipe)
{
    const QString yes = QStandardPaths::findExecutable(QStringLiteral("yes"));
    ASSERT_FALSE(yes.isEmpty());
    const KeptSigpipe kept;
    platform::KeepBrokenPipesFromEndingTheProgram();

    {
        SCOPED_TRACE("started by QProcess");
        const int fd = brokenPipe();
        ASSERT_GE(fd, 0);
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setChildProcessModifier([fd] { dup2(fd, STDOUT_FILENO); });
        process.start(yes, {});
        const bool finished = process.waitForFinished(30000);
        close(fd);
        ASSERT_TRUE(finished) << "yes writes on into the broken pipe";
        // Ended by a signal, the only one a write into a broken pipe raises.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "exited with " << process.exitCode();
    }
    {
        SCOPED_TRACE("started by fork and exec");
        const int fd = brokenPipe();
        ASSERT_GE(fd, 0);
        const QByteArray path = yes.toLocal8Bit();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(fd, STDOUT_FILENO);
            execl(path.constData(), path.constData(), static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fd);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << ended(status);
    }
}
