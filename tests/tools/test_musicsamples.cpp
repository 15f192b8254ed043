// The music player's files made by the asset maker: the skin with its buttons
// where the window takes their clicks, and sample songs the player and its
// tag reader can read.
#include "pastimes/clsmp3info.h"
#include "pastimes/mp3playlist.h"
#include "tests/support/testutil.h"
#include "tools/makeassets/musicplayer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

quint32 le32(const QByteArray &b, int at)
{
    return quint8(b[at]) | quint8(b[at + 1]) << 8 | quint8(b[at + 2]) << 16 | quint32(quint8(b[at + 3])) << 24;
}

quint32 be32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) << 24 | quint8(b[at + 1]) << 16 | quint8(b[at + 2]) << 8 | quint8(b[at + 3]);
}

TEST(MusicSamples, TheSkinDrawsEachButtonWhereTheWindowTakesItsClick)
{
    const QImage skin = makeassets::drawMusicBox();
    ASSERT_EQ(skin.size(), QSize(299, 294));
    // Places in pixels of the window's buttons: each shows a light icon or
    // word on its face, brighter than anything of the dark ground.
    const QRect buttons[] = {{12, 91, 19, 14},  {34, 90, 25, 17},   {58, 88, 25, 19},  {83, 90, 25, 16},
                             {106, 90, 25, 18}, {18, 270, 37, 12},  {68, 271, 45, 11}, {243, 267, 23, 17},
                             {272, 269, 18, 12}};
    for (const QRect &r : buttons) {
        int light = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                light += qGray(skin.pixel(x, y)) > 180;
        EXPECT_GE(light, 6) << r.x() << "," << r.y();
    }
    // The song's display is black under its two lines of text.
    EXPECT_EQ(QColor(skin.pixel(150, 40)), QColor(Qt::black));
}

TEST(MusicSamples, TheQuietMp3IsSilentFramesWithItsTagAtTheEnd)
{
    makeassets::Id3v1Tag tag;
    tag.title = "Quiet";
    tag.artist = "Corvanth";
    tag.year = "2026";
    tag.genre = 12;
    const QByteArray mp3 = makeassets::encodeSilentMp3(2, tag);
    const int frames = (mp3.size() - 128) / 104;
    ASSERT_EQ((mp3.size() - 128) % 104, 0);
    EXPECT_EQ(frames, 77);  // 2 s of 1152-sample frames at 44.1 kHz
    for (int f = 0; f < frames; ++f) {
        ASSERT_EQ(mp3.mid(f * 104, 4), QByteArray("\xFF\xFB\x10\xC4", 4)) << "frame " << f;
        ASSERT_EQ(mp3.mid(f * 104 + 4, 100), QByteArray(100, '\0')) << "frame " << f;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("Quiet.mp3");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mp3);
    f.close();
    clsMP3Info info;
    info.setFilename(path);
    EXPECT_EQ(info.Title(), "Quiet" + QString(25, QChar(0)));
    EXPECT_EQ(info.Year(), "2026");
    EXPECT_EQ(info.Genre(), "Other");
}

TEST(MusicSamples, TheTuneAsWaveAndAsMidiHoldsTheLengthsItDeclares)
{
    const QByteArray wav = makeassets::encodeTuneWav();
    ASSERT_GT(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(le32(wav, 4), quint32(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), quint32(wav.size() - 44));

    const QByteArray mid = makeassets::encodeTuneMidi();
    EXPECT_EQ(mid.left(4), "MThd");
    EXPECT_EQ(be32(mid, 4), 6u);
    EXPECT_EQ(mid.mid(14, 4), "MTrk");
    EXPECT_EQ(be32(mid, 18), quint32(mid.size() - 22));
    EXPECT_TRUE(mid.endsWith(QByteArray("\xFF\x2F\x00", 3)));
}

TEST(MusicSamples, TheSamplePlaylistNamesTheSongsOfTheFolderItIsCopiedWith)
{
    // Laid out in one folder, then the folder copied and the first removed:
    // the copy's playlist names the copy's songs.
    QTemporaryDir built;
    makeassets::writeMusicPlayerFiles(built.path());
    EXPECT_TRUE(QFile::exists(built.filePath("skins/musicbox.jpg")));
    const testutil::TempProgramFolder copy;
    testutil::copyTree(built.path(), copy.path());
    ASSERT_TRUE(built.remove());

    QFile list(copy.path() + "/music/samples.mpl");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = list.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);  // three lines, each ended by CR LF
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r'));
        const QString named = QString::fromUtf8(lines[i].chopped(1));
        EXPECT_TRUE(Mp3Playlist::IsSongPath(named)) << named.toStdString();
        const QString file = Mp3Playlist::SongFile(named);
        EXPECT_TRUE(file.startsWith(copy.path() + "/music/")) << file.toStdString();
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
}

}  // namespace
