#include "app/practicelaunch.h"

#include "core/settings.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The shifts the server is started with and the client uses for this run.
constexpr int kSendShift = 5;
constexpr int kReceiveShift = 7;

}  // namespace

std::optional<PracticePorts> ParsePracticeServerLine(const QString &line)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^Practice server: game port (\d+), web (http://127\.0\.0\.1:(\d+))\s*$)"));
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const uint game = m.captured(1).toUInt();
    const uint web = m.captured(3).toUInt();
    if (game == 0 || game > 65535 || web == 0 || web > 65535)
        return std::nullopt;
    return PracticePorts{quint16(game), m.captured(2), quint16(web)};
}

QString FindPracticeServer(const QString &exeDir)
{
    for (const QString &candidate : {exeDir + QStringLiteral("/corvanth-practiceserver"),
                                     exeDir + QStringLiteral("/../tools/practiceserver")}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

PracticeLaunch::PracticeLaunch(QObject *parent) : QObject(parent) {}

PracticeLaunch::~PracticeLaunch()
{
    stop();
}

QString PracticeLaunch::start(const QString &serverProgram, int timeoutMs)
{
    stop();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The program ends with _Exit, and may crash: the kernel ends the server
    // when the client is gone, whichever way it went.
    const pid_t client = ::getpid();
    m_process->setChildProcessModifier([client] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != client)  // the client ended before that took hold
            ::_exit(1);
    });
    m_process->start(serverProgram, {QStringLiteral("--game-port"), QStringLiteral("0"), QStringLiteral("--http-port"),
                                     QStringLiteral("0"), QStringLiteral("--send-shift"),
                                     QString::number(kSendShift), QStringLiteral("--receive-shift"),
                                     QString::number(kReceiveShift)});
    if (!m_process->waitForStarted(timeoutMs)) {
        const QString why = m_process->errorString();
        stop();
        return QStringLiteral("%1 did not start: %2").arg(serverProgram, why);
    }

    QString said;
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        while (m_process->canReadLine()) {
            const QString line = QString::fromLocal8Bit(m_process->readLine());
            if (const auto ports = ParsePracticeServerLine(line)) {
                m_ports = *ports;
                const QByteArray named = (said + line).toLocal8Bit();
                std::fwrite(named.constData(), 1, size_t(named.size()), stdout);
                // What the server says (its ports, then its events) goes to
                // the client's output, for a player who started it from a
                // terminal.
                const auto passOn = [this] {
                    const QByteArray more = m_process->readAll();
                    std::fwrite(more.constData(), 1, size_t(more.size()), stdout);
                    std::fflush(stdout);
                };
                connect(m_process, &QProcess::readyRead, this, passOn);
                passOn();
                return {};
            }
            said += line;
        }
        if (m_process->state() == QProcess::NotRunning || deadline.hasExpired())
            break;
        m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    said += QString::fromLocal8Bit(m_process->readAll());
    const bool ended = m_process->state() == QProcess::NotRunning;
    stop();
    return QStringLiteral("%1 %2%3")
        .arg(serverProgram,
             ended ? QStringLiteral("ended at its start.") : QStringLiteral("named no ports in time."),
             said.trimmed().isEmpty() ? QString() : QStringLiteral("\n") + said.trimmed());
}

qint64 PracticeLaunch::serverProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

void PracticeLaunch::pointSettingsAtServer() const
{
    SetSettingOverride(QStringLiteral("ServiceWebServer"), m_ports.web);
    SetSettingOverride(QStringLiteral("ImageHost"), m_ports.web);
    SetSettingOverride(QStringLiteral("SendShift"), QString::number(kSendShift));
    SetSettingOverride(QStringLiteral("ReceiveShift"), QString::number(kReceiveShift));
    // Sites shipped on this machine's web side are the practice server's pages.
    for (const QString &key : {QStringLiteral("PartnerSite"), QStringLiteral("HomePage")}) {
        QUrl url(Setting(key));
        if (url.isValid() && (url.host() == u"127.0.0.1" || url.host() == u"localhost")) {
            url.setHost(QStringLiteral("127.0.0.1"));
            url.setPort(m_ports.webPort);
            SetSettingOverride(key, url.toString());
        }
    }
}

void PracticeLaunch::stop()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    delete m_process;
    m_process = nullptr;
}

bool StartPracticeServerIfAsked(const QStringList &arguments, const QString &exeDir)
{
    if (!arguments.mid(1).contains(QStringLiteral("--practice")))
        return true;
    const QString server = FindPracticeServer(exeDir);
    QString failure;
    if (server.isEmpty()) {
        failure = QStringLiteral("The practice server (corvanth-practiceserver) is not installed beside %1.")
                      .arg(QDir::toNativeSeparators(exeDir));
    } else {
        // It lives as long as the program.
        auto *launch = new PracticeLaunch(qApp);
        failure = launch->start(server);
        if (failure.isEmpty()) {
            launch->pointSettingsAtServer();
            return true;
        }
        delete launch;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(failure));
    platform::MsgBox(QStringLiteral("The practice server could not be started.\n\n") + failure,
                     platform::vbOKOnly | platform::vbCritical, platform::AppTitle());
    return false;
}
