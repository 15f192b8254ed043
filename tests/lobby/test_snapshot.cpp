/*
 * Checks how snapshots are numbered, encoded and saved, and how the picture is put together from
 * screens or from the program's own windows. The fixture swaps the screen grabber for one with a
 * known result, so TakeSnapshot runs without a real screen and its files land in a temporary
 * program folder. The last two tests need no fixture: they call the composing functions directly
 * and probe single pixels, including spots that nothing covers.
 */
#include "lobby/snapshot.h"
#include "tests/support/testutil.h"
#include "tests/support/waituntil.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A program folder of its own, and a grab that returns a small, known picture
// (or nothing) instead of the screen.
class Snapshots : public ::testing::Test {
protected:
    // The lambda holds its own copy of the pixmap, so the grabber stays usable after this
    // constructor's local is gone. The grabber it replaces is kept for the destructor.
    Snapshots()
    {
        QPixmap p(7, 5);
        p.fill(Qt::red);
        previous = setScreenGrabber([p] { return p; });
    }
    // Also undoes a grabber that a test installed itself, so no replacement reaches later tests.
    ~Snapshots() override { setScreenGrabber(previous); }

    // Lists only files directly in the folder, sorted by name; a missing folder gives an empty
    // list.
    QStringList snapshotFiles() const
    {
        QDir d(folder.path() + QStringLiteral("/snapshots"));
        return d.entryList(QDir::Files, QDir::Name);
    }

    testutil::TempProgramFolder folder;
    platform::DialogRecorder dialogs;
    ScreenGrabber previous;
};

TEST_F(Snapshots, TakesTheLowestNumberNoFileBelowTheFolderCarries)
{
    struct Case {
        const char *what;
        QStringList present;
        QString expected;
    };
    // In the last case 0 is taken in the folder itself and 1 two levels below it, so 2 is the
    // lowest free number.
    const Case cases[] = {
        {"no folder yet", {}, QStringLiteral("snap0.bmp")},
        {"numbers 0 to 3 taken", {"snap0.bmp", "snap1.bmp", "snap2.bmp", "snap3.bmp"}, QStringLiteral("snap4.bmp")},
        {"only 1 to 3 taken", {"snap1.bmp", "snap2.bmp", "snap3.bmp"}, QStringLiteral("snap0.bmp")},
        {"a gap", {"snap0.bmp", "snap2.bmp"}, QStringLiteral("snap1.bmp")},
        {"one moved into a subfolder", {"snap0.bmp", "old/deeper/snap1.bmp"}, QStringLiteral("snap2.bmp")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh program folder for each case, so a snapshot saved by one case can't take a
        // number in the next.
        testutil::TempProgramFolder own;
        // The placeholder is no valid image, so the checks below can tell a real picture from it
        // and notice an overwritten file.
        for (const QString &rel : c.present)
            own.write(QStringLiteral("snapshots/") + rel, "x");
        ASSERT_TRUE(TakeSnapshot());
        EXPECT_FALSE(QImage(own.path() + QStringLiteral("/snapshots/") + c.expected).isNull());
        for (const QString &rel : c.present)
            EXPECT_EQ(own.read(QStringLiteral("snapshots/") + rel), QByteArray("x"));
    }
    EXPECT_TRUE(dialogs.records().empty());
}

TEST_F(Snapshots, ALinkedFolderIsNotSearched)
{
    // If the search followed the link, the snap0.bmp in here would count as taken and the snapshot
    // would become snap1.bmp.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QFile f(outside.path() + QStringLiteral("/snap0.bmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QDir().mkpath(folder.path() + QStringLiteral("/snapshots")));
    ASSERT_TRUE(QFile::link(outside.path(), folder.path() + QStringLiteral("/snapshots/elsewhere")));

    ASSERT_TRUE(TakeSnapshot());
    EXPECT_TRUE(folder.exists(QStringLiteral("snapshots/snap0.bmp")));
}

TEST_F(Snapshots, SavesAWindowsBitmapOfTheGrabbedPicture)
{
    ASSERT_TRUE(TakeSnapshot());
    const QByteArray bytes = folder.read(QStringLiteral("snapshots/snap0.bmp"));
    ASSERT_GE(bytes.size(), 2);
    // A Windows bitmap starts with these two bytes; the file's extension alone would not prove the
    // format.
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes, "BMP"));
    EXPECT_EQ(image.size(), QSize(7, 5));
    EXPECT_EQ(image.pixelColor(3, 2), QColor(Qt::red));

    ASSERT_TRUE(TakeSnapshot());
    EXPECT_EQ(snapshotFiles(), (QStringList{QStringLiteral("snap0.bmp"), QStringLiteral("snap1.bmp")}));
}

TEST_F(Snapshots, AGrabThatYieldsNothingReportsTheFailureAndSavesNoFile)
{
    // The returned grabber can be ignored here, since the fixture still holds the one to restore.
    setScreenGrabber([] { return QPixmap(); });
    EXPECT_FALSE(TakeSnapshot());
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_EQ(dialogs.records()[0].text, QStringLiteral("Error Occured in SnapShot. Error #: 481, Invalid picture"));
    EXPECT_EQ(dialogs.records()[0].style, platform::vbOKOnly);
    EXPECT_TRUE(snapshotFiles().isEmpty());
}

TEST_F(Snapshots, WithEveryNumberTakenNothingIsSaved)
{
    const QString dir = folder.path() + QStringLiteral("/snapshots");
    ASSERT_TRUE(QDir().mkpath(dir));
    // Numbers 0 to 9999 make 10000 files. Each QFile closes as its turn of the loop ends, so the
    // handles don't pile up.
    for (int n = 0; n <= 9999; ++n) {
        QFile f(dir + QStringLiteral("/snap%1.bmp").arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(TakeSnapshot());
    EXPECT_EQ(snapshotFiles().size(), 10000);
    EXPECT_FALSE(folder.exists(QStringLiteral("snapshots/snap10000.bmp")));
    // Unlike a failed grab, running out of numbers returns false without a message.
    EXPECT_TRUE(dialogs.records().empty());
}

}  // namespace

TEST(SnapshotDesktop, EveryScreenIsDrawnWhereItStandsOnTheDesktop)
{
    const auto filled = [](int w, int h, Qt::GlobalColor c) {
        QPixmap p(w, h);
        p.fill(c);
        return p;
    };
    // A left screen above the origin's line, the main one at (0,0) and a
    // small one to its right: the desktop spans all three.
    const QImage desktop = ComposeVirtualDesktop({{QRect(-40, -10, 40, 30), filled(40, 30, Qt::red)},
                                                  {QRect(0, 0, 50, 40), filled(50, 40, Qt::green)},
                                                  {QRect(50, 0, 20, 10), filled(20, 10, Qt::blue)}})
                               .toImage();
    // The screens span x from -40 to 70 and y from -10 to 40, hence 110 by 50. Desktop point (0,0)
    // therefore lands at pixel (40,10).
    ASSERT_EQ(desktop.size(), QSize(110, 50));
    EXPECT_EQ(desktop.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(desktop.pixelColor(39, 29), QColor(Qt::red));
    EXPECT_EQ(desktop.pixelColor(40, 10), QColor(Qt::green));
    EXPECT_EQ(desktop.pixelColor(89, 49), QColor(Qt::green));
    EXPECT_EQ(desktop.pixelColor(90, 10), QColor(Qt::blue));
    EXPECT_EQ(desktop.pixelColor(109, 49), QColor(Qt::black)) << "no screen there";

    // A screen at 200 % beside one at 100 %: its place is in points, its
    // grab has twice the pixels each way, and they all reach the picture.
    QPixmap fine = filled(100, 80, Qt::green);
    // The 100 by 80 pixels now stand for 50 by 40 points.
    fine.setDevicePixelRatio(2);
    const QImage scaled = ComposeVirtualDesktop({{QRect(0, 0, 50, 40), fine},
                                                 {QRect(50, 0, 20, 10), filled(20, 10, Qt::blue)}})
                              .toImage();
    // The desktop is 70 by 40 points, drawn at two pixels a point. The blue screen's 20 by 10
    // points at x 50 thus fill x 100 to 139 and y 0 to 19.
    ASSERT_EQ(scaled.size(), QSize(140, 80)) << "the grab shrunk to the points";
    EXPECT_EQ(scaled.pixelColor(99, 79), QColor(Qt::green));
    EXPECT_EQ(scaled.pixelColor(100, 0), QColor(Qt::blue));
    EXPECT_EQ(scaled.pixelColor(139, 19), QColor(Qt::blue)) << "the screen at 100 % drawn over its place";
    EXPECT_EQ(scaled.pixelColor(139, 20), QColor(Qt::black)) << "no screen there";

    EXPECT_TRUE(ComposeVirtualDesktop({}).isNull());
    EXPECT_TRUE(ComposeVirtualDesktop({{QRect(0, 0, 10, 10), QPixmap()}}).isNull())
        << "no screen could be grabbed";
}

TEST(SnapshotWindows, TheProgramsWindowsAreDrawnWhereTheyStandTheActiveOneOnTop)
{
    const auto window = [](const QRect &place, Qt::GlobalColor c) {
        auto w = std::make_unique<QWidget>();
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, c);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
        w->setGeometry(place);
        w->show();
        return w;
    };
    // Two windows that overlap, and one that is hidden.
    const std::unique_ptr<QWidget> red = window(QRect(10, 10, 40, 30), Qt::red);
    const std::unique_ptr<QWidget> green = window(QRect(30, 20, 40, 30), Qt::green);
    const std::unique_ptr<QWidget> hidden = window(QRect(200, 200, 10, 10), Qt::blue);
    // If it were counted, the picture would reach to (210,210) and be 200 by 200.
    hidden->hide();

    // Each window gets its turn on top, so a fixed drawing order would fail one of the rounds.
    // Activation may arrive late, hence the wait.
    for (QWidget *active : {green.get(), red.get()}) {
        active->activateWindow();
        ASSERT_TRUE(testutil::waitUntil([&] { return QApplication::activeWindow() == active; }));
        const QImage picture = ComposeProgramWindows().toImage();
        ASSERT_EQ(picture.size(), QSize(60, 40)) << "from the red window's corner to the green one's";
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(picture.pixelColor(59, 39), QColor(Qt::green));
        EXPECT_EQ(picture.pixelColor(59, 0), QColor(Qt::black)) << "no window there";
        // Pixel (25,15) is desktop point (35,25), which lies inside both windows.
        EXPECT_EQ(picture.pixelColor(25, 15), active == green.get() ? QColor(Qt::green) : QColor(Qt::red))
            << "the active window over the other";
    }

    red->hide();
    green->hide();
    EXPECT_TRUE(ComposeProgramWindows().isNull()) << "no window shows";
}
