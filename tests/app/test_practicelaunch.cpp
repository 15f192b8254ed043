// corvanth --practice: the practice server at the address the shipped
// settings name (or the one already there), on free ports only when
// something else holds that address, the settings of this run pointed at it
// while settings.ini keeps the user's own server, and the server ended with
// the launch that started it.
#include "app/practicelaunch.h"
#include "core/settings.h"
#include "platform/inet.h"
#include "platform/version.h"

#include "tests/support/httpserver.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Tests finding, starting, reusing and stopping the practice server, with the real built program
// where there is one and small shell scripts for the failures. Pure functions that read the
// server's first line and the shipped address are checked with tables. The other tests drive a
// PracticeLaunch through start or open, which return an empty string on success and a message
// otherwise, and then look at its ports, its process id and its note. Tests that need the built
// server skip when this lookup returns an empty path.
QString builtPracticeServer()
{
    const QString built = testutil::builtProgramFolder();
    return built.isEmpty() ? QString() : FindPracticeServer(built);
}

// Signal 0 is never delivered; kill only reports whether the process exists. The test for a
// positive id matters because kill takes 0 as the caller's own process group and would succeed. A
// child that has ended but was not yet waited for still counts as alive.
bool processAlive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The overrides are the program's for the rest of its run: a test takes its own away.
struct OverridesTakenAway {
    // An empty value takes an override away. Being a destructor, it also runs when an ASSERT
    // leaves the test early, so later tests do not inherit this run's server.
    ~OverridesTakenAway()
    {
        for (const char *key :
             {"ServiceWebServer", "ImageHost", "SendShift", "ReceiveShift", "PartnerSite", "HomePage"})
            SetSettingOverride(QString::fromLatin1(key), QString());
    }
};

}  // namespace

TEST(PracticeLaunch, TheServersFirstLineNamesItsPorts)
{
    // The refused rows mark the limits. Port 0 is no usable port, and 70000 is above 65535: cut
    // down to 16 bits it would pass as 4464. A web address on another host is refused as well, and
    // so are other lines of output. The line break at the end may be there or not.
    const struct {
        const char *line;
        bool ok;
        quint16 game;
        const char *web;
    } cases[] = {
        {"Practice server: game port 6060, web http://127.0.0.1:6061\n", true, 6060, "http://127.0.0.1:6061"},
        {"Practice server: game port 41234, web http://127.0.0.1:38001", true, 41234, "http://127.0.0.1:38001"},
        {"Practice server: game port 0, web http://127.0.0.1:6061", false, 0, ""},
        {"Practice server: game port 70000, web http://127.0.0.1:6061", false, 0, ""},
        {"Practice server: game port 6060, web http://example.org:6061", false, 0, ""},
        {"Warning: the client takes a server list holding \"404\"", false, 0, ""},
        {"alice logged in", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto &c : cases) {
        const auto ports = ParsePracticeServerLine(QString::fromLatin1(c.line));
        // An ASSERT, so that the two sides agree before the value is looked into. The zeros and
        // empty strings of refused rows are never compared.
        ASSERT_EQ(ports.has_value(), c.ok) << c.line;
        if (ports) {
            EXPECT_EQ(ports->game, c.game) << c.line;
            EXPECT_EQ(ports->web, c.web) << c.line;
            EXPECT_EQ(QStringLiteral("http://127.0.0.1:%1").arg(ports->webPort), ports->web) << c.line;
        }
    }
}

TEST(PracticeLaunch, TheUsualAddressIsTheShippedWebServersPortWithTheGamePortBelowIt)
{
    // The game port is the web port less one, so 6061 gives 6060. An address without a port means
    // 80, the default for http, and gives 79. Port 2 still works with 1, while port 1 would leave
    // 0 and is refused. Spaces around the address, a closing slash and localhost are accepted;
    // another host, https, a path, a query or a missing scheme is not.
    const struct {
        const char *shipped;
        bool ok;
        quint16 game;
        quint16 web;
    } cases[] = {
        {"http://127.0.0.1:6061", true, 6060, 6061},
        {"http://127.0.0.1:6061/", true, 6060, 6061},
        {" http://localhost:7071 ", true, 7070, 7071},
        {"http://127.0.0.1", true, 79, 80},
        {"http://127.0.0.1:2", true, 1, 2},
        {"http://127.0.0.1:1", false, 0, 0},
        {"http://games.example:6061", false, 0, 0},
        {"https://127.0.0.1:6061", false, 0, 0},
        {"http://127.0.0.1:6061/corvanth", false, 0, 0},
        {"http://127.0.0.1:6061/?list=1", false, 0, 0},
        {"127.0.0.1:6061", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto &c : cases) {
        const auto ports = UsualPracticePorts(QString::fromLatin1(c.shipped));
        ASSERT_EQ(ports.has_value(), c.ok) << c.shipped;
        if (ports) {
            EXPECT_EQ(ports->game, c.game) << c.shipped;
            EXPECT_EQ(ports->webPort, c.web) << c.shipped;
            EXPECT_EQ(ports->web, QStringLiteral("http://127.0.0.1:%1").arg(c.web)) << c.shipped;
        }
    }
}

TEST(PracticeLaunch, TheServerIsFoundBesideAnInstalledClientOrInTheBuildTree)
{
    QTemporaryDir root;
    const QString r = root.path();
    // The file stays empty, since the lookup only has to find it and see that its owner may run
    // it.
    const auto program = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    program(r + "/usr/bin/corvanth-practiceserver");
    program(r + "/build/tools/practiceserver");
    QDir().mkpath(r + "/build/corvanth");
    // A copy of the program folder with no tools folder beside it, where nothing can be found.
    QDir().mkpath(r + "/copy/corvanth");
    // Not a program: a file that cannot be run.
    QDir().mkpath(r + "/odd/tools");
    // Opening for writing creates the file, and the temporary closes it at once. It gets no
    // permission to run, which is all that sets it apart from the one in the build tree.
    QFile(r + "/odd/tools/practiceserver").open(QIODevice::WriteOnly);
    QDir().mkpath(r + "/odd/corvanth");

    EXPECT_EQ(FindPracticeServer(r + "/usr/bin"), r + "/usr/bin/corvanth-practiceserver");
    // From build/corvanth the lookup goes to the neighbouring tools folder, where the program has
    // its short name; beside an installed client it carries the longer one.
    EXPECT_EQ(FindPracticeServer(r + "/build/corvanth"), r + "/build/tools/practiceserver");
    EXPECT_EQ(FindPracticeServer(r + "/copy/corvanth"), "");
    EXPECT_EQ(FindPracticeServer(r + "/odd/corvanth"), "");
}

TEST(PracticeLaunch, ThisRunsSettingsPointAtTheServerAndSettingsIniKeepsTheUsersServer)
{
    const QString server = builtPracticeServer();
    if (server.isEmpty())
        GTEST_SKIP() << "no practice server built";
    testutil::TempProgramFolder folder;
    // Each value differs from what the practice run should use, so an override that was not
    // applied shows up. PartnerSite names this machine and HomePage does not, which covers both
    // ways an address can be treated.
    const QByteArray mine = "[Settings]\r\nServiceWebServer=http://games.example:8080\r\n"
                            "ImageHost=http://img.example\r\n"
                            "SendShift=11\r\nReceiveShift=13\r\nPartnerSite=http://127.0.0.1:6061/partner.html\r\n"
                            "HomePage=http://home.example/\r\nVersion=1.0.0\r\n";
    folder.write("settings.ini", mine);
    // Declared before the launch and so destroyed after it.
    OverridesTakenAway restore;

    PracticeLaunch launch;
    ASSERT_EQ(launch.start(server, 60000 * testutil::timeScale()), "");
    // Kept in a variable, because the process has to be looked for after the launch has stopped
    // it.
    const qint64 pid = launch.serverProcessId();
    EXPECT_TRUE(processAlive(pid));
    EXPECT_NE(launch.ports().game, 0);
    // Only possible after the start, when the server has named its ports.
    launch.pointSettingsAtServer();

    EXPECT_EQ(ServiceWebServer(), launch.ports().web);
    EXPECT_EQ(Setting("ImageHost"), launch.ports().web);
    EXPECT_EQ(SendShift(), 5);
    EXPECT_EQ(ReceiveShift(), 7);
    EXPECT_EQ(PartnerSite(), launch.ports().web + "/partner.html");
    EXPECT_EQ(HomePage(), "http://home.example/");  // not on this machine: left alone
    // The file says 1.0.0, but the version reported is that of the build.
    EXPECT_EQ(ProgramVersion(), platform::BuiltVersion());
    // Compared byte for byte, line endings included: the overrides live in memory and must not
    // reach the file.
    EXPECT_EQ(folder.read("settings.ini"), mine);

    // The server lists itself at the address the settings now name.
    const platform::HttpResult list =
        platform::HttpGet(ServiceWebServer() + "/serverfiles/login_data.php", 30000 * testutil::timeScale());
    ASSERT_TRUE(list.ok) << list.error.toStdString();
    EXPECT_TRUE(list.body.contains(QByteArray::number(launch.ports().game))) << list.body.toStdString();

    launch.stop();
    // The process may need a moment to go, so its end is polled for and not expected at once.
    EXPECT_TRUE(testutil::waitUntil([&] { return !processAlive(pid); }, 10000 * testutil::timeScale()));
}

TEST(PracticeLaunch, AServerThatCannotStartOrNamesNoPortsIsReportedAndLeftNoRunningProcess)
{
    QTemporaryDir root;
    // A program that ends at once, and one that says something else and waits.
    const QString ends = root.path() + "/ends";
    const QString silent = root.path() + "/silent";
    // The first script leaves a message for the report and fails. The second prints a line that
    // names no ports; its exec puts sleep in the place of the shell under the same process id, so
    // ending that process leaves no sleep behind.
    const std::pair<QString, QByteArray> scripts[] = {
        {ends, "#!/bin/sh\necho 'Cannot listen on 127.0.0.1'\nexit 1\n"},
        {silent, "#!/bin/sh\necho starting\nexec sleep 600\n"},
    };
    for (const auto &[path, body] : scripts) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        // Closed before it is run, because Linux refuses to execute a file that is still open for
        // writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // One object takes all three failures in turn, so a failed start must leave it fit for
    // another.
    PracticeLaunch launch;
    const QString endsSaid = launch.start(ends, 30000 * testutil::timeScale());
    EXPECT_TRUE(endsSaid.contains("ended at its start")) << endsSaid.toStdString();
    EXPECT_TRUE(endsSaid.contains("Cannot listen")) << endsSaid.toStdString();
    EXPECT_EQ(launch.serverProcessId(), 0);

    // Short and not scaled for slow machines, since this wait is meant to run out.
    const QString silentSaid = launch.start(silent, 1500);
    EXPECT_TRUE(silentSaid.contains("named no ports in time")) << silentSaid.toStdString();
    EXPECT_EQ(launch.serverProcessId(), 0);

    const QString missing = launch.start(root.path() + "/missing", 5000);
    EXPECT_TRUE(missing.contains("did not start")) << missing.toStdString();
}

TEST(PracticeLaunch, AtTheUsualAddressTheServerStartsThereOrTheOneAlreadyThereIsUsedAndLeftRunning)
{
    const QString server = builtPracticeServer();
    if (server.isEmpty())
        GTEST_SKIP() << "no practice server built";
    // The pair is this port and the one below it, which the game port will take; 0 means that none
    // was found.
    const quint16 web = testutil::FreePortPair();
    ASSERT_NE(web, 0);
    const auto usual = UsualPracticePorts(QStringLiteral("http://127.0.0.1:%1").arg(web));
    ASSERT_TRUE(usual.has_value());
    const int timeout = 60000 * testutil::timeScale();

    PracticeLaunch first;
    ASSERT_EQ(first.open(server, usual, timeout), "");
    const qint64 pid = first.serverProcessId();
    EXPECT_TRUE(processAlive(pid));
    EXPECT_EQ(first.ports().webPort, web);
    EXPECT_EQ(first.ports().game, web - 1);
    EXPECT_EQ(first.secondPlayerNote(), "");

    {
        // The block ends this launch while the first one is still running, which is what the
        // checks after it depend on.
        PracticeLaunch second;
        ASSERT_EQ(second.open(server, usual, timeout), "");
        // An id of 0 means that the launch holds no process of its own, so it has none to end when
        // it goes.
        EXPECT_EQ(second.serverProcessId(), 0) << "a second server was started";
        EXPECT_EQ(second.ports().web, first.ports().web);
        EXPECT_EQ(second.ports().game, first.ports().game);
        EXPECT_EQ(second.secondPlayerNote(), "");
    }
    // The launch that found it has ended; the server is still there.
    EXPECT_TRUE(processAlive(pid));
    // Asks at the web port and learns the game port from the answer, which shows that the server
    // still responds and is not merely alive as a process.
    const auto running = FindRunningPracticeServer(web, 30000 * testutil::timeScale());
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(running->game, web - 1);

    first.stop();
    EXPECT_TRUE(testutil::waitUntil([&] { return !processAlive(pid); }, 10000 * testutil::timeScale()));
}

TEST(PracticeLaunch, WhenSomethingElseHoldsTheUsualAddressFreePortsAreTakenAndTheNoteNamesThem)
{
    const QString server = builtPracticeServer();
    if (server.isEmpty())
        GTEST_SKIP() << "no practice server built";
    // Says what stands in the way at the usual address; NotOnThisMachine holds no port at all.
    enum Holder { OtherList, NoList, GamePortOnly, NotOnThisMachine };
    const struct {
        const char *name;
        Holder holder;
    } cases[] = {
        {"a web server listing another server", OtherList},
        {"a web server with no server list", NoList},
        {"something on the game port only", GamePortOnly},
        {"the shipped address is not on this machine", NotOnThisMachine},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const quint16 web = testutil::FreePortPair();
        ASSERT_NE(web, 0);
        // Both listeners are made anew for each case, so the ports held in one case are let go
        // before the next.
        testsupport::HttpServer http;
        QTcpServer game;
        if (c.holder == OtherList || c.holder == NoList) {
            ASSERT_TRUE(http.listen(web));
            if (c.holder == OtherList) {
                testsupport::ServerEntry entry;
                entry.name = QStringLiteral("Elsewhere");
                // The list names the very game port that the practice server would have here, so a
                // matching port alone must not make this web server pass for it.
                entry.port = web - 1;
                http.setRoute(QStringLiteral("/serverfiles/login_data.php"),
                              testsupport::ScriptedServer::serverListIni({entry}));
            }
        } else if (c.holder == GamePortOnly) {
            // Only the lower port is held and the web port stays free, so a look at the web port
            // alone would miss the conflict.
            ASSERT_TRUE(game.listen(QHostAddress::LocalHost, web - 1));
        }
        // For the host elsewhere this yields no ports, as the table test above shows, so open is
        // given no usual address and goes straight to free ports.
        const auto usual = c.holder == NotOnThisMachine
                               ? UsualPracticePorts(QStringLiteral("http://games.example:%1").arg(web))
                               : UsualPracticePorts(QStringLiteral("http://127.0.0.1:%1").arg(web));

        PracticeLaunch launch;
        ASSERT_EQ(launch.open(server, usual, 60000 * testutil::timeScale()), "");
        EXPECT_TRUE(processAlive(launch.serverProcessId()));
        EXPECT_NE(launch.ports().webPort, web);
        EXPECT_NE(launch.ports().webPort, 0);
        // Confirms that a practice server really answers at the ports the launch reports.
        const auto running = FindRunningPracticeServer(launch.ports().webPort, 30000 * testutil::timeScale());
        ASSERT_TRUE(running.has_value());
        EXPECT_EQ(running->game, launch.ports().game);

        const QString note = launch.secondPlayerNote();
        EXPECT_TRUE(note.startsWith("The practice server is at " + launch.ports().web)) << note.toStdString();
        // Every shipped setting that names the usual address, and the way back.
        for (const char *key : {"ServiceWebServer", "ImageHost", "PartnerSite", "HomePage", "and back when"})
            EXPECT_TRUE(note.contains(QLatin1String(key))) << key << ": " << note.toStdString();
        // With web port 6061 the note would say that port 6060 or 6061 is in use. It must say so
        // in the three cases where something holds a port, and must not when there was no usual
        // address to try.
        EXPECT_EQ(note.contains(QStringLiteral("port %1 or %2 is in use").arg(web - 1).arg(web)),
                  c.holder != NotOnThisMachine)
            << note.toStdString();
    }
}
