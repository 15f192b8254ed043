/*
 * Points the program at a folder and fills its skins with tiny generated pictures, so that the
 * lobby finds files to load. The served set-up adds a check of the receive shift and a player name
 * on top.
 */
#include "bench/lobbyfolder.h"

#include "bench/serverwire.h"
#include "core/globals.h"
#include "platform/paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

QByteArray Picture(const char *format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes through to bytes, so they are complete here without a close; a format Qt
    // cannot write leaves them empty.
    image.save(&buffer, format);
    return bytes;
}

// The smallest GIF: one transparent pixel (Qt writes no GIF).
QByteArray TinyGif()
{
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char *>(gif), sizeof gif);
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

}  // namespace

void PrepareLobbyBenchmark(const QString &folder)
{
    platform::setProgramFolder(folder);
    // Write creates no folders, so skins must exist before the first picture.
    QDir().mkpath(folder + "/skins");
    Write(folder + "/skins/control-panel.jpg", Picture("JPG"));
    Write(folder + "/skins/progress-bar.gif", TinyGif());
    Write(folder + "/skins/lorrel-laugh.gif", TinyGif());
}

bool PrepareServedLobby(const QString &folder)
{
    PrepareLobbyBenchmark(folder);
    // On false the program folder and its pictures are already in place; only the name is left
    // unset.
    if (!ShiftIsDefault())
        return false;
    gstrNick = QStringLiteral("me");
    return true;
}
