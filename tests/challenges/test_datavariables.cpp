// The server's variables as the economy reads them back: from data.ini in
// the program folder, at every call, and empty when nothing was stored.
#include "challenges/datavariables.h"

#include "core/corewords.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "tests/core/frmcon_fixture.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReadDataVariable, ReadsTheKeyOfTheVariablesSectionInTheProgramFolder)
{
    struct Row {
        const char *name;
        const char *file;  // data.ini's bytes; nullptr: no file
        const char *key;
        const char *value;
    };
    const Row rows[] = {
        {"no file", nullptr, "SP-GP", ""},
        {"the key", "[Variables]\r\nSP-GP=12.5\r\n", "SP-GP", "12.5"},
        {"names in any case", "[VARIABLES]\r\nsp-gp=40\r\n", "SP-GP", "40"},
        {"another key", "[Variables]\r\nSP-GP=12.5\r\nGP-SP=3\r\n", "GP-SP", "3"},
        {"a missing key", "[Variables]\r\nSP-GP=12.5\r\n", "GP-SP", ""},
        {"the key in another section", "[Settings]\r\nSP-GP=12.5\r\n", "SP-GP", ""},
        {"an empty value", "[Variables]\r\nSP-GP=\r\n", "SP-GP", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        testutil::TempProgramFolder folder;
        if (row.file)
            folder.write("data.ini", row.file);
        EXPECT_EQ(ReadDataVariable(row.key), row.value);
    }
}

TEST(ReadDataVariable, IsTheProgramFoldersFileNotTheWorkingFolders)
{
    testutil::TempProgramFolder folder;
    QTemporaryDir elsewhere;
    struct WorkingFolder {
        explicit WorkingFolder(const QString &path) { QDir::setCurrent(path); }
        ~WorkingFolder() { QDir::setCurrent(before); }
        const QString before = QDir::currentPath();
    } working(elsewhere.path());
    QFile stray(elsewhere.filePath("data.ini"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("[Variables]\r\nSP-GP=99\r\n");
    stray.close();
    EXPECT_EQ(ReadDataVariable("SP-GP"), "");
    folder.write("data.ini", "[Variables]\r\nSP-GP=5\r\n");
    EXPECT_EQ(ReadDataVariable("SP-GP"), "5");
}

// The login's VARIABLES line stores the value; every read sees the latest
// line, since nothing is kept between calls.
TEST(ReadDataVariable, SeesWhatEachVariablesLineStored)
{
    testutil::TempProgramFolder folder;
    frmcontest::WriteSkins(folder);
    frmCon &con = Forms::get<frmCon>();
    EXPECT_EQ(ReadDataVariable("SP-GP"), "");
    core::variables(con, "VARIABLES 10");
    EXPECT_EQ(ReadDataVariable("SP-GP"), "10");
    core::variables(con, "VARIABLES 25");
    EXPECT_EQ(ReadDataVariable("SP-GP"), "25");
    Forms::unload<frmCon>();
}
