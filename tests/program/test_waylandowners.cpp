// The real program on Wayland without X, under a compositor without a
// screen, in a tic-tac-toe match against an opponent the test plays over the
// practice server: the End Match box that the board's END MATCH opens, and
// the one that answers the opponent's stalemate offer, are windows whose
// parent is the board's window. On Wayland a client keeps one of its windows
// above another only so: the compositor stacks a child above its parent. A
// box whose parent is the main window (or a box drawn inside the main window)
// can stand under the board, out of the player's reach.
//
// The parent relation is read from the program's own protocol log
// (WAYLAND_DEBUG=client), as the compositor is told it.
#include "tests/program/practiceopponent.h"
#include "tests/program/programfolder.h"
#include "tests/program/waylandlog.h"
#include "tests/program/waylandprogramtest.h"
#include "tests/support/practiceprocess.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using programtest::Describe;
using programtest::Toplevel;
using programtest::ToplevelsIn;

class WaylandOwners : public programtest::WaylandProgramTest {
protected:
    void TearDown() override { EndProgram(m_program); }

    void touch(const QString &file) { QFile(m_folder.path() + QLatin1Char('/') + file).open(QIODevice::WriteOnly); }

    QString log() const { return QString::fromLocal8Bit(m_said); }
    int count(const QString &title) const
    {
        int n = 0;
        for (const Toplevel &w : ToplevelsIn(log()))
            n += w.title == title;
        return n;
    }
    int open(const QString &title) const
    {
        int n = 0;
        for (const Toplevel &w : ToplevelsIn(log()))
            n += w.title == title && !w.destroyed;
        return n;
    }

    testsupport::PracticeServerProcess m_server;
    QTemporaryDir m_folder;
    QProcess m_program;
    QByteArray m_said;
    programtest::PracticeOpponent m_opponent{m_server};
};

TEST_F(WaylandOwners, TheEndMatchBoxIsTheBoardsChildForEndMatchAndForAnOffer)
{
    if (!QFileInfo(m_built + QStringLiteral("/../tools/practiceserver")).isExecutable())
        GTEST_SKIP() << "no practice server built";

    const int scale = m_scale;
    ASSERT_TRUE(m_server.start(QDir::cleanPath(m_built + QStringLiteral("/../tools/practiceserver"))));
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(programtest::layOutProgramFolder(m_built, m_folder.path(), m_server.web()));

    // A Wayland session without X, the program logging its requests to the
    // compositor. The driver logs in, then answers the opponent's challenge
    // and accepts it, clicks the board's END MATCH and the menu's request to
    // an administrator, and cancels the box, each when the test says.
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:frmstart/Login"));
    env.insert(QStringLiteral("CORVANTH_DRIVER_LOGIN"), QStringLiteral("owner1"));
    const QString folder = m_folder.path() + QLatin1Char('/');
    env.insert(QStringLiteral("CORVANTH_DRIVER_THEN"),
               QStringLiteral("frmchildchat/accept_1@%1answer-now,frmchallenge/accept@%1accept-now,"
                              "frmtictactoe/trigger_endmatch@%1endmatch-now,"
                              "QMenu/Request Admin to End Match,frmendmatch/cancel@%1cancel-now")
                   .arg(folder));
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(m_folder.path());
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_program, &QProcess::readyRead, [this] { m_said += m_program.readAll(); });
    m_program.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());
    // What the program said besides its protocol log, and the server's log.
    const auto said = [this] {
        QStringList own;
        for (const QString &line : log().split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1Char('[')))
                own << line;
        return "program: " + own.join(QLatin1Char('\n')).toStdString() + "\nserver: " + m_server.said().toStdString();
    };

    // In the lobby; the opponent challenges.
    ASSERT_TRUE(testutil::waitUntil([&] { return m_server.said().contains(QLatin1String("owner1 logged in")); },
                                    60000 * scale))
        << said();
    ASSERT_TRUE(m_opponent.logIn(QStringLiteral("owner2"))) << said();
    m_opponent.say(QStringLiteral("TTTCHALLENGE owner1"));
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return m_server.said().contains(QLatin1String("owner2 challenges owner1")); }, 10000 * scale))
        << said();
    // The lobby takes an answer from its countdown's second second to its
    // fifteenth, counted from when the client read the challenge, which the
    // test cannot see: the answer falls eight seconds after the server
    // passed the challenge on, in the middle of that span, so a client that
    // reads the line or the click late on a busy machine still answers in
    // time.
    QElapsedTimer challenged;
    challenged.start();
    testutil::waitUntil([&] { return challenged.elapsed() > 8000; }, 10000);
    touch(QStringLiteral("answer-now"));
    touch(QStringLiteral("accept-now"));
    ASSERT_TRUE(testutil::waitUntil([&] { return open(QStringLiteral("Tic Tac Toe")) == 1; }, 20000 * scale))
        << said();

    // END MATCH, then the request to an administrator: one box, a window
    // of its own as soon as END MATCH opens it.
    touch(QStringLiteral("endmatch-now"));
    ASSERT_TRUE(testutil::waitUntil(
        [&] { return log().contains(QLatin1String("corvanthdriver: clicked Request Admin to End Match")); },
        10000 * scale))
        << said();
    ASSERT_TRUE(testutil::waitUntil([&] { return open(QStringLiteral("End Match")) == 1; }, 10000 * scale))
        << Describe(ToplevelsIn(log()));
    touch(QStringLiteral("cancel-now"));
    ASSERT_TRUE(testutil::waitUntil([&] { return open(QStringLiteral("End Match")) == 0; }, 10000 * scale))
        << Describe(ToplevelsIn(log()));

    // The opponent's offer opens the box anew, to be answered.
    m_opponent.say(QStringLiteral("STALEMATE"));
    ASSERT_TRUE(testutil::waitUntil([&] { return open(QStringLiteral("End Match")) == 1; }, 10000 * scale))
        << Describe(ToplevelsIn(log())) << "\n" << said();

    const std::vector<Toplevel> windows = ToplevelsIn(log());
    int boxes = 0;
    for (const Toplevel &w : windows) {
        if (w.title != QLatin1String("End Match"))
            continue;
        ++boxes;
        ASSERT_GE(w.parent, 0) << "a box without a parent: " << Describe(windows);
        EXPECT_EQ(windows[size_t(w.parent)].title, QStringLiteral("Tic Tac Toe")) << Describe(windows);
    }
    EXPECT_EQ(boxes, 2) << "one box for END MATCH, one for the offer: " << Describe(windows);
    EXPECT_EQ(count(QStringLiteral("Tic Tac Toe")), 1);
}

}  // namespace
