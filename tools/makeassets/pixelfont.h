#pragma once
// A small 5x7 pixel font of our own, so the labels on the generated pictures
// look the same on every machine, whatever fonts it has installed.
#include <QColor>
#include <QPoint>
#include <QString>

class QPainter;

namespace makeassets {

// Width in pixels of text drawn at the given scale (6 pixels a character,
// less the trailing gap).
int pixelTextWidth(const QString &text, int scale = 1);
constexpr int pixelTextHeight(int scale = 1) { return 7 * scale; }

// Draws text with its top-left corner at topLeft. Lower-case letters are drawn
// as capitals; characters the font lacks are left blank.
void drawPixelText(QPainter &painter, QPoint topLeft, const QString &text, const QColor &color, int scale = 1);

}  // namespace makeassets
