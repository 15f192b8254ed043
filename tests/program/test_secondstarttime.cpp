// A second start of the real program asks the first copy to show its window
// and passes on the time of this start, which it asks of the X server its
// toolkit uses: the one -display names, else DISPLAY's. A server that never
// answers costs at most the bound the start-up check gives a display.
//
// The test is the first copy itself: it listens on the program folder's name
// and reads what the second start sends. It watches the windows made on
// each X server's screen, to see which server the time was asked of (the
// program asks on a connection of its own, with a window of 1 by 1 pixels at
// -1,-1).
#include "platform/singleinstance.h"
#include "platform/windowingsystem.h"
#include "platform/x11activation.h"
#include "tests/program/xprogramtest.h"
#include "tests/support/testutil.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// An Xvfb of the test's own, no window manager, and a watch on the windows
// made on its screen.
class WatchedServer {
public:
    WatchedServer()
    {
        const QString display = programtest::StartXvfb(m_process, QStringLiteral("640x480x24"));
        if (display.isEmpty())
            return;
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &events);
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_display = display;
    }
    ~WatchedServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(10000);
            }
        }
    }
    WatchedServer(const WatchedServer &) = delete;
    WatchedServer &operator=(const WatchedServer &) = delete;

    // Empty when the server did not start.
    const QString &display() const { return m_display; }

    // The windows of the program's time request made on the screen since
    // the last call.
    int timeWindowsMade()
    {
        // Made before the round trip's answer: the server sent their notices first.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        int made = 0;
        while (xcb_generic_event_t *event = xcb_poll_for_queued_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (created->x == -1 && created->y == -1 && created->width == 1 && created->height == 1)
                    ++made;
            }
            free(event);
        }
        return made;
    }

private:
    QProcess m_process;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
};

using SecondStartTime = programtest::XProgramTest;

}  // namespace

TEST_F(SecondStartTime, TheTimeComesFromTheServerTheToolkitUsesWithinTheBound)
{
    WatchedServer one;
    WatchedServer other;
    ASSERT_FALSE(one.display().isEmpty());
    ASSERT_FALSE(other.display().isEmpty());
    // An X display whose port takes connections and never answers (a server
    // that hangs, a firewall's trap): listening is enough, the system takes
    // the connection.
    QTcpServer silent;
    int silentNumber = 50;
    while (!silent.listen(QHostAddress::LocalHost, quint16(6000 + silentNumber)) && silentNumber < 400)
        ++silentNumber;
    ASSERT_TRUE(silent.isListening());
    const QString silentDisplay = QStringLiteral("127.0.0.1:%1").arg(silentNumber);

    // The test is the first copy.
    platform::SingleInstance first(platform::SingleInstance::keyForFolder(m_folder.path()));
    ASSERT_TRUE(first.acquire());
    std::optional<platform::ActivationProof> received;
    QObject::connect(&first, &platform::SingleInstance::raiseRequested,
                     [&](const platform::ActivationProof &proof) { received = proof; });

    const auto bound = std::chrono::milliseconds(platform::kDisplayAnswerBound).count();
    struct Row {
        const char *what;
        QString display;  // DISPLAY, "" for unset
        QStringList arguments;
        const char *platform;  // QT_QPA_PLATFORM, nullptr for unset
        WatchedServer *timeFrom;  // the server asked for the time; nullptr: none
        int status;
    };
    const Row rows[] = {
        {"DISPLAY silent, -display a server", silentDisplay, {QStringLiteral("-display"), other.display()}, nullptr,
         &other, 0},
        {"DISPLAY one server, -display another", one.display(), {QStringLiteral("-display"), other.display()},
         nullptr, &other, 0},
        {"no DISPLAY, -display a server", {}, {QStringLiteral("-display"), one.display()}, nullptr, &one, 0},
        {"DISPLAY a server, no -display", one.display(), {}, nullptr, &one, 0},
        {"no X display at all", {}, {}, "offscreen", nullptr, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        received.reset();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *drop : {"DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                 "XDG_SESSION_TYPE", "CORVANTH_PROGRAM_DIR", "DESKTOP_STARTUP_ID",
                                 "XDG_ACTIVATION_TOKEN"})
            env.remove(QLatin1String(drop));
        if (!row.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), row.display);
        if (row.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(row.platform));
        const quint32 before = row.timeFrom ? platform::x11::ServerTimeAt(row.timeFrom->display().toLatin1(),
                                                                          std::chrono::seconds(10))
                                            : 0;
        // Not counted: the test's own window for that time, and any before.
        one.timeWindowsMade();
        other.timeWindowsMade();

        QProcess second;
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(m_folder.path());
        second.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer took;
        took.start();
        second.start(m_folder.path() + QStringLiteral("/corvanth"), row.arguments);
        // Within the bound, and time for the program to start and end.
        const bool ended = testutil::waitUntil(
            [&] { return second.state() == QProcess::NotRunning && (row.status != 0 || received); },
            int(bound) + 20000 * testutil::timeScale());
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished(10000);
        }
        const QString said = QString::fromLocal8Bit(second.readAll());
        ASSERT_TRUE(ended) << "not ended after " << took.elapsed() << " ms: " << said.toStdString();
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(second.exitCode(), row.status) << said.toStdString();

        EXPECT_EQ(one.timeWindowsMade(), row.timeFrom == &one ? 1 : 0);
        EXPECT_EQ(other.timeWindowsMade(), row.timeFrom == &other ? 1 : 0);
        if (row.status != 0) {
            EXPECT_FALSE(received);
            continue;
        }
        ASSERT_TRUE(received);
        if (row.timeFrom) {
            const quint32 after =
                platform::x11::ServerTimeAt(row.timeFrom->display().toLatin1(), std::chrono::seconds(10));
            EXPECT_GE(received->x11Time, before);
            EXPECT_LE(received->x11Time, after);
            EXPECT_NE(received->x11Time, 0u);
        } else {
            EXPECT_EQ(received->x11Time, 0u);
        }
    }
}
