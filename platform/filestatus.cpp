/*
 * Looks up a path's status, and inside a burst keeps the answers in a per-thread table.
 * FileStatusOf compares the table's generation with BurstGeneration and empties the table when
 * they differ, so no answer outlives the burst or the wait it was read before. Outside a burst the
 * table is neither read nor filled.
 */
#include "platform/filestatus.h"

#include "platform/events.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

FileStatus look(const QString &path)
{
    FileStatus s;
#ifdef Q_OS_UNIX
    struct stat st;
    // Any failure, such as a missing path or a directory that may not be searched, returns the
    // default status with exists false.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.isFile = S_ISREG(st.st_mode);
    s.isDir = S_ISDIR(st.st_mode);
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
#else
    const QFileInfo fi(path);
    if (!fi.exists())
        return s;
    s.exists = true;
    s.isFile = fi.isFile();
    s.isDir = fi.isDir();
    s.size = fi.size();
    s.mtimeNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    s.ctimeNs = fi.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

// Per thread, as bursts are. A burst reads a handful of paths; a bound keeps
// one that reads many more from growing the table.
constexpr int kMaxKept = 64;

struct Kept {
    quint64 generation = 0;
    QHash<QString, FileStatus> statuses;
};

thread_local Kept t_kept;

}  // namespace

FileStatus FileStatusOf(const QString &path)
{
    if (!InsideBurst())
        return look(path);
    Kept &kept = t_kept;
    // A full table is emptied before the search, so with 64 entries even a kept path is looked up
    // again.
    if (kept.generation != BurstGeneration() || kept.statuses.size() >= kMaxKept) {
        kept.statuses.clear();
        kept.generation = BurstGeneration();
    }
    const auto it = kept.statuses.constFind(path);
    if (it != kept.statuses.cend())
        return *it;
    const FileStatus s = look(path);
    // A missing file is kept as well, so a program that creates it must call ForgetFileStatus.
    kept.statuses.insert(path, s);
    return s;
}

void ForgetFileStatus()
{
    t_kept.statuses.clear();
}

}  // namespace platform
