// The real program in a Wayland session whose DISPLAY names an X server that
// takes connections and never answers, started without a session bus, as
// from a terminal of a desktop whose XWayland hangs. The check asks X and the
// compositor side by side: after the one line at 5 seconds it goes on with
// the compositor, and takes DISPLAY out of its environment, so the toolkit's
// start of a session bus (which goes through DISPLAY) does not wait on the
// silent server for good (the driver shows the program's DISPLAY, as what it
// starts would inherit it). The start window opens and the program ends by
// its Quit.
#include "tests/program/programfolder.h"
#include "tests/program/waylandprogramtest.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class WaylandSilentX : public programtest::WaylandProgramTest {};

TEST_F(WaylandSilentX, TheWindowComesAfterTheNoticeAndNothingWaitsOnTheSilentServer)
{
    // An X server that takes every connection and never says a word: display
    // n is port 6000 + n. Its connections are kept open until the test ends.
    QTcpServer silent;
    QString display;
    for (int n = 150; n < 600 && display.isEmpty(); ++n) {
        if (silent.listen(QHostAddress::LocalHost, quint16(6000 + n)))
            display = QStringLiteral("127.0.0.1:%1").arg(n);
    }
    ASSERT_FALSE(display.isEmpty());
    QList<QTcpSocket *> taken;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            taken << s;
    });

    testsupport::HttpServer web;
    ASSERT_TRUE(web.listen());
    QTemporaryDir folder;
    ASSERT_TRUE(programtest::layOutProgramFolder(m_built, folder.path(), web.baseUrl()));

    QProcess program;
    // A Wayland session on the test's compositor whose DISPLAY is the silent
    // server, without a session bus.
    QProcessEnvironment env = environment();
    for (const char *drop : {"WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QLatin1String(drop));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:frmstart/Quit"));
    env.insert(QStringLiteral("CORVANTH_DRIVER_SHOW_ENV"), QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(folder.path() + QStringLiteral("/corvanth"), QStringList());
    // The notice at 5 seconds, the start window soon after: well within the
    // minute the notice names, which a check waiting on X alone would take.
    const bool ended = testutil::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 45000 * m_scale);
    const qint64 took = clock.elapsed();
    EndProgram(program);
    const QString said = QString::fromLocal8Bit(program.readAll());
    qDeleteAll(taken);
    ASSERT_TRUE(ended) << "the program did not end: " << said.toStdString();

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    const QString notice = QStringLiteral("corvanth: the X server at DISPLAY=\"%1\" has not answered within 5 seconds; "
                                          "waiting up to 60 seconds in all\n")
                               .arg(display);
    EXPECT_EQ(said.count(QLatin1String("corvanth: ")), 1) << said.toStdString();
    const qsizetype told = said.indexOf(notice);
    EXPECT_GE(told, 0) << said.toStdString();
    // The start window came after the notice, and the program went on.
    EXPECT_GT(said.indexOf(QLatin1String("corvanthdriver: clicked")), told) << said.toStdString();
    // Nothing the program starts inherits the silent server: where the
    // session bus's autolaunch (dbus-launch) is installed, it would wait on
    // that server for good.
    EXPECT_TRUE(said.contains(QLatin1String("corvanthdriver: env DISPLAY unset\n"))) << said.toStdString();
    EXPECT_GE(took, 5000);
}

}  // namespace
