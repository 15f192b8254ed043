/*
 * Draws the popup's frame and the button faces, encodes them in memory and passes the bytes to
 * writeFileIfChanged. The frame goes out as PNG, which keeps its transparency; the buttons are
 * opaque and go out as BMP. Rims, corner bars and words are placed from the size constants, so
 * they move along when a size changes.
 */
#include "shoppictures.h"

#include "pixelfont.h"
#include "programfolder.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>

#include <stdexcept>

namespace makeassets {

namespace {

// The popup is 3270 x 3390 twips; the buttons fill their places in the lobby.
constexpr int kFrameWidth = 218;
// At 15 twips a pixel, 3270 / 15 = 218 and 3390 / 15 = 226.
constexpr int kFrameHeight = 226;
constexpr int kButtonWidth = 69;
constexpr int kButtonHeight = 20;

const QColor kRim(150, 190, 255);

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw std::runtime_error(std::string("cannot encode a shop picture as ") + format);
    return bytes;
}

}  // namespace

QImage drawCardInfoFrame()
{
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // A double rim, and short bars across the corners like a card's mount.
    p.setPen(QPen(kRim, 2));
    p.drawRect(QRectF(1, 1, kFrameWidth - 2, kFrameHeight - 2));
    p.setPen(QPen(QColor(70, 100, 170), 1));
    p.drawRect(QRectF(4.5, 4.5, kFrameWidth - 9, kFrameHeight - 9));
    p.setPen(QPen(kRim, 3));
    const int bar = 14;
    for (const QPoint corner : {QPoint(0, 0), QPoint(kFrameWidth, 0), QPoint(0, kFrameHeight),
                                QPoint(kFrameWidth, kFrameHeight)}) {
        // The signs point the bars inwards: from the top right corner, dx = -1 and dy = 1 lead to
        // (204, 0) and (218, 14).
        const int dx = corner.x() == 0 ? 1 : -1;
        const int dy = corner.y() == 0 ? 1 : -1;
        p.drawLine(corner, corner + QPoint(dx * bar, 0));
        p.drawLine(corner, corner + QPoint(0, dy * bar));
    }
    // A thin rule under the card's name.
    p.setPen(QPen(QColor(70, 100, 170), 1));
    p.drawLine(QPoint(16, 38), QPoint(kFrameWidth - 16, 38));
    return image;
}

QImage drawShopButton(const QString &word)
{
    QImage image(kButtonWidth, kButtonHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 0, kButtonHeight);
    ground.setColorAt(0, QColor(52, 66, 96));
    ground.setColorAt(1, QColor(18, 24, 40));
    p.fillRect(image.rect(), ground);
    p.setPen(kRim);
    // One less each way, as a one-pixel outline is drawn one wider and one higher than its
    // rectangle.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    const int scale = 2;
    // At scale 2, "buy" is (3 * 6 - 1) * 2 = 34 wide and starts at 17. Five characters take 58 of
    // the 69 pixels; six would take 70 and run over.
    const int x = (kButtonWidth - pixelTextWidth(word, scale)) / 2;
    const int y = (kButtonHeight - pixelTextHeight(scale)) / 2;
    drawPixelText(p, QPoint(x, y), word, Qt::white, scale);
    return image;
}

void writeShopPictures(const QString &programDir)
{
    const QDir dir(programDir);
    dir.mkpath(QStringLiteral("skins/lobby"));
    writeFileIfChanged(dir.filePath(QStringLiteral("skins/cardinfo-frame.png")), encode(drawCardInfoFrame(), "PNG"));
    writeFileIfChanged(dir.filePath(QStringLiteral("skins/lobby/buy.bmp")), encode(drawShopButton("buy"), "BMP"));
    writeFileIfChanged(dir.filePath(QStringLiteral("skins/lobby/sell.bmp")), encode(drawShopButton("sell"), "BMP"));
}

}  // namespace makeassets
