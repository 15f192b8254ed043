/*
 * Draws the program's skins, icons, board pieces and cursor in code and encodes them in the format
 * that each file name asks for. The table kSkins gives path, size, label and style; drawSkin calls
 * drawFrame once per frame, and its switch picks the drawing routine for the style. encodeSkin
 * then chooses GIF, JPEG, BMP or PNG from the path's ending. Each frame gets a fresh transparent
 * image and its own painter, so routines may leave pens, transforms and hints changed. Cursors
 * take a separate path, from character art to a 32 x 32 picture.
 */
#include "pictures.h"

#include "gifwriter.h"
#include "pixelfont.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRadialGradient>

#include <algorithm>
#include <stdexcept>

namespace makeassets {
namespace {

using enum SkinStyle;

// Window sizes are the windows' own (twips / 15); where a window has no fixed
// size the picture gets one that fits its controls.
const SkinPicture kSkins[] = {
    {"skins/server.jpg", 397, 400, "", Window},
    {"skins/splash.jpg", 400, 250, "", Splash},
    {"skins/create.jpg", 397, 400, "", Window},
    {"skins/editing.jpg", 300, 220, "", Window},
    {"skins/control-panel.jpg", 779, 582, "", Window},
    {"skins/configuration.jpg", 300, 260, "", Window},
    {"skins/trivia-bot.jpg", 480, 400, "", Window},
    {"skins/pm-box.jpg", 299, 300, "", Window},
    {"skins/join-room.jpg", 405, 223, "", Window},
    {"skins/browser.jpg", 520, 420, "", Window},
    {"skins/skyscraper.jpg", 176, 640, "", Window},
    {"skins/selectcards.jpg", 500, 345, "", Window},
    // The admin window as the staff's login shows it (6090 x 3315 twips).
    {"skins/admin-panel.jpg", 406, 221, "", Window},
    // The element cells of the Cairnfold board (its skin is the side boards'
    // playingboard.jpg).
    {"element/Air.gif", 62, 63, "Air", ElementCell},
    {"element/Earth.gif", 62, 63, "Earth", ElementCell},
    {"element/Fire.gif", 62, 63, "Fire", ElementCell},
    {"element/Frost.gif", 62, 63, "Frost", ElementCell},
    {"element/Shadow.gif", 62, 63, "Shadow", ElementCell},
    {"element/Spark.gif", 62, 63, "Spark", ElementCell},
    {"element/Water.gif", 62, 63, "Water", ElementCell},
    {"skins/gameicons/kvgamemap.gif", 618, 557, "", Floor},
    {"skins/gameicons/tablebasic.gif", 64, 48, "", Table},
    {"skins/gameicons/chairright.gif", 24, 36, "", ChairFacingRight},
    {"skins/gameicons/chairleft.gif", 24, 36, "", ChairFacingLeft},
    {"skins/card-back.gif", 62, 63, "", CardBack},
    {"skins/card-zdblock.gif", 62, 63, "", BlockedCell},
    {"skins/bolt.gif", 24, 32, "", Bolt},
    {"skins/sword.gif", 32, 32, "", Sword},
    {"skins/progress-bar.gif", 110, 8, "", LevelBar},
    {"skins/lorrel-laugh.gif", 64, 64, "", LaughingAvatar, 8, 12},
    // The window and task bar icon; large, so every smaller size is drawn from it.
    {"skins/program.png", 64, 64, "", ProgramIcon},
    // The end of a match: the result box with its result pictures, and the
    // end-match box.
    {"skins/display.jpg", 507, 526, "", ResultBox},
    {"skins/you-win.gif", 201, 47, "you win", ResultBanner},
    {"skins/you-lose.gif", 201, 47, "you lose", ResultBanner},
    {"skins/draw.gif", 201, 47, "draw", ResultBanner},
    // No name in the end-match box's top margin: the box writes there what
    // to type.
    {"skins/endmatch.jpg", 405, 225, "", Window},
    // The mass IP check's window (6090 x 3375 twips).
    {"skins/ipcheck-box.jpg", 406, 225, "", Window},
    // The lobby's button faces.
    {"skins/lobby/image1.bmp", 56, 22, "sponsor", Window},
    {"skins/lobby/imgspawn.bmp", 56, 22, "pop-up", Window},
    {"skins/lobby/imgcash.bmp", 56, 22, "cash", Window},
    {"skins/lobby/imgfloat.bmp", 56, 22, "float", Window},
    {"skins/lobby/imgladder.bmp", 56, 22, "ladder", Window},
    {"skins/lobby/imgmusic.bmp", 56, 22, "music", Window},
    {"skins/lobby/imglevelup.bmp", 56, 22, "levelup", Window},
    {"skins/lobby/imgfont.bmp", 56, 22, "font", Window},
    {"skins/lobby/accept-idle.bmp", 119, 22, "no challenge", Window},
    {"skins/lobby/accept-answer.bmp", 119, 22, "answer challenge", Window},
    {"skins/lobby/challenge.bmp", 119, 22, "challenge", Window},
    // The challenge composer (6090 x 4860 twips), the favourite rules
    // (6090 x 3360), the waiting box (6075 x 2265) and the rules box
    // (6075 x 3345). Their buttons show their own captions.
    {"skins/make-challenge.jpg", 406, 324, "", Window},
    {"skins/favorites.jpg", 406, 224, "", Window},
    {"skins/blankbox.jpg", 405, 151, "", Window},
    {"skins/rulesbox.jpg", 405, 223, "", Window},
    // The challenge box and the pictures of the game kinds it shows.
    // As the lobby shows the box (6105 x 4875 twips), so the picture fills it.
    {"skins/challenge-box.jpg", 407, 325, "", ChallengeBox},
    {"skins/kv-normal.jpg", 107, 71, "cairnfold", Window},
    {"skins/kv-random.jpg", 107, 71, "randomized", Window},
    {"skins/kv-ghost.jpg", 107, 71, "ghost rules", Window},
    {"skins/zd-normal.jpg", 107, 71, "orrowind", Window},
    {"skins/zd-none.jpg", 107, 71, "orrowind none", Window},
    {"skins/cw-normal.jpg", 107, 71, "card war", Window},
    {"skins/cw-random.jpg", 107, 71, "cw random", Window},
    {"skins/ttt-normal.jpg", 107, 71, "tic tac toe", Window},
    {"skins/m-normal.jpg", 107, 71, "memory", Window},
    {"skins/prs.jpg", 107, 71, "p r s", Window},
    {"skins/c4-challenge.jpg", 107, 71, "connect four", Window},
    {"skins/trade-request.jpg", 107, 71, "trade", Window},
    // The side games' boards and pieces.
    {"skins/playingboard.jpg", 500, 499, "", SideBoard},
    {"skins/p1-turn.gif", 47, 29, "P1 TURN", TurnMarkerBlue},
    {"skins/p2-turn.gif", 47, 29, "P2 TURN", TurnMarkerRed},
    {"skins/x.gif", 90, 72, "", MarkX},
    {"skins/o.gif", 90, 72, "", MarkO},
    // The card-war board's role icons and its mark over a played card.
    {"skins/cw-sword.gif", 26, 26, "", Sword},
    {"skins/cw-shield.gif", 26, 26, "", Shield},
    {"skins/cw-used.gif", 93, 88, "", UsedMark},
    // Paper-rock-scissors: the choices as the board shows them.
    // Small enough for the board's smallest picture box (111 x 60).
    {"skins/paper.gif", 56, 60, "PAPER", PrsPaper},
    {"skins/rock.gif", 56, 60, "ROCK", PrsRock},
    {"skins/scissors.gif", 56, 60, "SCISSORS", PrsScissors},
    {"skins/c4-board.jpg", 499, 498, "", ConnectFourBoard},
    {"skins/blue-chip.gif", 38, 38, "", ChipBlue},
    {"skins/red-chip.gif", 38, 38, "", ChipRed},
};

// A pointing hand; the hot spot is the tip of the index finger.
const char *const kHandArt[] = {
    ".......BB...........",
    "......BWWB..........",
    "......BWWB..........",
    "......BWWB..........",
    "......BWWB..........",
    "......BWWBBB........",
    "......BWWBWWBBB.....",
    "......BWWBWWBWWBB...",
    "......BWWBWWBWWBWWB.",
    "..BB..BWWBWWBWWBWWB.",
    ".BWWB.BWWWWWWWWWWWB.",
    ".BWWWBBWWWWWWWWWWWB.",
    "..BWWWBWWWWWWWWWWWB.",
    "..BWWWWWWWWWWWWWWWB.",
    "...BWWWWWWWWWWWWWWB.",
    "...BWWWWWWWWWWWWWB..",
    "....BWWWWWWWWWWWWB..",
    "....BWWWWWWWWWWWB...",
    ".....BWWWWWWWWWWB...",
    ".....BWWWWWWWWWWB...",
    ".....BBBBBBBBBBBB...",
};

// The hot spot counts columns and rows of the art from 0: row 0 has its first B in column 7.
// Moving the drawing within its rows means moving this point too.
const CursorPicture kCursors[] = {
    {"skins/handofzult.cur", kHandArt, QPoint(7, 0)},
};

// Colours shared by the window skins. The outer frame colour also serves the splash rule, the
// program icon and the result banners, so a change shows in those as well.
const QColor kSkinTop(28, 36, 64);
const QColor kSkinBottom(6, 8, 16);
const QColor kFrameOuter(92, 108, 156);
const QColor kFrameInner(38, 48, 84);
const QColor kLabel(150, 165, 205);

void fillVertical(QPainter &p, const QRect &r, const QColor &top, const QColor &bottom)
{
    // The gradient runs straight down the left edge, which makes each row a single colour. Its end
    // is the rectangle's last pixel row, so bottom is reached within the picture.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// The frame and the small name every window skin carries.
void drawFrameAndLabel(QPainter &p, const QSize &size, const char *label)
{
    // Smoothing is turned off because a one-pixel line at whole coordinates would otherwise spread
    // over two pixels. Callers that smooth afterwards have to turn it on again.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(kFrameOuter);
    // The outline adds one pixel to the given size, so one is taken off to keep the right and
    // bottom lines inside the picture.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.setPen(kFrameInner);
    // The inner line keeps three pixels from the outer one on all sides: it starts at 3 and ends
    // at width - 4, while the outer one ends at width - 1. On a 56 x 22 button that is column 52
    // and row 18.
    p.drawRect(3, 3, size.width() - 7, size.height() - 7);
    drawPixelText(p, QPoint(7, 7), QString::fromLatin1(label), kLabel);
}

// The base of the plain windows and also of the splash picture, the result box and the challenge
// box, which add their own parts on top. It fills the whole picture, so it has to come first.
void drawWindow(QPainter &p, const QSize &size, const char *label)
{
    fillVertical(p, QRect(QPoint(0, 0), size), kSkinTop, kSkinBottom);
    drawFrameAndLabel(p, size, label);
}

void drawSplash(QPainter &p, const QSize &size, const char *label)
{
    drawWindow(p, size, label);
    const QString title = QStringLiteral("CORVANTH");
    const int scale = 4;
    const int x = (size.width() - pixelTextWidth(title, scale)) / 2;
    // Lifted 10 pixels above the middle to make room for the line under the title.
    const int y = (size.height() - pixelTextHeight(scale)) / 2 - 10;
    // The black copy, two pixels down and to the right, is painted first so that the light title
    // lies over it as if casting a shadow.
    drawPixelText(p, QPoint(x + 2, y + 2), title, QColor(0, 0, 0), scale);
    drawPixelText(p, QPoint(x, y), title, QColor(220, 228, 250), scale);
    // The rule is measured from the title, so it keeps the title's width and distance if the word
    // or the scale changes.
    p.fillRect(x, y + pixelTextHeight(scale) + 8, pixelTextWidth(title, scale), 1, kFrameOuter);
}

void drawFloor(QPainter &p, const QSize &size, const char *label)
{
    fillVertical(p, QRect(QPoint(0, 0), size), QColor(14, 34, 28), QColor(4, 12, 10));
    const QColor grid(24, 52, 42);
    // Grid lines start at 40 and not at 0, since the frame drawn at the end takes the edge.
    for (int x = 40; x < size.width(); x += 40)
        p.fillRect(x, 0, 1, size.height(), grid);
    for (int y = 40; y < size.height(); y += 40)
        p.fillRect(0, y, size.width(), 1, grid);
    drawFrameAndLabel(p, size, label);
}

void drawCardBack(QPainter &p, const QSize &size)
{
    const QRect r(0, 0, size.width(), size.height());
    // Dark ground for the corners that the rounded card leaves free; without it they would be
    // transparent.
    p.fillRect(r, QColor(12, 10, 20));
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath card;
    card.addRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(92, 32, 44));
    g.setColorAt(1, QColor(34, 10, 22));
    p.fillPath(card, g);
    // Keeps the clip to the hatching alone. With the clip still set, the gold border would lose
    // the outer half of its width.
    p.save();
    p.setClipPath(card);
    p.setPen(QPen(QColor(128, 56, 66), 1));
    // Starts one picture height to the left so that the slanted lines also reach the lower left.
    // For 62 x 63 pixels d runs from -63 to 57, which makes 16 lines in each direction.
    for (int d = -size.height(); d < size.width(); d += 8) {
        p.drawLine(d, 0, d + size.height(), size.height());
        p.drawLine(d + size.height(), 0, d, size.height());
    }
    p.restore();
    const QPointF c = QRectF(r).center();
    const QPolygonF diamond({c + QPointF(0, -12), c + QPointF(9, 0), c + QPointF(0, 12), c + QPointF(-9, 0)});
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(214, 176, 96));
    p.drawPolygon(diamond);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 176, 96), 1.5));
    // The border comes last, to cover the ends of the hatching along the card's edge.
    p.drawPath(card);
}

// Two cards fanned on a dark rounded tile, big simple shapes that still read
// at 16 pixels: a back in the card-back red and gold, a face with a gold
// diamond.
void drawProgramIcon(QPainter &p, const QSize &size)
{
    const QRectF r(0, 0, size.width(), size.height());
    // One unit is a 64th of the width, and all lengths below are given in it, pens included. The
    // height is not looked at, so the picture is meant to be square.
    const double u = r.width() / 64.0;
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tile;
    tile.addRoundedRect(r.adjusted(1 * u, 1 * u, -1 * u, -1 * u), 12 * u, 12 * u);
    QLinearGradient ground(r.topLeft(), r.bottomLeft());
    ground.setColorAt(0, QColor(36, 48, 92));
    ground.setColorAt(1, QColor(10, 14, 30));
    p.fillPath(tile, ground);
    p.setPen(QPen(kFrameOuter, 2 * u));
    p.drawPath(tile);

    // Turns a card about a point 4 units below the middle of the tile. The save and restore keep
    // one card's turn from adding to the next one's.
    const auto card = [&](double angle, const QColor &fill, const QColor &edge) {
        p.save();
        p.translate(r.center() + QPointF(0, 4 * u));
        p.rotate(angle);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(-13 * u, -20 * u, 26 * u, 38 * u), 4 * u, 4 * u);
        p.fillPath(shape, fill);
        p.setPen(QPen(edge, 2 * u));
        p.drawPath(shape);
        p.restore();
    };
    // Paint order decides the overlap: the red back leans left and lies behind, the light face
    // leans right and covers part of it.
    card(-16, QColor(110, 36, 50), QColor(214, 176, 96));
    card(12, QColor(242, 238, 226), QColor(60, 44, 20));

    // The same shift and angle as for the face card, so the diamond sits straight on it. Change
    // the 12 degrees in both places or the diamond will look twisted.
    p.save();
    p.translate(r.center() + QPointF(0, 4 * u));
    p.rotate(12);
    const QPolygonF diamond({QPointF(0, -12 * u), QPointF(8 * u, 0), QPointF(0, 12 * u), QPointF(-8 * u, 0)});
    p.setPen(QPen(QColor(120, 20, 30), 1.5 * u));
    p.setBrush(QColor(200, 40, 52));
    p.drawPolygon(diamond);
    p.restore();
}

void drawBlockedCell(QPainter &p, const QSize &size)
{
    const QRect r(0, 0, size.width(), size.height());
    fillVertical(p, r, QColor(70, 70, 78), QColor(30, 30, 36));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 46), 1));
    // On the 63-pixel cell the lines fall at 12, 24, 36, 48 and 60.
    for (int y = 12; y < size.height(); y += 12)  // stone courses
        p.drawLine(2, y, size.width() - 3, y);
    // The cross is five pixels thick with round ends, and starts 12 pixels in from each corner so
    // that the ends stay clear of the frame.
    p.setPen(QPen(QColor(170, 44, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(12, 12, size.width() - 13, size.height() - 13);
    p.drawLine(size.width() - 13, 12, 12, size.height() - 13);
    // The frame is a one-pixel line and needs smoothing off to stay crisp after the cross.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(120, 120, 132));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

void drawBolt(QPainter &p, const QSize &size)
{
    // The outline is given on a 24 x 32 grid and stretched to the picture in both directions. The
    // pen width is not stretched with it.
    const double sx = size.width() / 24.0, sy = size.height() / 32.0;
    QPolygonF bolt;
    // Seven points in order round the shape: down the left side to the tip at the bottom, then
    // back up the right side. Swapping two of them would make the outline cross itself.
    for (const QPointF &pt : {QPointF(15, 0.5), QPointF(3, 18), QPointF(11, 18), QPointF(7.5, 31.5), QPointF(21, 12),
                              QPointF(13, 12), QPointF(19, 0.5)})
        bolt << QPointF(pt.x() * sx, pt.y() * sy);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(120, 80, 0), 1.2));
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(255, 240, 120));
    g.setColorAt(1, QColor(240, 170, 20));
    p.setBrush(g);
    p.drawPolygon(bolt);
}

void drawSword(QPainter &p, const QSize &size)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Qt applies these to the shape in reverse order: first the turn, then the scaling, then the
    // move to the middle. The blade's tip at (0, -16) therefore ends near (22, 4) in a 26 x 26
    // picture. One drawing thus serves the 32-pixel and the 26-pixel sword.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.scale(size.width() / 32.0, size.height() / 32.0);
    p.rotate(45);  // point to the upper right
    const QPen outline(QColor(30, 30, 40), 1);
    p.setPen(outline);
    p.setBrush(QColor(214, 220, 232));
    // The blade points straight up in these coordinates; guard, grip and pommel follow below it
    // along the same axis, each drawn over the one before where they touch.
    p.drawPolygon(QPolygonF({QPointF(0, -16), QPointF(2.5, -12), QPointF(2.5, 5), QPointF(-2.5, 5), QPointF(-2.5, -12)}));
    p.setBrush(QColor(200, 160, 60));
    p.drawRect(QRectF(-7, 5, 14, 2.5));
    p.setBrush(QColor(110, 60, 30));
    p.drawRect(QRectF(-1.5, 7.5, 3, 6));
    p.setBrush(QColor(200, 160, 60));
    p.drawEllipse(QPointF(0, 14.5), 2.2, 2.2);
}

void drawShield(QPainter &p, const QSize &size)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shape is laid out on a 32 x 32 grid; the table uses it at 26 x 26. The scaling applies
    // to the pens too, so the gold rim gets thinner with the picture.
    p.scale(size.width() / 32.0, size.height() / 32.0);
    QPainterPath shield;
    shield.moveTo(4, 4);
    shield.lineTo(28, 4);
    shield.lineTo(28, 14);
    // The two curves mirror each other about x = 16 and meet in the point at the bottom, (16,
    // 30.5). A change to one needs the matching change to the other.
    shield.cubicTo(28, 23, 21, 28, 16, 30.5);
    shield.cubicTo(11, 28, 4, 23, 4, 14);
    shield.closeSubpath();
    QLinearGradient g(0, 4, 0, 30);
    g.setColorAt(0, QColor(90, 130, 210));
    g.setColorAt(1, QColor(30, 50, 120));
    p.setPen(QPen(QColor(200, 160, 60), 2));
    p.setBrush(g);
    p.drawPath(shield);
    p.setPen(QPen(QColor(200, 160, 60), 2));
    p.drawLine(QPointF(16, 7), QPointF(16, 27));
    p.drawLine(QPointF(8, 14), QPointF(24, 14));
}

void drawUsedMark(QPainter &p, const QSize &size)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const double w = size.width(), h = size.height();
    // The margin has to exceed half of the thickest pen, or the round ends would be cut off. At 93
    // x 88 it is 10.6 pixels, against 8.8 for half of the dark pen.
    const double m = std::min(w, h) * 0.12;
    p.setPen(QPen(QColor(10, 20, 60), std::min(w, h) * 0.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m, m), QPointF(w - m, h - m));
    p.drawLine(QPointF(w - m, m), QPointF(m, h - m));
    // Both dark strokes are finished before the blue ones begin. Drawn stroke by stroke, the dark
    // edge of the second would cut through the blue of the first at the crossing.
    p.setPen(QPen(QColor(40, 110, 255), std::min(w, h) * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(m, m), QPointF(w - m, h - m));
    p.drawLine(QPointF(w - m, m), QPointF(m, h - m));
}

void drawLevelBar(QPainter &p, const QSize &size)
{
    const QRect r(0, 0, size.width(), size.height());
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(40, 160, 80));
    g.setColorAt(1, QColor(150, 230, 90));
    p.fillRect(r, g);
    // A light row just below the top frame line makes the bar look rounded.
    p.fillRect(1, 1, size.width() - 2, 1, QColor(200, 250, 200));
    p.setPen(QColor(10, 40, 20));
    p.setBrush(Qt::NoBrush);
    // The frame goes on last because the gradient fills the picture to its edges.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

void drawTable(QPainter &p, const QSize &size)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Pulled in by a pixel so that the smoothed 1.5-pixel edge stays within the picture.
    const QRectF r = QRectF(0, 0, size.width(), size.height()).adjusted(1, 1, -1, -1);
    QLinearGradient wood(r.topLeft(), r.bottomLeft());
    wood.setColorAt(0, QColor(140, 94, 50));
    wood.setColorAt(1, QColor(82, 52, 26));
    p.setPen(QPen(QColor(50, 30, 14), 1.5));
    p.setBrush(wood);
    p.drawRoundedRect(r, 8, 8);
    p.setPen(QPen(QColor(20, 60, 30), 1));
    p.setBrush(QColor(34, 110, 60));
    // The green inset lies 7 pixels inside the wood, which leaves a rim of even width all round.
    p.drawRoundedRect(r.adjusted(7, 7, -7, -7), 4, 4);
}

// A chair with the table on its right: the back on the left, the seat beside it.
void drawChairFacingRight(QPainter &p, const QSize &size)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Measured in parts of the size: at 24 x 36 the back covers columns 1 to 7 and the seat 7 to
    // 23, with a fifth of the height free above and below the seat. The chair facing the other way
    // is a mirror image of this one.
    const double w = size.width(), h = size.height();
    p.setPen(QPen(QColor(40, 24, 10), 1));
    p.setBrush(QColor(120, 76, 36));
    p.drawRoundedRect(QRectF(1, 1, w * 0.25, h - 2), 2, 2);
    p.setBrush(QColor(160, 104, 52));
    p.drawRoundedRect(QRectF(w * 0.25 + 1, h * 0.2, w * 0.75 - 2, h * 0.6), 3, 3);
}

void drawAvatarFrame(QPainter &p, const QSize &size, int frame)
{
    // Mouth opening and bounce per frame: two laughs each time round.
    static constexpr int kMouth[] = {3, 9, 13, 9, 3, 9, 13, 9};
    // Goes with kMouth entry by entry: the face is highest when the mouth is widest. Both tables
    // hold two equal runs of four, so the last frame leads back to the first without a jump.
    static constexpr int kBounce[] = {0, 1, 2, 1, 0, 1, 2, 1};
    // Wraps a frame number past the tables; another number of steps has to be changed here and in
    // both arrays.
    const int i = frame % 8;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size.width() / 64.0, size.height() / 64.0);
    // Eyes, mouth and shading are all placed from this point, so the bounce moves the whole face
    // as one. Subtracting moves it up, since y grows downwards.
    const QPointF centre(32, 34 - kBounce[i]);
    QRadialGradient skin(centre + QPointF(-8, -10), 34);
    skin.setColorAt(0, QColor(255, 232, 120));
    skin.setColorAt(1, QColor(214, 160, 40));
    p.setPen(QPen(QColor(90, 60, 10), 2));
    p.setBrush(skin);
    p.drawEllipse(centre, 27, 27);
    // Eyes squeezed shut with laughter.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 36, 10), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise from the right. From 0 over 180 *
    // 16 is the upper half of the ellipse, which reads as a closed, laughing eye.
    p.drawArc(QRectF(centre.x() - 15, centre.y() - 12, 10, 8), 0, 180 * 16);
    p.drawArc(QRectF(centre.x() + 5, centre.y() - 12, 10, 8), 0, 180 * 16);
    // The mouth: the lower half of an ellipse that opens and closes.
    p.setPen(QPen(QColor(80, 20, 20), 2));
    p.setBrush(QColor(140, 30, 40));
    // Starts at the left and runs through the lower half. The ellipse's middle stays at centre.y()
    // + 4 whatever the opening, so the upper lip keeps still and only the depth changes: 5 pixels
    // for a value of 3, 15 for 13.
    p.drawChord(QRectF(centre.x() - 13, centre.y() + 2 - kMouth[i], 26, 2 * kMouth[i] + 4), 180 * 16, 180 * 16);
}

// The end-match button every side board carries at its lower left, under
// the board's own clickable area.
void drawEndMatchButton(QPainter &p, const QRect &r)
{
    // Called after smoothed drawing on the connect-four board, so it turns smoothing off itself
    // for a crisp frame.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, QColor(70, 16, 20));
    p.setPen(QColor(170, 60, 64));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QString caption = QStringLiteral("END MATCH");
    // The caption is centred on the rectangle, which differs from board to board, so neither
    // caller has to place the text.
    drawPixelText(p, QPoint(r.center().x() - pixelTextWidth(caption) / 2, r.center().y() - pixelTextHeight() / 2),
                  caption, QColor(240, 210, 210));
}

void drawSideBoard(QPainter &p, const QSize &size)
{
    fillVertical(p, QRect(QPoint(0, 0), size), QColor(16, 22, 40), QColor(4, 6, 12));
    // The side boards carry no name of their own, hence the empty label; the double frame is still
    // drawn.
    drawFrameAndLabel(p, size, "");
    // Tic-tac-toe, memory and paper-rock-scissors: the button at 225, 6165 twips.
    drawEndMatchButton(p, QRect(15, 411, 83, 17));
}

void drawTurnMarker(QPainter &p, const QSize &size, const QColor &colour, const char *label)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour.darker(200), 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    const QString text = QString::fromLatin1(label);
    // The label is split at its first space: "P1 TURN" gives "P1" above and "TURN" below. Without
    // a space the whole label stays in the upper line and the lower one is empty.
    const int words = text.indexOf(QLatin1Char(' '));
    const QString top = words < 0 ? text : text.left(words);
    const QString bottom = words < 0 ? QString() : text.mid(words + 1);
    const int gap = 3;
    // Both lines and the gap are centred as one block. A label of one word therefore sits a little
    // high, as room for the second line is kept.
    const int y = (size.height() - 2 * pixelTextHeight() - gap) / 2;
    drawPixelText(p, QPoint((size.width() - pixelTextWidth(top)) / 2, y), top, Qt::white);
    drawPixelText(p, QPoint((size.width() - pixelTextWidth(bottom)) / 2, y + pixelTextHeight() + gap), bottom,
                  Qt::white);
}

void drawMark(QPainter &p, const QSize &size, bool cross)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Four fifths of the shorter side, so the mark stays square in a picture that is not: at 90 x
    // 72 it measures 57.6 pixels and starts at (16.2, 7.2).
    const double side = std::min(size.width(), size.height()) * 0.8;
    const QRectF r((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    // Each mark in the colour of its player's turn tag: the first player
    // (blue tag) plays X, the second (red tag) O.
    if (cross) {
        p.setPen(QPen(QColor(90, 140, 255), side / 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    } else {
        p.setPen(QPen(QColor(235, 70, 70), side / 8));
        p.setBrush(Qt::NoBrush);
        // A pen paints half its width outside the line. The ring is pulled in by side / 16, half
        // of the pen's side / 8, so its outer edge just touches r.
        p.drawEllipse(r.adjusted(side / 16, side / 16, -side / 16, -side / 16));
    }
}

// An element's cell: a ground in the element's colour with its sign and name.
void drawElementCell(QPainter &p, const QSize &size, const char *label)
{
    // The colours of one element. The name has to equal the table's label in kSkins, capitals
    // included, because it is compared byte by byte.
    struct Look {
        const char *name;
        QColor ground;
        QColor sign;
    };
    static const Look looks[] = {
        {"Air", QColor(70, 110, 130), QColor(220, 245, 255)},   {"Earth", QColor(90, 66, 36), QColor(200, 170, 110)},
        {"Fire", QColor(130, 36, 16), QColor(255, 170, 60)},    {"Frost", QColor(40, 90, 130), QColor(200, 235, 255)},
        {"Shadow", QColor(40, 24, 60), QColor(170, 130, 220)},  {"Spark", QColor(110, 100, 20), QColor(255, 245, 120)},
        {"Water", QColor(16, 50, 110), QColor(120, 190, 255)},
    };
    // Starts as a neutral grey, which stays if no name matches. A new element thus still gets a
    // cell, with its initial and name, before it has colours here.
    Look look{label, QColor(50, 50, 60), QColor(220, 220, 220)};
    for (const Look &l : looks)
        if (qstrcmp(l.name, label) == 0)
            look = l;
    const QRect r(0, 0, size.width(), size.height());
    // The radius of 0.7 times the width reaches nearly to the corners, so the ground darkens
    // evenly from the middle outwards.
    QRadialGradient g(QRectF(r).center(), size.width() * 0.7);
    g.setColorAt(0, look.ground.lighter(150));
    g.setColorAt(1, look.ground.darker(180));
    p.fillRect(r, g);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(look.sign, 2));
    p.setBrush(Qt::NoBrush);
    // The ring is raised by 6 pixels to leave the bottom of the cell to the name.
    p.drawEllipse(QRectF(r).center() + QPointF(0, -6), 14, 14);
    const QString initial = QString::fromLatin1(label).left(1);
    // Fixed offsets put the doubled letter inside the ring. They do not follow the letter's own
    // width, unlike the name below, which is measured.
    drawPixelText(p, QPoint(size.width() / 2 - 5, size.height() / 2 - 13), initial, look.sign, 2);
    const QString name = QString::fromLatin1(label).toUpper();
    drawPixelText(p, QPoint((size.width() - pixelTextWidth(name)) / 2, size.height() - 12), name, look.sign);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look.sign.darker(150));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

// A paper-rock-scissors choice: the shape on a light tile, its name below
// in dark letters, readable on the board's dark ground and on its own.
void drawPrsChoice(QPainter &p, const QSize &size, SkinStyle style, const char *label)
{
    const QRectF r(0, 0, size.width(), size.height());
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tile;
    tile.addRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    QLinearGradient ground(r.topLeft(), r.bottomLeft());
    ground.setColorAt(0, QColor(236, 232, 220));
    ground.setColorAt(1, QColor(196, 188, 168));
    p.fillPath(tile, ground);
    p.setPen(QPen(QColor(214, 176, 96), 2));
    p.drawPath(tile);

    // The shape is drawn about its centre at 0, 0, some 56 units across,
    // and fitted above the name.
    p.save();
    // Puts the origin in the middle of the space above the name. In a 60-pixel tile that is y =
    // 25, and with a fit of 44 / 56 the shape covers about rows 3 to 47, just above the name at
    // 49.
    p.translate(r.center().x(), (size.height() - 12) / 2.0 + 1);
    const double fit = (size.height() - 16) / 56.0;
    // Pens are scaled along with the shapes, so the lines look thinner than their numbers.
    p.scale(fit, fit);
    const QPointF c(0, 0);
    const QPen ink(QColor(40, 34, 30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (style) {
    case PrsPaper: {
        // A sheet with a folded corner and a few lines of writing.
        const QPolygonF sheet({c + QPointF(-17, -24), c + QPointF(9, -24), c + QPointF(17, -16), c + QPointF(17, 24),
                               c + QPointF(-17, 24)});
        p.setPen(ink);
        p.setBrush(QColor(252, 252, 248));
        p.drawPolygon(sheet);
        p.setBrush(QColor(210, 206, 196));
        // The folded corner reuses three points of the sheet's cut-off corner and is painted over
        // it in a darker tone. Moving the cut means moving both.
        p.drawPolygon(QPolygonF({c + QPointF(9, -24), c + QPointF(9, -16), c + QPointF(17, -16)}));
        p.setPen(QPen(QColor(90, 110, 170), 1.4));
        // Five lines, at y = -10, -4, 2, 8 and 14.
        for (int y = -10; y <= 16; y += 6)
            p.drawLine(c + QPointF(-11, y), c + QPointF(11, y));
        break;
    }
    case PrsRock: {
        // A lumpy boulder with a crack and a highlight.
        QPainterPath stone;
        // Four curves, each starting where the last one ended; the fourth comes back to the first
        // point and closes the outline.
        stone.moveTo(c + QPointF(-24, 14));
        stone.cubicTo(c + QPointF(-28, -4), c + QPointF(-16, -22), c + QPointF(-2, -20));
        stone.cubicTo(c + QPointF(10, -26), c + QPointF(26, -12), c + QPointF(24, 4));
        stone.cubicTo(c + QPointF(28, 16), c + QPointF(16, 22), c + QPointF(2, 20));
        stone.cubicTo(c + QPointF(-10, 24), c + QPointF(-22, 22), c + QPointF(-24, 14));
        QRadialGradient g(c + QPointF(-8, -10), 34);
        g.setColorAt(0, QColor(168, 164, 158));
        g.setColorAt(1, QColor(78, 74, 70));
        p.setPen(ink);
        p.setBrush(g);
        p.drawPath(stone);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(44, 40, 38), 1.4));
        p.drawPolyline(QPolygonF({c + QPointF(-2, -18), c + QPointF(2, -6), c + QPointF(-4, 4), c + QPointF(2, 14)}));
        p.setPen(QPen(QColor(220, 218, 212), 2, Qt::SolidLine, Qt::RoundCap));
        // A short arc from 90 to 170 degrees, the upper left of the ellipse, on the side where the
        // gradient is lightest.
        p.drawArc(QRectF(c.x() - 18, c.y() - 16, 14, 12), 90 * 16, 80 * 16);
        break;
    }
    case PrsScissors: {
        // Two crossed blades with their ring handles below.
        p.setPen(ink);
        p.setBrush(QColor(206, 214, 226));
        // The two blades are mirror images about x = 0. The second lies over the first where they
        // cross, and the rivet, drawn last, covers the crossing.
        p.drawPolygon(QPolygonF({c + QPointF(-3, 6), c + QPointF(14, -26), c + QPointF(17, -24), c + QPointF(3, 8)}));
        p.drawPolygon(QPolygonF({c + QPointF(3, 6), c + QPointF(-14, -26), c + QPointF(-17, -24), c + QPointF(-3, 8)}));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(170, 40, 44), 4));
        p.drawEllipse(c + QPointF(-9, 17), 7, 7);
        p.drawEllipse(c + QPointF(9, 17), 7, 7);
        p.setPen(ink);
        p.setBrush(QColor(60, 60, 66));
        p.drawEllipse(c + QPointF(0, 6), 2.2, 2.2);
        break;
    }
    // drawFrame sends just the three choices here. Another style would get the tile and its name
    // but no shape.
    default: break;
    }
    // Back to plain pixels before the name is written; scaled, the pixel letters would shrink and
    // blur.
    p.restore();
    const QString name = QString::fromLatin1(label);
    const int x = (size.width() - pixelTextWidth(name)) / 2;
    drawPixelText(p, QPoint(x, size.height() - 11), name, QColor(30, 26, 24));
}

void drawConnectFourBoard(QPainter &p, const QSize &size)
{
    fillVertical(p, QRect(QPoint(0, 0), size), QColor(10, 14, 28), QColor(2, 4, 10));
    drawFrameAndLabel(p, size, "");
    // The grid's frame behind the cells: columns and rows at the board's
    // cell positions (twips / 15), each hole 38 pixels wide.
    static constexpr int kLeft[7] = {65, 120, 175, 231, 286, 341, 397};
    // The steps are not quite even, 52 to 54 pixels down and 55 or 56 across, so the positions are
    // listed and not computed. They have to match where the board puts its chips, or the chips
    // will miss the holes.
    static constexpr int kTop[7] = {38, 91, 143, 196, 248, 302, 354};
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(20, 40, 110), 2));
    p.setBrush(QColor(34, 64, 160));
    // Leaves 12 pixels round the outer holes. It runs from (53, 26) to (447, 404), so its bottom
    // stays above the button that starts at 410.
    p.drawRoundedRect(QRectF(kLeft[0] - 12, kTop[0] - 12, kLeft[6] + 38 + 12 - (kLeft[0] - 12), kTop[6] + 38 + 12 - (kTop[0] - 12)), 10, 10);
    p.setPen(QPen(QColor(14, 28, 80), 1.5));
    p.setBrush(QColor(6, 8, 18));
    // Each hole is drawn one pixel inside its 38-pixel cell, 36 across, so that a chip picture of
    // 38 pixels covers it.
    for (int top : kTop)
        for (int left : kLeft)
            p.drawEllipse(QRectF(left + 1, top + 1, 36, 36));
    // The end-match picture at 195, 6150 twips.
    drawEndMatchButton(p, QRect(13, 410, 85, 21));
}

void drawChip(QPainter &p, const QSize &size, const QColor &colour)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Pulled in by one pixel so that the smoothed rim is not cut off at the picture's edge.
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    // The light spot lies a fifth of the width up and to the left of the middle. On a 38-pixel
    // chip the centre is 19, so the spot is at 11.8 with a radius of 22.5.
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.6);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(200), 1.5));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour.darker(140), 1.5));
    // A second ring a fifth of the way in suggests the raised edge of a chip. The brush was
    // removed first, or the ring would paint over the gradient.
    p.drawEllipse(r.adjusted(r.width() / 5, r.height() / 5, -r.width() / 5, -r.height() / 5));
}

// The result box: a window skin with the level bar's trough, one pixel round
// where the bar grows (pixels of the 507 x 526 box). The captions are the
// box's own labels: each shows only with what it names.
void drawResultBox(QPainter &p, const QSize &size, const char *label)
{
    drawWindow(p, size, label);
    p.setPen(kFrameInner);
    p.setBrush(Qt::NoBrush);
    // The line runs round the inside from column 24 to 133. That is 110 pixels, the width of
    // skins/progress-bar.gif, so the two sizes have to change together.
    p.drawRect(23, 413, 111, 8);
}

// The challenge box: what the figures beside the game's picture are, and the
// countdown's meaning (pixels of the 407 x 325 box). Each caption ends just
// before its figure, so that it reads as one line with it.
void drawChallengeBox(QPainter &p, const QSize &size, const char *label)
{
    drawWindow(p, size, label);
    // Captions are stored by their right edge because the figures that follow have fixed places,
    // while the length of the words varies.
    struct Caption {
        int right, y;  // the caption ends at right
        const char *text;
    };
    static const Caption kCaptions[] = {
        {194, 197, "CHALLENGER"}, {194, 209, "INFO"}, {203, 231, "STATS"}, {222, 253, "RECORD W/L/D"},
    };
    for (const Caption &c : kCaptions) {
        const QString text = QString::fromLatin1(c.text);
        // Subtracting the measured width makes the text end at c.right, so a reworded caption
        // grows to the left, away from its figure.
        drawPixelText(p, QPoint(c.right - pixelTextWidth(text), c.y), text, kLabel);
    }
    // Over the countdown (94, 282, 80 pixels wide), centred.
    const QString countdown = QStringLiteral("SECONDS LEFT");
    // 134 is the middle of the countdown: 94 + 80 / 2.
    drawPixelText(p, QPoint(134 - pixelTextWidth(countdown) / 2, 270), countdown, kLabel);
}

// The result written large and centred on a dark plate.
void drawResultBanner(QPainter &p, const QSize &size, const char *label)
{
    const QString text = QString::fromLatin1(label).toUpper();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(34, 40, 70));
    g.setColorAt(1, QColor(10, 12, 24));
    p.fillPath(plate, g);
    p.setPen(QPen(kFrameOuter, 1));
    p.drawPath(plate);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Compares the text in capitals, not the label as the table spells it. Gold is for a win and
    // red for a loss; any other label, such as the draw, gets blue.
    const QColor colour = text == QLatin1String("YOU WIN")    ? QColor(244, 206, 96)
                          : text == QLatin1String("YOU LOSE") ? QColor(236, 110, 100)
                                                              : QColor(150, 190, 255);
    const int scale = 3;
    const int x = (size.width() - pixelTextWidth(text, scale)) / 2;
    const int y = (size.height() - pixelTextHeight(scale)) / 2;
    // Shadow first, then the coloured text over it, as on the splash picture.
    drawPixelText(p, QPoint(x + 2, y + 2), text, QColor(0, 0, 0), scale);
    drawPixelText(p, QPoint(x, y), text, colour, scale);
}

QImage blank(const QSize &size)
{
    // Premultiplied ARGB is the format QPainter blends fastest in. The fill is needed because a
    // new QImage starts with undefined pixels, and several routines leave parts of the picture
    // unpainted.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawFrame(const SkinPicture &picture, int frame)
{
    const QSize size(picture.width, picture.height);
    if (picture.style == ChairFacingLeft) {
        // Works on a copy with the style swapped, so the call below takes the normal path and
        // cannot recurse again. Flipping the finished picture keeps the two chairs exact mirror
        // images.
        SkinPicture mirror = picture;
        mirror.style = ChairFacingRight;
        return drawFrame(mirror, frame).mirrored(true, false);
    }
    QImage image = blank(size);
    QPainter p(&image);
    switch (picture.style) {
    case Window: drawWindow(p, size, picture.label); break;
    case Splash: drawSplash(p, size, picture.label); break;
    case Floor: drawFloor(p, size, picture.label); break;
    case CardBack: drawCardBack(p, size); break;
    case BlockedCell: drawBlockedCell(p, size); break;
    case Bolt: drawBolt(p, size); break;
    case Sword: drawSword(p, size); break;
    case LevelBar: drawLevelBar(p, size); break;
    case Table: drawTable(p, size); break;
    case ChairFacingRight:
    // A left-facing chair has returned above already; its label here keeps the switch complete for
    // the enumeration.
    case ChairFacingLeft: drawChairFacingRight(p, size); break;
    case LaughingAvatar: drawAvatarFrame(p, size, frame); break;
    case ProgramIcon: drawProgramIcon(p, size); break;
    case SideBoard: drawSideBoard(p, size); break;
    case TurnMarkerBlue: drawTurnMarker(p, size, QColor(40, 80, 200), picture.label); break;
    case TurnMarkerRed: drawTurnMarker(p, size, QColor(190, 40, 40), picture.label); break;
    case MarkX: drawMark(p, size, true); break;
    case ElementCell: drawElementCell(p, size, picture.label); break;
    case MarkO: drawMark(p, size, false); break;
    case Shield: drawShield(p, size); break;
    case UsedMark: drawUsedMark(p, size); break;
    case PrsPaper:
    case PrsRock:
    case PrsScissors: drawPrsChoice(p, size, picture.style, picture.label); break;
    case ConnectFourBoard: drawConnectFourBoard(p, size); break;
    case ChipBlue: drawChip(p, size, QColor(40, 90, 220)); break;
    case ChipRed: drawChip(p, size, QColor(210, 40, 40)); break;
    case ResultBox: drawResultBox(p, size, picture.label); break;
    case ChallengeBox: drawChallengeBox(p, size, picture.label); break;
    case ResultBanner: drawResultBanner(p, size, picture.label); break;
    }
    // Ends painting before the image is handed on, so the painter no longer holds it when the
    // caller gets it.
    p.end();
    return image;
}

// Encodes through Qt's image plugin for the named format. A negative quality leaves the writer's
// default in place. A format without a plugin, or a failed write, ends in an exception that
// carries Qt's own message.
QByteArray writeWithQt(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode " + std::string(format) + ": " + writer.errorString().toStdString());
    return bytes;
}

// JPEG and BMP have no transparency: whatever is see-through lies on black.
QImage opaqueAt96Dpi(const QImage &image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    // Has to come before the drawing: the source is blended over this ground, so half-transparent
    // edges darken towards black.
    opaque.fill(Qt::black);
    // A fixed 96 dpi: Qt's default depends on the screen, and the file must not.
    opaque.setDotsPerMeterX(3780);
    // 96 dots an inch divided by 0.0254 metres an inch is 3779.5, rounded to 3780.
    opaque.setDotsPerMeterY(3780);
    QPainter p(&opaque);
    p.drawImage(0, 0, image);
    p.end();
    return opaque;
}

}  // namespace

std::span<const SkinPicture> skinPictures()
{
    // Refers to the static table, so the span and the paths in it remain valid as long as the
    // program runs.
    return kSkins;
}

QList<QImage> drawSkin(const SkinPicture &picture)
{
    QList<QImage> frames;
    // A frame count of 0 or less still gives one picture, so callers such as encodeSkin may take
    // the first one without a check.
    for (int i = 0; i < std::max(1, picture.frames); ++i)
        frames.append(drawFrame(picture, i));
    return frames;
}

QByteArray encodeSkin(const SkinPicture &picture)
{
    const QString path = QString::fromLatin1(picture.path);
    const QList<QImage> frames = drawSkin(picture);
    // The ending decides the format, whatever its case. GIF comes first because it is the one that
    // may hold several frames; the check behind it then covers the other formats.
    if (path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        QList<GifFrame> gifFrames;
        // Every frame gets the same delay from the table. With encodeGif's default of 0 loops,
        // several frames repeat for ever.
        for (const QImage &image : frames)
            gifFrames.append({image, picture.delayCs});
        return encodeGif(gifFrames);
    }
    // Stops a table row that asks for an animation in another format, where all but the first
    // frame would be lost.
    if (frames.size() != 1)
        throw std::runtime_error(std::string(picture.path) + ": only GIF pictures can be animated");
    if (path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return encodeJpeg(frames.first());
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return writeWithQt(opaqueAt96Dpi(frames.first()), "bmp", -1);
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        // PNG keeps its transparency, so it does not go through opaqueAt96Dpi and has to set the
        // resolution itself.
        QImage image = frames.first().convertToFormat(QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);  // as for every picture: not the screen's
        image.setDotsPerMeterY(3780);
        return writeWithQt(image, "png", -1);
    }
    throw std::runtime_error(std::string(picture.path) + ": no writer for this kind of picture");
}

QByteArray encodeJpeg(const QImage &image)
{
    // Also used for pictures made outside this table, such as the game pictures and the music
    // player's skin, so the quality of 90 applies to those as well.
    return writeWithQt(opaqueAt96Dpi(image), "jpeg", 90);
}

std::span<const CursorPicture> cursorPictures()
{
    return kCursors;
}

QImage drawCursor(const CursorPicture &cursor)
{
    // The picture is 32 x 32 whatever the size of the art, which is placed at the top left. The
    // rest stays transparent, and hot spot coordinates can be counted in the art directly.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Rows past the 32nd are left out, and so are characters past the 32nd in a row.
    for (int y = 0; y < int(cursor.art.size()) && y < 32; ++y) {
        const char *row = cursor.art[size_t(y)];
        // A row ends at its NUL, so rows may be of different lengths; a short one leaves
        // transparent pixels on its right.
        for (int x = 0; row[x] && x < 32; ++x) {
            // B is opaque black and W opaque white. Any other character, such as the dot, leaves
            // the pixel transparent.
            if (row[x] == 'B')
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
            else if (row[x] == 'W')
                image.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    }
    return image;
}

}  // namespace makeassets
