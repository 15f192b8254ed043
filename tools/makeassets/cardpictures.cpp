#include "cardpictures.h"

#include "pictures.h"
#include "pixelfont.h"
#include "programfolder.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace makeassets {
namespace {

// The built-in deck keeps its pictures in cards/, not below decks/.
const QString kBuiltInDeck = QStringLiteral("Standard");
const QString kNoCard = QStringLiteral("xxxxxx");

// A deck database that says it holds more cards than this is broken, and
// walking its numbers would only keep the build busy.
constexpr qint64 kMostCardsInADeck = 100000;

struct Palette {
    QColor frame;
    QColor frameInner;
    QColor top;
    QColor bottom;
};

Palette paletteFor(CardColour colour)
{
    if (colour == CardColour::Blue)
        return {QColor(110, 170, 255), QColor(20, 40, 100), QColor(44, 78, 160), QColor(12, 22, 64)};
    return {QColor(255, 110, 100), QColor(100, 20, 24), QColor(160, 46, 50), QColor(64, 12, 16)};
}

// The leading whole number of a text, as the program reads the deck's values:
// blanks, an optional sign, digits; anything else ends it. None reads as 0.
qint64 leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    qint64 value = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 0x80; ++i) {
        value = value * 10 + (t[i].unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            break;  // far past any card value; keeps the sum from overflowing
    }
    return negative ? -value : value;
}

int readValue(const QString &card, const char *key, const QString &dbFile)
{
    const qint64 v = leadingNumber(platform::GetPrivateProfileString(card, QString::fromLatin1(key), QString(), dbFile));
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// FNV-1a over the name's UTF-8 bytes: unlike qHash it is not seeded per run,
// so a card's emblem is the same on every build.
quint32 nameHash(const QString &name)
{
    quint32 h = 2166136261u;
    for (const char byte : name.toUtf8()) {
        h ^= quint8(byte);
        h *= 16777619u;
    }
    return h;
}

QPolygonF regularPolygon(QPointF centre, double radius, int corners, double turnDegrees)
{
    QPolygonF polygon;
    for (int i = 0; i < corners; ++i) {
        const double a = qDegreesToRadians(turnDegrees - 90.0 + 360.0 * i / corners);
        polygon << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    return polygon;
}

QPolygonF star(QPointF centre, double outer, double inner, int points, double turnDegrees)
{
    QPolygonF polygon;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = qDegreesToRadians(turnDegrees - 90.0 + 180.0 * i / points);
        polygon << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return polygon;
}

// The emblem: a shape, its turn, colour and inner mark all taken from the
// name, so two cards rarely look alike and a card always looks the same.
void drawEmblem(QPainter &p, const QString &name, QPointF centre)
{
    const quint32 h = nameHash(name);
    const int shape = int(h % 8);
    const double turn = double((h >> 3) % 4) * 15.0;
    const QColor fill = QColor::fromHsv(int((h >> 5) % 360), 150 + int((h >> 14) % 80), 215 + int((h >> 21) % 40));
    const QColor light = fill.lighter(150);
    const QColor outline = fill.darker(300);
    const double r = 12.0;  // with its outline, clear of the side values

    QPainterPath path;
    switch (shape) {
    case 0: path.addEllipse(centre, r, r); break;
    case 1: path.addPolygon(regularPolygon(centre, r + 1, 4, turn)); break;       // diamond
    case 2: path.addPolygon(regularPolygon(centre, r + 1.5, 3, turn * 2)); break;  // triangle
    case 3: path.addPolygon(star(centre, r + 1.5, r * 0.45, 5, turn)); break;
    case 4: path.addPolygon(regularPolygon(centre, r, 6, turn)); break;          // hexagon
    case 5: {                                                                   // crescent
        QPainterPath moon, bite;
        moon.addEllipse(centre, r, r);
        const double a = qDegreesToRadians(turn * 6.0 - 45.0);
        bite.addEllipse(centre + QPointF(7 * std::cos(a), 7 * std::sin(a)), r * 0.85, r * 0.85);
        path = moon.subtracted(bite);
        break;
    }
    case 6: {  // a cross of two bars
        QPainterPath a, b;
        a.addRoundedRect(QRectF(centre.x() - r, centre.y() - 4, 2 * r, 8), 2, 2);
        b.addRoundedRect(QRectF(centre.x() - 4, centre.y() - r, 8, 2 * r), 2, 2);
        path = a.united(b);
        break;
    }
    default: path.addPolygon(star(centre, r + 1.5, r * 0.6, 6 + int((h >> 10) % 3), turn)); break;
    }
    path.closeSubpath();

    QRadialGradient shade(centre + QPointF(-4, -5), r * 1.6);
    shade.setColorAt(0, light);
    shade.setColorAt(1, fill);
    p.setPen(QPen(outline, 1.2));
    p.setBrush(shade);
    p.drawPath(path);

    // A small inner mark, from other bits of the name.
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    switch ((h >> 24) % 4) {
    case 0: p.drawEllipse(centre, 2.5, 2.5); break;
    case 1: p.drawPolygon(regularPolygon(centre, 3.5, 4, 0)); break;
    case 2: p.drawRect(QRectF(centre.x() - 4, centre.y() - 1, 8, 2)); break;
    default: break;  // plain
    }
}

// Light text with a dark shadow, readable on any tint and emblem.
void drawMark(QPainter &p, QPoint topLeft, const QString &text, const QColor &colour = QColor(250, 250, 250))
{
    drawPixelText(p, topLeft + QPoint(1, 1), text, QColor(0, 0, 0));
    drawPixelText(p, topLeft, text, colour);
}

void drawLevelPips(QPainter &p, int level)
{
    // Two rows of five, filled up to the level; the rest only outlined.
    const QColor on(255, 214, 90), off(0, 0, 0, 90);
    for (int i = 0; i < 10; ++i) {
        const QRect pip(4 + (i % 5) * 4, 4 + (i / 5) * 4, 3, 3);
        p.fillRect(pip, i < level ? on : off);
    }
}

}  // namespace

QString colourFolder(CardColour colour)
{
    return colour == CardColour::Blue ? QStringLiteral("blue") : QStringLiteral("red");
}

QString sideValueText(int value)
{
    if (value == 10)
        return QStringLiteral("A");
    if (value >= 0 && value <= 9)
        return QString::number(value);
    return QStringLiteral("-");
}

QImage drawCardFace(const CardFace &card, CardColour colour)
{
    const Palette pal = paletteFor(colour);
    QImage image(kCardWidth, kCardHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);

    const QRect whole(0, 0, kCardWidth, kCardHeight);
    QLinearGradient tint(whole.topLeft(), whole.bottomRight());
    tint.setColorAt(0, pal.top);
    tint.setColorAt(1, pal.bottom);
    p.fillRect(whole, tint);
    p.setPen(pal.frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, kCardWidth - 1, kCardHeight - 1);
    p.drawRect(1, 1, kCardWidth - 3, kCardHeight - 3);
    p.setPen(pal.frameInner);
    p.drawRect(2, 2, kCardWidth - 5, kCardHeight - 5);

    p.setRenderHint(QPainter::Antialiasing, true);
    drawEmblem(p, card.name, QPointF(kCardWidth / 2.0, kCardHeight / 2.0 + 0.5));
    p.setRenderHint(QPainter::Antialiasing, false);

    const int glyphW = pixelTextWidth(QStringLiteral("0"));
    const int glyphH = pixelTextHeight();
    const int midX = (kCardWidth - glyphW) / 2;
    const int midY = (kCardHeight - glyphH) / 2;
    drawMark(p, QPoint(midX, 4), sideValueText(card.up));
    drawMark(p, QPoint(midX, kCardHeight - 5 - glyphH), sideValueText(card.down));
    drawMark(p, QPoint(5, midY), sideValueText(card.left));
    drawMark(p, QPoint(kCardWidth - 6 - glyphW, midY), sideValueText(card.right));

    drawLevelPips(p, std::clamp(card.level, 0, 10));

    const QString element = card.element.trimmed();
    if (!element.isEmpty()) {
        const QRect badge(kCardWidth - 14, 4, 10, 11);
        p.fillRect(badge, QColor(0, 0, 0, 140));
        drawPixelText(p, badge.topLeft() + QPoint(3, 2), element.left(1).toUpper(), QColor(255, 226, 150));
    }
    p.end();
    return image;
}

QString cardPictureFileName(const QString &cardName)
{
    // The program appends ".jpg" only when the name does not end in it.
    if (cardName.endsWith(QLatin1String(".jpg")))
        return cardName;
    return cardName + QLatin1String(".jpg");
}

DeckDatabaseCards readDeckDatabase(const QString &dbFile)
{
    const auto read = [&](const QString &section, const QString &key) {
        return platform::GetPrivateProfileString(section, key, QString(), dbFile);
    };
    const qint64 total = leadingNumber(read(QStringLiteral("Main"), QStringLiteral("Total")));
    if (total > kMostCardsInADeck)
        throw std::runtime_error(QStringLiteral("%1: a Total of %2 cards is more than a deck holds")
                                     .arg(dbFile)
                                     .arg(total)
                                     .toStdString());
    DeckDatabaseCards deck;
    for (qint64 k = 1; k <= total; ++k) {
        const QString name = read(QStringLiteral("ID"), QString::number(k));
        if (name == kNoCard)
            continue;
        // The name becomes a file name: one plain path component, nothing else.
        if (!platform::SafeComponent(name)) {
            deck.refused << name;
            continue;
        }
        CardFace card;
        card.name = name;
        card.level = readValue(name, "Level", dbFile);
        card.up = readValue(name, "Up", dbFile);
        card.down = readValue(name, "Down", dbFile);
        card.left = readValue(name, "Left", dbFile);
        card.right = readValue(name, "Right", dbFile);
        card.element = read(name, QStringLiteral("Element"));
        deck.cards << card;
    }
    return deck;
}

QList<DeckPictures> writeDeckPictures(const QString &sourceDir, const QString &programDir)
{
    QList<DeckPictures> decks;
    if (sourceDir.isEmpty())
        return decks;
    const QDir sourceDecks(QDir(sourceDir).filePath(QStringLiteral("decks")));
    if (!sourceDecks.exists())
        return decks;
    const QStringList folders = sourceDecks.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        if (folder == kBuiltInDeck || !platform::SafeComponent(folder))
            continue;
        const QString dbFile = sourceDecks.filePath(folder + "/" + folder + ".db");
        if (!QFileInfo(dbFile).isFile())
            continue;
        const DeckDatabaseCards cards = readDeckDatabase(dbFile);
        DeckPictures result;
        result.deck = folder;
        result.refused = cards.refused;
        for (const CardFace &card : cards.cards) {
            for (const CardColour colour : {CardColour::Blue, CardColour::Red}) {
                const QString relative =
                    "decks/" + folder + "/" + colourFolder(colour) + "/" + cardPictureFileName(card.name);
                writeFileIfChanged(QDir(programDir).filePath(relative), encodeJpeg(drawCardFace(card, colour)));
                result.written << relative;
            }
        }
        decks << result;
    }
    return decks;
}

}  // namespace makeassets
