#include "platform/cursorfile.h"

#include "platform/errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace platform {

namespace {

// Pointers are small; a bigger file is not one and is not read whole.
constexpr qint64 kMaxCursorFile = 1 << 20;

// The header (reserved 0, type 2 for cursors, picture count) is followed by
// one 16-byte entry per picture; bytes 4 and 6 of an entry hold the hot spot.
constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;

quint16 read16(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

}  // namespace

QCursor LoadCursorFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists())
        throw RuntimeError(err::FileNotFound, QStringLiteral("File not found: ") + name);
    const RuntimeError invalid(err::InvalidPicture, QStringLiteral("Invalid picture: ") + name);
    if (file.size() > kMaxCursorFile || !file.open(QIODevice::ReadOnly))
        throw invalid;
    QByteArray bytes = file.readAll();
    if (bytes.size() < kHeaderSize + kEntrySize || read16(bytes, 0) != 0 || read16(bytes, 2) != 2 ||
        read16(bytes, 4) == 0)
        throw invalid;

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "cur");
    const QImage image = reader.read();
    if (image.isNull())
        throw invalid;

    const int hotX = std::min<int>(read16(bytes, kHeaderSize + 4), image.width() - 1);
    const int hotY = std::min<int>(read16(bytes, kHeaderSize + 6), image.height() - 1);
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

}  // namespace platform
