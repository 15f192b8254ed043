// The memory board; see the header.
#include "sidegames/frmmemory.h"

#include "core/forms.h"
#include "core/frmcon.h"
#include "core/numbers.h"
#include "core/windowparts.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QLabel>

namespace {

sidegames::FrameLook MemoryLook()
{
    sidegames::FrameLook look;
    look.name = "frmmemory";
    look.caption = "Memory";
    look.width = 7515;
    look.height = 7485;
    look.marker1 = QPoint(2730, 540);
    look.marker2 = QPoint(3705, 540);
    look.endMatch = QRect(225, 6180, 1260, 270);
    look.endMatchId = "memory";
    look.sponsorSlot = frmmemory::kSponsorSlot;
    look.sponsorFrame = QRect(240, 6495, 6975, 915);
    look.turnCountdown = true;
    look.countdownAt = QPoint(8745, 7530);
    look.countdownErrorCode = frmmemory::kCountdownErrorCode;
    return look;
}

constexpr int kCardSize = 930;
// Left edges of the columns: the top row sits a little further right.
constexpr int kTopRowLefts[6] = {825, 1830, 2805, 3780, 4755, 5730};
constexpr int kRowLefts[6] = {810, 1815, 2790, 3765, 4740, 5715};
constexpr int kRowTops[4] = {1245, 2220, 3210, 4155};

QPixmap SharedPicture(int index)
{
    const frmCon *con = Forms::loaded<frmCon>();
    return con ? con->img[index] : QPixmap();
}

// The same picture, not merely an equal one: a place shows the card back or
// the matched picture only when it holds that very picture.
bool SamePicture(const QLabel *place, int sharedIndex)
{
    const frmCon *con = Forms::loaded<frmCon>();
    if (!con || con->img[sharedIndex].isNull())
        return false;
    return place->pixmap().cacheKey() == con->img[sharedIndex].cacheKey();
}

QLabel *ScoreLabel(QWidget *parent, const char *name, int left, int top)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::MakeFont(QStringLiteral("Arial Black"), 9.75));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->move(platform::Twips(left), platform::Twips(top));
    label->adjustSize();
    return label;
}

constexpr int kScoreTop = 5475;

}  // namespace

frmmemory::frmmemory() : SideGameFrame(MemoryLook())
{
    for (int place = 0; place < kPlaces; ++place) {
        const int row = place / 6;
        const int column = place % 6;
        cardspot[place] = new ClickLabel(this);
        cardspot[place]->setObjectName(QStringLiteral("cardspot_%1").arg(place));
        cardspot[place]->setScaledContents(true);
        const int left = row == 0 ? kTopRowLefts[column] : kRowLefts[column];
        const int top = place == 6 ? 2205 : kRowTops[row];
        platform::PlaceTwips(cardspot[place], left, top, kCardSize, kCardSize);
        connect(cardspot[place], &ClickLabel::Click, this, [this, place] { cardspot_Click(place); });
    }
    // Both scores on one line (player 2's stood 5 pixels lower), each with
    // whose it is just before it. The board opens with the match, when the
    // sides are known.
    player1_cards = ScoreLabel(this, "player1_cards", 1395, kScoreTop);
    player2_cards = ScoreLabel(this, "player2_cards", 6045, kScoreTop);
    const int own = sidegames::OwnPlayerNumber();
    const auto side = [own](int n) { return n == own ? QStringLiteral("YOU") : QStringLiteral("OPPONENT"); };
    lblscorecaption[1] = MakeCaptionLabel(this, "lblscorecaption_1", side(1), 405, kScoreTop, 930,
                                          player1_cards->height() * 15, Qt::AlignRight | Qt::AlignVCenter);
    lblscorecaption[2] = MakeCaptionLabel(this, "lblscorecaption_2", side(2), 5070, kScoreTop, 930,
                                          player2_cards->height() * 15, Qt::AlignRight | Qt::AlignVCenter);
}

frmmemory::~frmmemory() = default;

bool frmmemory::FaceDown(int place) const
{
    return SamePicture(cardspot[place], 0);
}

bool frmmemory::Matched(int place) const
{
    return SamePicture(cardspot[place], 1);
}

void frmmemory::TurnAllFaceDown()
{
    const QPixmap back = SharedPicture(0);
    for (ClickLabel *place : cardspot)
        place->setPixmap(back);
}

void frmmemory::TurnUnmatchedFaceDown()
{
    const QPixmap back = SharedPicture(0);
    for (int place = 0; place < kPlaces; ++place) {
        if (!FaceDown(place) && !Matched(place))
            cardspot[place]->setPixmap(back);
    }
}

void frmmemory::SetScores(const QString &player1, const QString &player2)
{
    sidegames::ShowScores(player1_cards, player2_cards, player1, player2);
}

void frmmemory::cardspot_Click(int index)
{
    if (index < 0 || index >= kPlaces || cardschecked == 2)
        return;
    if (!OwnMarkerVisible() || !FaceDown(index))
        return;
    // Not the first pick again. An empty record blocks no place: place 0 is
    // blocked only by a record of exactly "0".
    if (index == 0 ? selected == QLatin1String("0") : ValInt(selected) == index)
        return;
    selected = QString::number(index);
    ++cardschecked;
    // The place is not turned here: the server's answer turns it.
    SendMove(QStringLiteral("MEMORYSLOT %1 %2").arg(index).arg(cardschecked));
}
