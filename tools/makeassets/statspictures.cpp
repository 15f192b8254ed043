#include "statspictures.h"

#include "gifwriter.h"
#include "pictures.h"
#include "pixelfont.h"
#include "programfolder.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <stdexcept>

namespace makeassets {
namespace {

const QColor kTop(28, 36, 64);
const QColor kBottom(6, 8, 16);
const QColor kFrameOuter(92, 108, 156);
const QColor kFrameInner(38, 48, 84);
const QColor kPanel(10, 14, 28);
const QColor kPanelEdge(58, 70, 112);

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The dark ground and frame every window skin has.
void windowGround(QPainter &p, const QSize &size)
{
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, kTop);
    g.setColorAt(1, kBottom);
    p.fillRect(QRect(QPoint(0, 0), size), g);
    p.setPen(kFrameOuter);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.setPen(kFrameInner);
    p.drawRect(3, 3, size.width() - 7, size.height() - 7);
}

// A sunken panel the white figures stand on: darker than the ground, so
// they read on it.
void panel(QPainter &p, const QRect &r)
{
    p.fillRect(r, kPanel);
    p.setPen(kPanelEdge);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Twips as the windows place their controls.
int px(int twips)
{
    return twips / 15;
}

QImage statisticsSkin()
{
    QImage image(406, 326, QImage::Format_RGB32);
    QPainter p(&image);
    windowGround(p, image.size());
    // The six stone sockets, two columns of three.
    const QPoint stones[] = {{675, 345}, {1635, 345}, {675, 1185}, {1620, 1170}, {675, 2010}, {1620, 2025}};
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const QPoint &s : stones) {
        const QRectF socket(px(s.x()) - 4, px(s.y()) - 4, 38, 38);
        p.setPen(QPen(kPanelEdge, 1));
        p.setBrush(kPanel);
        p.drawEllipse(socket);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    drawPixelText(p, QPoint(px(675), px(2025) + 40), QStringLiteral("STONES"), QColor(150, 165, 205));
    // The figures on the right, the experience block and the card levels.
    panel(p, QRect(px(2340), px(240), px(3600), px(2460)));
    panel(p, QRect(px(120), px(3120), px(2700), px(960)));
    panel(p, QRect(px(2940), px(3120), px(3000), px(1170)));
    // The bar's trough, where the experience bar grows.
    p.fillRect(QRect(px(525) - 1, px(3810) - 1, px(1650) + 2, px(105) + 2), QColor(46, 56, 92));
    p.fillRect(QRect(px(525), px(3810), px(1650), px(105)), QColor(4, 6, 12));
    return image;
}

QImage ladderSkin()
{
    QImage image(299, 300, QImage::Format_RGB32);
    QPainter p(&image);
    windowGround(p, image.size());
    // One black column behind each list, the heads above them.
    const int columns[][2] = {{150, 495}, {840, 1260}, {2280, 585}, {3030, 1185}};
    for (const auto &c : columns)
        panel(p, QRect(px(c[0]) - 2, px(525) - 2, px(c[1]) + 4, px(3270) + 4));
    // A laurel of two rising rows of leaves on each side of the heads.
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor leaf(196, 168, 72);
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 12 : 287;
        const double dir = side == 0 ? 1 : -1;
        for (int i = 0; i < 3; ++i) {
            QPainterPath l;
            const QPointF base(x0 + dir * i * 4, 24 - i * 5);
            l.moveTo(base);
            l.quadTo(base + QPointF(dir * 8, -2), base + QPointF(dir * 6, -6));
            l.quadTo(base + QPointF(dir * 1, -5), base);
            p.fillPath(l, leaf);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(px(150), px(3870), px(4185), 1), kFrameOuter);
    return image;
}

QImage tradingSkin()
{
    QImage image(299, 350, QImage::Format_RGB32);
    QPainter p(&image);
    windowGround(p, image.size());
    // The own half above, the partner's below, a rule between.
    panel(p, QRect(6, 8, 287, 237));
    panel(p, QRect(6, 240 - 1, 287, 82));
    p.fillRect(QRect(10, 182, 279, 1), kPanelEdge);
    return image;
}

// A cut stone: an octagon of facets, light from the top left, a pale rim so
// that even the black one stands out on the dark ground.
QImage stone(const QColor &colour)
{
    QImage image = blank(30, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(15, 15);
    QPolygonF outline;
    const double r = 13;
    for (int i = 0; i < 8; ++i) {
        const double a = (22.5 + 45.0 * i) * 3.14159265358979 / 180.0;
        outline << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    QRadialGradient g(c - QPointF(4, 4), 18);
    g.setColorAt(0, colour.lighter(190));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(170));
    p.setPen(QPen(QColor(226, 230, 242), 1.2));
    p.setBrush(g);
    p.drawPolygon(outline);
    // The table facet and its spokes.
    QPolygonF table;
    for (int i = 0; i < 8; ++i)
        table << c + (outline[i] - c) * 0.45;
    p.setPen(QPen(colour.lighter(160), 0.8));
    p.setBrush(colour.lighter(130));
    p.drawPolygon(table);
    for (int i = 0; i < 8; ++i)
        p.drawLine(table[i], outline[i]);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QRectF(9, 8, 4, 3));
    return image;
}

// A ready light: lit green with a glow, or a dark red lens.
QImage readyLight(bool ready)
{
    QImage image = blank(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(200, 204, 216), 1.5));
    p.setBrush(QColor(30, 32, 40));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    QRadialGradient g(QPointF(9, 8), 10);
    if (ready) {
        g.setColorAt(0, QColor(210, 255, 200));
        g.setColorAt(0.5, QColor(40, 220, 70));
        g.setColorAt(1, QColor(10, 110, 30));
    } else {
        g.setColorAt(0, QColor(170, 70, 70));
        g.setColorAt(0.6, QColor(120, 20, 24));
        g.setColorAt(1, QColor(60, 8, 10));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 14, 14));
    return image;
}

// An arrow button: a raised plate with a light arrow pointing right or left.
QImage arrowButton(bool right)
{
    QImage image(26, 20, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 20);
    g.setColorAt(0, QColor(70, 84, 132));
    g.setColorAt(1, QColor(30, 38, 66));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(150, 165, 205));
    p.drawRect(0, 0, 25, 19);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF arrow;
    arrow << QPointF(5, 8) << QPointF(13, 8) << QPointF(13, 4) << QPointF(21, 10) << QPointF(13, 16)
          << QPointF(13, 12) << QPointF(5, 12);
    if (!right) {
        for (QPointF &pt : arrow)
            pt.setX(26 - pt.x());
    }
    p.setPen(QPen(QColor(10, 12, 24), 1));
    p.setBrush(QColor(236, 240, 250));
    p.drawPolygon(arrow);
    return image;
}

}  // namespace

QList<StatsPicture> drawStatsPictures()
{
    QList<StatsPicture> pictures = {
        {QStringLiteral("skins/statistics.jpg"), statisticsSkin()},
        {QStringLiteral("skins/ladder.jpg"), ladderSkin()},
        {QStringLiteral("skins/trading.jpg"), tradingSkin()},
        {QStringLiteral("skins/trade-ready.gif"), readyLight(true)},
        {QStringLiteral("skins/trade-notready.gif"), readyLight(false)},
        {QStringLiteral("skins/right.gif"), arrowButton(true)},
        {QStringLiteral("skins/left.gif"), arrowButton(false)},
    };
    const struct {
        const char *name;
        QColor colour;
    } stones[] = {
        {"black", QColor(44, 44, 52)},    {"blue", QColor(40, 90, 220)},  {"green", QColor(30, 170, 70)},
        {"purple", QColor(140, 60, 200)}, {"red", QColor(210, 40, 40)},   {"yellow", QColor(230, 200, 40)},
    };
    for (const auto &s : stones)
        pictures.append({QStringLiteral("skins/gems/%1-gem.gif").arg(QLatin1String(s.name)), stone(s.colour)});
    return pictures;
}

void writeStatsPictures(const QString &programDir)
{
    for (const StatsPicture &picture : drawStatsPictures()) {
        const QByteArray bytes = picture.path.endsWith(QLatin1String(".gif"))
                                     ? encodeGif({GifFrame{picture.image, 0}})
                                     : encodeJpeg(picture.image);
        writeFileIfChanged(QDir(programDir).filePath(picture.path), bytes);
    }
}

}  // namespace makeassets
