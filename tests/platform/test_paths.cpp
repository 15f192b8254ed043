/*
 * Checks how program-relative names, written with either slash, become real paths below the
 * program folder. AppPath only joins, FindAsset also looks on the disk for a name that differs in
 * case, PathExists answers for the exact name, and SafeComponent decides whether a text may serve
 * as one part of a path. The program folder is shared state, so the tests hold a TempProgramFolder
 * while they run.
 */
#include "platform/paths.h"

#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

using platform::AppPath;
using platform::FindAsset;
using platform::PathExists;
using platform::ProgramFolder;
using platform::SafeComponent;
using platform::setProgramFolder;

TEST(Paths, ProgramFolderDefaultsToTheApplicationsFolder)
{
    testutil::TempProgramFolder restore;
    setProgramFolder("");
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    // Backslashes turn into slashes and the trailing slash goes, so a later join puts exactly one
    // slash between folder and name.
    setProgramFolder("/tmp/prog\\sub/");
    EXPECT_EQ(ProgramFolder(), "/tmp/prog/sub");
}

TEST(Paths, AppPathJoinsBelowTheProgramFolder)
{
    testutil::TempProgramFolder folder;
    const QString root = folder.path();
    // A leading separator does not make the name absolute. A trailing one is kept after a name
    // ("stats\\" gives root/stats/), but a separator alone gives the bare root.
    const struct {
        const char *rel;
        QString expected;
    } cases[] = {
        {"data\\english.clt", root + "/data/english.clt"},
        {"\\data\\english.clt", root + "/data/english.clt"},
        {"/wavs/error.wav", root + "/wavs/error.wav"},
        {"config/.kvc", root + "/config/.kvc"},
        {"stats\\", root + "/stats/"},
        {"", root},
        {"\\", root},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppPath(c.rel), c.expected) << c.rel;
}

TEST(Paths, FindAssetFallsBackToACaseInsensitiveMatch)
{
    testutil::TempProgramFolder folder;
    const QString root = folder.path();
    folder.write("Wavs/error.WAV", "x");
    folder.write("wavs2/Exact.wav", "x");
    folder.write("skins/Default/Back.BMP", "x");

    EXPECT_EQ(FindAsset("wavs2\\Exact.wav"), root + "/wavs2/Exact.wav");
    EXPECT_EQ(FindAsset("wavs\\error.wav"), root + "/Wavs/error.WAV");
    EXPECT_EQ(FindAsset("WAVS/ERROR.wav"), root + "/Wavs/error.WAV");
    // Folders are matched without regard to case as well as the file: default finds Default, then
    // back.bmp finds Back.BMP inside it.
    EXPECT_EQ(FindAsset("skins\\default\\back.bmp"), root + "/skins/Default/Back.BMP");
    EXPECT_EQ(FindAsset("skins\\default"), root + "/skins/Default");
    // Nothing matches: the exact path, so the caller's error names it.
    EXPECT_EQ(FindAsset("wavs\\missing.wav"), root + "/wavs/missing.wav");
    EXPECT_EQ(FindAsset("nofolder\\error.wav"), root + "/nofolder/error.wav");
    EXPECT_EQ(FindAsset("wavs2\\exact.wav.bak"), root + "/wavs2/exact.wav.bak");
}

TEST(Paths, FindAssetPrefersTheExactName)
{
    testutil::TempProgramFolder folder;
    // The two names differ only in case, so this needs a case-sensitive file system.
    folder.write("wavs/Click.wav", "upper");
    folder.write("wavs/click.wav", "lower");
    EXPECT_EQ(FindAsset("wavs/click.wav"), folder.path() + "/wavs/click.wav");
    EXPECT_EQ(FindAsset("wavs/Click.wav"), folder.path() + "/wavs/Click.wav");
    // Neither file matches exactly, and which of the two is found is left open.
    const QString either = FindAsset("wavs/CLICK.wav");
    EXPECT_TRUE(either == folder.path() + "/wavs/click.wav" || either == folder.path() + "/wavs/Click.wav")
        << either.toStdString();
}

TEST(Paths, SafeComponentReturnsTheNameUnchangedOrRefusesIt)
{
    const QString accepted[] = {"Alice", "Bob Smith", "x.y", "...", " spaced ", "Élan €", "a;b=c", "名前", "-rf"};
    for (const QString &name : accepted) {
        const auto safe = SafeComponent(name);
        ASSERT_TRUE(safe.has_value()) << name.toStdString();
        EXPECT_EQ(*safe, name);
    }
    // Refused are the empty name, the two dot names, separators, wildcards, colons and control
    // characters. "..." is accepted above, since it is an ordinary name.
    const QString refused[] = {
        "", ".", "..", "a/b", "/", "a\\b", "\\", "..\\..\\x", "../x", "*", "a*", "a?", "c:", "C:x",
        QString("a") + QChar(0) + "b", "tab\there", "line\r\n", QString(QChar(0x1F)), QString(QChar(0x01)) + "x",
    };
    for (const QString &name : refused)
        EXPECT_FALSE(SafeComponent(name).has_value()) << name.toStdString();
}

TEST(Paths, PathExistsIsExact)
{
    testutil::TempProgramFolder folder;
    folder.write("data/english.clt", "x");
    EXPECT_TRUE(PathExists(AppPath("data/english.clt")));
    EXPECT_TRUE(PathExists(AppPath("data")));
    EXPECT_FALSE(PathExists(AppPath("data/ENGLISH.clt")));
    EXPECT_FALSE(PathExists(AppPath("data/*.clt")));
    EXPECT_FALSE(PathExists(AppPath("data/english.cl?")));
    EXPECT_FALSE(PathExists(AppPath("missing")));
    EXPECT_FALSE(PathExists(""));
}
