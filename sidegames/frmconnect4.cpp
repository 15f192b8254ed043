// The connect-four board; see the header.
#include "sidegames/frmconnect4.h"

#include "core/errorreport.h"
#include "core/frmcon.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QPainter>

namespace {

sidegames::FrameLook ConnectFourLook()
{
    sidegames::FrameLook look;
    look.name = "frmconnect4";
    look.caption = "Connect Four";
    look.width = 7485;
    look.height = 7470;
    look.placedByWindows = true;
    look.background = "skins/c4-board.jpg";
    look.marker1 = QPoint(4020, 6120);
    look.marker2 = QPoint(4950, 6120);
    look.endMatch = QRect(195, 6150, 1275, 315);
    // The board's END MATCH is the player's one way to leave a match under
    // way: it opens the End Matches menu as on the other boards.
    look.endMatchId = "c4";
    return look;
}

constexpr int kColumnLeft[7] = {975, 1800, 2625, 3465, 4290, 5115, 5955};
constexpr int kRowTop[7] = {570, 1365, 2145, 2940, 3720, 4530, 5310};
constexpr int kCellSize = 570;

// A chip drawn here when its picture cannot be loaded, so a missing file
// still shows where each chip went.
QPixmap DrawnChip(const QColor &colour)
{
    QPixmap chip(38, 38);
    chip.fill(Qt::transparent);
    QPainter p(&chip);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour.darker(180), 2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, 34, 34));
    return chip;
}

QPixmap ChipPicture(int player)
{
    const bool blue = player == 1;
    QPixmap picture;
    IgnoreErrors([&] { picture = LoadPicture(blue ? QStringLiteral("skins/blue-chip.gif") : QStringLiteral("skins/red-chip.gif")); });
    return picture.isNull() ? DrawnChip(blue ? QColor(40, 90, 220) : QColor(210, 40, 40)) : picture;
}

}  // namespace

frmconnect4::frmconnect4() : SideGameFrame(ConnectFourLook())
{
    for (int cell = 0; cell < 49; ++cell) {
        const int row = cell / 7, column = cell % 7;
        int left = kColumnLeft[column];
        if (cell == 32)
            left = 4305;
        else if (cell == 48)
            left = 5970;
        chip[cell] = new ClickLabel(this);
        chip[cell]->setObjectName(QStringLiteral("chip_%1").arg(cell));
        chip[cell]->setAlignment(Qt::AlignCenter);
        platform::PlaceTwips(chip[cell], left, kRowTop[row], kCellSize, kCellSize);
        if (cell <= 6)
            connect(chip[cell], &ClickLabel::Click, this, [this, cell] { chip_Click(cell); });
    }
    timeleft = new platform::Timer(this);
    timeleft->setObjectName(QStringLiteral("timeleft"));
    timeleft->setInterval(1000);
    timeleft->onTick = [this] { timeleft_Timer(); };
    lbltime = new QLabel(this);
    lbltime->setObjectName(QStringLiteral("lbltime"));
    lbltime->setTextFormat(Qt::PlainText);
    lbltime->setFont(platform::MakeFont(QStringLiteral("Arial Black"), 6.75));
    platform::PlaceTwips(lbltime, 1815, 6210, 1575, 195);
}

frmconnect4::~frmconnect4() = default;

void frmconnect4::Form_Load()
{
    // The cells are emptied by the opening word, not here.
    LoadFrame();
    SetHandCursor(trigger_endmatch);
    for (int cell = 0; cell <= 6; ++cell)
        SetHandCursor(chip[cell]);
}

void frmconnect4::Form_Unload()
{
    timeleft->setEnabled(false);
    UnloadFrame();
}

bool frmconnect4::IsEmpty(int cell) const
{
    return chip[cell]->pixmap().isNull();
}

void frmconnect4::EmptyCells()
{
    for (ClickLabel *cell : chip)
        IgnoreErrors([&] { cell->setPixmap(emptyimage); });
}

void frmconnect4::chip_Click(int index)
{
    if (index < 0 || index > 6 || !IsEmpty(index) || !OwnMarkerVisible())
        return;
    // The clock keeps running until the server's next turn line stops it.
    SendMove(QStringLiteral("C4PLACE ") + QString::number(index));
}

void frmconnect4::StartTurnClock()
{
    intTime = kMoveSeconds;
    timeleft->setEnabled(true);
}

void frmconnect4::StopTurnClock()
{
    // The label keeps its last text.
    timeleft->setEnabled(false);
}

void frmconnect4::timeleft_Timer()
{
    intTime = static_cast<qint16>(intTime - 1);
    if (intTime > 0) {
        lbltime->setText(QStringLiteral("Time Left: ") + QString::number(intTime));
        return;
    }
    // Out of time: the turn is given up, and the server decides who moves.
    timeleft->setEnabled(false);
    playerturn[1]->hide();
    playerturn[2]->hide();
    lbltime->clear();
    SendLine(QStringLiteral("C4TURN"));
}

void frmconnect4::DropChip(int target, int player)
{
    if (target < 0 || target > 48 || (player != 1 && player != 2))
        return;
    const QPixmap picture = ChipPicture(player);
    Steps step(this);
    for (int cell = target % 7; cell != target; cell += 7) {
        chip[cell]->setPixmap(picture);
        Pause(0);
        if (!step.alive())
            return;
        chip[cell]->setPixmap(emptyimage);
    }
    chip[target]->setPixmap(picture);
}
