#pragma once
// A practice server program (the build's or an installed one) started on two
// free loopback ports, for as long as this object lives.
#include "tests/support/testutil.h"

#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTcpServer>

#include <memory>

namespace testsupport {

class PracticeServerProcess {
public:
    bool start(const QString &program)
    {
        // Ports given back by the system just now; another program may take
        // one in between, so a start that cannot listen is tried again.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const quint16 game = freePort();
            const quint16 web = freePort();
            if (game == 0 || web == 0 || game == web || QString::number(game).contains(QLatin1String("404")))
                continue;
            m_process = std::make_unique<QProcess>();
            m_process->setProcessChannelMode(QProcess::MergedChannels);
            QObject::connect(m_process.get(), &QProcess::readyRead, [this] { m_said += m_process->readAll(); });
            m_process->start(program, {QStringLiteral("--game-port"), QString::number(game),
                                       QStringLiteral("--http-port"), QString::number(web)});
            const bool up = testutil::waitUntil(
                [this] { return m_said.contains("Practice server:") || m_process->state() == QProcess::NotRunning; },
                30000 * testutil::timeScale());
            if (up && m_process->state() == QProcess::Running) {
                m_web = QStringLiteral("http://127.0.0.1:%1").arg(web);
                m_game = game;
                return true;
            }
            stop();
        }
        return false;
    }
    ~PracticeServerProcess() { stop(); }
    QString web() const { return m_web; }
    // The port the game server listens on, on loopback.
    quint16 game() const { return m_game; }
    QString said() const { return QString::fromLocal8Bit(m_said); }

private:
    static quint16 freePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }
    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(10000);
        }
        m_process.reset();
        m_said.clear();
    }

    std::unique_ptr<QProcess> m_process;
    QByteArray m_said;
    QString m_web;
    quint16 m_game = 0;
};

}  // namespace testsupport
