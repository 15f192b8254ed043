// The tic-tac-toe board; see the header.
#include "sidegames/frmtictactoe.h"

#include "challenges/rules.h"
#include "core/errorreport.h"
#include "core/translucent.h"
#include "platform/colors.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPen>

#include <cstdlib>

namespace {

// A mark drawn here when its picture cannot be loaded: the board stays
// playable, and X and O stay two different pictures.
QPixmap DrawnMark(const QString &letter)
{
    QPixmap mark(80, 80);
    // A new QPixmap starts with undefined contents; without this fill, stray pixels would show
    // around the letter.
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    QFont f = p.font();
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(mark.rect(), Qt::AlignCenter, letter);
    return mark;
}

// LoadPicture's failure is swallowed, so the picture stays null and the drawn letter takes its
// place. The caller gets a usable pixmap either way.
QPixmap MarkPicture(const QString &rel, const QString &letter)
{
    QPixmap picture;
    IgnoreErrors([&] { picture = LoadPicture(rel); });
    return picture.isNull() ? DrawnMark(letter) : picture;
}

sidegames::FrameLook TicTacToeLook()
{
    sidegames::FrameLook look;
    look.name = "frmtictactoe";
    look.caption = "Tic Tac Toe";
    look.marker1 = QPoint(1260, 420);
    look.marker2 = QPoint(5550, 420);
    look.endMatch = QRect(225, 6165, 1245, 255);
    look.endMatchId = "tictactoe";
    look.sponsorSlot = frmtictactoe::kSponsorSlot;
    look.sponsorFrame = QRect(225, 6480, 6975, 900);
    look.turnCountdown = true;
    look.countdownAt = QPoint(8700, 7545);
    look.countdownErrorCode = frmtictactoe::kCountdownErrorCode;
    return look;
}

struct SpotPlace {
    int left, top, width, height;
};
// Left, top, width and height in twips. The position in this table is the spot number that
// MarkSpot takes and a click sends, so reordering the entries would put marks in the wrong cells.
constexpr SpotPlace kSpots[9] = {
    {795, 840, 1545, 1215},  {2835, 825, 1710, 1245}, {4995, 855, 1500, 1230},
    {810, 2505, 1575, 1305}, {2865, 2520, 1605, 1320}, {5055, 2520, 1500, 1335},
    {825, 4275, 1575, 1260}, {2880, 4290, 1575, 1215}, {5040, 4335, 1545, 1230},
};

// The grid's four lines, end points in twips.
constexpr int kGrid[4][4] = {
    {2595, 915, 2595, 5550},
    {4800, 915, 4800, 5550},
    {855, 2325, 6600, 2340},
    {840, 4065, 6585, 4080},
};

}  // namespace

QList<QLine> frmtictactoe::GridLines()
{
    // The end points differ by a pixel or less across a line: drawn as
    // given, a line would step halfway along. Each runs straight at its
    // starting row or column.
    QList<QLine> lines;
    for (const auto &twips : kGrid) {
        const QPoint from(platform::Twips(twips[0]), platform::Twips(twips[1]));
        QPoint to(platform::Twips(twips[2]), platform::Twips(twips[3]));
        // The longer extent decides the direction. The third line runs 5745 twips across and 15
        // down, so it counts as horizontal and its end takes the starting row; the first has no
        // width and keeps its column.
        if (std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y()))
            to.setY(from.y());
        else
            to.setX(from.x());
        lines.append(QLine(from, to));
    }
    return lines;
}

frmtictactoe::frmtictactoe() : SideGameFrame(TicTacToeLook())
{
    for (int i = 0; i < 9; ++i) {
        lblspot[i] = new ClickLabel(this);
        lblspot[i]->setObjectName(QStringLiteral("lblspot_%1").arg(i));
        lblspot[i]->setAlignment(Qt::AlignCenter);
        platform::PlaceTwips(lblspot[i], kSpots[i].left, kSpots[i].top, kSpots[i].width, kSpots[i].height);
        // The index is captured by value, because the loop variable is gone by the time a click
        // arrives.
        connect(lblspot[i], &ClickLabel::Click, this, [this, i] { lblspot_Click(i); });
    }
    imgx = new QLabel(this);
    imgx->setObjectName(QStringLiteral("imgx"));
    imgx->hide();
    imgo = new QLabel(this);
    imgo->setObjectName(QStringLiteral("imgo"));
    imgo->hide();
}

frmtictactoe::~frmtictactoe() = default;

void frmtictactoe::Form_Load()
{
    LoadFrame();
    // Both pictures must be set before any mark is placed. Setting them again during a match would
    // give them new cache keys, and marks already on the board would no longer be recognised.
    imgx->setPixmap(MarkPicture(QStringLiteral("skins/x.gif"), QStringLiteral("X")));
    imgo->setPixmap(MarkPicture(QStringLiteral("skins/o.gif"), QStringLiteral("O")));
    for (ClickLabel *spot : lblspot)
        SetHandCursor(spot);
}

void frmtictactoe::Form_Unload()
{
    UnloadFrame();
    ClearMatchVariables(0);
}

bool frmtictactoe::ShowsX(int spot) const
{
    // Copies of a pixmap share its cache key, so a match means the spot was filled from imgx. The
    // null test matters because null pixmaps all have key 0: an empty spot would otherwise match
    // an imgx that has no picture yet.
    const QPixmap shown = lblspot[spot]->pixmap();
    return !shown.isNull() && shown.cacheKey() == imgx->pixmap().cacheKey();
}

bool frmtictactoe::ShowsO(int spot) const
{
    const QPixmap shown = lblspot[spot]->pixmap();
    return !shown.isNull() && shown.cacheKey() == imgo->pixmap().cacheKey();
}

void frmtictactoe::EmptySpots()
{
    for (ClickLabel *spot : lblspot)
        IgnoreErrors([&] { spot->setPixmap(emptyimage); });
}

void frmtictactoe::MarkSpot(int spot, const QString &mark)
{
    // Spot numbers outside the nine labels are dropped; a spot that already has a mark is simply
    // overwritten.
    if (spot < 0 || spot > 8)
        return;
    lblspot[spot]->setPixmap(mark == QLatin1String("X") ? imgx->pixmap() : imgo->pixmap());
}

void frmtictactoe::lblspot_Click(int index)
{
    // The range test comes first, since the checks below index lblspot directly. A click on the
    // centre spot during the own turn passes as index 4 and sends "TTTSPOT 4".
    if (index < 0 || index > 8 || !OwnMarkerVisible())
        return;
    if (ShowsX(index) || ShowsO(index))
        return;
    // The spot itself waits for the server's answer; the countdown runs on
    // until the next turn line.
    SendMove(QStringLiteral("TTTSPOT ") + QString::number(index));
}

void frmtictactoe::paintEvent(QPaintEvent *event)
{
    // The grid goes on after the frame's own painting. The spots are child widgets and paint later
    // still, so marks lie over the lines.
    SideGameFrame::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(Qt::white, 2));
    for (const QLine &line : GridLines())
        p.drawLine(line);
}
