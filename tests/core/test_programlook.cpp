// What every window shares: the program's hand pointer and its icon, both
// from the program folder the build lays out.
#include "tests/core/frmcon_fixture.h"

#include "core/translucent.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QFile>
#include <QIcon>

using namespace frmcontest;

namespace {

QByteArray builtFile(const QString &rel)
{
    QFile made(testutil::builtProgramFolder() + "/" + rel);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

}  // namespace

// The hand pointer clicks with the finger tip the cursor file marks, not with
// the middle of its picture.
TEST_F(FrmConTest, HandPointerClicksWithTheFingerTipOfTheCursorFile)
{
    if (testutil::builtProgramFolder().isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    const QByteArray cursor = builtFile("skins/handofzult.cur");
    ASSERT_FALSE(cursor.isEmpty());
    folder.write("skins/handofzult.cur", cursor);

    Forms::get<frmCon>();
    const QCursor hand = ProgramHandCursor();
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.hotSpot(), QPoint(7, 0));
}

TEST(ProgramIcon, EveryWindowTakesTheIconTheBuildDrew)
{
    if (testutil::builtProgramFolder().isEmpty())
        GTEST_SKIP() << "no program folder laid out by the build";
    const QIcon before = QApplication::windowIcon();
    testutil::TempProgramFolder folder;
    EXPECT_FALSE(SetProgramIcon()) << "no icon file yet";
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), before.cacheKey());

    folder.write("skins/program.png", builtFile("skins/program.png"));
    ASSERT_TRUE(SetProgramIcon());
    EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(64, 64)));
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QApplication::setWindowIcon(before);
}

namespace {

QByteArray pngOf(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// Windows that show the same picture share one decoding of it; a picture no
// window shows any more is kept a short while, then decoded again; a file
// changed on disk is read afresh; a missing or broken one is an error.
TEST(WindowPictures, ShownPicturesAreSharedAndTheUnshownGoAfterAWhile)
{
    platform::FakeClockGuard clock{QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0))};
    testutil::TempProgramFolder folder;
    folder.write("skins/board.png", pngOf(40, 30, Qt::red));
    folder.write("skins/other.png", pngOf(8, 8, Qt::green));

    QLabel first, second;
    first.setPixmap(LoadPicture(QStringLiteral("skins/board.png")));
    second.setPixmap(LoadPicture(QStringLiteral("skins/board.png")));
    EXPECT_EQ(first.pixmap().cacheKey(), second.pixmap().cacheKey()) << "one decoding, shared";
    EXPECT_EQ(first.pixmap().size(), QSize(40, 30));

    // Shown by nothing, but only a moment ago: the same pixels come back.
    const qint64 shown = first.pixmap().cacheKey();
    first.clear();
    second.clear();
    LoadPicture(QStringLiteral("skins/other.png"));  // a look that finds it unshown
    first.setPixmap(LoadPicture(QStringLiteral("skins/board.png")));
    EXPECT_EQ(first.pixmap().cacheKey(), shown);

    // Unshown for longer than a while: let go, and decoded again.
    first.clear();
    LoadPicture(QStringLiteral("skins/other.png"));
    static_cast<platform::FakeClock &>(platform::Clock::instance()).advance(11000);
    first.setPixmap(LoadPicture(QStringLiteral("skins/board.png")));
    EXPECT_NE(first.pixmap().cacheKey(), shown);

    // Changed on disk while shown: the next window gets the new picture.
    folder.write("skins/board.png", pngOf(20, 10, Qt::blue));
    second.setPixmap(LoadPicture(QStringLiteral("skins/board.png")));
    EXPECT_EQ(second.pixmap().size(), QSize(20, 10));
    EXPECT_EQ(first.pixmap().size(), QSize(40, 30)) << "what is shown stays as it is";

    folder.write("skins/broken.png", "not a picture");
    EXPECT_THROW(LoadPicture(QStringLiteral("skins/broken.png")), platform::RuntimeError);
    EXPECT_THROW(LoadPicture(QStringLiteral("skins/missing.png")), platform::RuntimeError);
}
