// What every window shares: the program's hand pointer and its icon, both
// from the program folder the build lays out.
#include "tests/core/frmcon_fixture.h"

#include "core/translucent.h"

#include <QApplication>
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
