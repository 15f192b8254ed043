#pragma once
// GIF files through giflib: Qt reads GIF but cannot write it.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace makeassets {

struct GifFrame {
    QImage image;     // every frame has the size of the first
    int delayCs = 0;  // time the frame stays, in hundredths of a second
};

// Index of the transparent colour in the fixed palette; pixels less than half
// opaque are written with it.
constexpr int kGifTransparentIndex = 255;

// The colour index a pixel is written with: a 6x6x6 colour cube (indexes 0 to
// 215) with a 4x4 ordered dither, plain greys matched to a grey ramp (216 to
// 254), transparency as kGifTransparentIndex. x and y pick the dither step.
int gifPaletteIndex(QRgb pixel, int x, int y);
QRgb gifPaletteColor(int index);

// Encodes the frames as one GIF file. Several frames make an animation
// (NETSCAPE2.0 block), each frame with its own delay, that loops for ever
// when loops is 0 and otherwise runs that many times in all, so a player
// can tell its end. Throws std::runtime_error when giflib fails or the
// frames are unusable.
QByteArray encodeGif(const QList<GifFrame> &frames, int loops = 0);

}  // namespace makeassets
