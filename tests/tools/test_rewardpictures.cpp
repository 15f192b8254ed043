// The rewards' pictures as the asset maker draws them: the animations'
// runs (the fusing one ends, so its end can be told), the gamble
// animation's clear last frame, the stones, and the month maps.
#include "tools/makeassets/gifwriter.h"
#include "tools/makeassets/programfolder.h"
#include "tools/makeassets/rewardpictures.h"
#include "tests/support/testutil.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QMovie>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace makeassets;

namespace {

// The 8 by 8 picture is filled in one colour, so two calls with different colours give frames that
// really differ.
QImage solid(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(GifLoops, ACountOfRunsIsWrittenAsQtReadsIt)
{
    const QList<GifFrame> frames = {{solid(Qt::red), 2}, {solid(Qt::blue), 2}};
    const struct {
        // Zero asks for an endless animation and reads back as -1; any other count n reads back as
        // n - 1, so 5 runs give 4 repeats.
        int loops;
        int read;  // QImageReader::loopCount(): -1 for ever, else the repeats after the first run
    } rows[] = {{0, -1}, {1, 0}, {2, 1}, {5, 4}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.loops);
        QByteArray bytes = encodeGif(frames, row.loops);
        // The buffer reads straight from bytes without copying them, so bytes must outlive both
        // the buffer and the reader.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "gif");
        EXPECT_EQ(reader.loopCount(), row.read);
    }
}

TEST(RewardPictures, TheFusingAnimationEndsAndTheGambleOneClearsAtItsEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeRewardPictures(dir.path());

    QMovie fuse(QDir(dir.path()).filePath("skins/ani_fuse.gif"));
    ASSERT_TRUE(fuse.isValid());
    EXPECT_GT(fuse.frameCount(), 1);
    int finished = 0;
    // QMovie emits finished only when its last run is over, so an endless animation would leave
    // the counter at 0 and the wait below would fail. The speed is a percentage: 400 plays it in a
    // quarter of its time.
    QObject::connect(&fuse, &QMovie::finished, [&] { ++finished; });
    fuse.setSpeed(400);
    fuse.start();
    EXPECT_TRUE(testutil::waitUntil([&] { return finished == 1; }, 20000)) << "a finite run is signalled";

    QImageReader gamble(QDir(dir.path()).filePath("skins/ani_gamble.gif"));
    EXPECT_EQ(gamble.loopCount(), 0) << "one run";
    QImage last;
    // A null image ends the loop, so last keeps the final frame that could be read. It is
    // converted to ARGB32 to give its pixels an alpha value to test.
    for (QImage frame = gamble.read(); !frame.isNull(); frame = gamble.read())
        last = frame.convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(last.isNull());
    // Every seventh pixel in each direction is sampled, from 0, 7, 14 on, and the first one that
    // is not fully clear stops the test.
    for (int y = 0; y < last.height(); y += 7)
        for (int x = 0; x < last.width(); x += 7)
            ASSERT_EQ(qAlpha(last.pixel(x, y)), 0) << "the card under it shows at the end";

    for (const char *gem : {"black", "blue", "green", "purple", "red", "yellow"}) {
        const QImage stone(QDir(dir.path()).filePath(QStringLiteral("skins/gems/%1-gem.gif").arg(gem)));
        ASSERT_FALSE(stone.isNull()) << gem;
        EXPECT_EQ(stone.size(), QSize(62, 62));
    }
}

TEST(RewardPictures, EachMonthHasAMapOfItsOwnAtThePicturesSize)
{
    QByteArray january = monthPictureJpeg(1);
    QBuffer buffer(&january);
    QImageReader reader(&buffer, "jpeg");
    const QImage map = reader.read();
    ASSERT_FALSE(map.isNull());
    EXPECT_EQ(map.size(), QSize(460, 300));
    // The drawn pictures are compared, before any JPEG encoding, so a difference here comes from
    // the drawing itself.
    EXPECT_NE(drawMonthPicture(1), drawMonthPicture(2));
}

}  // namespace
