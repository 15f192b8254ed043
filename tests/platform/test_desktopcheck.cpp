// The start-up check against displays that answer in every way but the
// right one: nothing there, a connection closed at once, a refusal in time,
// late or after the check gave up, a refusal without a reason, a half
// answer, no answer at all, a probe killed; and a Wayland session's X server
// and compositor asked side by side under one bound. The check's bounds are
// shortened here; the program's own are the same code with 5 seconds and a
// minute.
#include "platform/windowingsystem.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <type_traits>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// What a fake display does with a connection.
enum class Manner {
    None,               // nothing listens
    CloseAtOnce,        // takes it and closes it
    Silent,             // takes it and never answers
    Refuse,             // an X server's refusal, with its reason, as soon as asked
    RefuseWithoutReason,  // the same with a reason of no words
    RefuseLate,         // a refusal with its reason, once the test says so
    HalfAnswer,         // a few bytes of an answer, never the rest
    Accept,             // an X server's welcome, or a compositor's answer to the round trip
    AcceptLate,         // the same, once the test says so
    KillTheProbe,       // ends the process that connected, before anything is said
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

void AppendLittleEndian(QByteArray &to, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to.append(char((value >> (8 * i)) & 0xff));
}

// An X server's welcome, little-endian: the setup of a server with one
// screen of 1024 by 768, no vendor and no pixmap formats.
QByteArray XWelcome()
{
    QByteArray setup;
    AppendLittleEndian(setup, 1, 4);           // release
    AppendLittleEndian(setup, 0x00200000, 4);  // resource id base
    AppendLittleEndian(setup, 0x001fffff, 4);  // resource id mask
    AppendLittleEndian(setup, 0, 4);           // motion buffer
    AppendLittleEndian(setup, 0, 2);           // vendor's length
    AppendLittleEndian(setup, 0xffff, 2);      // longest request
    setup.append('\x01').append('\0');         // one screen, no formats
    setup.append(QByteArray("\0\0\x20\x20\x08\xff", 6));  // byte orders, scanline, keycodes
    setup.append(QByteArray(4, '\0'));
    // The screen: root, colormap, white, black, input masks, sizes,
    // colormaps, visual, backing stores, save-unders, depth, no depths.
    AppendLittleEndian(setup, 0x100, 4);
    AppendLittleEndian(setup, 0x20, 4);
    AppendLittleEndian(setup, 0xffffff, 4);
    AppendLittleEndian(setup, 0, 4);
    AppendLittleEndian(setup, 0, 4);
    AppendLittleEndian(setup, 1024, 2);
    AppendLittleEndian(setup, 768, 2);
    AppendLittleEndian(setup, 270, 2);
    AppendLittleEndian(setup, 203, 2);
    AppendLittleEndian(setup, 1, 2);
    AppendLittleEndian(setup, 1, 2);
    AppendLittleEndian(setup, 0x21, 4);
    setup.append('\0').append('\0').append('\x18').append('\0');
    QByteArray reply;
    reply.append('\x01').append('\0');
    AppendLittleEndian(reply, 11, 2);
    AppendLittleEndian(reply, 0, 2);
    AppendLittleEndian(reply, quint32(setup.size() / 4), 2);
    return reply + setup;
}

// A compositor's answer to the client's round trip (wl_display.sync, new
// callback id): the callback's done, then the display's delete_id.
QByteArray WaylandRoundTripAnswer(const QByteArray &asked)
{
    if (asked.size() < 12)
        return {};
    const quint32 callback = quint32(uchar(asked.at(8))) | quint32(uchar(asked.at(9))) << 8 |
                             quint32(uchar(asked.at(10))) << 16 | quint32(uchar(asked.at(11))) << 24;
    QByteArray answer;
    AppendLittleEndian(answer, callback, 4);
    AppendLittleEndian(answer, 12u << 16 | 0, 4);  // done, 12 bytes
    AppendLittleEndian(answer, 1, 4);              // its serial
    AppendLittleEndian(answer, 1, 4);              // the display
    AppendLittleEndian(answer, 12u << 16 | 1, 4);  // delete_id, 12 bytes
    AppendLittleEndian(answer, callback, 4);
    return answer;
}

constexpr char kReason[] = "No protocol specified for this test";

// One fake display: an X server on 127.0.0.1 (or, to be asked who
// connected, on a local socket of a display nobody serves) or a Wayland
// socket in a folder of the test's own, behaving in one manner. It is
// served from a thread of its own, as a display is another process: the
// check runs on the test's main thread, which lives on after it, as the
// program's does.
class FakeDisplay {
public:
    FakeDisplay(bool x, Manner manner) : m_x(x), m_manner(manner)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        onItsThread([this] { open(); });
    }
    ~FakeDisplay()
    {
        onItsThread([this] {
            m_tcp.reset();
            m_local.reset();
        });
        m_thread.quit();
        m_thread.wait();
    }
    FakeDisplay(const FakeDisplay &) = delete;
    FakeDisplay &operator=(const FakeDisplay &) = delete;

    const QByteArray &name() const { return m_name; }
    // For RefuseLate and AcceptLate: answers every connection taken so far,
    // and every one to come, now.
    void answerNow()
    {
        onItsThread([this] {
            m_answerNow = true;
            for (const QPointer<QIODevice> &s : m_taken) {
                if (s && s->property("asked").isValid())
                    answer(s);
            }
        });
    }
    // Whether every connection taken has been closed by the other end.
    bool allClosedByPeer()
    {
        bool all = false;
        onItsThread([&] { all = m_closedByPeer == m_taken.size(); });
        return all;
    }
    int taken()
    {
        int n = 0;
        onItsThread([&] { n = int(m_taken.size()); });
        return n;
    }
    // Called on the display's thread as it answers a connection.
    void whenAnswered(std::function<void()> then)
    {
        onItsThread([&] { m_whenAnswered = std::move(then); });
    }

private:
    template <typename F> void onItsThread(F f) { QMetaObject::invokeMethod(&m_context, f, Qt::BlockingQueuedConnection); }

    void open()
    {
        if (m_x && m_manner == Manner::None) {
            // A local display nobody serves: a port let go would be taken by
            // the next test that looks for a free one.
            int n = 7000;
            while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                ++n;
            m_name = ":" + QByteArray::number(n);
        } else if (m_x && m_manner == Manner::KillTheProbe) {
            // Who connected is known on a local socket only: the abstract
            // one the X library tries first, which needs no folder and
            // leaves no file. Numbers apart from those of displays nobody
            // serves.
            m_local = std::make_unique<QLocalServer>();
            m_local->setSocketOptions(QLocalServer::AbstractNamespaceOption);
            for (int n = 7700; n < 7900 && m_name.isEmpty(); ++n) {
                if (m_local->listen(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                    m_name = ":" + QByteArray::number(n);
            }
            QObject::connect(m_local.get(), &QLocalServer::newConnection, [this] {
                while (QLocalSocket *s = m_local->nextPendingConnection())
                    serve(s);
            });
        } else if (m_x) {
            // Display n is port 6000 + n.
            m_tcp = std::make_unique<QTcpServer>();
            for (int n = 150; n < 600 && m_name.isEmpty(); ++n) {
                if (m_tcp->listen(QHostAddress::LocalHost, quint16(6000 + n)))
                    m_name = "127.0.0.1:" + QByteArray::number(n);
            }
            QObject::connect(m_tcp.get(), &QTcpServer::newConnection, [this] {
                while (QTcpSocket *s = m_tcp->nextPendingConnection())
                    serve(s);
            });
        } else {
            m_name = QFile::encodeName(m_folder.filePath(QStringLiteral("wayland-test")));
            if (m_manner != Manner::None) {
                m_local = std::make_unique<QLocalServer>();
                m_local->listen(QString::fromLocal8Bit(m_name));
                QObject::connect(m_local.get(), &QLocalServer::newConnection, [this] {
                    while (QLocalSocket *s = m_local->nextPendingConnection())
                        serve(s);
                });
            }
        }
    }

    void answer(QIODevice *s)
    {
        if (s->property("answered").toBool())
            return;
        s->setProperty("answered", true);
        if (m_whenAnswered)
            m_whenAnswered();
        switch (m_manner) {
        case Manner::Refuse:
        case Manner::RefuseLate:
            s->write(XRefusal(kReason));
            return;
        case Manner::RefuseWithoutReason:
            s->write(XRefusal({}));
            return;
        case Manner::Accept:
        case Manner::AcceptLate:
            s->write(m_x ? XWelcome() : WaylandRoundTripAnswer(s->property("asked").toByteArray()));
            return;
        default:
            return;
        }
    }

    template <typename Socket> void serve(Socket *s)
    {
        m_taken << QPointer<QIODevice>(s);
        QObject::connect(s, &Socket::disconnected, [this] { ++m_closedByPeer; });
        switch (m_manner) {
        case Manner::CloseAtOnce:
            s->abort();
            return;
        case Manner::HalfAnswer:
            s->write(QByteArray("\x01\x00\x00", 3));
            return;
        case Manner::KillTheProbe:
            if constexpr (std::is_same_v<Socket, QLocalSocket>) {
                ucred peer{};
                socklen_t size = sizeof peer;
                if (getsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
                    peer.pid > 0 && peer.pid != getpid())
                    ::kill(peer.pid, SIGKILL);
            }
            return;
        case Manner::Refuse:
        case Manner::RefuseWithoutReason:
        case Manner::RefuseLate:
        case Manner::Accept:
        case Manner::AcceptLate:
            // After the client's opening (an X client's 12 bytes and its
            // key, a Wayland client's round trip), as a display does.
            QObject::connect(s, &QIODevice::readyRead, [this, s] {
                if (s->property("asked").isValid())
                    return;
                s->setProperty("asked", s->readAll());
                const bool late = m_manner == Manner::RefuseLate || m_manner == Manner::AcceptLate;
                if (!late || m_answerNow)
                    answer(s);
            });
            return;
        default:
            return;
        }
    }

    bool m_x;
    Manner m_manner;
    QThread m_thread;
    QObject m_context;
    QTemporaryDir m_folder;
    std::unique_ptr<QTcpServer> m_tcp;
    std::unique_ptr<QLocalServer> m_local;
    QByteArray m_name;
    QList<QPointer<QIODevice>> m_taken;
    int m_closedByPeer = 0;
    std::function<void()> m_whenAnswered;
    bool m_answerNow = false;
};

// The environment variables the check reads and sets, as a row gives them,
// restored afterwards.
class CheckEnvironment {
public:
    explicit CheckEnvironment(const QMap<QByteArray, QByteArray> &set)
    {
        for (const char *name : kNames) {
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            if (set.contains(name))
                qputenv(name, set.value(name));
            else
                qunsetenv(name);
        }
    }
    ~CheckEnvironment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }
    CheckEnvironment(const CheckEnvironment &) = delete;
    CheckEnvironment &operator=(const CheckEnvironment &) = delete;

private:
    static constexpr const char *kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                                             "QT_QPA_PLATFORM"};
    QMap<QByteArray, std::optional<QByteArray>> m_saved;
};

// The check, run on the test's main thread as in the program.
struct CheckRun {
    QString noDesktop;
    QStringList slow;
    std::chrono::milliseconds took{0};
};

CheckRun RunCheck(const QByteArray &platformOption, const QByteArray &displayOption,
                  std::chrono::milliseconds noticeAfter, std::chrono::milliseconds giveUpAfter,
                  const std::function<void()> &onNotice = {})
{
    CheckRun run;
    const auto started = std::chrono::steady_clock::now();
    platform::DesktopCheck check(
        platformOption, displayOption,
        [&](const QString &line) {
            run.slow << line;
            if (onNotice)
                onNotice();
        },
        noticeAfter, giveUpAfter);
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    run.noDesktop = check.noDesktop();
    return run;
}

// Every manner of an X server and of a Wayland compositor, as the check
// names it. The check waits on past the first bound (and says so, once) and
// gives up only at the second.
TEST(DesktopCheck, EveryWayADisplayAnswersIsNamed)
{
    const auto notice = 300ms;
    const auto giveUp = 1500ms;
    const std::chrono::milliseconds answerIn = 20s * testutil::timeScale();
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
        {"an X server refusing without a reason", true, Manner::RefuseWithoutReason, "refused the connection", false},
        {"an X server that never answers", true, Manner::Silent, "did not answer within 1500 ms", true},
        {"an X server answering a few bytes", true, Manner::HalfAnswer, "did not answer within 1500 ms", true},
        {"the probe of an X server killed", true, Manner::KillTheProbe, "", false},
        {"no compositor", false, Manner::None, nullptr, false},
        {"a compositor closing the connection at once", false, Manner::CloseAtOnce, "closed the connection at once",
         false},
        {"a compositor that never answers", false, Manner::Silent, "did not answer within 1500 ms", true},
        {"a compositor answering a few bytes", false, Manner::HalfAnswer, "did not answer within 1500 ms", true},
        {"the probe of a compositor killed", false, Manner::KillTheProbe, "", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        FakeDisplay display(row.x, row.manner);
        ASSERT_FALSE(display.name().isEmpty());
        const QString name = QString::fromLocal8Bit(display.name());
        // A display that answers is given all the time a busy machine may
        // take: the check ends on its answer.
        const auto rowNotice = row.toldSlow ? notice : answerIn;
        const auto rowGiveUp = row.toldSlow ? giveUp : answerIn;
        CheckRun run;
        QString where;
        if (row.x) {
            where = QStringLiteral("the X server at -display \"%1\"").arg(name);
            run = RunCheck("xcb", display.name(), rowNotice, rowGiveUp);
        } else {
            where = QStringLiteral("the Wayland compositor at WAYLAND_DISPLAY=\"%1\"").arg(name);
            const CheckEnvironment env({{"WAYLAND_DISPLAY", display.name()}});
            run = RunCheck("wayland", {}, rowNotice, rowGiveUp);
        }
        const QString asks = row.x ? QStringLiteral(", as -platform \"xcb\" asks.")
                                   : QStringLiteral(", as -platform \"wayland\" asks.");
        QString expected;
        if (!row.said)
            expected = row.x ? QStringLiteral("no X server at -display \"%1\"").arg(name)
                             : QStringLiteral("no Wayland compositor at WAYLAND_DISPLAY=\"%1\"").arg(name);
        else if (!*row.said)
            expected = QStringLiteral("the check could not ask ") + where;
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
    const CheckRun run = RunCheck("xcb", display.name(), 200ms, 60s, [&] { display.answerNow(); });
    EXPECT_EQ(run.noDesktop, QStringLiteral("a graphical desktop is required: the X server at -display \"%1\" refused "
                                            "the connection (%2), as -platform \"xcb\" asks.")
                                 .arg(QString::fromLocal8Bit(display.name()), QLatin1String(kReason)));
    EXPECT_EQ(run.slow.size(), 1);
    EXPECT_LT(run.took, 60s);
}

// An attempt given up is ended: its connection is closed with the check, and
// what the server says to it afterwards never reaches the program's error
// output. The check runs where its thread lives on, as in the program.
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
    // Nobody is left to hear the server: the attempt is over on the
    // server's side before it speaks.
    const bool over = testutil::waitUntil([&] { return display.allClosedByPeer(); }, 10000 * testutil::timeScale());
    display.answerNow();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    ASSERT_EQ(display.taken(), 1);
    EXPECT_TRUE(over) << "a probe given up on still holds its connection";
    EXPECT_EQ(run.noDesktop, QStringLiteral("a graphical desktop is required: the X server at -display \"%1\" did not "
                                            "answer within 400 ms, as -platform \"xcb\" asks.")
                                 .arg(QString::fromLocal8Bit(display.name())));
    errors.seek(0);
    const QByteArray said = errors.readAll();
    EXPECT_FALSE(said.contains("No protocol")) << said.toStdString();
}

// In a Wayland session the X server and the compositor are asked side by
// side under one bound: X where it answers within the notice, after that
// whichever answers first. Going on without an X server that never
// answered, the check takes DISPLAY out of the environment, so nothing
// started afterwards waits on that server; one that said a definite no is
// left there.
TEST(DesktopCheck, AWaylandSessionAsksBothDisplaysUnderOneBound)
{
    // Rows that end on an answer have all the time a busy machine may take;
    // those about silence short bounds, as long as the row needs its early
    // answers (a compositor's, a refusal) to come within the notice.
    const std::chrono::milliseconds answerIn = 20s * testutil::timeScale();
    const struct {
        const char *what;
        Manner x;
        Manner compositor;
        std::chrono::milliseconds notice;
        std::chrono::milliseconds giveUp;
        QByteArray platform;  // as the check sets it
        bool displayKept;
        const char *slow;       // the one line, with %1 X's name, %2 the compositor's
        bool tookTheNotice;     // ended after the notice
        bool tookTheBound;      // ended at the end of the whole bound, else before it
        const char *noDesktop;  // with %1 X's name, %2 the compositor's
    } rows[] = {
        {"X answers", Manner::Accept, Manner::Accept, answerIn, answerIn, "xcb", true, "", false, false, ""},
        {"X answers after the compositor, within the notice", Manner::AcceptLate, Manner::Accept, answerIn, answerIn,
         "xcb", true, "", false, false, ""},
        {"X silent, the compositor answers", Manner::Silent, Manner::Accept, 1500ms, 3500ms, "wayland", false,
         "the X server at DISPLAY=\"%1\" has not answered within 1500 ms; waiting up to 3500 ms in all", true, false,
         ""},
        {"X refuses, the compositor answers", Manner::Refuse, Manner::Accept, answerIn, answerIn, "wayland", true, "",
         false, false, ""},
        {"X silent, the compositor answers late", Manner::Silent, Manner::AcceptLate, 400ms, 1500ms, "wayland", false,
         "the X server at DISPLAY=\"%1\" and the Wayland compositor at WAYLAND_DISPLAY=\"%2\" have not answered "
         "within 400 ms; waiting up to 1500 ms in all",
         true, false, ""},
        {"both silent", Manner::Silent, Manner::Silent, 400ms, 1500ms, "", true,
         "the X server at DISPLAY=\"%1\" and the Wayland compositor at WAYLAND_DISPLAY=\"%2\" have not answered "
         "within 400 ms; waiting up to 1500 ms in all",
         true, true,
         "a graphical desktop is required: the X server at DISPLAY=\"%1\" did not answer within 1500 ms and the "
         "Wayland compositor at WAYLAND_DISPLAY=\"%2\" did not answer within 1500 ms."},
        {"X silent, no compositor", Manner::Silent, Manner::None, 900ms, 1500ms, "", true,
         "the X server at DISPLAY=\"%1\" has not answered within 900 ms; waiting up to 1500 ms in all", true, true,
         "a graphical desktop is required: the X server at DISPLAY=\"%1\" did not answer within 1500 ms and no "
         "Wayland compositor at WAYLAND_DISPLAY=\"%2\"."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        FakeDisplay x(true, row.x);
        FakeDisplay compositor(false, row.compositor);
        ASSERT_FALSE(x.name().isEmpty());
        const QString xName = QString::fromLocal8Bit(x.name());
        const QString compositorName = QString::fromLocal8Bit(compositor.name());
        const CheckEnvironment env(
            {{"DISPLAY", x.name()}, {"WAYLAND_DISPLAY", compositor.name()}, {"XDG_SESSION_TYPE", "wayland"}});
        // A late X answers once the compositor has, a late compositor at
        // the notice.
        if (row.x == Manner::AcceptLate)
            compositor.whenAnswered([&x] { x.answerNow(); });
        const CheckRun run = RunCheck({}, {}, row.notice, row.giveUp, [&] {
            if (row.compositor == Manner::AcceptLate)
                compositor.answerNow();
        });
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), row.platform);
        EXPECT_EQ(qEnvironmentVariableIsSet("DISPLAY"), row.displayKept);
        EXPECT_EQ(run.noDesktop, QString::fromLatin1(row.noDesktop).arg(xName, compositorName));
        const QString slow = QString::fromLatin1(row.slow).arg(xName, compositorName);
        EXPECT_EQ(run.slow, slow.isEmpty() ? QStringList() : QStringList{slow});
        if (row.tookTheNotice) {
            EXPECT_GE(run.took, row.notice);
        }
        // Never a bound for each display: the whole check within the one.
        if (row.tookTheBound) {
            EXPECT_GE(run.took, row.giveUp);
            EXPECT_LT(run.took, row.giveUp + row.giveUp / 2);
        } else {
            EXPECT_LT(run.took, row.giveUp);
        }
    }
}

}  // namespace
