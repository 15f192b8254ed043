// Music on a machine without the media framework's plugins, through the real
// audio module: the music player, the falling blocks with their music and
// their drop sound, and the channels must leave the program running, silent.
// The module is loaded from beside the running program, and the framework
// reads where its plugins are once per process, so the playing runs in a
// child: this test program, linked beside a link of the module, with the
// plugin folders and the registry pointed at an empty folder.
#include "core/forms.h"
#include "core/globals.h"
#include "core/sound.h"
#include "pastimes/frmmp3.h"
#include "pastimes/frmtetris.h"
#include "pastimes/tetrisgame.h"
#include "platform/mediaplayer.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr char kChildTest[] = "MusicWithoutMediaPlugins.DISABLED_PlaysSilentlyInThisProcess";

TEST(MusicWithoutMediaPlugins, TheMusicPlayerTheFallingBlocksAndTheChannelsLeaveTheProgramRunning)
{
    const QString built = testutil::builtProgramFolder();
    const QString module = built + QStringLiteral("/libcorvanthaudio.so");
    if (built.isEmpty() || !QFileInfo::exists(module))
        GTEST_SKIP() << "no audio module built";
    QTemporaryDir here;
    QTemporaryDir noPlugins;
    const QString program = here.path() + QStringLiteral("/pastimes_tests");
    ASSERT_TRUE(testutil::linkOrCopy(QCoreApplication::applicationFilePath(), program));
    ASSERT_TRUE(testutil::linkOrCopy(module, here.path() + QStringLiteral("/libcorvanthaudio.so")));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"), noPlugins.path());
    env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), noPlugins.path());
    env.insert(QStringLiteral("GST_REGISTRY_1_0"), noPlugins.path() + QStringLiteral("/registry.bin"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=") + QLatin1String(kChildTest)});
    ASSERT_TRUE(testutil::waitUntil([&] { return child.state() == QProcess::NotRunning; },
                                    60000 * testutil::timeScale()))
        << "the child still runs";
    const std::string said = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(child.exitCode(), 0) << said;
    EXPECT_NE(said.find("[  PASSED  ] 1 test"), std::string::npos) << said;
}

// Run only as the child of the test above, beside the real module.
TEST(MusicWithoutMediaPlugins, DISABLED_PlaysSilentlyInThisProcess)
{
    ASSERT_TRUE(QLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/corvanthaudio")).load())
        << "the audio module is not beside the program";
    ResetGlobals();
    testutil::TempProgramFolder folder;
    ASSERT_TRUE(testutil::copyFromBuiltProgram(folder, {"ctetris", "wavs", "key.ini", "color.ini"}));
    for (const char *picture : {"skins/musicbox.jpg", "skins/tetris.jpg"}) {
        QFile file(testutil::builtProgramFolder() + QLatin1Char('/') + QLatin1String(picture));
        if (file.open(QIODevice::ReadOnly))
            folder.write(QLatin1String(picture), file.readAll());
    }
    const QString song = folder.path() + QStringLiteral("/wavs/win.wav");

    // The music player opens, says once that nothing can be played, and a
    // song chosen and played leaves it running, stopped.
    frmMp3 &mp3 = Forms::get<frmMp3>();
    mp3.show();
    EXPECT_FALSE(mp3.MediaPlayer1().canPlay());
    EXPECT_TRUE(mp3.lblNoMusic->isVisible());
    ASSERT_TRUE(mp3.AddTrack(song));
    mp3.PlayTrack(1);
    mp3.imgPause_Click();
    mp3.imgNext_Click();
    EXPECT_TRUE(testutil::waitUntil([&] { return mp3.Label2->text().startsWith("No file selected"); }));

    // A falling-blocks game with its music, and a hard drop with its sound.
    Tetris &tetris = Forms::get<Tetris>();
    tetris.show();
    if (tetris.decline_switchTag != QLatin1String("1"))
        tetris.imgmusic_Click();
    tetris.StartNewGame();
    tetris.game().gvarKind = 1;
    tetris.game().gintPiece = pastimes::TetrisGame::shape(1, 1);
    tetris.game().gvarColumn = 4;
    tetris.game().gvarRow = 20;
    QKeyEvent drop(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&tetris, &drop);
    EXPECT_EQ(tetris.game().gvarKind, 0) << "the piece did not drop";

    // The channels themselves.
    PlayOnChannel(1, song);
    PlayOnChannel(2, song);
    StopChannel(1);

    // Events go on being handled: the game's timer ticks on.
    const int row = tetris.game().gvarRow;
    EXPECT_TRUE(testutil::waitUntil([&] { return tetris.game().gvarRow != row || tetris.game().gvarKind != 0; },
                                    10000 * testutil::timeScale()));
    Forms::unload<Tetris>();
    Forms::unload<frmMp3>();
    Forms::DestroyUnloaded();
    ResetGlobals();
}

}  // namespace
