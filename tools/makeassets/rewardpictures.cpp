/*
 * Paints the reward pictures with QPainter. The skins come from a table and go through encodeSkin;
 * the stones, the level-up button and the two animations are painted here and go through
 * encodeGif. writeRewardPictures sends all of these to writeFileIfChanged, while monthPictureJpeg
 * hands its bytes back to the caller. The drawing uses no random numbers and no clock: a frame
 * depends on its index and a map on its month, so repeated runs paint the same pictures.
 */
#include "rewardpictures.h"

#include "gifwriter.h"
#include "pictures.h"
#include "pixelfont.h"
#include "programfolder.h"

#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace makeassets {
namespace {

using enum SkinStyle;

// The window skins and the level-up choices share the look of every skin.
const SkinPicture kRewardSkins[] = {
    {"skins/gambling.jpg", 190, 235, "", Window},
    {"skins/cardmod.jpg", 239, 209, "", Window},
    {"skins/levelup.jpg", 350, 301, "", Window},
    {"skins/lottery.jpg", 199, 112, "", Window},
    {"skins/treasurehunter.jpg", 506, 445, "", Window},
    {"skins/levelup-gamble.jpg", 90, 60, "gamble", Window},
    {"skins/levelup-gp.jpg", 90, 60, "gp", Window},
    {"skins/levelup-tokens.jpg", 90, 60, "tokens", Window},
};

struct Gem {
    const char *path;
    QColor colour;
};
const Gem kGems[] = {
    {"skins/gems/black-gem.gif", QColor(70, 70, 80)},     {"skins/gems/blue-gem.gif", QColor(40, 90, 230)},
    {"skins/gems/green-gem.gif", QColor(30, 190, 70)},    {"skins/gems/purple-gem.gif", QColor(150, 60, 200)},
    {"skins/gems/red-gem.gif", QColor(220, 40, 40)},      {"skins/gems/yellow-gem.gif", QColor(240, 210, 40)},
};

// A new QImage holds undefined pixels, so the fill is needed wherever the drawing does not cover
// the whole picture.
QImage clearImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A cut stone seen from above: an octagon with facets, lit from the top left.
QImage drawGem(const QColor &colour)
{
    QImage image = clearImage(62, 62);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF outer;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees gives the octagon flat sides at top, bottom, left and right.
        // The first corner is at 31 + 27 * cos 22.5 = 55.9 across and 31 + 27 * sin 22.5 = 41.3
        // down. The inner ring uses the same angles, so the facet edges run straight outwards.
        const double a = M_PI / 8 + i * M_PI / 4;
        outer << QPointF(31 + 27 * std::cos(a), 31 + 27 * std::sin(a));
    }
    p.setPen(QPen(colour.darker(220), 2));
    p.setBrush(colour);
    p.drawPolygon(outer);
    QPolygonF table;
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 8 + i * M_PI / 4;
        table << QPointF(31 + 14 * std::cos(a), 31 + 14 * std::sin(a));
    }
    p.setPen(QPen(colour.lighter(160), 1));
    for (int i = 0; i < 8; ++i)
        p.drawLine(outer[i], table[i]);
    QRadialGradient shine(QPointF(24, 22), 18);
    shine.setColorAt(0, colour.lighter(200));
    shine.setColorAt(1, colour);
    p.setBrush(shine);
    p.drawPolygon(table);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QPointF(25, 23), 3, 3);
    return image;
}

QImage drawLevelUpButton()
{
    QImage image(56, 22, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 0, 22);
    ground.setColorAt(0, QColor(250, 210, 60));
    ground.setColorAt(1, QColor(170, 110, 10));
    p.fillRect(image.rect(), ground);
    p.setPen(QColor(90, 50, 0));
    p.drawRect(0, 0, 55, 21);
    const QString text = QStringLiteral("LEVEL UP");
    drawPixelText(p, QPoint((56 - pixelTextWidth(text)) / 2, 8), text, QColor(40, 10, 0));
    return image;
}

// A card seen edge-on as it turns: its width follows the cosine of the turn.
void drawTurningCard(QPainter &p, QPointF centre, double turn, const QColor &face)
{
    // From 28 face-on down to 2 edge-on; the added 2 keeps the card from vanishing at a quarter
    // turn. A negative cosine means the back is towards the viewer, hence the other colour below.
    const double w = 26 * std::abs(std::cos(turn)) + 2;
    const QRectF card(centre.x() - w / 2, centre.y() - 18, w, 36);
    p.setPen(QPen(QColor(20, 20, 40), 1));
    p.setBrush(std::cos(turn) > 0 ? face : QColor(30, 50, 120));
    p.drawRoundedRect(card, 3, 3);
}

}  // namespace

QList<QImage> drawGambleFrames()
{
    constexpr int kSize = 96, kFrames = 24;
    QList<QImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage image = clearImage(kSize, kSize);
        if (f < kFrames - 1) {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const double t = double(f) / (kFrames - 1);
            // A burst of light that grows, then fades as the cards fly apart.
            QRadialGradient glow(QPointF(48, 48), 20 + 28 * t);
            // The disc keeps its radius of 46; what grows is the gradient, from 20 at t = 0 to
            // about 47 in the last drawn frame, where t is 22/23. Beyond the gradient's radius the
            // colour of its last stop carries on.
            glow.setColorAt(0, QColor(255, 240, 160, 255));
            glow.setColorAt(0.6, QColor(240, 140, 30, 230));
            glow.setColorAt(1, QColor(120, 20, 80, 200));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(QPointF(48, 48), 46, 46);
            for (int c = 0; c < 3; ++c) {
                // The cards stand 120 degrees apart and circle as r grows from 10. Adding c, in
                // radians, to the turn puts them out of step: at t = 0 their widths are 28, about
                // 16 and about 13, and the third shows its back.
                const double a = t * 2 * M_PI + c * 2 * M_PI / 3;
                const double r = 10 + 26 * t;
                drawTurningCard(p, QPointF(48 + r * std::cos(a), 48 + r * std::sin(a)), t * 4 * M_PI + c,
                                QColor(250, 250, 240));
            }
            p.setPen(QColor(255, 255, 255));
            for (int s = 0; s < 8; ++s) {
                const double a = s * M_PI / 4 + t * M_PI;
                const double r = 30 + 14 * t;
                p.drawLine(QPointF(48 + r * std::cos(a), 48 + r * std::sin(a)),
                           QPointF(48 + (r + 6) * std::cos(a), 48 + (r + 6) * std::sin(a)));
            }
        }
        frames << image;
    }
    return frames;
}

QList<QImage> drawFuseFrames()
{
    constexpr int kSize = 62, kFrames = 16;
    QList<QImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage image(kSize, kSize, QImage::Format_ARGB32);
        image.fill(QColor(10, 10, 30));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Divided by 16, not 15, so the last frame stops one step short of a full turn and the
        // next run carries the turning on without a repeated position.
        const double t = double(f) / kFrames;
        QRadialGradient core(QPointF(31, 31), 30);
        core.setColorAt(0, QColor(230, 250, 255));
        // The middle stop swings between 0.25 and 0.55, inside the 0 to 1 that a gradient accepts,
        // and makes the core pulse once a run.
        core.setColorAt(0.4 + 0.3 * std::sin(t * 2 * M_PI) * 0.5, QColor(60, 160, 255));
        core.setColorAt(1, QColor(10, 10, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(core);
        p.drawEllipse(QPointF(31, 31), 30, 30);
        // Nine sparks, one for each copy a fusion may take, drawn inwards.
        for (int s = 0; s < 9; ++s) {
            const double a = s * 2 * M_PI / 9 + t * 2 * M_PI;
            const double r = 26 * (1 - t);
            p.setBrush(QColor(255, 230, 120));
            p.drawEllipse(QPointF(31 + r * std::cos(a), 31 + r * std::sin(a)), 2.5, 2.5);
        }
        frames << image;
    }
    return frames;
}

QImage drawMonthPicture(int month)
{
    constexpr int kW = 460, kH = 300;
    QImage image(kW, kH, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Old paper, darker towards the edges.
    QRadialGradient paper(QPointF(kW / 2.0, kH / 2.0), kW * 0.7);
    paper.setColorAt(0, QColor(236, 214, 160));
    paper.setColorAt(1, QColor(170, 130, 70));
    p.fillRect(image.rect(), paper);
    // The sea, and an island whose coast turns with the month.
    p.fillRect(QRect(0, 0, kW, kH), QColor(60, 110, 160, 90));
    QPainterPath island;
    const QPointF centre(kW / 2.0, kH / 2.0 + 10);
    // 37 points: the last has the angle of the first, a full turn on, and closes the coast.
    for (int i = 0; i <= 36; ++i) {
        const double a = i * 2 * M_PI / 36;
        // Whole multiples of the angle, 3 and 5, make the two ends of the coast meet. r stays
        // between 82 and 138, so the island reaches at most 207 to each side and about 124 up and
        // down, inside the picture.
        const double r = 110 + 18 * std::sin(3 * a + month) + 10 * std::cos(5 * a - month);
        const QPointF at(centre.x() + 1.5 * r * std::cos(a), centre.y() + 0.9 * r * std::sin(a));
        if (i == 0)
            island.moveTo(at);
        else
            island.lineTo(at);
    }
    p.setPen(QPen(QColor(90, 60, 20), 2));
    p.setBrush(QColor(214, 190, 120));
    p.drawPath(island);
    // Hills and palms, a dotted trail, the mark of the treasure.
    p.setBrush(QColor(110, 140, 60));
    // The remainders scatter the hills by month yet keep their centres within 150 to 329 across
    // and 120 to 179 down. In month 1 the first is at 150 + 13 = 163 and 120 + 7 = 127.
    for (int h = 0; h < 4; ++h)
        p.drawEllipse(QPointF(150 + h * 50 + (month * 13 + h * 29) % 30, 120 + (h * 37 + month * 7) % 60), 18, 10);
    p.setPen(QPen(QColor(120, 30, 20), 2, Qt::DotLine));
    p.drawLine(QPointF(110, 200), QPointF(230, 160));
    p.drawLine(QPointF(230, 160), QPointF(300 + month * 3, 190));
    p.setPen(QPen(QColor(170, 20, 20), 4));
    // The same point as the end of the trail above, so change both together. It moves from 303 in
    // month 1 to 336 in month 12.
    const QPointF x(300 + month * 3, 190);
    p.drawLine(x + QPointF(-8, -8), x + QPointF(8, 8));
    p.drawLine(x + QPointF(-8, 8), x + QPointF(8, -8));
    // A compass rose in the corner.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.drawEllipse(QPointF(410, 60), 26, 26);
    p.drawLine(QPointF(410, 28), QPointF(410, 92));
    p.drawLine(QPointF(378, 60), QPointF(442, 60));
    drawPixelText(p, QPoint(407, 14), QStringLiteral("N"), QColor(60, 40, 20), 1);
    // The month's name, written large along the top.
    const QString name = QLocale(QLocale::English).standaloneMonthName(month).toUpper();
    drawPixelText(p, QPoint(16, 14), name, QColor(80, 40, 10), 3);
    p.setPen(QPen(QColor(90, 60, 20), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(image.rect().adjusted(1, 1, -2, -2));
    return image;
}

QByteArray monthPictureJpeg(int month)
{
    return encodeJpeg(drawMonthPicture(month));
}

void writeRewardPictures(const QString &programDir)
{
    const QDir dir(programDir);
    for (const SkinPicture &skin : kRewardSkins)
        writeFileIfChanged(dir.filePath(QLatin1String(skin.path)), encodeSkin(skin));
    // The zero is the delay, as a single frame has nothing to wait for. The gems folder is not in
    // programFolders; writeFileIfChanged creates it.
    for (const Gem &gem : kGems)
        writeFileIfChanged(dir.filePath(QLatin1String(gem.path)), encodeGif({{drawGem(gem.colour), 0}}));
    writeFileIfChanged(dir.filePath(QStringLiteral("skins/levelupbutton.gif")), encodeGif({{drawLevelUpButton(), 0}}));

    // 24 frames of 8 hundredths last 1.92 seconds. With one run the animation ends on its clear
    // last frame.
    QList<GifFrame> gamble;
    for (const QImage &frame : drawGambleFrames())
        gamble << GifFrame{frame, kAnimationDelayCs};
    writeFileIfChanged(dir.filePath(QStringLiteral("skins/ani_gamble.gif")), encodeGif(gamble, 1));
    QList<GifFrame> fuse;
    for (const QImage &frame : drawFuseFrames())
        fuse << GifFrame{frame, kAnimationDelayCs};
    writeFileIfChanged(dir.filePath(QStringLiteral("skins/ani_fuse.gif")), encodeGif(fuse, kFuseRuns));
}

}  // namespace makeassets
