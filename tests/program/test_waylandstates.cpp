// The real program on Wayland, under a compositor without a screen: the
// start window (a window of a fixed size), then a one-line input box (fixed
// in height only) and a window fixed in width only are asked to be maximised
// and shown full screen, by the toolkit's own title bar and by the
// compositor, and typed into after each; the program must stay, every
// window at its own size, and end by its Quit as usual. A maximised window
// that the title bar minimises stays maximised. Before, the first
// frame drawn after a maximise broke the protocol and the compositor ended
// the program.
#include "tests/program/programfolder.h"
#include "tests/program/waylandprogramtest.h"
#include "tests/support/httpserver.h"
#include "tests/support/testutil.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class WaylandStates : public programtest::WaylandProgramTest {};

TEST_F(WaylandStates, EveryWindowTakesOnlyTheStatesItCanHonourAndTheProgramGoesOn)
{
    // The service's web server has no server list: the start window opens
    // with the realm down, without a box.
    testsupport::HttpServer web;
    ASSERT_TRUE(web.listen());
    QTemporaryDir folder;
    ASSERT_TRUE(programtest::layOutProgramFolder(m_built, folder.path(), web.baseUrl()));

    // Each ask in turn, by the title bar (the window's own request) and by
    // the compositor (a state the window learns of only from the
    // compositor's configure); the driver then types until the window has
    // drawn several frames. The same for an input box and a window fixed in
    // width, which the driver opens; finally it clicks Quit.
    const QStringList asks = {QStringLiteral("titlebar:maximized"), QStringLiteral("compositor:maximized"),
                              QStringLiteral("compositor:fullscreen"), QStringLiteral("titlebar:fullscreen"),
                              QStringLiteral("titlebar:maximized")};
    QProcess program;
    // A Wayland session without X: the program's own choice of windowing
    // system takes Wayland.
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:frmstart/Quit"));
    env.insert(QStringLiteral("CORVANTH_DRIVER_ASK_STATES"), asks.join(QLatin1Char(',')));
    const QStringList windows = {QStringLiteral("frmstart"), QStringLiteral("inputbox"), QStringLiteral("fixedwidth")};
    env.insert(QStringLiteral("CORVANTH_DRIVER_OPEN"),
               (windows.mid(1) << QStringLiteral("maximized")).join(QLatin1Char(',')));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(folder.path() + QStringLiteral("/corvanth"), QStringList());
    const bool ended = testutil::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 90000 * m_scale);
    EndProgram(program);
    const QString said = QString::fromLocal8Bit(program.readAll());
    ASSERT_TRUE(ended) << "the program did not end: " << said.toStdString();

    EXPECT_FALSE(said.contains(QLatin1String("Protocol error"))) << said.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    // Each window's asks, after the line that names it with its own size:
    // every ask leaves it at that size, in the normal state.
    const QRegularExpression asking(QStringLiteral("corvanthdriver: asking (\\S+) (\\d+x\\d+)\n"));
    QRegularExpressionMatchIterator found = asking.globalMatch(said);
    QStringList seen;
    while (found.hasNext()) {
        const QRegularExpressionMatch m = found.next();
        const QString window = m.captured(1);
        const QString size = m.captured(2);
        seen << window;
        const qsizetype end = said.indexOf(QLatin1String("corvanthdriver: asking"), m.capturedEnd());
        const QString part = said.mid(m.capturedEnd(), end < 0 ? -1 : end - m.capturedEnd());
        if (window == QLatin1String("frmstart")) {
            // The start window's own size: 5955 by 6000 twips.
            EXPECT_EQ(size, QStringLiteral("397x400"));
        }
        for (const QString &ask : asks) {
            const QString line =
                QStringLiteral("corvanthdriver: after ") + ask + QLatin1Char(' ') + size + QStringLiteral(" normal\n");
            EXPECT_EQ(part.count(line), asks.count(ask))
                << window.toStdString() << ": not every \"" << line.trimmed().toStdString() << "\" in: "
                << part.toStdString();
        }
    }
    EXPECT_EQ(seen, windows) << said.toStdString();
    // A maximised window minimised by the title bar stays maximised with the
    // compositor, so it comes back maximised.
    const QRegularExpressionMatch maximised =
        QRegularExpression(QStringLiteral("corvanthdriver: minimising (\\d+x\\d+)\n")).match(said);
    EXPECT_TRUE(said.contains(QStringLiteral("corvanthdriver: after titlebar:minimized ") + maximised.captured(1) +
                              QStringLiteral(" maximized\n")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("corvanthdriver: clicked"))) << said.toStdString();
}

}  // namespace
