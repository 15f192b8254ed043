#include "platform/cursorfile.h"

#include "platform/errors.h"
#include "tests/support/testutil.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A cursor file of a 16x16 picture with the given hot spot: the icon format
// with the type and the two entry fields a cursor uses in their place.
QByteArray cursorFile(int hotX, int hotY, quint16 type = 2)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "ico").write(image);
    qToLittleEndian<quint16>(type, bytes.data() + 2);
    qToLittleEndian<quint16>(quint16(hotX), bytes.data() + 10);
    qToLittleEndian<quint16>(quint16(hotY), bytes.data() + 12);
    return bytes;
}

int errorOf(const QString &path)
{
    try {
        platform::LoadCursorFile(path);
    } catch (const platform::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(CursorFile, PointsWithTheHotSpotTheFileGives)
{
    testutil::TempProgramFolder folder;
    struct Row {
        int x, y;
        QPoint expected;
    };
    const Row rows[] = {
        {7, 0, QPoint(7, 0)},     // a finger tip in the top row
        {0, 0, QPoint(0, 0)},
        {15, 15, QPoint(15, 15)},
        {40, 3, QPoint(15, 3)},   // outside the picture: to its nearest edge
        {2, 999, QPoint(2, 15)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        folder.write("hand.cur", cursorFile(r.x, r.y));
        const QCursor cursor = platform::LoadCursorFile(folder.path() + "/hand.cur");
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.pixmap().size(), QSize(16, 16));
        EXPECT_EQ(cursor.hotSpot(), r.expected);
    }
}

TEST(CursorFile, MissingAndUnreadableFilesAreRunTimeErrors)
{
    testutil::TempProgramFolder folder;
    folder.write("icon.cur", cursorFile(1, 1, 1));  // an icon, not a cursor
    folder.write("short.cur", cursorFile(1, 1).left(20));
    folder.write("text.cur", "not a cursor at all, just some words in a file");
    folder.write("cut.cur", cursorFile(1, 1).left(60));  // the picture cut off
    folder.write("huge.cur", cursorFile(1, 1) + QByteArray(2 << 20, '\0'));

    EXPECT_EQ(errorOf(folder.path() + "/none.cur"), platform::err::FileNotFound);
    for (const char *name : {"icon.cur", "short.cur", "text.cur", "cut.cur", "huge.cur"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf(folder.path() + "/" + name), platform::err::InvalidPicture);
    }
}
