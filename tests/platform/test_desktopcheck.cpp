// The start-up check against displays that answer in every way but the
// right one: nothing there, a connection closed at once, a refusal in time,
// late or after the check gave up, a half answer, no answer at all. The
// check's bounds are shortened here; the program's own are the same code
// with 5 seconds and a minute.
#include "platform/windowingsystem.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// What a fake display does with a connection.
enum class Manner {
    None,         // nothing listens
    CloseAtOnce,  // takes it and closes it
    Silent,       // takes it and never answers
    Refuse,       // an X server's refusal, with its reason, as soon as asked
    RefuseLate,   // the same, once the test says so
    HalfAnswer,   // a few bytes of an answer, never the rest
};

// An X server's refusal of a connection, little-endian as the client asked:
// status 0, the reason's length, protocol 11.0, the padded reason.
QByteArray XRefusal(const QByteArray &reason)
{
    QByteArray padded = reason;
    while (padded.size() % 4)
        padded.append('\0');
    QByteArray reply;
    reply.append('\0').append(char(reason.size())).append('\x0b').append('\0').append('\0').append('\0');
    const int units = int(padded.size() / 4);
    reply.append(char(units & 0xff)).append(char(units >> 8));
    return reply + padded;
}

constexpr char kReason[] = "No protocol specified for this test";

// One fake display: an X server on 127.0.0.1 or a Wayland socket in a folder
// of the test's own, behaving in one manner.
class FakeDisplay {
public:
    FakeDisplay(bool x, Manner manner) : m_manner(manner)
    {
        if (x && manner == Manner::None) {
            // A local display nobody serves: a port let go would be taken by
            // the next test that looks for a free one.
            int n = 7000;
            while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                ++n;
            m_name = ":" + QByteArray::number(n);
        } else if (x) {
            // Display n is port 6000 + n.
            for (int n = 150; n < 600 && m_name.isEmpty(); ++n) {
                if (m_tcp.listen(QHostAddress::LocalHost, quint16(6000 + n)))
                    m_name = "127.0.0.1:" + QByteArray::number(n);
            }
            QObject::connect(&m_tcp, &QTcpServer::newConnection, [this] {
                while (QTcpSocket *s = m_tcp.nextPendingConnection())
                    serve(s);
            });
        } else {
            m_name = QFile::encodeName(m_folder.filePath(QStringLiteral("wayland-test")));
            if (manner != Manner::None) {
                m_local.listen(QString::fromLocal8Bit(m_name));
                QObject::connect(&m_local, &QLocalServer::newConnection, [this] {
                    while (QLocalSocket *s = m_local.nextPendingConnection())
                        serve(s);
                });
            }
        }
    }

    const QByteArray &name() const { return m_name; }
    // For RefuseLate: refuses every connection taken so far, now.
    void refuseNow()
    {
        m_refuseNow = true;
        for (const QPointer<QIODevice> &s : m_taken) {
            if (s)
                s->write(XRefusal(kReason));
        }
    }
    // Whether every connection taken has been closed by the other end.
    bool allClosedByPeer() const { return m_closedByPeer == m_taken.size(); }
    int taken() const { return int(m_taken.size()); }

private:
    template <typename Socket> void serve(Socket *s)
    {
        m_taken << QPointer<QIODevice>(s);
        QObject::connect(s, &Socket::disconnected, [this] { ++m_closedByPeer; });
        if (m_refuseNow)
            s->write(XRefusal(kReason));
        switch (m_manner) {
        case Manner::CloseAtOnce:
            s->abort();
            return;
        case Manner::Refuse:
            // After the client's opening (12 bytes and its key), as a server does.
            QObject::connect(s, &QIODevice::readyRead, [s] {
                if (s->property("answered").toBool())
                    return;
                s->readAll();
                s->setProperty("answered", true);
                s->write(XRefusal(kReason));
            });
            return;
        case Manner::HalfAnswer:
            s->write(QByteArray("\x01\x00\x00", 3));
            return;
        default:
            return;
        }
    }

    Manner m_manner;
    QTemporaryDir m_folder;
    QTcpServer m_tcp;
    QLocalServer m_local;
    QByteArray m_name;
    QList<QPointer<QIODevice>> m_taken;
    int m_closedByPeer = 0;
    bool m_refuseNow = false;
};

// The check run on a thread of its own, so that the fake displays on this
// one can answer it meanwhile. whileWaiting is called as events are pumped,
// with whether the check has said it waits.
struct CheckRun {
    QString noDesktop;
    QStringList slow;
    std::chrono::milliseconds took{0};
};

CheckRun RunCheck(const QByteArray &platformOption, const QByteArray &displayOption,
                  std::chrono::milliseconds noticeAfter, std::chrono::milliseconds giveUpAfter,
                  const std::function<void(bool told)> &whileWaiting = {})
{
    CheckRun run;
    std::atomic<bool> told{false};
    std::atomic<bool> done{false};
    std::thread checking([&] {
        const auto started = std::chrono::steady_clock::now();
        platform::DesktopCheck check(
            platformOption, displayOption,
            [&](const QString &line) {
                run.slow << line;
                told = true;
            },
            noticeAfter, giveUpAfter);
        run.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        run.noDesktop = check.noDesktop();
        done = true;
    });
    testutil::waitUntil(
        [&] {
            if (whileWaiting)
                whileWaiting(told.load());
            return done.load();
        },
        120000 * testutil::timeScale());
    checking.join();
    return run;
}

// Every manner of an X server and of a Wayland compositor, as the check
// names it. The check waits on past the first bound (and says so, once) and
// gives up only at the second.
TEST(DesktopCheck, EveryWayADisplayAnswersIsNamed)
{
    const auto notice = 300ms;
    const auto giveUp = 1500ms;
    const struct {
        const char *what;
        bool x;
        Manner manner;
        const char *said;  // after "the X server at -display "NAME" " or "...WAYLAND_DISPLAY="NAME" "
        bool toldSlow;
    } rows[] = {
        {"no X server", true, Manner::None, nullptr, false},
        {"an X server closing the connection at once", true, Manner::CloseAtOnce, "closed the connection at once",
         false},
        {"an X server refusing with its reason", true, Manner::Refuse,
         "refused the connection (No protocol specified for this test)", false},
        {"an X server that never answers", true, Manner::Silent, "did not answer within 1500 ms", true},
        {"an X server answering a few bytes", true, Manner::HalfAnswer, "did not answer within 1500 ms", true},
        {"no compositor", false, Manner::None, nullptr, false},
        {"a compositor closing the connection at once", false, Manner::CloseAtOnce, "closed the connection at once",
         false},
        {"a compositor that never answers", false, Manner::Silent, "did not answer within 1500 ms", true},
        {"a compositor answering a few bytes", false, Manner::HalfAnswer, "did not answer within 1500 ms", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        FakeDisplay display(row.x, row.manner);
        ASSERT_FALSE(display.name().isEmpty());
        const QString name = QString::fromLocal8Bit(display.name());
        CheckRun run;
        QString where;
        if (row.x) {
            where = QStringLiteral("the X server at -display \"%1\"").arg(name);
            run = RunCheck("xcb", display.name(), notice, giveUp);
        } else {
            where = QStringLiteral("the Wayland compositor at WAYLAND_DISPLAY=\"%1\"").arg(name);
            const QByteArray before = qgetenv("WAYLAND_DISPLAY");
            qputenv("WAYLAND_DISPLAY", display.name());
            run = RunCheck("wayland", {}, notice, giveUp);
            qputenv("WAYLAND_DISPLAY", before);
        }
        const QString asks = row.x ? QStringLiteral(", as -platform \"xcb\" asks.")
                                   : QStringLiteral(", as -platform \"wayland\" asks.");
        QString expected;
        if (!row.said)
            expected = row.x ? QStringLiteral("no X server at -display \"%1\"").arg(name)
                             : QStringLiteral("no Wayland compositor at WAYLAND_DISPLAY=\"%1\"").arg(name);
        else
            expected = where + u' ' + QLatin1String(row.said);
        EXPECT_EQ(run.noDesktop, QStringLiteral("a graphical desktop is required: ") + expected + asks);
        if (row.toldSlow) {
            EXPECT_EQ(run.slow, QStringList{where + QStringLiteral(" has not answered within 300 ms; waiting up "
                                                                   "to 1500 ms in all")});
            EXPECT_GE(run.took, giveUp);
        } else {
            EXPECT_TRUE(run.slow.isEmpty()) << run.slow.join(u'\n').toStdString();
        }
    }
}

// Slow is not silent: a server that answers after the first bound and
// before the second is heard, after the one line that says the check waits.
TEST(DesktopCheck, AnAnswerAfterTheNoticeIsHeard)
{
    FakeDisplay display(true, Manner::RefuseLate);
    ASSERT_FALSE(display.name().isEmpty());
    const CheckRun run = RunCheck("xcb", display.name(), 200ms, 60s, [&](bool told) {
        if (told && display.taken() > 0)
            display.refuseNow();
    });
    EXPECT_EQ(run.noDesktop, QStringLiteral("a graphical desktop is required: the X server at -display \"%1\" refused "
                                            "the connection (%2), as -platform \"xcb\" asks.")
                                 .arg(QString::fromLocal8Bit(display.name()), QLatin1String(kReason)));
    EXPECT_EQ(run.slow.size(), 1);
    EXPECT_LT(run.took, 60s);
}

// An attempt given up is ended: what the server says to it afterwards never
// reaches the program's error output.
TEST(DesktopCheck, AServerHeardAfterTheCheckGaveUpSaysNothing)
{
    FakeDisplay display(true, Manner::RefuseLate);
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryFile errors;
    ASSERT_TRUE(errors.open());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(errors.handle(), STDERR_FILENO), 0);
    const CheckRun run = RunCheck("xcb", display.name(), 100ms, 400ms);
    // The server answers now, and the test waits until the attempt is over
    // on the server's side too.
    display.refuseNow();
    const bool over = testutil::waitUntil([&] { return display.allClosedByPeer(); }, 30000 * testutil::timeScale());
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    ASSERT_EQ(display.taken(), 1);
    EXPECT_TRUE(over);
    EXPECT_EQ(run.noDesktop, QStringLiteral("a graphical desktop is required: the X server at -display \"%1\" did not "
                                            "answer within 400 ms, as -platform \"xcb\" asks.")
                                 .arg(QString::fromLocal8Bit(display.name())));
    errors.seek(0);
    const QByteArray said = errors.readAll();
    EXPECT_FALSE(said.contains("No protocol")) << said.toStdString();
}

}  // namespace
