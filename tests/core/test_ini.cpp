/*
 * Checks how INI values are read and written and how the nick's own file is located, using real
 * files in a temporary folder. Tests lay files down through the fixture, call ReadIni, WriteIni or
 * GetIniFile with full paths, and compare the returned values or the bytes left on disk.
 * GetIniFile builds its file name from the global gstrNick, so a test sets the nick before asking
 * for the path.
 */
#include "core/globals.h"
#include "core/ini.h"
#include "platform/errors.h"
#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class IniFiles : public ::testing::Test {
protected:
    // Globals outlive a single test, so a nick set by one would otherwise change the paths seen by
    // the next.
    void SetUp() override { ResetGlobals(); }
    QString file(const QString &rel) const { return folder.path() + "/" + rel; }
    testutil::TempProgramFolder folder;
};

}  // namespace

TEST_F(IniFiles, ReadCutsLongValuesTo254Characters)
{
    // 300 characters lose their last 46, while exactly 254 come back whole, which pins the limit
    // from both sides.
    const QByteArray longValue(300, 'x');
    folder.write("long.ini", "[S]\r\nk=" + longValue + "\r\nexact=" + QByteArray(254, 'y') + "\r\n");
    EXPECT_EQ(ReadIni("S", "k", file("long.ini")), QString(254, 'x'));
    EXPECT_EQ(ReadIni("S", "exact", file("long.ini")), QString(254, 'y'));
}

TEST_F(IniFiles, MissingPartsAndEmptyValuesReadAsEmpty)
{
    folder.write("a.ini", "[Options]\r\nempty=\r\nSounds=1\r\n");
    EXPECT_EQ(ReadIni("Options", "empty", file("a.ini")), "");
    EXPECT_EQ(ReadIni("Options", "missing", file("a.ini")), "");
    EXPECT_EQ(ReadIni("Nosection", "Sounds", file("a.ini")), "");
    EXPECT_EQ(ReadIni("Options", "Sounds", file("nofile.ini")), "");
    // Section and key names match in any letter case.
    EXPECT_EQ(ReadIni("options", "SOUNDS", file("a.ini")), "1");
}

TEST_F(IniFiles, WriteCreatesTheFileAndRefusesWhatWouldAddLines)
{
    EXPECT_NE(WriteIni("Options", "Sounds", "1", file("new.ini")), 0);
    EXPECT_EQ(ReadIni("Options", "Sounds", file("new.ini")), "1");
    // Paths may be written with backslashes.
    EXPECT_NE(WriteIni("Options", "Away", "0", QString(file("new.ini")).replace('/', '\\')), 0);
    EXPECT_EQ(ReadIni("Options", "Away", file("new.ini")), "0");

    // Only the file is created on demand, not its folder: the write returns 0 and leaves nothing
    // behind.
    EXPECT_EQ(WriteIni("Options", "Sounds", "1", file("nofolder/x.ini")), 0);
    EXPECT_FALSE(folder.exists("nofolder/x.ini"));

    // Comparing the whole file shows that a refused write changes no byte. Written out, the value
    // below would open a section of its own, and the key "a=b" would read back as key "a" with
    // value "b=1".
    const QByteArray before = folder.read("new.ini");
    EXPECT_EQ(WriteIni("Options", "Sounds", "0\r\n[Evil]\r\nk=v", file("new.ini")), 0);
    EXPECT_EQ(WriteIni("Options", "a=b", "1", file("new.ini")), 0);
    EXPECT_EQ(folder.read("new.ini"), before);
}

TEST_F(IniFiles, IniFilePathFollowsTheNickAndRemakesConfig)
{
    EXPECT_EQ(GetIniFile(), folder.path() + "/config/.kvc");  // before login
    EXPECT_TRUE(QFileInfo(file("config")).isDir());

    gstrNick = "Alice";
    EXPECT_EQ(GetIniFile(), folder.path() + "/config/Alice.kvc");

    // WriteIni makes no folders, so the write below works only because GetIniFile puts config back
    // on a later call too.
    ASSERT_TRUE(QDir(file("config")).removeRecursively());
    const QString path = GetIniFile();
    EXPECT_TRUE(QFileInfo(file("config")).isDir()) << "config must be made again";
    EXPECT_NE(WriteIni("Options", "Sounds", "1", path), 0);
    EXPECT_EQ(ReadIni("Options", "Sounds", GetIniFile()), "1");
}

TEST_F(IniFiles, IniFileOfAnUnsafeNickNamesNoFile)
{
    for (const QString nick : {"../escape", "a/b", "a\\b", "x*y", "co:n"}) {
        gstrNick = nick;
        const QString path = GetIniFile();
        EXPECT_EQ(path, "") << nick.toStdString();
        EXPECT_EQ(WriteIni("Options", "Sounds", "1", path), 0) << nick.toStdString();
    }
    // Seen from config/, "../escape" would land one level up, in the program folder itself.
    EXPECT_FALSE(folder.exists("escape.kvc"));
    EXPECT_EQ(QDir(file("config")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST_F(IniFiles, IniFileThrowsWhenConfigCannotBeMade)
{
    // A plain file holding the name config keeps a folder of that name from being made.
    folder.write("config", "a file in the way");
    try {
        GetIniFile();
        FAIL() << "expected a run-time error";
    } catch (const platform::RuntimeError &e) {
        EXPECT_EQ(e.number(), platform::err::PathFileAccess);
    }
}

TEST_F(IniFiles, IniFileLetsPendingEventsRun)
{
    bool ran = false;
    // A zero timer fires only when events are processed, so the flag can turn true only if
    // GetIniFile processes them before it returns.
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    GetIniFile();
    EXPECT_TRUE(ran);
}
