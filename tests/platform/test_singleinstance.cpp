#include "platform/singleinstance.h"

#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::SingleInstance;

namespace {

QString uniqueKey()
{
    return QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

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

TEST(SingleInstance, StaleNameOfACrashedCopyIsTakenOver)
{
    const QString key = uniqueKey();
    const QString name = SingleInstance::serverName(key);
    EXPECT_FALSE(name.contains('/'));
    // A crashed copy leaves its socket file behind with nobody listening.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    SingleInstance first(key);
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });
    EXPECT_TRUE(first.acquire());
    SingleInstance second(key);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(testutil::waitUntil([&] { return raised == 1; }));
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
