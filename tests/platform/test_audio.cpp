// The audio module: the sound player lives in a library of its own beside
// the executable, loaded by the first sound. A program folder without it (or a
// module that lost its entry points) would be silent without a word, so the
// built one is checked here.
#include "platform/audio.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AudioModule, TheProgramFolderHoldsTheModuleWithItsPlayerAndDeviceCheck)
{
    const QString folder = testutil::builtProgramFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    QLibrary module(folder + "/corvanthaudio");
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    using HasOutput = bool (*)();
    EXPECT_NE(module.resolve("corvanthPlayAudioFile"), nullptr);
    const auto hasOutput = reinterpret_cast<HasOutput>(module.resolve("corvanthHasAudioOutput"));
    ASSERT_NE(hasOutput, nullptr);
    hasOutput();  // answers on a machine with or without a device
}

TEST(AudioModule, WithoutTheModuleBesideTheExecutableNothingIsHeardAndNothingFails)
{
    // The test program's folder has no module.
    platform::PlayAudioFile(testutil::builtProgramFolder() + "/wavs/beep.wav");
    EXPECT_FALSE(platform::HasAudioOutput());
}

TEST(AudioModule, TheModuleIsTakenFromBesideTheExecutableElseFromAnInstallsLibFolder)
{
    QTemporaryDir root;
    const QString r = root.path();
    const auto touch = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile(path).open(QIODevice::WriteOnly);
    };
    touch(r + "/build/corvanth/libcorvanthaudio.so");
    touch(r + "/usr/lib/corvanth/libcorvanthaudio.so");
    QDir().mkpath(r + "/usr/bin");
    // Both: the one beside the executable wins.
    touch(r + "/both/bin/libcorvanthaudio.so");
    touch(r + "/both/lib/corvanth/libcorvanthaudio.so");
    QDir().mkpath(r + "/bare");

    EXPECT_EQ(platform::AudioModulePath(r + "/build/corvanth"), r + "/build/corvanth/corvanthaudio");
    EXPECT_EQ(platform::AudioModulePath(r + "/usr/bin"), r + "/usr/lib/corvanth/corvanthaudio");
    EXPECT_EQ(platform::AudioModulePath(r + "/both/bin"), r + "/both/bin/corvanthaudio");
    EXPECT_EQ(platform::AudioModulePath(r + "/bare"), r + "/bare/corvanthaudio");
}
