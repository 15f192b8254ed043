/*
 * Draws the pictures of two small games in code and writes them, with three sound effects and a
 * MIDI tune, below the program folder. writePastimeAssets walks the table kPictures, passes each
 * row to drawPastimePicture and stores the result as JPEG. That function picks the drawing from
 * the row's path, so a new row also needs a branch there. The cell pictures are put together from
 * a ground, raised or flat, with a sign painted over it. The tune is built byte by byte as a
 * format 0 MIDI file.
 */
#include "pastimeassets.h"

#include "pictures.h"
#include "pixelfont.h"
#include "programfolder.h"
#include "wavwriter.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace makeassets {

namespace {

// Side of a minefield cell in pixels. The signs and edges below use fixed offsets that suit 16, so
// a new value here would not scale them.
constexpr int kCell = 16;

// The background has 36 by 24 cells, 576 x 384 pixels, and the strip one row of 36. Paths end in
// .jpg because writePastimeAssets encodes every row as JPEG.
const PastimePicture kPictures[] = {
    {"skins/tetris.jpg", 443, 420},
    {"skins/custommine.jpg", 219, 119},
    {"skins/mine/background.jpg", 36 * kCell, 24 * kCell},
    {"skins/mine/mineblocks.jpg", 36 * kCell, kCell},
    {"skins/mine/unpressed.jpg", kCell, kCell},
    {"skins/mine/unpressed_flagged.jpg", kCell, kCell},
    {"skins/mine/unpressed_question.jpg", kCell, kCell},
    {"skins/mine/pressed.jpg", kCell, kCell},
    {"skins/mine/pressed_question.jpg", kCell, kCell},
    {"skins/mine/displayedmine.jpg", kCell, kCell},
    {"skins/mine/hitmine.jpg", kCell, kCell},
    {"skins/mine/impropermine.jpg", kCell, kCell},
};

const QColor kFace(104, 112, 134);
const QColor kLight(170, 178, 200);
const QColor kShadow(44, 48, 64);
const QColor kOpened(224, 226, 232);
const QColor kOpenedEdge(150, 152, 164);

// An unopened cell: a raised tile.
void drawRaised(QPainter &p, int x, int y)
{
    p.fillRect(x, y, kCell, kCell, kFace);
    p.fillRect(x, y, kCell, 2, kLight);
    p.fillRect(x, y, 2, kCell, kLight);
    // Painted after the light strips, so the shadow takes the top right and bottom left corners,
    // where the strips overlap.
    p.fillRect(x, y + kCell - 2, kCell, 2, kShadow);
    p.fillRect(x + kCell - 2, y, 2, kCell, kShadow);
}

// An opened cell: flat and light, a thin edge on its top and left.
void drawFlat(QPainter &p, int x, int y, const QColor &ground = kOpened)
{
    // The ground is a parameter so that the hit mine can lie on red with the same edges.
    p.fillRect(x, y, kCell, kCell, ground);
    p.fillRect(x, y, kCell, 1, kOpenedEdge);
    p.fillRect(x, y, 1, kCell, kOpenedEdge);
}

// Draws four crossing strokes, then the body over their middle and a small white glint up and to
// the left. It leaves the painter without a pen, so a caller that goes on drawing lines has to set
// one, as the crossed-out mine does.
void drawMine(QPainter &p, int x, int y)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.5));
    const QPointF c(x + 8, y + 8);
    p.drawLine(c + QPointF(-6, 0), c + QPointF(6, 0));
    p.drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
    p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
    p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    p.setBrush(Qt::black);
    p.drawEllipse(c, 4, 4);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(-1.5, -1.5), 1, 1);
    // Smoothing goes off again so that whatever is drawn next on this painter gets hard pixel
    // edges.
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The pole and its foot are plain rectangles; the cloth is a triangle from the top of the pole,
// pointing left. Call it after the ground, which would cover it.
void drawFlag(QPainter &p, int x, int y)
{
    p.fillRect(x + 8, y + 3, 1, 9, Qt::black);
    p.fillRect(x + 5, y + 11, 7, 2, Qt::black);
    QPainterPath flag;
    flag.moveTo(x + 8, y + 3);
    flag.lineTo(x + 3, y + 5.5);
    flag.lineTo(x + 8, y + 8);
    flag.closeSubpath();
    p.fillPath(flag, QColor(210, 20, 20));
}

void drawQuestion(QPainter &p, int x, int y, const QColor &colour)
{
    // Drawn at twice the font's size, with the offset placing it within the 16-pixel cell.
    drawPixelText(p, QPoint(x + 3, y + 1), QStringLiteral("?"), colour, 2);
}

// A caption on a dark plate with a thin frame: the painted words of a button.
void drawPlate(QPainter &p, const QRect &r, const QString &caption)
{
    p.fillRect(r, QColor(40, 46, 80));
    p.setPen(QColor(120, 130, 190));
    // A one-pixel outline reaches one pixel past the given width and height, so the rectangle is
    // shrunk to keep the frame on the plate.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The caption is centred from its measured size, so a changed word needs no new coordinates.
    const int w = pixelTextWidth(caption);
    drawPixelText(p, QPoint(r.left() + (r.width() - w) / 2, r.top() + (r.height() - pixelTextHeight()) / 2), caption,
                  QColor(236, 238, 250));
}

// The size sets the canvas and the gradient, but everything else sits at fixed pixels for the 443
// x 420 row of the table. Changing that row alone would leave the words and boxes where they are.
QImage drawTetrisWindow(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, QColor(14, 16, 34));
    ground.setColorAt(1, QColor(4, 4, 12));
    // A new QImage holds undefined pixels, so the ground has to cover the whole picture before
    // anything else is drawn.
    p.fillRect(image.rect(), ground);
    // The well is black under its squares.
    p.fillRect(QRect(67, 12, 163, 402), Qt::black);
    // A few faint blocks at the left, for the look of it.
    const QColor faint[] = {QColor(40, 30, 70), QColor(24, 50, 70), QColor(60, 34, 40)};
    // Nine blocks in three columns, coloured by column; odd ones sit 8 pixels lower. Block 4 lands
    // at (30, 316) and block 5 at (46, 324).
    for (int k = 0; k < 9; ++k)
        p.fillRect(QRect(14 + (k % 3) * 16, 300 + (k / 3) * 16 + (k % 2) * 8, 15, 15), faint[k % 3]);

    const QColor word(236, 238, 250);
    drawPixelText(p, QPoint(331, 62), QStringLiteral("NEXT"), word);
    p.fillRect(QRect(330, 74, 67, 51), Qt::black);
    drawPixelText(p, QPoint(300, 163), QStringLiteral("SCORE"), word);
    drawPixelText(p, QPoint(300, 187), QStringLiteral("LINES"), word);
    drawPixelText(p, QPoint(300, 211), QStringLiteral("LEVEL"), word);
    drawPlate(p, QRect(318, 235, 85, 14), QStringLiteral("MUSIC"));
    drawPlate(p, QRect(319, 259, 85, 14), QStringLiteral("EXIT"));
    drawPlate(p, QRect(321, 279, 80, 17), QStringLiteral("NEW GAME"));
    drawPlate(p, QRect(316, 303, 90, 18), QStringLiteral("CANCEL GAME"));
    return image;
}

// As with the other window, the coordinates are fixed and fit the 219 x 119 row of the table. Each
// black strip starts to the right of its word, on the same line.
QImage drawCustomDialog(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(28, 30, 40));
    const QColor word(236, 238, 250);
    drawPixelText(p, QPoint(6, 6), QStringLiteral("CUSTOM FIELD"), QColor(255, 214, 90));
    drawPixelText(p, QPoint(6, 25), QStringLiteral("ROWS:"), word);
    drawPixelText(p, QPoint(6, 45), QStringLiteral("COLUMNS:"), word);
    drawPixelText(p, QPoint(6, 65), QStringLiteral("MINES:"), word);
    // The boxes lie on black strips, so a player sees where to type.
    p.fillRect(QRect(53, 21, 134, 15), Qt::black);
    p.fillRect(QRect(69, 40, 118, 16), Qt::black);
    p.fillRect(QRect(56, 60, 131, 16), Qt::black);
    drawPixelText(p, QPoint(6, 98), QStringLiteral("ESC: CANCEL"), QColor(170, 174, 190));
    drawPlate(p, QRect(121, 94, 85, 14), QStringLiteral("OK"));
    return image;
}

}  // namespace

std::span<const PastimePicture> pastimePictures()
{
    // The span points at the static table, so it stays valid for the whole run.
    return kPictures;
}

QImage drawPastimePicture(const PastimePicture &picture)
{
    // The two window pictures are matched by full path and return early; the cells are matched by
    // file name alone.
    const QString path = QLatin1String(picture.path);
    if (path == QLatin1String("skins/tetris.jpg"))
        return drawTetrisWindow(picture.width, picture.height);
    if (path == QLatin1String("skins/custommine.jpg"))
        return drawCustomDialog(picture.width, picture.height);

    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    const QString name = path.section(u'/', -1);
    if (name == QLatin1String("background.jpg")) {
        // Lays a raised tile on each of the 36 x 24 cells, so the field starts out fully covered.
        for (int y = 0; y < picture.height; y += kCell)
            for (int x = 0; x < picture.width; x += kCell)
                drawRaised(p, x, y);
    } else if (name == QLatin1String("mineblocks.jpg")) {
        for (int x = 0; x < picture.width; x += kCell)
            drawFlat(p, x, 0);
    } else if (name == QLatin1String("unpressed.jpg")) {
        drawRaised(p, 0, 0);
    } else if (name == QLatin1String("unpressed_flagged.jpg")) {
        drawRaised(p, 0, 0);
        drawFlag(p, 0, 0);
    } else if (name == QLatin1String("unpressed_question.jpg")) {
        drawRaised(p, 0, 0);
        drawQuestion(p, 0, 0, QColor(255, 230, 120));
    } else if (name == QLatin1String("pressed.jpg")) {
        drawFlat(p, 0, 0);
    } else if (name == QLatin1String("pressed_question.jpg")) {
        drawFlat(p, 0, 0);
        drawQuestion(p, 0, 0, QColor(60, 60, 90));
    } else if (name == QLatin1String("displayedmine.jpg")) {
        drawFlat(p, 0, 0);
        drawMine(p, 0, 0);
    } else if (name == QLatin1String("hitmine.jpg")) {
        drawFlat(p, 0, 0, QColor(230, 30, 30));
        drawMine(p, 0, 0);
    } else if (name == QLatin1String("impropermine.jpg")) {
        drawFlat(p, 0, 0);
        drawMine(p, 0, 0);
        // The red cross goes over the finished mine. A new pen is needed here because drawMine
        // leaves none set.
        p.setPen(QPen(QColor(220, 0, 0), 2));
        p.drawLine(2, 2, 13, 13);
        p.drawLine(2, 13, 13, 2);
    } else {
        // A table row without a branch above stops the build step with its path, rather than
        // leaving a black picture behind.
        throw std::runtime_error("no drawing for " + path.toStdString());
    }
    return image;
}

// Each pass plays the 32 notes back to back. Two passes make 64 notes of 48 ticks, 3072 ticks or
// 32 quarters, which last 16 seconds at half a second a quarter.
QByteArray backgroundMidi()
{
    // A calm loop of our own in A minor: two bars of eighth notes, played twice.
    const int tune[] = {57, 60, 64, 69, 67, 64, 60, 64, 55, 59, 62, 67, 65, 62, 59, 62,
                        57, 60, 64, 69, 71, 72, 71, 69, 64, 67, 71, 76, 74, 71, 67, 69};
    QByteArray track;
    // Every event in a MIDI track starts with the time since the previous one, so a call to this
    // comes before each event. A value of 48 is the single byte 30; 200 would be 81 48.
    const auto delta = [&](quint32 ticks) {
        // Variable-length quantity, most significant group first.
        QByteArray bytes;
        // The last byte has its top bit clear, which ends the number; the bytes put in front of it
        // have the bit set.
        bytes.prepend(char(ticks & 0x7F));
        while (ticks >>= 7)
            bytes.prepend(char((ticks & 0x7F) | 0x80));
        track += bytes;
    };
    delta(0);
    track += QByteArray::fromHex("FF5103") + QByteArray::fromHex("07A120");  // 500000 us a quarter note
    delta(0);
    track += QByteArray::fromHex("C00B");  // program: a mallet sound
    constexpr int kEighth = 48;            // of 96 ticks a quarter
    for (int pass = 0; pass < 2; ++pass) {
        for (const int note : tune) {
            delta(0);
            track += char(0x90);
            track += char(note);
            track += char(80);
            // The note ends 48 ticks after its start, and the next one follows with a delta of 0,
            // so there is no gap between them.
            delta(kEighth);
            track += char(0x80);
            track += char(note);
            track += char(0);
        }
    }
    delta(0);
    track += QByteArray::fromHex("FF2F00");
    // MIDI stores its lengths with the highest byte first: 6 becomes 00 00 00 06.
    const auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int k = 0; k < 4; ++k)
            b[k] = char((v >> (24 - 8 * k)) & 0xFF);
        return b;
    };
    // The six header bytes are format 0, one track and 0x60 = 96 ticks a quarter. The last one
    // must agree with kEighth, which is half of it.
    QByteArray file = "MThd" + be32(6) + QByteArray::fromHex("000000010060");
    // The chunk starts with its own length, so it can be put together only once the track is
    // complete, end marker included.
    file += "MTrk" + be32(quint32(track.size())) + track;
    return file;
}

void writePastimeAssets(const QString &programDir)
{
    const QDir dir(programDir);
    for (const PastimePicture &picture : pastimePictures())
        writeFileIfChanged(dir.filePath(QLatin1String(picture.path)), encodeJpeg(drawPastimePicture(picture)));
    // Each row pairs a file name with the tone that encodeWav turns into its sound.
    const struct {
        const char *file;
        Tone tone;
    } sounds[] = {
        {"ctetris/drop.wav", {180, 80, 90, Timbre::Square}},
        {"ctetris/newlevel.wav", {520, 1040, 320, Timbre::Triangle}},
        {"ctetris/gameover.wav", {420, 110, 900, Timbre::Square}},
    };
    for (const auto &sound : sounds)
        writeFileIfChanged(dir.filePath(QLatin1String(sound.file)), encodeWav(sound.tone));
    writeFileIfChanged(dir.filePath(QStringLiteral("ctetris/background.mid")), backgroundMidi());
}

}  // namespace makeassets
