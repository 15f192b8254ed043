// The program folder of a build, of a copied folder and of an installed
// program, and the user's own folder of an installed program: made at the
// first start, brought up to date by an upgrade that keeps the user's files.
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/userfolder.h"

#include "tests/support/testutil.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using platform::ProgramFolderChoice;

namespace {

void writeFile(const QString &path, const QByteArray &bytes, qint64 mtimeSecs = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    f.close();
    // Times set apart from the clock: a file changed in the same millisecond
    // as it was copied still counts as changed.
    if (mtimeSecs != 0) {
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(mtimeSecs), QFileDevice::FileModificationTime));
    }
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below folder with its size and time: what "nothing changed" compares.
QMap<QString, QString> listing(const QString &folder)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(folder).relativeFilePath(it.filePath()),
                     QStringLiteral("%1 %2")
                           .arg(it.fileInfo().size())
                           .arg(it.fileInfo().lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

QString setting(const QString &folder, const char *key)
{
    return platform::GetPrivateProfileString("Settings", key, "<none>", folder + "/settings.ini");
}

// Shipped files as an install lays them out below share/corvanth.
void shipFiles(const QString &shipped, qint64 time)
{
    writeFile(shipped + "/settings.ini",
              "[Settings]\r\nServiceWebServer=http://127.0.0.1:6061\r\nVersion=1.0.0\r\nSendShift=5\r\n", time);
    writeFile(shipped + "/skins/frmstart.bmp", "old skin", time);
    writeFile(shipped + "/wavs/error.wav", "old sound", time);
    writeFile(shipped + "/plylist1.sop", "shipped scores 1", time);
    writeFile(shipped + "/key.ini", "[Keys]\r\n", time);
    QDir().mkpath(shipped + "/config");  // shipped empty: the options are written there
}

}  // namespace

TEST(UserFolder, TheProgramFolderIsChosenFromWhereTheExecutableIsAndWhatCanBeWritten)
{
    QTemporaryDir root;
    const QString r = root.path();
    // build/corvanth: the build's program folder; copy/: a folder copied by hand.
    writeFile(r + "/build/corvanth/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/build/corvanth/skins");
    writeFile(r + "/copy/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/copy/skins");
    // usr/: installed, the executable in bin/, the shipped files in share/corvanth.
    QDir().mkpath(r + "/usr/bin");
    writeFile(r + "/usr/share/corvanth/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/usr/share/corvanth/skins");
    // opt/corvanth: a copied folder that is read-only, with no install beside.
    writeFile(r + "/opt/corvanth/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/opt/corvanth/skins");
    // inst/: an install whose bin/ holds the shipped files too, read-only.
    writeFile(r + "/inst/bin/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/inst/bin/skins");
    writeFile(r + "/inst/share/corvanth/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/inst/share/corvanth/skins");
    // bare/: an executable alone.
    QDir().mkpath(r + "/bare");

    const QSet<QString> readOnly = {r + "/usr/bin", r + "/opt/corvanth", r + "/inst/bin", r + "/ro"};
    const auto canWrite = [&](const QString &folder) { return !readOnly.contains(folder); };
    const QString home = r + "/home/.local/share";
    QDir().mkpath(r + "/ro");

    const struct {
        QString exeDir;
        ProgramFolderChoice::Kind kind;
        QString folder;
        QString shipped;
    } cases[] = {
        {r + "/build/corvanth", ProgramFolderChoice::Beside, r + "/build/corvanth", ""},
        {r + "/build/corvanth/", ProgramFolderChoice::Beside, r + "/build/corvanth", ""},
        {r + "/copy", ProgramFolderChoice::Beside, r + "/copy", ""},
        {r + "/usr/bin", ProgramFolderChoice::Installed, home + "/corvanth", r + "/usr/share/corvanth"},
        {r + "/inst/bin", ProgramFolderChoice::Installed, home + "/corvanth", r + "/inst/share/corvanth"},
        {r + "/opt/corvanth", ProgramFolderChoice::Unwritable, r + "/opt/corvanth", ""},
        {r + "/bare", ProgramFolderChoice::Beside, r + "/bare", ""},
        {r + "/ro", ProgramFolderChoice::Unwritable, r + "/ro", ""},
    };
    for (const auto &c : cases) {
        const ProgramFolderChoice choice = platform::ChooseProgramFolder(c.exeDir, home, canWrite);
        EXPECT_EQ(choice.kind, c.kind) << c.exeDir.toStdString();
        EXPECT_EQ(choice.folder, c.folder) << c.exeDir.toStdString();
        EXPECT_EQ(choice.shipped, c.shipped) << c.exeDir.toStdString();
    }

    // Installed with the prefix ~/.local: the shipped files are in the
    // user's data folder already, and are worked on there, never copied
    // onto themselves.
    const ProgramFolderChoice own = platform::ChooseProgramFolder(r + "/usr/bin", r + "/usr/share/", canWrite);
    EXPECT_EQ(own.kind, ProgramFolderChoice::Beside);
    EXPECT_EQ(own.folder, r + "/usr/share/corvanth");
}

TEST(UserFolder, TheShippedSettingsAreTheInstallsOrElseTheProgramFoldersOwn)
{
    QTemporaryDir root;
    const QString r = root.path();
    writeFile(r + "/build/corvanth/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/build/corvanth/skins");
    QDir().mkpath(r + "/usr/bin");
    writeFile(r + "/usr/share/corvanth/settings.ini", "[Settings]\r\n");
    QDir().mkpath(r + "/usr/share/corvanth/skins");

    // Not the user's copy in the data folder, which the user may have edited.
    EXPECT_EQ(platform::ShippedSettingsFile(r + "/usr/bin"), r + "/usr/share/corvanth/settings.ini");
    EXPECT_EQ(platform::ShippedSettingsFile(r + "/build/corvanth"), r + "/build/corvanth/settings.ini");
}

TEST(UserFolder, AFolderCountsAsWritableOnlyWhenAFileCanBeMadeInIt)
{
    QTemporaryDir root;
    EXPECT_TRUE(platform::CanWriteFolder(root.path()));
    EXPECT_TRUE(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "the probe is left behind";
    writeFile(root.path() + "/file", "x");
    EXPECT_FALSE(platform::CanWriteFolder(root.path() + "/file"));
    EXPECT_FALSE(platform::CanWriteFolder(root.path() + "/missing"));
    if (::geteuid() != 0) {  // root writes whatever the permission bits say
        QDir().mkpath(root.path() + "/ro");
        QFile::setPermissions(root.path() + "/ro", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(platform::CanWriteFolder(root.path() + "/ro"));
        QFile::setPermissions(root.path() + "/ro",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST(UserFolder, TheFirstStartMakesTheUsersFolderFromTheShippedFilesAndWritesNothingBesideThem)
{
    QTemporaryDir root;
    const QString shipped = root.path() + "/usr/share/corvanth";
    const QString user = root.path() + "/home/.local/share/corvanth";
    shipFiles(shipped, 1700000000);
    const auto before = listing(shipped);

    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");

    for (const char *file : {"settings.ini", "skins/frmstart.bmp", "wavs/error.wav", "plylist1.sop", "key.ini"})
        EXPECT_EQ(readFile(user + "/" + file), readFile(shipped + "/" + file)) << file;
    EXPECT_TRUE(QFileInfo(user + "/config").isDir());
    EXPECT_EQ(listing(shipped), before);
    // The program writes there as in any program folder.
    EXPECT_TRUE(platform::CanWriteFolder(user + "/config"));
}

TEST(UserFolder, AnUpgradeUsesTheNewlyShippedFilesAndKeepsTheUsersOwn)
{
    QTemporaryDir root;
    const QString shipped = root.path() + "/usr/share/corvanth";
    const QString user = root.path() + "/home/.local/share/corvanth";
    shipFiles(shipped, 1700000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");

    // The user plays: options, logs and high scores written, the server
    // setting changed, a sound replaced by one of the user's own.
    writeFile(user + "/config/alice.kvc", "[Options]\r\nSound=0\r\n");
    writeFile(user + "/logs/alice.log", "chat");
    writeFile(user + "/plylist1.sop", "alice 9000", 1700000500);
    writeFile(user + "/wavs/error.wav", "my own sound", 1700000500);
    ASSERT_TRUE(platform::WritePrivateProfileString("Settings", "ServiceWebServer", "http://games.example:80",
                                                    user + "/settings.ini"));
    // A start with the same shipped files leaves everything as the user left it.
    const auto played = listing(user);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");
    EXPECT_EQ(listing(user), played);

    // The upgrade: a new skin, new high scores shipped, a new sound, a new
    // version in the settings with a key more, and a file that is new.
    writeFile(shipped + "/skins/frmstart.bmp", "new skin", 1710000000);
    writeFile(shipped + "/plylist1.sop", "shipped scores 2", 1710000000);
    writeFile(shipped + "/wavs/error.wav", "new sound", 1710000000);
    writeFile(shipped + "/settings.ini",
              "[Settings]\r\nServiceWebServer=http://127.0.0.1:6061\r\nVersion=1.1.0\r\nSendShift=5\r\n"
              "DeckSite=decks.example\r\n",
              1710000000);
    writeFile(shipped + "/decks/new.db", "deck", 1710000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");

    EXPECT_EQ(readFile(user + "/skins/frmstart.bmp"), "new skin");
    EXPECT_EQ(readFile(user + "/decks/new.db"), "deck");
    EXPECT_EQ(readFile(user + "/key.ini"), "[Keys]\r\n");
    EXPECT_EQ(readFile(user + "/plylist1.sop"), "alice 9000");
    EXPECT_EQ(readFile(user + "/wavs/error.wav"), "my own sound");
    EXPECT_EQ(readFile(user + "/config/alice.kvc"), "[Options]\r\nSound=0\r\n");
    EXPECT_EQ(readFile(user + "/logs/alice.log"), "chat");
    EXPECT_EQ(setting(user, "ServiceWebServer"), "http://games.example:80");
    EXPECT_EQ(setting(user, "Version"), "1.1.0");
    EXPECT_EQ(setting(user, "DeckSite"), "decks.example");
    EXPECT_EQ(setting(user, "SendShift"), "5");

    // The next upgrade still knows the settings and the scores as the user's;
    // a version written by hand does not hold the program back.
    ASSERT_TRUE(platform::WritePrivateProfileString("Settings", "Version", "0.9.0", user + "/settings.ini"));
    writeFile(shipped + "/settings.ini",
              "[Settings]\r\nServiceWebServer=http://127.0.0.1:6061\r\nVersion=1.2.0\r\nSendShift=5\r\n"
              "DeckSite=decks.example\r\n",
              1720000000);
    writeFile(shipped + "/plylist1.sop", "shipped scores 3", 1720000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");
    EXPECT_EQ(setting(user, "ServiceWebServer"), "http://games.example:80");
    EXPECT_EQ(setting(user, "Version"), "1.2.0");
    EXPECT_EQ(readFile(user + "/plylist1.sop"), "alice 9000");
}

TEST(UserFolder, AShippedFileTheUserDeletedComesBackWithTheNextUpgradeOfIt)
{
    QTemporaryDir root;
    const QString shipped = root.path() + "/share/corvanth";
    const QString user = root.path() + "/data/corvanth";
    shipFiles(shipped, 1700000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");
    ASSERT_TRUE(QFile::remove(user + "/skins/frmstart.bmp"));
    writeFile(shipped + "/skins/frmstart.bmp", "new skin", 1710000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");
    EXPECT_EQ(readFile(user + "/skins/frmstart.bmp"), "new skin");
}

TEST(UserFolder, WithTheRecordLostTheCopiesStillAsShippedAreUpgradedAndTheUsersOwnKept)
{
    QTemporaryDir root;
    const QString shipped = root.path() + "/share/corvanth";
    const QString user = root.path() + "/data/corvanth";
    shipFiles(shipped, 1700000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");
    writeFile(user + "/plylist1.sop", "alice 9000", 1700000500);
    ASSERT_TRUE(QFile::remove(user + "/.shipped-files"));

    writeFile(shipped + "/skins/frmstart.bmp", "new skin", 1710000000);
    writeFile(shipped + "/plylist1.sop", "shipped scores 2", 1710000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");
    EXPECT_EQ(readFile(user + "/skins/frmstart.bmp"), "old skin") << "not known to be as shipped: kept";
    EXPECT_EQ(readFile(user + "/plylist1.sop"), "alice 9000");

    // The copies found as shipped are recorded again: their next upgrade
    // reaches the user.
    writeFile(shipped + "/wavs/error.wav", "new sound", 1720000000);
    ASSERT_EQ(platform::UpdateUserFolder(shipped, user), "");
    EXPECT_EQ(readFile(user + "/wavs/error.wav"), "new sound");
    EXPECT_EQ(readFile(user + "/plylist1.sop"), "alice 9000");
}

TEST(UserFolder, AUserFolderThatCannotBeMadeIsNamed)
{
    QTemporaryDir root;
    const QString shipped = root.path() + "/usr/share/corvanth";
    shipFiles(shipped, 1700000000);
    // The data folder is a file: nothing can be made below it.
    writeFile(root.path() + "/data", "not a folder");
    EXPECT_EQ(platform::UpdateUserFolder(shipped, root.path() + "/data/corvanth"), root.path() + "/data/corvanth");

    // The whole start: an installed layout whose user folder cannot be made
    // names that folder and sets no program folder.
    testutil::TempProgramFolder keep;
    const QString programFolder = platform::ProgramFolder();
    QDir().mkpath(root.path() + "/usr/bin");
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + "/data"));
    EXPECT_EQ(platform::SetUpProgramFolder(root.path() + "/usr/bin"), root.path() + "/data/corvanth");
    EXPECT_EQ(platform::ProgramFolder(), programFolder);
    // With a data folder that can be made, the user's folder is the program folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + "/xdg"));
    EXPECT_EQ(platform::SetUpProgramFolder(root.path() + "/usr/bin"), "");
    EXPECT_EQ(platform::ProgramFolder(), root.path() + "/xdg/corvanth");
    EXPECT_EQ(platform::AppPath("skins/frmstart.bmp"), root.path() + "/xdg/corvanth/skins/frmstart.bmp");
    if (xdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
}
