// The real program on Wayland without X, under a compositor without a
// screen, logged in to a server the test plays: every box that belongs to a
// window other than the main window outlives that window. The board, the
// card selection and the trade window go as the server ends them, each with
// its box up: the box's window is given the main window's as its parent
// before the owner's window is destroyed, and stays on the screen until the
// person answers it. The toolkit closes the windows whose parent is a window
// it destroys, so a box passed on only afterwards is gone with its owner.
//
// The forfeit box opens only as a turn's twenty seconds run out: its three
// cases run side by side, each in a session of its own, and the first
// session then goes on with the other boxes. What the program tells the
// compositor is read from its own protocol log (WAYLAND_DEBUG=client).
#include "tests/program/programfolder.h"
#include "tests/program/waylandlog.h"
#include "tests/program/waylandprogramtest.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/testutil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using programtest::Describe;
using programtest::Toplevel;
using programtest::ToplevelsIn;

namespace {

// The player's cards: enough of each at level 1 for two hands.
const QStringList kCards = {"CARD Cinder%20Newt 10 1", "CARD Brine%20Wisp 10 1", "CARD Burrow%20Mite 10 1"};

// A hand chosen in the selection as a person would: a level, then a card of
// it, then "Pick This Card", five times (no card more than twice). The last
// pick asks "Are You Sure?".
QString ChooseHand(const QString &when)
{
    QStringList steps = {QStringLiteral("frmselectcards/levels_1@") + when};
    for (const char *card : {"Cinder Newt", "Cinder Newt", "Brine Wisp", "Brine Wisp", "Burrow Mite"})
        steps << QStringLiteral("frmselectcards/cardname=") + QLatin1String(card)
              << QStringLiteral("frmselectcards/pick");
    return steps.join(QLatin1Char(','));
}

// A box, the window it belongs to, and the server's line that ends that
// window while the box is up.
struct Case {
    const char *box;
    const char *owner;    // the window it belongs to
    QStringList opening;  // the server's lines that open the window and lead to the box
    const char *client;   // what the client says as the box opens ("" for nothing)
    const char *driver;   // the driver's steps that open the box, as the person's clicks ("" for none)
    const char *ending;   // the server's line that ends the window
    const char *answer;   // the person's click on the box
};

// The forfeit box opens as the turn's twenty seconds (after HASTE) run out.
Case Forfeit(const char *ending)
{
    return {"the forfeit box", "the Cairnfold board", {"STARTER 2", "HASTE", "YOURTURN"}, "QUIT 0 0 0", "", ending,
            "button:OK"};
}

// The real program in a session of its own against a server the test plays,
// in the compositor's session; the driver's steps, each when the test says.
class Session {
public:
    Session(const QProcessEnvironment &session, const QString &nick, const QStringList &steps) : m_nick(nick)
    {
        if (!m_server.listen() || !m_folder.isValid() ||
            !programtest::layOutProgramFolder(testutil::builtProgramFolder(), m_folder.path(),
                                              m_server.httpBaseUrl()))
            return;
        // The program logs its requests to the compositor.
        QProcessEnvironment env = session;
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("corvanthdriver:frmstart/Login"));
        env.insert(QStringLiteral("CORVANTH_DRIVER_LOGIN"), nick);
        env.insert(QStringLiteral("CORVANTH_DRIVER_THEN"),
                   steps.join(QLatin1Char(',')).replace(QLatin1String("@"), QLatin1Char('@') + file(QString())));
        m_program.setProcessEnvironment(env);
        m_program.setWorkingDirectory(m_folder.path());
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_program, &QProcess::readyRead, [this] { m_said += m_program.readAll(); });
        m_program.start(m_folder.path() + QStringLiteral("/corvanth"), QStringList());
    }

    ~Session() { programtest::WaylandProgramTest::EndProgram(m_program); }

    QString log() const { return QString::fromLocal8Bit(m_said); }
    // What the program said besides its protocol log, and its windows.
    std::string said() const
    {
        QStringList own;
        for (const QString &line : log().split(QLatin1Char('\n')))
            if (!line.startsWith(QLatin1Char('[')))
                own << line;
        return m_nick.toStdString() + ": " + own.join(QLatin1Char('\n')).toStdString() +
               "\nwindows: " + Describe(ToplevelsIn(log()));
    }

    void logIn(int scale)
    {
        ASSERT_TRUE(m_program.waitForStarted(10000 * scale)) << "no program started: " << said();
        ASSERT_TRUE(m_server.waitForClient(60000 * scale)) << said();
        ASSERT_TRUE(m_server.expectLine(testutil::versionLine(), 10000 * scale)) << said();
        m_server.sendLine(QStringLiteral("SHOWMENU"));
        ASSERT_TRUE(m_server.expectLine(QStringLiteral("LOADGAME %1 practice1").arg(m_nick), 10000 * scale))
            << said();
        for (const QString &line : QStringList{"LOADGAME-OK", "VARIABLES 15", "MOTD Welcome"} + kCards +
                                       QStringList{"NEWPLAYER rival", "SHOWMAIN 1500 2 0 100 1 1 0 0 0 0 0 0 "
                                                                      "Practice Practice 0 0 1 100 0 0"})
            m_server.sendLine(line);
        ASSERT_TRUE(clientSays(QStringLiteral("EXTRACHECK"), 20000 * scale)) << said();
    }

    // The server's lines and the person's clicks that lead to the box.
    void open(const Case &c, int number)
    {
        m_number = number;
        m_before = ToplevelsIn(log()).size();
        for (const QString &line : c.opening)
            m_server.sendLine(line);
        if (*c.driver)
            touch(QStringLiteral("%1-%2").arg(QLatin1String(c.driver)).arg(number));
    }

    // The box is up, a child of its window; the server ends the window, and
    // the box passes to the main window before the window is destroyed and
    // stays until the person answers it.
    void end(const Case &c, int scale)
    {
        SCOPED_TRACE(std::string(c.box) + " when " + c.ending + " ends " + c.owner);
        if (*c.client) {
            ASSERT_TRUE(clientSays(QLatin1String(c.client), 40000 * scale)) << said();
        }
        int owner = -1;
        int box = -1;
        ASSERT_TRUE(testutil::waitUntil(
            [&] {
                const std::vector<Toplevel> windows = ToplevelsIn(log());
                for (size_t i = m_before; i < windows.size(); ++i) {
                    const Toplevel &w = windows[i];
                    if (w.parents.empty() || w.parents.front().parent < int(m_before) || w.destroyed)
                        continue;
                    owner = w.parents.front().parent;
                    box = int(i);
                }
                return box >= 0;
            },
            40000 * scale))
            << said();
        const int main = ToplevelsIn(log())[size_t(owner)].parent;
        ASSERT_GE(main, 0) << "the window belongs to the main window: " << said();

        m_server.sendLine(QLatin1String(c.ending));
        ASSERT_TRUE(
            testutil::waitUntil([&] { return ToplevelsIn(log())[size_t(owner)].destroyed; }, 20000 * scale))
            << said();
        touch(QStringLiteral("answer-%1").arg(m_number));
        ASSERT_TRUE(testutil::waitUntil([&] { return ToplevelsIn(log())[size_t(box)].destroyed; }, 20000 * scale))
            << said();

        const QString text = log();
        const std::vector<Toplevel> windows = ToplevelsIn(text);
        const Toplevel &ended = windows[size_t(owner)];
        const Toplevel &shown = windows[size_t(box)];
        bool passedInTime = false;
        for (const Toplevel::Parenting &p : shown.parents)
            passedInTime |= p.parent == main && p.at < ended.destroyedAt;
        EXPECT_TRUE(passedInTime) << "no parent but its window's before that window went: " << Describe(windows);
        const qsizetype click =
            text.indexOf(QStringLiteral("corvanthdriver: clicked ") + QLatin1String(c.answer), ended.destroyedAt);
        EXPECT_TRUE(click >= 0 && click < shown.destroyedAt)
            << "the box went before the person answered it: " << Describe(windows);
    }

private:
    QString file(const QString &name) const { return m_folder.path() + QLatin1Char('/') + name; }
    void touch(const QString &name) { QFile(file(name)).open(QIODevice::WriteOnly); }

    // Takes the client's lines until that one; false at the deadline.
    bool clientSays(const QString &line, int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            const QString next = m_server.nextLine(int(timeoutMs - waited.elapsed()));
            if (next.isNull())
                return false;
            if (next == line)
                return true;
        }
        return false;
    }

    QString m_nick;
    testsupport::ScriptedServer m_server;
    QTemporaryDir m_folder;
    QProcess m_program;
    QByteArray m_said;
    int m_number = 0;
    size_t m_before = 0;
};

}  // namespace

class WaylandBoxOwners : public programtest::WaylandProgramTest {};

TEST_F(WaylandBoxOwners, EveryBoxOutlivesTheWindowItBelongsToWhenTheServerEndsIt)
{
    const int scale = m_scale;
    QElapsedTimer took;
    took.start();

    // Each step of the driver's waits for its file: "@answer-1" is clicked
    // once the test writes "answer-1" into the session's folder.
    const Case forfeits[] = {Forfeit("KILLMATCH"), Forfeit("DROPGAME"), Forfeit("AUTODECLINE 13")};
    const Case others[] = {
        {"\"Are You Sure?\"", "the card selection", {"PICKCARDS"}, "", "choose", "AUTODECLINE 12", "button:No"},
        {"\"Are You Sure?\"", "the card selection", {"PICKCARDS"}, "", "choose", "KILLMATCH", "button:No"},
        {"the trade's gold box", "the trade window", {"TRADEYES", "TRADESTART"}, "", "deposit", "TRADEEXIT",
         "button:Cancel"},
    };
    Session first(environment(), QStringLiteral("owner1"),
                  {"QMessageBox/button:OK@answer-1", ChooseHand("choose-2"), "QMessageBox/button:No@answer-2",
                   ChooseHand("choose-3"), "QMessageBox/button:No@answer-3", "frmtrading/Image1@deposit-4",
                   "QInputDialog/button:Cancel@answer-4"});
    Session second(environment(), QStringLiteral("owner2"), {"QMessageBox/button:OK@answer-1"});
    Session third(environment(), QStringLiteral("owner3"), {"QMessageBox/button:OK@answer-1"});
    Session *const sessions[] = {&first, &second, &third};
    for (Session *s : sessions) {
        s->logIn(scale);
        ASSERT_FALSE(HasFatalFailure());
    }

    // The three turns run out together.
    for (size_t i = 0; i < 3; ++i)
        sessions[i]->open(forfeits[i], 1);
    for (size_t i = 0; i < 3; ++i) {
        sessions[i]->end(forfeits[i], scale);
        ASSERT_FALSE(HasFatalFailure());
    }
    int number = 1;
    for (const Case &c : others) {
        first.open(c, ++number);
        first.end(c, scale);
        ASSERT_FALSE(HasFatalFailure());
    }
    std::printf("the sessions took %lld ms\n", static_cast<long long>(took.elapsed()));
}
