/*
 * Checks the sound table, the rules that decide whether a sound plays, the length read from a WAV
 * header and the wait at the end of the program. The fixture installs stub files and swaps the
 * player for one that records names, so the tests compare what would have been heard. The waiting
 * test adds files with real lengths, a fake clock and a pretended audio device.
 */
#include "core/globals.h"
#include "core/sound.h"
#include "platform/clock.h"
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A program folder with every sound installed and a player that records.
class Sounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        // Silent numbers have an empty file name and get no file. The four-byte stub is enough,
        // because the recording player never opens it.
        for (int id = 1; id <= 53; ++id) {
            const QString file = SoundFileName(id);
            if (!file.isEmpty())
                folder.write("wavs/" + file, "RIFF");
        }
        // Keeps the file name without its folder, which changes with the temporary folder. The
        // player refers to this fixture, so TearDown has to put the previous one back before the
        // fixture goes.
        previous = setSoundPlayer([this](const QString &path) { played << QFileInfo(path).fileName(); });
    }
    void TearDown() override { setSoundPlayer(previous); }

    // The nick names the option file, so it is set along with it. A null value writes a file that
    // exists but has no Sounds key, which is not the same case as having no file.
    void setSoundsOption(const char *value)
    {
        gstrNick = "tester";
        if (value)
            folder.write("config/tester.kvc", QByteArray("[Options]\r\nSounds=") + value + "\r\n");
        else
            folder.write("config/tester.kvc", "[Options]\r\nAway=0\r\n");
    }

    testutil::TempProgramFolder folder;
    QStringList played;
    std::function<void(const QString &)> previous;
};

}  // namespace

namespace {

// Low byte first, as WAV files store numbers: le(22050, 4) gives 22 56 00 00 in hex.
QByteArray le(quint32 v, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// fmt chunk for 22050 Hz, 16-bit stereo: 88200 bytes a second.
const QByteArray kWaveFmt = "fmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(22050, 4) + le(88200, 4) + le(4, 2) + le(16, 2);

// The RIFF size counts the four letters of WAVE and the chunks, but not the 8 bytes in front.
QByteArray wave(const QByteArray &chunks)
{
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// A silent WAV file that plays for ms milliseconds.
QByteArray waveOfMs(int ms)
{
    // Multiplies first to keep the precision: 300 ms give 26460 bytes. The longest sound here,
    // 9000 ms, reaches 793800000 on the way, which still fits an int.
    const int bytes = 88200 * ms / 1000;
    return wave(kWaveFmt + "data" + le(bytes, 4) + QByteArray(bytes, '\0'));
}

}  // namespace

TEST(SoundTable, NumbersAndFiles)
{
    EXPECT_EQ(SoundFileName(1), "error.WAV");
    EXPECT_EQ(SoundFileName(7), "scroll.WAV");
    EXPECT_EQ(SoundFileName(35), "choose attack.wav");
    EXPECT_EQ(SoundFileName(53), "thereyago.wav");
    EXPECT_EQ(SoundFileName(25), "combo.wav");
    EXPECT_EQ(SoundFileName(38), SoundFileName(25));
    for (int silent : {0, 6, 8, 9, 12, 16, 26, 29, 54, -1, 1000})
        EXPECT_EQ(SoundFileName(silent), "") << silent;

    // Of the 53 numbers 7 are silent, which leaves 46; 25 and 38 share combo.wav, so there are 45
    // different files.
    int withSound = 0;
    QSet<QString> files;
    for (int id = 1; id <= 53; ++id) {
        if (!SoundFileName(id).isEmpty()) {
            ++withSound;
            files.insert(SoundFileName(id));
        }
    }
    EXPECT_EQ(withSound, 46);
    EXPECT_EQ(files.size(), 45);
}

// In state 0 effects play whatever the option says; in states 1 and 2 they need Sounds=1.
// PlaySoundFile needs it in every state. The value "yes" does not count as on.
TEST_F(Sounds, SoundsOptionAndSessionStateDecide)
{
    struct Row {
        const char *option;  // nullptr: no Sounds key
        int sessionState;
        bool effectPlays;    // PlaySoundEffect / PlayWaveFile
        bool filePlays;      // PlaySoundFile
    };
    const Row rows[] = {
        {nullptr, 0, true, false}, {nullptr, 1, false, false}, {nullptr, 2, false, false},
        {"0", 0, true, false},     {"0", 1, false, false},     {"0", 2, false, false},
        {"1", 0, true, true},      {"1", 1, true, true},       {"1", 2, true, true},
        {"yes", 1, false, false},
    };
    for (const Row &row : rows) {
        setSoundsOption(row.option);
        gintSessionState = row.sessionState;
        played.clear();
        PlaySoundEffect(22);
        PlaySoundFile(folder.path() + "/wavs/pm.wav");
        QStringList expected;
        if (row.effectPlays)
            expected << "cardflip.wav";
        if (row.filePlays)
            expected << "pm.wav";
        EXPECT_EQ(played, expected) << (row.option ? row.option : "(none)") << " state " << row.sessionState;
    }
}

TEST_F(Sounds, NoOptionFileAtAllPlaysOnlyLoginSounds)
{
    // Without a nick there is no option to read. The same effect is asked for in both states, and
    // the single entry expected comes from state 0.
    gstrNick = "";
    PlaySoundEffect(45);
    gintSessionState = 1;
    PlaySoundEffect(45);
    EXPECT_EQ(played, QStringList{"connmade.wav"});
}

TEST_F(Sounds, SilentNumbersAndMissingFilesPlayNothing)
{
    gintSessionState = 1;
    setSoundsOption("1");
    PlaySoundEffect(6);
    PlaySoundEffect(0);
    PlaySoundEffect(99);
    EXPECT_TRUE(played.isEmpty());

    // The number is still in the table; only its file is gone. The sounds after it must play as
    // before.
    ASSERT_TRUE(QFile::remove(folder.path() + "/wavs/beep.wav"));
    PlaySoundEffect(3);
    EXPECT_TRUE(played.isEmpty()) << "a missing file is skipped without a word";
    PlaySoundEffect(4);
    PlaySoundEffect(25);
    PlaySoundEffect(38);
    EXPECT_EQ(played, (QStringList{"on.wav", "combo.wav", "combo.wav"}));
}

TEST_F(Sounds, InstalledNameInAnotherLetterCaseStillPlays)
{
    // The table says error.WAV, so the lookup has to ignore case even where the file system does
    // not. The player gets the name as installed, not the one from the table.
    ASSERT_TRUE(QFile::rename(folder.path() + "/wavs/error.WAV", folder.path() + "/wavs/Error.wav"));
    PlaySoundEffect(1);
    EXPECT_EQ(played, QStringList{"Error.wav"});
}

TEST_F(Sounds, AFailingPlayerIsIgnored)
{
    setSoundPlayer([](const QString &) { throw std::runtime_error("no audio device"); });
    EXPECT_NO_THROW(PlaySoundEffect(1));
    EXPECT_NO_THROW(PlayWaveFile(folder.path() + "/wavs/beep.wav"));
}

TEST_F(Sounds, ConfigThatCannotBeMadeSilencesOnlyLobbySounds)
{
    // A plain file takes the name of the folder, so no option file can be created or read below
    // it. That must count as sounds off, not as an error.
    folder.write("config", "a file where the folder should be");
    gstrNick = "tester";
    EXPECT_NO_THROW(PlaySoundEffect(49));  // logging in: plays
    gintSessionState = 1;
    EXPECT_NO_THROW(PlaySoundEffect(49));
    EXPECT_NO_THROW(PlaySoundFile(folder.path() + "/wavs/pm.wav"));
    EXPECT_EQ(played, QStringList{"loginattempt.wav"});
}

// The real player on a machine without audio: nothing is played, nothing fails.
TEST_F(Sounds, RealPlayerWithoutAudioDeviceIsNoError)
{
    // An empty function brings the real player back in place of the recording one.
    setSoundPlayer({});
    folder.write("wavs/beep.wav", QByteArray("not a wave file"));
    EXPECT_NO_THROW(PlaySoundEffect(3));
    EXPECT_NO_THROW(PlaySoundEffect(3));
    // Gives events the player may have queued a chance to run, so a late failure shows here too.
    EXPECT_NO_THROW(QCoreApplication::processEvents());
}

TEST(WaveLength, ReadFromTheHeaderOfAWaveFile)
{
    testutil::TempProgramFolder folder;
    const QByteArray fmt = kWaveFmt;
    // 44100 bytes at 88200 a second play for 500 ms.
    const QByteArray halfSecond = "data" + le(44100, 4) + QByteArray(44100, '\0');
    // The length is the data actually present divided by the byte rate: the short file claims
    // 882000 bytes but holds 8820, so it lasts 100 ms. A chunk of odd size is followed by a
    // padding byte, which has to be skipped to find the next one. Whatever cannot be worked out
    // gives 0, including data that comes before its fmt chunk.
    struct Row {
        const char *name;
        QByteArray bytes;
        qint64 ms;
    } rows[] = {
        {"plain", wave(fmt + halfSecond), 500},
        {"a list chunk of odd size first", wave("LIST" + le(3, 4) + "abc" + QByteArray(1, '\0') + fmt + halfSecond), 500},
        {"data cut short", wave(fmt + "data" + le(88200 * 10, 4) + QByteArray(8820, '\0')), 100},
        {"no fmt before data", wave(halfSecond + fmt), 0},
        {"no data", wave(fmt), 0},
        {"the stub", "RIFF", 0},
        {"not a wave", QByteArray("RIFF") + le(4, 4) + "AVI ", 0},
        {"zero byte rate", wave("fmt " + le(16, 4) + QByteArray(16, '\0') + halfSecond), 0},
        {"a chunk size past the end", wave("JUNK" + le(0xFFFFFFF0u, 4) + fmt + halfSecond), 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The same path is written again for each row, so a length remembered by name would fail.
        folder.write("w.wav", r.bytes);
        EXPECT_EQ(WaveLengthMs(folder.path() + "/w.wav"), r.ms);
    }
    EXPECT_EQ(WaveLengthMs(folder.path() + "/missing.wav"), 0);
}

// At its end the program waits for the sounds still playing: until the one
// that ends last has played, never for a sound long over, never more than a
// second, and not at all without an audio device.
TEST_F(Sounds, TheEndWaitsForTheSoundThatEndsLast)
{
    platform::FakeClockGuard clock;
    const auto previousCheck = setAudioDeviceCheck([] { return true; });
    // The stubs from SetUp have length 0 and would never be waited for, so these three get real
    // lengths.
    folder.write("wavs/beep.wav", waveOfMs(300));
    folder.write("wavs/win.wav", waveOfMs(800));
    folder.write("wavs/lose.wav", waveOfMs(9000));
    // Measures on the fake clock, which the wait itself moves forward, so the test takes no real
    // time.
    const auto waited = [&] {
        const qint64 before = clock->steadyMs();
        WaitForSoundsToEnd();
        return clock->steadyMs() - before;
    };

    EXPECT_EQ(waited(), 0);  // nothing played yet
    PlaySoundEffect(sndWin);
    clock->advance(100);
    // Started at 100, so beep ends at 400 while win runs until 800. With the clock at 100, the
    // wait is 700, set by win although beep was started last.
    PlaySoundEffect(sndBeep);
    // win ends at 800, beep at 400.
    EXPECT_NEAR(waited(), 700, 2);
    EXPECT_EQ(waited(), 0);

    // The same file started again counts from its latest start.
    PlaySoundEffect(sndBeep);
    clock->advance(100);
    // Counted from its first start the sound would have only 200 ms left; the restart makes it
    // 300.
    PlaySoundEffect(sndBeep);
    EXPECT_NEAR(waited(), 300, 2);

    // A long sound holds the end up for a second at most, counted from its
    // start: one started half a second before waits the other half.
    PlaySoundEffect(sndLose);
    EXPECT_NEAR(waited(), 1000, 2);  // capped
    PlaySoundEffect(sndLose);
    clock->advance(500);
    EXPECT_NEAR(waited(), 500, 2);

    PlaySoundEffect(sndWin);
    clock->advance(10000);  // long over
    EXPECT_EQ(waited(), 0);

    // The sound would run for another 800 ms, so only the missing device can bring the wait down
    // to 0.
    setAudioDeviceCheck([] { return false; });
    PlaySoundEffect(sndWin);
    EXPECT_EQ(waited(), 0);
    setAudioDeviceCheck(previousCheck);
}
