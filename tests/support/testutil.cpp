/*
 * Gives a test its own program folder, ports to use, a processor-time clock, copies of the build's
 * files and synthetic clicks. A TempProgramFolder redirects the program folder shared through
 * platform for as long as it lives and then puts back the one it found, so nested ones must end in
 * the reverse order of their making. The copy helpers start from the folder named in the
 * environment.
 */
#include "tests/support/testutil.h"

#include "platform/paths.h"
#include "platform/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>
#include <QWidget>

#include <ctime>
#include <unistd.h>

namespace testutil {

TempProgramFolder::TempProgramFolder() : m_previous(platform::ProgramFolder())
{
    platform::setProgramFolder(m_dir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    platform::setProgramFolder(m_previous);
}

void TempProgramFolder::write(const QString &rel, const QByteArray &bytes) const
{
    // The replacement works on a copy of rel, so the caller's string stays as it was; "data\a.ini"
    // and "data/a.ini" name the same file.
    const QString p = m_dir.path() + "/" + QString(rel).replace('\\', '/');
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempProgramFolder::read(const QString &rel) const
{
    QFile f(m_dir.path() + "/" + QString(rel).replace('\\', '/'));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempProgramFolder::exists(const QString &rel) const
{
    return QFileInfo::exists(m_dir.path() + "/" + QString(rel).replace('\\', '/'));
}

RefusingPort::RefusingPort()
{
    // Port 0 lets the system choose; port() reads the choice back from the socket.
    m_socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
}

quint16 FreePortPair()
{
    // The first port the system hands out for port 0.
    int systemLow = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const int low = QString::fromLatin1(range.readAll()).simplified().section(u' ', 0, 0).toInt();
        // bounded() needs an upper end above its lower one, so a range starting at 10001 or below
        // keeps the default.
        if (low > 10001)
            systemLow = low;
    }
    const auto freeNow = [](quint16 port) {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, port);
    };
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto web = quint16(QRandomGenerator::global()->bounded(10001, systemLow));
        // Each probe closes when the lambda returns, so both ports can be bound by the caller but
        // are not reserved for it. The draw starts at 10001, which keeps the lower port at 10000
        // or above.
        if (freeNow(web) && freeNow(quint16(web - 1)))
            return web;
    }
    return 0;
}

int timeScale()
{
#if defined(__SANITIZE_ADDRESS__)
    return 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 10;
#else
    return 1;
#endif
#else
    return 1;
#endif
}

namespace {

qint64 threadCpuNs()
{
    timespec ts{};
    // This clock belongs to the calling thread, so start() and elapsed() must be called on the
    // same one.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

void CpuTimer::start()
{
    m_startNs = threadCpuNs();
}

qint64 CpuTimer::elapsed() const
{
    // Whole milliseconds, rounded down: 1,999,999 ns counts as 1.
    return (threadCpuNs() - m_startNs) / 1000000;
}

QString builtProgramFolder()
{
    return qEnvironmentVariable("CORVANTH_PROGRAM_DIR");
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

bool linkOrCopy(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    // A link fails across file systems or when the target exists; QFile::copy does not overwrite
    // either, so an existing target gives false.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}

bool copyFromBuiltProgram(const TempProgramFolder &folder, std::initializer_list<const char *> parts)
{
    const QString built = builtProgramFolder();
    if (built.isEmpty())
        return false;
    for (const char *part : parts) {
        const QFileInfo from(built + "/" + QLatin1String(part));
        const QString to = folder.path() + "/" + QLatin1String(part);
        if (from.isDir())
            copyTree(from.filePath(), to);
        else
            QFile::copy(from.filePath(), to);
    }
    return true;
}

QString versionLine()
{
    return QStringLiteral("VERSION ") + platform::BuiltVersion();
}

void clickReporting(QWidget *w, const QPoint &onDesktop)
{
    const QPointF inside(w->width() / 2, w->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is what is still held after the event: the left button on the
        // press, none on the release.
        QMouseEvent click(type, inside, inside, onDesktop, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &click);
    }
}

}  // namespace testutil
