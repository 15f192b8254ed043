#include "curwriter.h"

#include "bytes.h"
#include <stdexcept>

namespace makeassets {
namespace {

constexpr int kDirSize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;

}  // namespace

QByteArray encodeCursor(const QImage &source, QPoint hotSpot)
{
    const int w = source.width(), h = source.height();
    if (w < 1 || h < 1 || w > 256 || h > 256)
        throw std::runtime_error("cursor pictures are 1 to 256 pixels a side");
    if (!QRect(0, 0, w, h).contains(hotSpot))
        throw std::runtime_error("cursor hot spot lies outside the picture");
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);

    const int maskStride = ((w + 31) / 32) * 4;  // rows padded to 32 bits
    const quint32 pixelBytes = quint32(w * h * 4);
    const quint32 maskBytes = quint32(maskStride * h);
    const quint32 resourceBytes = quint32(kInfoHeaderSize) + pixelBytes + maskBytes;

    QByteArray out;
    out.reserve(int(kDirSize + kEntrySize + resourceBytes));
    // Directory: reserved, type 2 (cursor), one entry.
    put16(out, 0);
    put16(out, 2);
    put16(out, 1);
    // Entry: size (0 means 256), no palette, reserved, hot spot, resource size and offset.
    out.append(char(w == 256 ? 0 : w));
    out.append(char(h == 256 ? 0 : h));
    out.append(char(0));
    out.append(char(0));
    put16(out, quint16(hotSpot.x()));
    put16(out, quint16(hotSpot.y()));
    put32(out, resourceBytes);
    put32(out, kDirSize + kEntrySize);
    // Bitmap header: the height counts the colour rows and the mask rows.
    put32(out, kInfoHeaderSize);
    put32(out, quint32(w));
    put32(out, quint32(h * 2));
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, pixelBytes + maskBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Colour rows, bottom row first, as blue, green, red, alpha.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    // AND mask, bottom row first: a set bit keeps the screen (transparent).
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray bits(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0)
                bits[x / 8] = char(quint8(bits[x / 8]) | (0x80 >> (x % 8)));
        out.append(bits);
    }
    return out;
}

}  // namespace makeassets
