/*
 * Turns a list of equally sized pictures into the bytes of one GIF, using one fixed palette for
 * every frame. encodeGif drives giflib in the order the format needs: version, screen descriptor,
 * optional loop block, then for each frame an optional control block, a descriptor and the rows
 * from top to bottom. giflib hands its output to writeToByteArray, which appends it to the result.
 * Each pixel goes through gifPaletteIndex, which relies on the entry order that palette() lays
 * down. Failures leave as std::runtime_error, and GifCloser then frees the encoder.
 */
#include "gifwriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace makeassets {
namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51;  // 255 / (kCubeLevels - 1)
constexpr int kGreyFirst = kCubeLevels * kCubeLevels * kCubeLevels;  // 216
constexpr int kGreyCount = kGifTransparentIndex - kGreyFirst;        // 39

// 4x4 Bayer matrix: spreads the rounding error of the coarse cube so smooth
// gradients do not band.
constexpr std::array<int, 16> kBayer = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

// Built on the first call and shared afterwards. The cube entry of levels r, g, b lies at r * 36 +
// g * 6 + b, and gifPaletteIndex computes the same sum, so the two must change together.
const std::array<QRgb, 256> &palette()
{
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> p{};
        for (int r = 0; r < kCubeLevels; ++r)
            for (int g = 0; g < kCubeLevels; ++g)
                for (int b = 0; b < kCubeLevels; ++b)
                    p[r * 36 + g * 6 + b] = qRgb(r * kCubeStep, g * kCubeStep, b * kCubeStep);
        for (int i = 0; i < kGreyCount; ++i) {
            // The ramp leaves out black and white, which the cube already holds: i = 0 gives 255 /
            // 40 = 6 and i = 38 gives 39 * 255 / 40 = 248.
            const int v = (i + 1) * 255 / (kGreyCount + 1);
            p[kGreyFirst + i] = qRgb(v, v, v);
        }
        p[kGifTransparentIndex] = qRgb(0, 0, 0);
        return p;
    }();
    return table;
}

// For each grey value the nearest grey of the palette (cube greys included).
const std::array<quint8, 256> &greyIndex()
{
    static const std::array<quint8, 256> table = [] {
        std::array<quint8, 256> t{};
        for (int v = 0; v < 256; ++v) {
            int best = 0, bestDiff = 1 << 30;
            // Stops before the transparent entry. That entry is stored as black too, and a match
            // there would turn black pixels into holes.
            for (int i = 0; i < kGifTransparentIndex; ++i) {
                const QRgb c = palette()[i];
                if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                    continue;
                const int diff = std::abs(qRed(c) - v);
                // A tie keeps the lower index: the value 3 is as far from black as from the ramp's
                // 6 and becomes index 0.
                if (diff < bestDiff) {
                    best = i;
                    bestDiff = diff;
                }
            }
            t[v] = quint8(best);
        }
        return t;
    }();
    return table;
}

// value / 51, rounded at a point that the Bayer step (0 to 15) moves between
// 1/32 and 31/32 of a cube step.
int ditherLevel(int value, int bayer)
{
    // Adds (2 * bayer + 1) / 32 of a step before the division cuts off the fraction. For 100 the
    // step 0 gives 3251 / 1632 = 1 and the step 1 gives 3353 / 1632 = 2. Exact multiples of 51
    // come out the same at every step, so cube colours stay undithered.
    const int level = (value * 32 + kCubeStep * (2 * bayer + 1)) / (kCubeStep * 32);
    return std::clamp(level, 0, kCubeLevels - 1);
}

// Runs when an exception leaves encodeGif with the encoder still open. The close error is dropped
// because the first failure is already on its way to the caller.
struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// giflib takes a count other than length as a failed write, so the full length is returned.
int writeToByteArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

[[noreturn]] void fail(const char *step, int error)
{
    // GifErrorString gives null for a code it does not know.
    const char *text = GifErrorString(error);
    throw std::runtime_error(std::string("GIF ") + step + " failed: " + (text ? text : "unknown error"));
}

}  // namespace

QRgb gifPaletteColor(int index)
{
    // at() throws std::out_of_range for an index outside 0 to 255; a negative one becomes a huge
    // size_t and is caught as well.
    return palette().at(size_t(index));
}

int gifPaletteIndex(QRgb pixel, int x, int y)
{
    if (qAlpha(pixel) < 128)
        return kGifTransparentIndex;
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r == g && g == b)
        return greyIndex()[size_t(r)];
    // The matrix repeats every four pixels both ways, and one step serves all three channels. Red
    // 100 with no green or blue becomes index 36 at (0, 0), where the step is 0, and 72 at (1, 0),
    // where it is 8.
    const int t = kBayer[size_t((y & 3) * 4 + (x & 3))];
    return ditherLevel(r, t) * 36 + ditherLevel(g, t) * 6 + ditherLevel(b, t);
}

QByteArray encodeGif(const QList<GifFrame> &frames, int loops)
{
    if (frames.isEmpty() || frames.first().image.isNull())
        throw std::runtime_error("GIF needs at least one picture");
    const QSize size = frames.first().image.size();
    const bool animated = frames.size() > 1;

    // Declared before gif so that it is destroyed after it: closing the encoder can still write
    // here.
    QByteArray out;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, writeToByteArray, &error));
    if (!gif)
        fail("open", error);

    std::array<GifColorType, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        const QRgb c = palette()[size_t(i)];
        colors[size_t(i)] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> map(GifMakeMapObject(256, colors.data()),
                                                                     GifFreeMapObject);
    if (!map)
        throw std::runtime_error("GIF colour map could not be made");

    // The extension blocks below belong to GIF89a. The version goes out with the screen
    // descriptor, so it has to be set before that call.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, 0, map.get()) == GIF_ERROR)
        fail("screen descriptor", gif->Error);

    // No loop block: one run. Its count 0: for ever; otherwise the repeats
    // after the first run.
    if (animated && loops != 1) {
        // The count has 16 bits, low byte first: loops = 301 gives 300 repeats, stored as 2C 01.
        const int repeats = loops <= 0 ? 0 : std::min(loops - 1, 65535);
        const GifByteType loop[3] = {1, GifByteType(repeats & 0xFF), GifByteType(repeats >> 8)};
        if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
            || EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR
            || EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_ERROR
            || EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
            fail("loop extension", gif->Error);
    }

    std::vector<GifPixelType> line(size_t(size.width()));
    for (const GifFrame &frame : frames) {
        // Also stops a null image after the first frame, since its size is empty and the first
        // one's is not.
        if (frame.image.size() != size)
            throw std::runtime_error("GIF frames differ in size");
        // Plain ARGB32 lets the rows be read as QRgb with colours not multiplied by alpha.
        const QImage image = frame.image.convertToFormat(QImage::Format_ARGB32);
        bool transparent = false;
        for (int y = 0; y < size.height() && !transparent; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // Must use the same limit as gifPaletteIndex, or pixels would get the transparent
            // index without a control block that declares it.
            transparent = std::any_of(row, row + size.width(), [](QRgb p) { return qAlpha(p) < 128; });
        }
        if (animated || transparent) {
            GraphicsControlBlock gcb{};
            // A frame with holes clears the previous one first, so it cannot show through.
            gcb.DisposalMode = transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
            gcb.UserInputFlag = false;
            gcb.DelayTime = animated ? frame.delayCs : 0;
            gcb.TransparentColor = transparent ? kGifTransparentIndex : NO_TRANSPARENT_COLOR;
            GifByteType block[4];
            const size_t length = EGifGCBToExtension(&gcb, block);
            if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_ERROR)
                fail("graphics control block", gif->Error);
        }
        // The null colour map makes the frame use the palette of the screen descriptor.
        if (EGifPutImageDesc(gif.get(), 0, 0, size.width(), size.height(), false, nullptr) == GIF_ERROR)
            fail("image descriptor", gif->Error);
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[size_t(x)] = GifPixelType(gifPaletteIndex(row[x], x, y));
            if (EGifPutLine(gif.get(), line.data(), size.width()) == GIF_ERROR)
                fail("picture line", gif->Error);
        }
    }

    // Released first so that GifCloser does not close it a second time. The close is done by hand
    // because it writes the end of the file and its failure has to be reported.
    GifFileType *raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR)
        fail("close", error);
    return out;
}

}  // namespace makeassets
