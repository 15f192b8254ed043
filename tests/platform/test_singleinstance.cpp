#include "platform/singleinstance.h"

#include "platform/x11activation.h"

#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SingleInstance;

namespace {

QString uniqueKey()
{
    return QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The first copy under a key of its own, and every proof later copies sent it.
struct FirstCopy {
    FirstCopy() : copy(key)
    {
        QObject::connect(&copy, &SingleInstance::raiseRequested,
                         [this](const platform::ActivationProof &proof) { received << proof; });
    }
    const QString key = uniqueKey();
    SingleInstance copy;
    QList<platform::ActivationProof> received;
};

}  // namespace

TEST(SingleInstance, SecondCopyIsRefusedAndAsksTheFirstToRaise)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.acquire()) << "asking again changes nothing";

    SingleInstance second(key);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(testutil::waitUntil([&] { return raised == 1; }));

    SingleInstance third(key);
    EXPECT_FALSE(third.acquire());
    EXPECT_TRUE(testutil::waitUntil([&] { return raised == 2; }));

    // Another key is another program.
    SingleInstance other(uniqueKey());
    EXPECT_TRUE(other.acquire());
}

TEST(SingleInstance, NameIsFreeAgainOnceTheFirstCopyEnds)
{
    const QString key = uniqueKey();
    {
        SingleInstance first(key);
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.acquire());
    SingleInstance late(key);
    EXPECT_FALSE(late.acquire());
}

// The name lives in no folder: a copy started with a TMPDIR of its own and
// one started with another, or none, find each other.
TEST(SingleInstance, OneFolderRunsOnceWhateverTmpdirEachStartSees)
{
    QTemporaryDir programFolder;
    QTemporaryDir ownTemporary;
    QTemporaryDir otherTemporary;
    ASSERT_TRUE(programFolder.isValid() && ownTemporary.isValid() && otherTemporary.isValid());
    const QString key = SingleInstance::keyForFolder(programFolder.path());
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const auto putBack = qScopeGuard([&] {
        if (hadTmpdir)
            qputenv("TMPDIR", tmpdir);
        else
            qunsetenv("TMPDIR");
    });

    qputenv("TMPDIR", QFile::encodeName(ownTemporary.path()));
    SingleInstance first(key);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });
    ASSERT_TRUE(first.acquire());
    const struct {
        const char *what;
        QString tmpdir;  // a null string for unset
    } rows[] = {
        {"another TMPDIR", otherTemporary.path()},
        {"TMPDIR unset", QString()},
        {"the first copy's TMPDIR", ownTemporary.path()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", QFile::encodeName(row.tmpdir));
        const int before = raised;
        SingleInstance again(key);
        EXPECT_FALSE(again.acquire()) << "a second copy runs on the folder";
        EXPECT_TRUE(testutil::waitUntil([&] { return raised == before + 1; }));
    }
}

// Anyone on the machine can reach the first copy's socket: a process of
// another user that sends a request is cut off unheard. Only root can start
// such a process here.
TEST(SingleInstance, APeerOfAnotherUserIsCutOffUnheard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process as another user";
    FirstCopy first;
    ASSERT_TRUE(first.copy.acquire());
    const QByteArray name = QFile::encodeName(SingleInstance::serverName(first.key));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(name.size()) + 1, sizeof address.sun_path);
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));  // abstract: a leading NUL
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As "nobody": connect, ask, and wait for the first copy to hang up.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), size) != 0)
            ::_exit(3);
        const char request[] = "raise\n";
        if (::write(fd, request, sizeof request - 1) != ssize_t(sizeof request - 1))
            ::_exit(4);
        const timeval patience{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char byte;
        const ssize_t got = ::read(fd, &byte, 1);
        ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 5);
    }
    int status = -1;
    const bool ended = testutil::waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 30000);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's process: 2 no user, 3 no connection, 5 not cut off";
    // Whatever was on its way to the first copy has had its turn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(first.received.isEmpty());

    // This user's next copy is heard.
    SingleInstance next(first.key);
    EXPECT_FALSE(next.acquire());
    EXPECT_TRUE(testutil::waitUntil([&] { return first.received.size() == 1; }));
}

TEST(SingleInstance, EachProgramFolderRunsOnceAndTwoFoldersRunSideBySide)
{
    QTemporaryDir installs;
    ASSERT_TRUE(installs.isValid());
    const QString one = installs.filePath("one");
    const QString two = installs.filePath("two");
    ASSERT_TRUE(QDir().mkpath(one) && QDir().mkpath(two));
    ASSERT_TRUE(QFile::link(one, installs.filePath("link-to-one")));

    SingleInstance first(SingleInstance::keyForFolder(one));
    ASSERT_TRUE(first.acquire());
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });

    SingleInstance beside(SingleInstance::keyForFolder(two));
    EXPECT_TRUE(beside.acquire()) << "a second install in another folder runs";

    // The same folder however it is spelled: the second copy raises the first.
    for (const QString &spelling : {one + "/", two + "/../one", installs.filePath("link-to-one")}) {
        SCOPED_TRACE(spelling.toStdString());
        const int before = raised;
        SingleInstance again(SingleInstance::keyForFolder(spelling));
        EXPECT_FALSE(again.acquire());
        EXPECT_TRUE(testutil::waitUntil([&] { return raised == before + 1; }));
    }
}

// The first copy's window, minimised from each state, and a second start:
// it comes back as it was before it was minimised.
TEST(SingleInstance, ASecondStartBringsAMinimisedWindowBackAsItWas)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.acquire());
    const struct {
        const char *what;
        Qt::WindowStates before;  // the window's state before it was minimised
    } rows[] = {
        {"maximised", Qt::WindowMaximized},
        {"at its normal size", Qt::WindowNoState},
        {"full screen", Qt::WindowFullScreen},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QWidget window;
        window.resize(400, 300);
        window.setWindowState(row.before);
        window.show();
        window.showMinimized();
        ASSERT_TRUE(testutil::waitUntil([&] { return window.isMinimized(); }));
        const QMetaObject::Connection raise =
            QObject::connect(&first, &SingleInstance::raiseRequested, [&] { platform::BringToFront(&window); });

        SingleInstance second(key);
        EXPECT_FALSE(second.acquire());
        EXPECT_TRUE(testutil::waitUntil([&] { return !window.isMinimized(); }));
        EXPECT_EQ(window.windowState() & ~Qt::WindowActive, row.before);
        EXPECT_TRUE(window.isVisible());
        QObject::disconnect(raise);
    }
}

using platform::ActivationProof;

// Each line of a later copy's message, applied to what it sent before.
TEST(SingleInstance, ReadsTheLinesOfALaterCopysMessage)
{
    const struct {
        const char *line;
        bool raise;
        ActivationProof after;  // from an empty proof
    } rows[] = {
        {"raise", true, {}},
        {"raise\r", true, {}},
        {"startup-id panel/xterm/42-0-host_TIME77", false, {"panel/xterm/42-0-host_TIME77", {}, 0}},
        {"startup-id with a blank", false, {"with a blank", {}, 0}},
        {"activation-token 4f2a-kde", false, {{}, "4f2a-kde", 0}},
        {"x11-time 4294967295", false, {{}, {}, 4294967295u}},
        // Malformed or unknown: nothing changes, nothing raises.
        {"x11-time 0", false, {}},
        {"x11-time 4294967296", false, {}},
        {"x11-time -5", false, {}},
        {"x11-time +5", false, {}},
        {"x11-time 12abc", false, {}},
        {"x11-time ", false, {}},
        {"startup-id ", false, {}},
        {"startup-id a\tb", false, {}},
        {"startup-id", false, {}},
        {"Startup-id x", false, {}},
        {"raise now", false, {}},
        {"lower", false, {}},
        {"", false, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        ActivationProof proof;
        EXPECT_EQ(platform::ReadRequestLine(row.line, proof), row.raise);
        EXPECT_TRUE(proof == row.after);
    }
    // A later line of the same kind replaces the earlier value; a bad one keeps it.
    ActivationProof proof;
    platform::ReadRequestLine("x11-time 10", proof);
    platform::ReadRequestLine("x11-time 20", proof);
    platform::ReadRequestLine("x11-time nonsense", proof);
    EXPECT_EQ(proof.x11Time, 20u);
}

// The proof costs a round trip to the X server: a first start never takes
// it, a later one takes it once and sends it.
TEST(SingleInstance, OnlyALaterCopyTakesTheProofOfItsStart)
{
    FirstCopy first;
    int taken = 0;
    const auto proof = [&taken] {
        ++taken;
        return ActivationProof{{}, {}, 4242};
    };
    ASSERT_TRUE(first.copy.acquire(proof));
    EXPECT_EQ(taken, 0);

    SingleInstance second(first.key);
    EXPECT_FALSE(second.acquire(proof));
    EXPECT_EQ(taken, 1);
    ASSERT_TRUE(testutil::waitUntil([&] { return first.received.size() == 1; }));
    EXPECT_EQ(first.received.first().x11Time, 4242u);
}

// What the second copy sends comes out at the first copy as it went in, and
// a first copy that knows only "raise" still finds its line.
TEST(SingleInstance, TheProofOfASecondStartReachesTheFirstCopy)
{
    FirstCopy first;
    ASSERT_TRUE(first.copy.acquire());
    const QString &key = first.key;
    QList<ActivationProof> &received = first.received;

    const ActivationProof rows[] = {
        {"launcher/corvanth/1-0-host_TIME123", {}, 123456},
        {{}, "wayland-token", 0},
        {},
        // Too long for a line: left out, the request still gets through.
        {QByteArray(SingleInstance::kMaxLine, 'x'), {}, 99},
    };
    for (const ActivationProof &proof : rows) {
        SingleInstance second(key);
        EXPECT_FALSE(second.acquire(proof));
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return received.size() == int(std::size(rows)); }));
    EXPECT_TRUE(received[0] == rows[0]);
    EXPECT_TRUE(received[1] == rows[1]);
    EXPECT_TRUE(received[2] == ActivationProof());
    EXPECT_TRUE(received[3] == (ActivationProof{{}, {}, 99}));

    const QByteArray message = SingleInstance::requestFor(rows[0]);
    EXPECT_TRUE(message.endsWith("\nraise\n")) << message.constData();
    EXPECT_TRUE(message.split('\n').contains("raise"));
}

// A peer that is no copy of the program: lines past the limit, or more bytes
// in all than a message has, cut it off; unknown lines are passed over.
TEST(SingleInstance, APeerSendingGarbageIsCutOffAndTheNextCopyStillRaises)
{
    FirstCopy first;
    ASSERT_TRUE(first.copy.acquire());
    const QString &key = first.key;
    QList<ActivationProof> &received = first.received;

    const qint64 line = SingleInstance::kMaxLine;
    const struct {
        const char *what;
        QByteArray bytes;
        int raises;      // requests that come through
        bool cutOff;     // the first copy closes the connection
    } rows[] = {
        {"unknown lines around a request", "hello\n\x01\xff\nraise\nbye\n", 1, false},
        {"the longest line", "startup-id " + QByteArray(line - 12, 'a') + "\nraise\n", 1, false},
        {"a line one byte too long", "startup-id " + QByteArray(line - 11, 'a') + "\nraise\n", 0, true},
        {"no end of line", QByteArray(4 * line, 'a'), 0, true},
        {"short lines past the message's size", QByteArray(SingleInstance::kMaxMessage, '\n') + "raise\n", 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        received.clear();
        QLocalSocket peer;
        peer.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        peer.connectToServer(SingleInstance::serverName(key));
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(row.bytes);
        if (row.cutOff) {
            EXPECT_TRUE(testutil::waitUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
        } else {
            EXPECT_TRUE(testutil::waitUntil([&] { return received.size() == row.raises; }));
            EXPECT_EQ(peer.state(), QLocalSocket::ConnectedState);
        }
        peer.abort();
        EXPECT_EQ(received.size(), row.raises);
        if (row.raises) {
            EXPECT_EQ(received.first().startupId.size(), row.bytes.startsWith("startup-id ") ? line - 12 : 0);
        }
    }
    // Whatever came before, the next copy raises the first.
    received.clear();
    SingleInstance next(key);
    EXPECT_FALSE(next.acquire());
    EXPECT_TRUE(testutil::waitUntil([&] { return received.size() == 1; }));
}

// The time of a start is asked of an X server on a connection of its own;
// one that takes the connection and never answers gives no time once the
// bound has passed, and a name nothing serves gives none at once.
TEST(SingleInstance, AnXServerThatDoesNotAnswerGivesNoTimeWithinTheBound)
{
    QTcpServer silent;
    int silentNumber = 50;
    while (!silent.listen(QHostAddress::LocalHost, quint16(6000 + silentNumber)) && silentNumber < 400)
        ++silentNumber;
    ASSERT_TRUE(silent.isListening());
    int unserved = 7000;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unserved)))
        ++unserved;
    constexpr std::chrono::milliseconds bound(300);
    const struct {
        const char *what;
        QByteArray display;
    } rows[] = {
        {"no display named", ""},
        {"nothing serves the display", ":" + QByteArray::number(unserved)},
        {"a server that takes the connection and never answers", "127.0.0.1:" + QByteArray::number(silentNumber)},
    };
    for (const auto &row : rows) {
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(platform::x11::ServerTimeAt(row.display, bound), 0u) << row.what;
        EXPECT_LT(took.elapsed(), bound.count() + 2000 * testutil::timeScale()) << row.what;
    }
}
