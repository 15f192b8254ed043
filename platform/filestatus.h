#pragma once
// What the file system says of a path, without reading the file: enough to
// tell one state of a file from another (a hand edit changes its size, time
// or identity). Inside a burst (platform/events.h) a path is looked up once
// and the answer kept until the burst ends, an event loop waits, or the
// program itself changes the path (ForgetFileStatus); a burst of lines that
// reads the same option for every line then costs one look, not one a line.
#include <QString>
#include <QtGlobal>

namespace platform {

struct FileStatus {
    bool exists = false;
    bool isFile = false;
    bool isDir = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStatus &) const = default;
};

FileStatus FileStatusOf(const QString &path);
// The program changed, made or removed something: the next look at any path
// asks the file system again.
void ForgetFileStatus();

}  // namespace platform
