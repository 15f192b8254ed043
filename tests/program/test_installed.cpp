// The real program as the build made it, laid out as an install lays it out
// (bin/, lib/corvanth/, share/corvanth/ below a prefix that the program may
// not write), started offscreen by a user whose home is a temporary folder:
// it works in the user's own folder, "--practice" serves the address the
// shipped settings name (another user's plain start finds it there), brings
// the practice server with it and takes it away again, or uses the one
// already there and leaves it, one copy runs per user, and a user's folder
// that cannot be made is named in a box, not a program error.
#include "buildpaths.h"
#include "platform/inet.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <memory>

namespace {

// An install below prefix from the build: the program, the practice server
// and the audio module linked (nothing writes them), the shipped files copied,
// their web addresses at webPort instead of 6061, so that tests running side
// by side each have a practice address of their own.
bool install(const QString &built, const QString &prefix, quint16 webPort)
{
    const QString server = QDir::cleanPath(built + QStringLiteral("/../tools/practiceserver"));
    if (!testutil::linkOrCopy(built + QStringLiteral("/corvanth"), prefix + QStringLiteral("/bin/corvanth")) ||
        !testutil::linkOrCopy(server, prefix + QStringLiteral("/bin/corvanth-practiceserver")) ||
        !testutil::linkOrCopy(built + QStringLiteral("/libcorvanthaudio.so"),
                              prefix + QStringLiteral("/lib/corvanth/libcorvanthaudio.so")))
        return false;
    const QString share = prefix + QStringLiteral("/share/corvanth");
    QDir().mkpath(share);
    for (const QFileInfo &entry : QDir(built).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString to = share + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            testutil::copyTree(entry.filePath(), to);
        else if (entry.fileName() != QLatin1String("corvanth") && entry.suffix() != QLatin1String("so"))
            QFile::copy(entry.filePath(), to);
    }
    QFile settings(share + QStringLiteral("/settings.ini"));
    if (!settings.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = settings.readAll();
    settings.close();
    if (!text.contains("127.0.0.1:6061"))
        return false;
    text.replace("127.0.0.1:6061", "127.0.0.1:" + QByteArray::number(webPort));
    return settings.open(QIODevice::WriteOnly | QIODevice::Truncate) && settings.write(text) == text.size();
}

// Every entry below folder with its size and time.
QMap<QString, QString> listing(const QString &folder)
{
    QMap<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries.insert(QDir(folder).relativeFilePath(it.filePath()),
                       QStringLiteral("%1 %2")
                           .arg(it.fileInfo().size())
                           .arg(it.fileInfo().lastModified().toMSecsSinceEpoch()));
    }
    return entries;
}

// Read-only for everyone (root writes all the same: the listing is compared too).
void setWritable(const QString &folder, bool writable)
{
    const auto mode = [&](const QFileInfo &info) {
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (info.isDir() || info.isExecutable())
            p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        if (writable)
            p |= QFileDevice::WriteOwner;
        return p;
    };
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList all{folder};
    while (it.hasNext())
        all << it.next();
    for (const QString &path : all) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            QFile::setPermissions(path, mode(info));
    }
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The processes running the practice server installed below prefix.
QList<qint64> practiceServers(const QString &prefix)
{
    const QString program = QFileInfo(prefix + QStringLiteral("/bin/corvanth-practiceserver")).canonicalFilePath();
    QList<qint64> pids;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == program)
            pids << pid;
    }
    return pids;
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString built = testutil::builtProgramFolder();
        if (built.isEmpty() || !QFileInfo(built + QStringLiteral("/corvanth")).isExecutable() ||
            !QFileInfo(built + QStringLiteral("/../tools/practiceserver")).isExecutable())
            GTEST_SKIP() << "no program or practice server built";
        ASSERT_TRUE(m_root.isValid());
        m_prefix = m_root.path() + QStringLiteral("/usr");
        m_home = m_root.path() + QStringLiteral("/home/alice");
        m_web = testutil::FreePortPair();
        ASSERT_NE(m_web, 0);
        ASSERT_TRUE(install(built, m_prefix, m_web));
        ASSERT_TRUE(QDir().mkpath(m_home));
        setWritable(m_prefix, false);
        m_installed = listing(m_prefix);
    }

    void TearDown() override
    {
        for (auto &p : m_programs) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
        if (!m_prefix.isEmpty())
            setWritable(m_prefix, true);
    }

    QString userFolder() const { return m_home + QStringLiteral("/.local/share/corvanth"); }
    // The home of a second user of this computer.
    QString otherHome() const { return m_root.path() + QStringLiteral("/home/bob"); }
    // The line the practice server prints at its start, at the install's
    // shipped address.
    QByteArray usualAddressLine() const
    {
        return QStringLiteral("Practice server: game port %1, web http://127.0.0.1:%2\n")
            .arg(m_web - 1)
            .arg(m_web)
            .toLatin1();
    }

    // Starts the installed program; driver names the window and button the
    // test plug-in clicks ("" for none). home is the user's (alice's when
    // empty).
    QProcess &start(const QStringList &arguments, const QString &driver,
                    const QMap<QString, QString> &extraEnv = {}, const QString &home = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.isEmpty() ? m_home : home);
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("CORVANTH_PROGRAM_DIR"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!driver.isEmpty()) {
            env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CORVANTH_TEST_PLUGINS));
            env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:") + driver);
            env.insert(QStringLiteral("CORVANTH_DRIVER_SHOW_TEXT"), QStringLiteral("1"));
        }
        for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
            env.insert(it.key(), it.value());
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(home.isEmpty() ? m_home : home);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(m_prefix + QStringLiteral("/bin/corvanth"), arguments);
        m_programs.push_back(std::move(process));
        return *m_programs.back();
    }

    // Waits for the program to end; what it said.
    QByteArray finish(QProcess &p, int ms)
    {
        QByteArray said;
        testutil::waitUntil(
            [&] {
                said += p.readAll();
                return p.state() == QProcess::NotRunning;
            },
            ms * testutil::timeScale());
        said += p.readAll();
        return said;
    }

    QTemporaryDir m_root;
    QString m_prefix;
    QString m_home;
    quint16 m_web = 0;  // the shipped web port; the game port is the one below
    QMap<QString, QString> m_installed;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

}  // namespace

TEST_F(Installed, PracticeStartListsThePracticeServerWritesOnlyInTheUsersFolderAndEndsTheServerWithIt)
{
    QProcess &program = start({QStringLiteral("--practice")}, QStringLiteral("frmstart/Quit"));
    const QByteArray said = finish(program, 120000);
    ASSERT_EQ(program.state(), QProcess::NotRunning) << said.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    // The start window listed the practice server: its list came from there.
    EXPECT_TRUE(said.contains("Practice server: game port")) << said.toStdString();
    EXPECT_TRUE(said.contains("corvanthdriver: text: Practice\n")) << said.toStdString();
    EXPECT_FALSE(said.contains("program error")) << said.toStdString();
    EXPECT_TRUE(testutil::waitUntil([&] { return practiceServers(m_prefix).isEmpty(); }, 10000 * testutil::timeScale()))
        << "the practice server outlived the program";

    // Nothing below the prefix changed; the user's folder holds the shipped
    // files and what the program wrote, settings.ini as shipped.
    EXPECT_EQ(listing(m_prefix), m_installed);
    const QString share = m_prefix + QStringLiteral("/share/corvanth");
    for (const char *file : {"settings.ini", "skins/server.jpg", "key.ini"})
        EXPECT_EQ(readFile(userFolder() + QLatin1Char('/') + QLatin1String(file)),
                  readFile(share + QLatin1Char('/') + QLatin1String(file)))
            << file;
    for (const char *folder : {"config", "logs", "msgs", "stats", "data"})
        EXPECT_TRUE(QFileInfo(userFolder() + QLatin1Char('/') + QLatin1String(folder)).isDir()) << folder;
    EXPECT_TRUE(QFileInfo::exists(userFolder() + QStringLiteral("/config/private.txt")));
}

TEST_F(Installed, PracticeStartServesTheShippedAddressWhereAnotherUsersPlainStartFindsIt)
{
    QProcess &first = start({QStringLiteral("--practice")}, QString());
    QByteArray said;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            said += first.readAll();
            return said.contains(usualAddressLine()) || first.state() == QProcess::NotRunning;
        },
        120000 * testutil::timeScale()))
        << said.toStdString();
    ASSERT_TRUE(said.contains(usualAddressLine())) << said.toStdString();
    EXPECT_EQ(practiceServers(m_prefix).size(), 1);

    // Another user, with the settings as shipped and no --practice.
    ASSERT_TRUE(QDir().mkpath(otherHome()));
    QProcess &second = start({}, QStringLiteral("frmstart/Quit"), {}, otherHome());
    const QByteArray secondSaid = finish(second, 120000);
    ASSERT_EQ(second.state(), QProcess::NotRunning) << secondSaid.toStdString();
    EXPECT_EQ(second.exitCode(), 0) << secondSaid.toStdString();
    EXPECT_TRUE(secondSaid.contains("corvanthdriver: text: Practice\n")) << secondSaid.toStdString();
    EXPECT_FALSE(secondSaid.contains("program error")) << secondSaid.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(Installed, PracticeStartUsesThePracticeServerAlreadyAtTheShippedAddressAndLeavesItRunning)
{
    // Started by hand (or by another user's practice run): not this install's.
    QProcess hand;
    hand.setProcessChannelMode(QProcess::MergedChannels);
    hand.start(QDir::cleanPath(testutil::builtProgramFolder() + QStringLiteral("/../tools/practiceserver")),
               {QStringLiteral("--game-port"), QString::number(m_web - 1), QStringLiteral("--http-port"),
                QString::number(m_web)});
    QByteArray handSaid;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            handSaid += hand.readAll();
            return handSaid.contains(usualAddressLine()) || hand.state() == QProcess::NotRunning;
        },
        60000 * testutil::timeScale()))
        << handSaid.toStdString();
    ASSERT_TRUE(handSaid.contains(usualAddressLine())) << handSaid.toStdString();

    QProcess &program = start({QStringLiteral("--practice")}, QStringLiteral("frmstart/Quit"));
    const QByteArray said = finish(program, 120000);
    ASSERT_EQ(program.state(), QProcess::NotRunning) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Practice server already running: game port %1, web http://127.0.0.1:%2;")
                                  .arg(m_web - 1)
                                  .arg(m_web)
                                  .toLatin1()))
        << said.toStdString();
    EXPECT_FALSE(said.contains("Practice server: game port")) << said.toStdString();
    EXPECT_TRUE(said.contains("corvanthdriver: text: Practice\n")) << said.toStdString();
    EXPECT_FALSE(said.contains("program error")) << said.toStdString();

    // The server is still there, and still serves its list.
    EXPECT_EQ(hand.state(), QProcess::Running);
    const platform::HttpResult list =
        platform::HttpGet(QStringLiteral("http://127.0.0.1:%1/serverfiles/login_data.php").arg(m_web),
                          30000 * testutil::timeScale());
    EXPECT_TRUE(list.ok && list.body.contains("Practice")) << list.error.toStdString();
    hand.kill();
    hand.waitForFinished(10000);
}

TEST_F(Installed, PracticeStartTakesFreePortsWhenTheShippedAddressIsHeldAndTheStartWindowNamesThem)
{
    // Something else at the shipped web port: a web server with no server list.
    testsupport::HttpServer other;
    ASSERT_TRUE(other.listen(m_web));

    QProcess &program = start({QStringLiteral("--practice")}, QStringLiteral("frmstart/Quit"));
    const QByteArray said = finish(program, 120000);
    ASSERT_EQ(program.state(), QProcess::NotRunning) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    const QRegularExpressionMatch started =
        QRegularExpression(QStringLiteral(R"(Practice server: game port (\d+), web (http://127\.0\.0\.1:(\d+))\n)"))
            .match(QString::fromLatin1(said));
    ASSERT_TRUE(started.hasMatch()) << said.toStdString();
    EXPECT_NE(started.captured(3).toUInt(), m_web);
    // The start window listed it, and its status line says where it is.
    EXPECT_TRUE(said.contains("corvanthdriver: text: Practice\n")) << said.toStdString();
    const QString web = started.captured(2);
    EXPECT_TRUE(said.contains(QStringLiteral("corvanthdriver: text: The practice server is at %1, as port %2 or %3 is "
                                             "in use. A second player points ServiceWebServer, ImageHost, PartnerSite and "
                                             "HomePage in settings.ini at it, and back when the practice is over.\n")
                                  .arg(web)
                                  .arg(m_web - 1)
                                  .arg(m_web)
                                  .toLatin1()))
        << said.toStdString();
    EXPECT_FALSE(said.contains("program error")) << said.toStdString();
    EXPECT_TRUE(testutil::waitUntil([&] { return practiceServers(m_prefix).isEmpty(); }, 10000 * testutil::timeScale()))
        << "the practice server outlived the program";
}

TEST_F(Installed, ASecondStartOfTheUserEndsAtOnceAndAKilledClientTakesItsServerWithIt)
{
    QProcess &first = start({QStringLiteral("--practice")}, QString());
    QByteArray said;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            said += first.readAll();
            return said.contains("Practice server: game port") && practiceServers(m_prefix).size() == 1;
        },
        120000 * testutil::timeScale()))
        << said.toStdString();

    QProcess &second = start({QStringLiteral("--practice")}, QString());
    const QByteArray secondSaid = finish(second, 60000);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0) << secondSaid.toStdString();
    EXPECT_FALSE(secondSaid.contains("Practice server")) << secondSaid.toStdString();
    EXPECT_EQ(practiceServers(m_prefix).size(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A crash of the client: nothing of its own runs at its end.
    ::kill(pid_t(first.processId()), SIGKILL);
    EXPECT_TRUE(testutil::waitUntil([&] { return practiceServers(m_prefix).isEmpty(); }, 10000 * testutil::timeScale()))
        << "the practice server outlived the killed program";
}

TEST_F(Installed, AUserFolderThatCannotBeMadeIsNamedInABoxAndTheProgramEnds)
{
    // The user's data folder is a file: no folder can be made below it.
    const QString dataHome = m_root.path() + QStringLiteral("/data");
    QFile file(dataHome);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QProcess &program = start({}, QStringLiteral("QMessageBox/OK"), {{QStringLiteral("XDG_DATA_HOME"), dataHome}});
    const QByteArray said = finish(program, 60000);
    ASSERT_EQ(program.state(), QProcess::NotRunning) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("corvanthdriver: clicked")) << said.toStdString();
    EXPECT_TRUE(said.contains("corvanthdriver: text: Corvanth cannot write in the folder " +
                              QFile::encodeName(dataHome + QStringLiteral("/corvanth"))))
        << said.toStdString();
    EXPECT_TRUE(said.contains("corvanthdriver: icon: set")) << "the box has the program's icon\n" << said.toStdString();
    EXPECT_FALSE(said.contains("program error")) << said.toStdString();
    EXPECT_EQ(listing(m_prefix), m_installed);
}

// A copy of the build's program folder owned by root, started by an ordinary
// user: the folder is named in a box and the program ends; before, the start
// window failed with a program error as it wrote its server list there. Only
// root can start a program as another user (here "nobody").
TEST(ReadOnlyFolder, ACopiedFolderTheUserCannotWriteIsNamedInABoxNotAProgramError)
{
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty() || !QFileInfo(built + QStringLiteral("/corvanth")).isExecutable())
        GTEST_SKIP() << "no program built";
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        GTEST_SKIP() << "not root, or no runuser: cannot start the program as another user";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + QStringLiteral("/corvanth");
    const QString home = root.path() + QStringLiteral("/home");
    testutil::copyTree(built, folder);
    QFile::remove(folder + QStringLiteral("/corvanth"));
    ASSERT_TRUE(testutil::linkOrCopy(built + QStringLiteral("/corvanth"), folder + QStringLiteral("/corvanth")));
    ASSERT_TRUE(QDir().mkpath(home));
    // The driver plug-in goes beside the program: the build folder it comes
    // from may sit in a folder only root can enter (a clone in a private
    // temporary folder), and the program would then run without it and wait
    // on its box for good.
    const QString plugins = root.path() + QStringLiteral("/plugins");
    testutil::copyTree(QStringLiteral(CORVANTH_TEST_PLUGINS), plugins);
    // Readable by everyone, written by root only; the home is the user's.
    setWritable(root.path(), false);
    QFile::setPermissions(home, QFileDevice::Permissions(0x7777));
    const QMap<QString, QString> before = listing(folder);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), plugins);
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:QMessageBox/OK"));
    env.insert(QStringLiteral("CORVANTH_DRIVER_SHOW_TEXT"), QStringLiteral("1"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                                              folder + QStringLiteral("/corvanth")});
    QByteArray said;
    testutil::waitUntil(
        [&] {
            said += program.readAll();
            return program.state() == QProcess::NotRunning;
        },
        60000 * testutil::timeScale());
    said += program.readAll();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(10000);
    }
    setWritable(root.path(), true);

    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("corvanthdriver: text: Corvanth cannot write in the folder " + QFile::encodeName(folder)))
        << said.toStdString();
    EXPECT_TRUE(said.contains("corvanthdriver: icon: set")) << "the box has the program's icon\n" << said.toStdString();
    EXPECT_FALSE(said.contains("program error")) << said.toStdString();
    EXPECT_EQ(listing(folder), before);
}
