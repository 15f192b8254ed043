#pragma once
// A Wayland compositor of a test's own, without a screen (weston's headless
// back end), on a socket in a runtime folder of the test's, for as long as
// this object lives.
#include "tests/support/testutil.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStandardPaths>
#include <QStringList>

namespace programtest {

// Why the built program cannot be tried on a compositor here, or an empty
// string: weston, Qt's Wayland plug-in or the program itself missing.
inline QString WaylandProgramMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        return QStringLiteral("weston is not installed (tools/setup.sh installs it)");
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqwayland-generic.so")))
        return QStringLiteral("Qt's Wayland plug-in is not installed (qt6-wayland; tools/setup.sh installs it)");
    const QString built = testutil::builtProgramFolder();
    if (built.isEmpty() || !QFileInfo(built + QStringLiteral("/corvanth")).isExecutable())
        return QStringLiteral("no program built");
    return {};
}

class HeadlessWeston {
public:
    HeadlessWeston(const QString &runtime, const QString &socket)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--no-config"),
                         QStringLiteral("--use-pixman"), QStringLiteral("--idle-time=0"),
                         QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                         QStringLiteral("--socket=") + socket});
        m_socket = runtime + QLatin1Char('/') + socket;
    }

    ~HeadlessWeston()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(10000);
            }
        }
    }

    HeadlessWeston(const HeadlessWeston &) = delete;
    HeadlessWeston &operator=(const HeadlessWeston &) = delete;

    bool ready(int timeoutMs)
    {
        return testutil::waitUntil(
                   [&] { return QFileInfo::exists(m_socket) || m_process.state() == QProcess::NotRunning; },
                   timeoutMs) &&
               m_process.state() != QProcess::NotRunning;
    }

    QString said() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QProcess m_process;
    QString m_socket;
};

}  // namespace programtest
