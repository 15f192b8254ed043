/*
 * Gives a --practice run its server and turns this run's settings towards it.
 * StartPracticeServerIfAsked drives the work: it locates the server program, derives the usual
 * ports from the shipped address and hands both to PracticeLaunch::open. Whichever way open
 * succeeds, m_ports is filled, from a fetched server list or from the line a new server prints.
 * pointSettingsAtServer reads m_ports, so it must follow a successful open. m_process stays null
 * unless this object started the server, which is how stop() leaves another run's server alone.
 * The waits block, as main enters the event loop only afterwards.
 */
#include "app/practicelaunch.h"

#include "app/commandline.h"
#include "core/frmstart.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/inet.h"
#include "platform/profile.h"
#include "platform/userfolder.h"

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

// How long a look at the usual address waits for a server list. A practice
// server answers at once; this bounds a wait on something else that holds
// the port and never answers.
constexpr int kLookMs = 10000;

// Both the entry looked for under [Servers] and the name of the section that holds its Port.
const QString kPracticeName = QStringLiteral("Practice");

QString LoopbackWeb(quint16 webPort)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(webPort);
}

void Say(const QString &text)
{
    const QByteArray bytes = (text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushed at once: output into a pipe is held back otherwise, and an end through _Exit would
    // drop it.
    std::fflush(stdout);
}

}  // namespace

std::optional<PracticePorts> UsualPracticePorts(const QString &serviceWebServer)
{
    const QUrl url(serviceWebServer.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http" || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment())
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host != u"127.0.0.1" && host != u"localhost")
        return std::nullopt;
    // The client fetches its list below the address; the practice server
    // serves it at its root only.
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    if (!path.isEmpty())
        return std::nullopt;
    const int web = url.port(80);
    // The game port is one below and must not come out as 0, which start() passes on as a request
    // for a free port. With no port in the address web is 80 and the game port 79.
    if (web < 2 || web > 65535)
        return std::nullopt;
    return PracticePorts{quint16(web - 1), LoopbackWeb(quint16(web)), quint16(web)};
}

std::optional<PracticePorts> FindRunningPracticeServer(quint16 webPort, int timeoutMs)
{
    // A server list is a few lines: anything much larger is not one.
    const platform::HttpResult reply = platform::HttpGet(LoopbackWeb(webPort) + kServerListPath, timeoutMs, 64 * 1024);
    if (!reply.ok || reply.status != 200)
        return std::nullopt;
    const platform::ProfileData list = platform::ProfileData::parse(reply.body);
    // A Number that is no number reads as 0 and skips the loop; one of 5000 is cut to 100, so a
    // strange reply cannot keep the loop busy.
    const int count = qBound(0, list.value(QStringLiteral("Servers"), QStringLiteral("Number")).toInt(), 100);
    for (int i = 1; i <= count; ++i) {
        if (list.value(QStringLiteral("Servers"), QString::number(i)) != kPracticeName)
            continue;
        bool ok = false;
        const uint game = list.value(kPracticeName, QStringLiteral("Port")).toUInt(&ok);
        // The first entry named Practice decides: with a bad port the search ends here, and later
        // entries are not tried.
        if (!ok || game == 0 || game > 65535)
            return std::nullopt;
        return PracticePorts{quint16(game), LoopbackWeb(webPort), webPort};
    }
    return std::nullopt;
}

std::optional<PracticePorts> ParsePracticeServerLine(const QString &line)
{
    // Group 2 is the whole web address and group 3 its port alone. The \s* before the end takes
    // the line break that readLine leaves on the line.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^Practice server: game port (\d+), web (http://127\.0\.0\.1:(\d+))\s*$)"));
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const uint game = m.captured(1).toUInt();
    const uint web = m.captured(3).toUInt();
    // toUInt gives 0 for digits too many for a uint, so the tests for 0 catch those as well.
    if (game == 0 || game > 65535 || web == 0 || web > 65535)
        return std::nullopt;
    return PracticePorts{quint16(game), m.captured(2), quint16(web)};
}

QString FindPracticeServer(const QString &exeDir)
{
    for (const QString &candidate : {exeDir + QStringLiteral("/corvanth-practiceserver"),
                                     exeDir + QStringLiteral("/../tools/practiceserver")}) {
        const QFileInfo info(candidate);
        // The path is tidied as text: /b/app/../tools/practiceserver becomes
        // /b/tools/practiceserver.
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

QString PracticeLaunch::open(const QString &serverProgram, const std::optional<PracticePorts> &usual, int timeoutMs)
{
    // A server left from an earlier open would answer the look below and be taken for somebody
    // else's, so it is ended first.
    stop();
    m_note.clear();
    if (usual) {
        const auto useRunning = [this](const PracticePorts &running) {
            m_ports = running;
            Say(QStringLiteral("Practice server already running: game port %1, web %2; this run uses it and leaves "
                               "it running.")
                    .arg(running.game)
                    .arg(running.web));
        };
        if (const auto running = FindRunningPracticeServer(usual->webPort, kLookMs)) {
            useRunning(*running);
            return {};
        }
        // The failure text is dropped on purpose, as two more ways follow. A failed start has
        // already called stop(), so m_process is null again if a running server is taken up next.
        if (start(serverProgram, timeoutMs, usual->game, usual->webPort).isEmpty())
            return {};
        // Another practice run may have started one there meanwhile.
        if (const auto running = FindRunningPracticeServer(usual->webPort, kLookMs)) {
            useRunning(*running);
            return {};
        }
    }
    const QString failure = start(serverProgram, timeoutMs);
    if (!failure.isEmpty())
        return failure;
    const QString where = usual ? QStringLiteral(", as port %1 or %2 is in use").arg(usual->game).arg(usual->webPort)
                                : QString();
    // Every address of the shipped settings that names the usual practice
    // server: the server list, the pictures, the partner site, the home page.
    m_note = QStringLiteral("The practice server is at %1%2. A second player points ServiceWebServer, ImageHost, "
                            "PartnerSite and HomePage in settings.ini at it, and back when the practice is over.")
                 .arg(m_ports.web, where);
    return {};
}

QString PracticeLaunch::start(const QString &serverProgram, int timeoutMs, quint16 gamePort, quint16 webPort)
{
    stop();
    m_process = new QProcess(this);
    // Errors the server prints are read along with its normal output, and so reach the failure
    // text below.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The program ends with _Exit, and may crash: the kernel ends the server
    // when the client is gone, whichever way it went.
    const pid_t client = ::getpid();
    // This runs in the child between fork and exec, where only plain system calls are fit to use.
    // The client's id is taken before the fork for the comparison. The kernel ties the signal to
    // the thread that forked, so start() belongs on a thread that lasts as long as the client.
    m_process->setChildProcessModifier([client] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != client)  // the client ended before that took hold
            ::_exit(1);
    });
    m_process->start(serverProgram, {QStringLiteral("--game-port"), QString::number(gamePort),
                                     QStringLiteral("--http-port"), QString::number(webPort),
                                     QStringLiteral("--send-shift"), QString::number(kSendShift),
                                     QStringLiteral("--receive-shift"), QString::number(kReceiveShift)});
    if (!m_process->waitForStarted(timeoutMs)) {
        // Read before stop(), which deletes the process.
        const QString why = m_process->errorString();
        stop();
        return QStringLiteral("%1 did not start: %2").arg(serverProgram, why);
    }

    QString said;
    // Counted from here, so naming the ports gets the full timeoutMs whatever the launch itself
    // took.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Takes whole lines only; a half-received one stays buffered for the next round. Lines are
        // drained before the state is checked, so the last words of a server that has just ended
        // are still read.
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
                // Called once by hand, because output that arrived along with the ports line
                // raises no further readyRead. It also flushes the lines written above.
                passOn();
                return {};
            }
            said += line;
        }
        if (m_process->state() == QProcess::NotRunning || deadline.hasExpired())
            break;
        // At least 1 ms, as a wait of -1 would have no limit.
        m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    said += QString::fromLocal8Bit(m_process->readAll());
    // Noted before stop(), after which there is no process left to ask.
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
    // The same constants that start() passes to the server: both ends must shift alike to read
    // each other.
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
    // First of all, since the waits below can still raise readyRead, and passOn would then run in
    // the middle of the shutdown.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // Asked to end, then killed after 3 seconds; the caller is held up for about 6 seconds at
        // most.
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
    // True here means "carry on", not "a server runs": Main ends the program on false.
    if (!ReadCommandLine(arguments).practice)
        return true;
    const QString server = FindPracticeServer(exeDir);
    QString failure;
    if (server.isEmpty()) {
        failure = QStringLiteral("The practice server (corvanth-practiceserver) is not installed beside %1.")
                      .arg(QDir::toNativeSeparators(exeDir));
    } else {
        // The address a plain start of the shipped program fetches its list
        // from: another user's, or another program folder's.
        const QString shipped = platform::GetPrivateProfileString(
            QStringLiteral("Settings"), QStringLiteral("ServiceWebServer"), kDefaultServiceWebServer,
            platform::ShippedSettingsFile(exeDir));
        // It lives as long as the program.
        auto *launch = new PracticeLaunch(qApp);
        failure = launch->open(server, UsualPracticePorts(shipped));
        if (failure.isEmpty()) {
            // Main opens the tray and the splash after this returns, so the overrides are in place
            // before those windows are.
            launch->pointSettingsAtServer();
            frmstart::SetStatusNote(launch->secondPlayerNote());
            return true;
        }
        delete launch;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(failure));
    platform::MsgBox(QStringLiteral("The practice server could not be started.\n\n") + failure,
                     platform::vbOKOnly | platform::vbCritical, platform::AppTitle());
    return false;
}
