// The program as a user gets it: installed with `cmake --install` from this
// build into a prefix of its own, and packaged as a Debian package. The
// installed program runs for a user whose home is a temporary folder and
// never writes under the prefix; the desktop entries and metadata pass their
// validators; the package holds what the install lays out and nothing else.
#include "buildpaths.h"
#include "core/ini.h"
#include "platform/profile.h"
#include "platform/version.h"
#include "tests/support/practiceprocess.h"
#include "tests/support/testutil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

struct ProcessRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// Runs a program to its end (both outputs together), at most timeoutMs.
ProcessRun runToEnd(const QString &program, const QStringList &args, int timeoutMs,
             const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
             const QString &workingDirectory = QString())
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ProcessRun run;
    run.finished = process.waitForStarted(timeoutMs) && process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// `cmake --install <this build> --prefix <prefix>`.
::testing::AssertionResult installInto(const QString &prefix)
{
    const ProcessRun run = runToEnd(QStringLiteral(CORVANTH_CMAKE),
                             {QStringLiteral("--install"), QStringLiteral(CORVANTH_BUILD_DIR), QStringLiteral("--prefix"), prefix},
                             300000 * testutil::timeScale());
    if (!run.finished || run.exitCode != 0)
        return ::testing::AssertionFailure() << "cmake --install failed:\n" << run.output.toStdString();
    return ::testing::AssertionSuccess();
}

// Every entry below root, relative, with what a write would change: kind,
// permissions, size, time of the last change and the bytes' hash.
std::map<QString, QString> listing(const QString &root)
{
    std::map<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        QString what = QStringLiteral("%1 %2 %3")
                           .arg(info.isSymLink() ? QStringLiteral("link ") + info.symLinkTarget()
                                                 : info.isDir() ? QStringLiteral("dir") : QStringLiteral("file"))
                           .arg(int(info.permissions()), 0, 16)
                           .arg(info.lastModified().toMSecsSinceEpoch());
        if (info.isFile() && !info.isSymLink()) {
            QFile file(info.filePath());
            QCryptographicHash hash(QCryptographicHash::Sha256);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(&file);
            what += QStringLiteral(" %1 %2").arg(info.size()).arg(QString::fromLatin1(hash.result().toHex()));
        }
        entries[rel] = what;
    }
    return entries;
}

// Takes the write permission from everything below root, or gives it back
// to the owner. Root writes anyway; the listings compared are the real check.
void setWritable(const QString &root, bool writable)
{
    std::vector<QString> paths{root};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.push_back(it.next());
    const QFileDevice::Permissions write = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                           QFileDevice::WriteGroup | QFileDevice::WriteOther;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        QFile::setPermissions(path, writable ? info.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser
                                             : info.permissions() & ~write);
    }
}

// An installed prefix, writable again at the end so it can be removed.
class InstalledPrefix {
public:
    bool install() { return installInto(path()); }
    ~InstalledPrefix() { setWritable(path(), true); }
    QString path() const { return m_dir.path() + QStringLiteral("/prefix"); }
    QString file(const char *rel) const { return path() + QLatin1Char('/') + QLatin1String(rel); }

private:
    QTemporaryDir m_dir;
};


// The installed client started as a user whose home, data, configuration
// and cache folders are below home, offscreen, with the plug-in that
// presses its buttons (tests/program/driver); started from home, not from
// the prefix. Runs to its end.
ProcessRun startInstalledClient(const QString &prefix, const QString &home, const QStringList &args,
                                const QString &driver, const QStringList &driverSettings = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVANTH_PROGRAM_DIR"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CORVANTH_TEST_PLUGINS));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:") + driver);
    for (const QString &setting : driverSettings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    // The splash shows for seconds; a login goes through the practice server.
    return runToEnd(prefix + QStringLiteral("/bin/corvanth"), args, 120000 * testutil::timeScale(), env, home);
}

TEST(InstalledProgram, RunsOnTheUsersOwnFolderAndLogsInWithoutWritingUnderThePrefix)
{
    InstalledPrefix prefix;
    ASSERT_TRUE(prefix.install());
    ASSERT_TRUE(QFileInfo(prefix.file("bin/corvanth")).isExecutable());
    ASSERT_TRUE(QFileInfo(prefix.file("bin/corvanth-practiceserver")).isExecutable());
    setWritable(prefix.path(), false);
    const std::map<QString, QString> before = listing(prefix.path());

    testsupport::PracticeServerProcess server;
    ASSERT_TRUE(server.start(prefix.file("bin/corvanth-practiceserver"))) << server.said().toStdString();

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.path() + QStringLiteral("/data/corvanth");

    // The first start makes the user's program folder; Quit in the start
    // window. It runs with its own practice server (--practice), so that the
    // start window has a server list to load: with the service's default
    // address unreachable it would stop on a box.
    const ProcessRun first = startInstalledClient(prefix.path(), home.path(), {QStringLiteral("--practice")},
                                                  QStringLiteral("frmstart/Quit"));
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/settings.ini"))) << first.output.toStdString();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/skins/program.png")).isFile()) << "the shipped files are copied";

    // The user's settings point at the practice server, as the user would
    // set them; then a login reaches the lobby, and the main window's close
    // (View > Exit) ends the program.
    for (const char *key : {"ServiceWebServer", "ImageHost"})
        WriteIni(QStringLiteral("Settings"), QLatin1String(key), server.web(), folder + QStringLiteral("/settings.ini"));
    const ProcessRun second = startInstalledClient(prefix.path(), home.path(), {}, QStringLiteral("frmstart/Login"),
                                            {QStringLiteral("CORVANTH_DRIVER_LOGIN=installed1"),
                                             QStringLiteral("CORVANTH_DRIVER_LEAVE=frmchildchat:frmmain")});
    ASSERT_TRUE(second.finished) << second.output.toStdString();
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QLatin1String("corvanthdriver: servers Practice\n")))
        << "the start window lists the practice server's entry:\n" << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QLatin1String("corvanthdriver: shown frmchildchat")))
        << "the lobby never showed:\n" << second.output.toStdString();
    // The server's own account of it, read as it comes.
    EXPECT_TRUE(testutil::waitUntil([&] { return server.said().contains(QLatin1String("installed1 logged in")); },
                                    30000 * testutil::timeScale()))
        << server.said().toStdString();

    // Nothing under the prefix changed; what the program wrote is in the
    // user's folder: the local port of the login, the folders of a start.
    const std::map<QString, QString> after = listing(prefix.path());
    for (const auto &[path, what] : after) {
        const auto was = before.find(path);
        if (was == before.end())
            ADD_FAILURE() << "made under the prefix: " << path.toStdString();
        else if (was->second != what)
            ADD_FAILURE() << "changed under the prefix: " << path.toStdString();
    }
    for (const auto &[path, what] : before) {
        if (!after.count(path))
            ADD_FAILURE() << "removed under the prefix: " << path.toStdString();
    }
    EXPECT_FALSE(ReadIni(QStringLiteral("Proxy"), QStringLiteral("Port"), folder + QStringLiteral("/config/private.txt"))
                     .isEmpty());
    for (const char *made : {"msgs", "config", "logs", "stats"})
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QLatin1String(made)).isDir()) << made;
}

// Where a validator is not installed the test says which and is skipped.
QString validator(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

TEST(InstalledDesktopFiles, DesktopEntriesPassTheirValidator)
{
    const QString validate = validator("desktop-file-validate");
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    InstalledPrefix prefix;
    ASSERT_TRUE(prefix.install());
    for (const char *entry : {"share/applications/corvanth.desktop", "share/applications/corvanth-practice.desktop"}) {
        const ProcessRun run = runToEnd(validate, {prefix.file(entry)}, 60000);
        EXPECT_TRUE(run.finished && run.exitCode == 0 && run.output.trimmed().isEmpty())
            << entry << ":\n" << run.output.toStdString();
    }
}

TEST(InstalledDesktopFiles, MetadataPassesItsValidator)
{
    const QString validate = validator("appstreamcli");
    if (validate.isEmpty())
        GTEST_SKIP() << "appstreamcli is not installed (Debian: appstream)";
    InstalledPrefix prefix;
    ASSERT_TRUE(prefix.install());
    const ProcessRun run = runToEnd(validate, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                        prefix.file("share/metainfo/corvanth.metainfo.xml")}, 60000);
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
}

// What a menu entry names must be there: the program it runs on the bin/
// path, its icon at every size the theme asks for.
TEST(InstalledDesktopFiles, MenuEntriesRunInstalledProgramsWithTheInstalledIcon)
{
    InstalledPrefix prefix;
    ASSERT_TRUE(prefix.install());
    struct Entry {
        const char *file;
        const char *exec;
    };
    for (const Entry &entry : {Entry{"share/applications/corvanth.desktop", "corvanth"},
                               Entry{"share/applications/corvanth-practice.desktop", "corvanth --practice"}}) {
        QFile file(prefix.file(entry.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.file;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QStringLiteral("Exec=") + QLatin1String(entry.exec))) << entry.file;
        EXPECT_TRUE(lines.contains(QStringLiteral("Icon=corvanth"))) << entry.file;
        const QString program = QString::fromLatin1(entry.exec).section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(QFileInfo(prefix.path() + QStringLiteral("/bin/") + program).isExecutable()) << entry.file;
    }
    for (const int size : {48, 128, 256}) {
        const QImage icon(prefix.path() + QStringLiteral("/share/icons/hicolor/%1x%1/apps/corvanth.png").arg(size));
        ASSERT_EQ(icon.size(), QSize(size, size));
        // Drawn at this size: opaque in the middle, see-through in a corner
        // (the tile's rounded edge).
        EXPECT_EQ(icon.pixelColor(size / 2, size / 2).alpha(), 255) << size;
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0) << size;
    }
}

// The files of a package, from `dpkg-deb -c`, relative to the root ("usr/bin/corvanth").
std::set<QString> packageFiles(const QString &deb, QString *listed)
{
    const ProcessRun run = runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb}, 60000);
    *listed = run.output;
    std::set<QString> files;
    for (const QString &line : run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('d')))
            continue;
        // "-rw-r--r-- root/root 1234 2026-12-17 05:00 ./usr/share/..."
        // or for a link "lrwxrwxrwx ... ./usr/games/corvanth -> ../bin/corvanth"
        const qsizetype at = line.indexOf(QLatin1String(" ./"));
        if (at >= 0)
            files.insert(line.mid(at + 3).section(QLatin1String(" -> "), 0, 0));
    }
    return files;
}

std::set<QString> filesBelow(const QString &root, const QString &under)
{
    std::set<QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(under + QDir(root).relativeFilePath(it.next()));
    return files;
}

TEST(Package, HoldsTheInstalledFilesAndNothingFromTheBuildTreeBeside)
{
    // The package is made from a plain build; a sanitizer build's programs
    // are never shipped, and packing them only costs time.
    if (testutil::timeScale() > 1)
        GTEST_SKIP() << "a sanitizer build is not packaged";
    for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
        if (validator(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed (Debian: dpkg-dev)";
    }
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const ProcessRun cpack = runToEnd(QStringLiteral(CORVANTH_CPACK),
                               {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                QStringLiteral(CORVANTH_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path()},
                               600000 * testutil::timeScale());
    ASSERT_TRUE(cpack.finished && cpack.exitCode == 0) << cpack.output.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("corvanth_*_amd64.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << cpack.output.toStdString();
    const QString deb = out.path() + QLatin1Char('/') + debs.first();

    QString listed;
    const std::set<QString> files = packageFiles(deb, &listed);
    // The package holds exactly what the install lays out, at /usr.
    InstalledPrefix prefix;
    ASSERT_TRUE(prefix.install());
    const std::set<QString> installed = filesBelow(prefix.path(), QStringLiteral("usr/"));
    for (const QString &file : files) {
        if (!installed.count(file))
            ADD_FAILURE() << "in the package, not installed: " << file.toStdString();
    }
    for (const QString &file : installed) {
        if (!files.count(file))
            ADD_FAILURE() << "installed, not in the package: " << file.toStdString();
    }
    for (const char *file : {"usr/bin/corvanth", "usr/bin/corvanth-practiceserver", "usr/lib/corvanth/libcorvanthaudio.so",
                             "usr/share/corvanth/settings.ini", "usr/share/corvanth/key.ini",
                             "usr/share/corvanth/color.ini", "usr/share/corvanth/skins/program.png",
                             "usr/share/applications/corvanth.desktop", "usr/share/applications/corvanth-practice.desktop",
                             "usr/share/icons/hicolor/48x48/apps/corvanth.png",
                             "usr/share/icons/hicolor/128x128/apps/corvanth.png",
                             "usr/share/icons/hicolor/256x256/apps/corvanth.png",
                             "usr/share/metainfo/corvanth.metainfo.xml", "usr/share/doc/corvanth/copyright",
                             "usr/share/doc/corvanth/changelog.gz", "usr/share/man/man6/corvanth.6.gz"})
        EXPECT_TRUE(files.count(QLatin1String(file))) << "missing: " << file << "\n" << listed.toStdString();

    // The shipped files are the program folder's layout: each of them is in
    // the build's program folder too, and nothing of the build tree (the
    // program itself, its module, the build's own files) ships among them.
    const QString built = testutil::builtProgramFolder();
    for (const QString &file : files) {
        if (!file.startsWith(QLatin1String("usr/share/corvanth/")))
            continue;
        const QString rel = file.mid(int(qstrlen("usr/share/corvanth/")));
        EXPECT_FALSE(rel == QLatin1String("corvanth") || rel.endsWith(QLatin1String(".so")) ||
                     rel.contains(QLatin1String("CMake")) || rel.endsWith(QLatin1String(".stamp")))
            << rel.toStdString();
        if (!built.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(built + QLatin1Char('/') + rel)) << "not in the program folder: " << rel.toStdString();
        }
    }

    // Its fields: the libraries' packages computed, the music and Wayland
    // support recommended.
    const ProcessRun fields = runToEnd(QStringLiteral("dpkg-deb"),
                                {QStringLiteral("-f"), deb, QStringLiteral("Depends"), QStringLiteral("Recommends"),
                                 QStringLiteral("Section")}, 60000);
    EXPECT_TRUE(fields.output.contains(QLatin1String("libqt6widgets6"))) << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains(QLatin1String("libqt6multimedia6"))) << fields.output.toStdString();
    for (const char *recommended : {"gstreamer1.0-plugins-good", "timgm6mb-soundfont", "qt6-wayland"})
        EXPECT_TRUE(fields.output.contains(QLatin1String(recommended))) << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains(QLatin1String("Section: games"))) << fields.output.toStdString();

    // One version throughout: the package's, the shipped settings', the
    // manual page's and the metadata's release are the project's.
    EXPECT_EQ(debs.first(), QStringLiteral("corvanth_" CORVANTH_PROJECT_VERSION "_amd64.deb"));
    const ProcessRun version = runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Version")}, 60000);
    EXPECT_EQ(version.output.trimmed(), QStringLiteral(CORVANTH_PROJECT_VERSION));
    const QString usr = prefix.path() + QStringLiteral("/share/");
    EXPECT_EQ(platform::GetPrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Version"), QString(),
                                                usr + QStringLiteral("corvanth/settings.ini")),
              platform::BuiltVersion());
    QFile metainfo(usr + QStringLiteral("metainfo/corvanth.metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(metainfo.readAll().contains("<release version=\"" CORVANTH_PROJECT_VERSION "\""));
    const ProcessRun man = runToEnd(QStringLiteral("gzip"), {QStringLiteral("-dc"), usr + QStringLiteral("man/man6/corvanth.6.gz")}, 60000);
    EXPECT_TRUE(man.output.contains(QLatin1String("\"Corvanth " CORVANTH_PROJECT_VERSION "\""))) << man.output.toStdString();
    EXPECT_TRUE(man.output.contains(QLatin1String("\\-\\-version"))) << man.output.toStdString();

    // Debian's package checker, where installed, finds no error.
    if (const QString lintian = validator("lintian"); !lintian.isEmpty()) {
        const ProcessRun check = runToEnd(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error"), deb},
                                   600000 * testutil::timeScale());
        EXPECT_TRUE(check.finished && check.exitCode == 0) << check.output.toStdString();
    } else {
        std::cout << "lintian is not installed: the package was not checked by it\n";
    }
}

}  // namespace
