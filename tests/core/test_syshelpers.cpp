/*
 * Exercises helpers for file lookup, opening web addresses, timed waits, folder creation, the
 * lobby busy flag and form sizes. Tests that touch the disk work in a temporary program folder,
 * while those that would reach the desktop or the real clock install a substitute first. Each test
 * sets up what it needs, so they can run in any order.
 */
#include "core/globals.h"
#include "core/syshelpers.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/shell.h"
#include "platform/timer.h"
#include "tests/support/testutil.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

TEST(FileExists, ExactPathsOnly)
{
    testutil::TempProgramFolder folder;
    folder.write("data/a.txt", "x");
    folder.write("odd/a*b.txt", "x");
    const QString base = folder.path();
    EXPECT_TRUE(FileExists(base + "/data/a.txt"));
    EXPECT_TRUE(FileExists(base + "\\data\\a.txt"));
    EXPECT_TRUE(FileExists(base + "/data")) << "a folder counts";
    EXPECT_FALSE(FileExists(base + "/data/b.txt"));
    EXPECT_FALSE(FileExists(""));
    // Wildcards in a built path are characters of a name, not patterns.
    EXPECT_FALSE(FileExists(base + "/data/*.txt"));
    EXPECT_FALSE(FileExists(base + "/data/?.txt"));
    // As a pattern this would find a*b.txt; taken literally, no such file exists.
    EXPECT_FALSE(FileExists(base + "/odd/a*.txt"));
    EXPECT_TRUE(FileExists(base + "/odd/a*b.txt"));
}

TEST(ShellOpen, OpensWebAddressesAndRefusesTheRest)
{
    QList<QUrl> opened;
    auto previous = platform::setShellOpener([&](const QUrl &u) {
        opened << u;
        return true;
    });
    // Results above 32 mean success, the convention of ShellExecute on Windows.
    EXPECT_GT(ShellOpen("http://127.0.0.1:6061/faq.php?area=list"), 32);
    EXPECT_LE(ShellOpen("/bin/sh"), 32);
    EXPECT_LE(ShellOpen("file:///etc/passwd"), 32);
    // Restored before the ASSERT, which may leave the test early while the lambda still refers to
    // the local list.
    platform::setShellOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), "http://127.0.0.1:6061/faq.php?area=list");
}

TEST(Pause, WaitsOnTheClockAndLetsTimersRun)
{
    platform::FakeClockGuard clock;
    platform::Timer timer;
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    timer.setInterval(30);
    timer.setEnabled(true);
    const qint64 start = clock->steadyMs();
    Pause(0.1);
    const qint64 waited = clock->steadyMs() - start;
    EXPECT_GE(waited, 100);
    EXPECT_LT(waited, 200);
    // Ticks fall at 30, 60 and 90 ms of the fake clock; a fourth would need 120, past the 100 ms
    // asked for.
    EXPECT_EQ(ticks, 3);
}

TEST(EnsureAppFolder, MakesMissingFoldersOnly)
{
    testutil::TempProgramFolder folder;
    EnsureAppFolder("msgs");
    EXPECT_TRUE(QFileInfo(folder.path() + "/msgs").isDir());
    folder.write("msgs/1.tmf", "kept");
    EnsureAppFolder("msgs");
    EXPECT_EQ(folder.read("msgs/1.tmf"), "kept");

    EnsureAppFolder("stats");
    EnsureAppFolder("stats\\Alice");
    EXPECT_TRUE(QFileInfo(folder.path() + "/stats/Alice").isDir());

    folder.write("logs", "a file");
    EXPECT_NO_THROW(EnsureAppFolder("logs"));
    EXPECT_TRUE(QFileInfo(folder.path() + "/logs").isFile()) << "a file of that name is left alone";
}

TEST(EnsureAppFolder, ThrowsWhenTheFolderCannotBeMade)
{
    testutil::TempProgramFolder folder;
    folder.write("data", "a file");
    // In turn: a parent that is a plain file, a path that climbs out of the program folder, and
    // two names with characters Windows forbids.
    const QString cases[] = {"data/sub", "stats\\..\\..\\escape", "stats/a:b", "stats/*"};
    for (const QString &name : cases) {
        try {
            EnsureAppFolder(name);
            ADD_FAILURE() << "expected a run-time error for " << name.toStdString();
        } catch (const platform::RuntimeError &e) {
            EXPECT_EQ(e.number(), platform::err::PathFileAccess) << name.toStdString();
        }
    }
    // One step up from stats is the program folder and the second is its parent, so a stray folder
    // would show up there.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/../escape"));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/stats")) << "nothing made for a refused name";
}

TEST(SetLobbyActionsEnabled, SetsTheBusyFlag)
{
    ResetGlobals();
    SetLobbyActionsEnabled(0);
    EXPECT_EQ(gintBusy, -1);
    SetLobbyActionsEnabled(1);
    EXPECT_EQ(gintBusy, 0);
    // Disabling twice must leave -1 as well: the flag is set outright, not counted or toggled.
    SetLobbyActionsEnabled(0);
    SetLobbyActionsEnabled(0);
    EXPECT_EQ(gintBusy, -1);
}

TEST(ApplyFormSize, SizesByIndexInTwips)
{
    struct Row {
        int index;
        int width, height;  // pixels; -1: unchanged
    };
    const Row rows[] = {
        {0, 406, 224},  {3, 779, 582},  {7, 190, 235},  {12, 506, 445},
        {15, 218, 226}, {6, -1, -1},    {16, -1, -1},   {-1, -1, -1},
    };
    for (const Row &row : rows) {
        QWidget w;
        // A starting size that no row expects, so an index without a size of its own shows up as
        // unchanged.
        w.resize(123, 45);
        ApplyFormSize(row.index, &w);
        if (row.width < 0) {
            EXPECT_EQ(w.size(), QSize(123, 45)) << row.index;
        } else {
            EXPECT_EQ(w.size(), QSize(row.width, row.height)) << row.index;
        }
    }
    // Index 3 does have a size, so this reaches the case of a missing widget rather than an
    // unknown index.
    EXPECT_NO_THROW(ApplyFormSize(3, nullptr));
}
