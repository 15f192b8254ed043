#pragma once
// A Wayland compositor of a test's own, without a screen (weston's headless
// back end), on a socket in a runtime folder of the test's, for as long as
// this object lives.
#include "tests/support/testutil.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace programtest {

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
