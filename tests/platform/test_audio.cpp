// The audio module: the sound player lives in a library of its own beside
// the executable, loaded by the first sound. A program folder without it (or a
// module that lost its entry points) would be silent without a word, so the
// built one is checked here.
#include "platform/audio.h"
#include "tests/support/testutil.h"

#include <QLibrary>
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
