#include "tests/support/testutil.h"

#include "platform/paths.h"
#include "platform/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QThread>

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
    m_socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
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

}  // namespace testutil
