#include "economy/frmcardinfo.h"

#include "core/cards.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/numbers.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "platform/colors.h"
#include "platform/fonts.h"

#include <QLabel>
#include <QPainter>

namespace {

// The window's size index of the fixed sizes (3270 x 3390 twips).
constexpr int kSizeIndex = 15;

// The sell value of a card: this many GP a level.
constexpr qint64 kSellValuePerLevel = 15;

// The colours of the labels. The defense shows in a light red: the dark red
// of old is lost on the blue ground.
constexpr long kDefenseRed = 0x9696FF;    // red 255, green 150, blue 150

QLabel *makeLabel(QWidget *parent, const char *name, int left, int top, long colour, bool centred = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Card names and elements come from the deck file: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setFont(platform::MakeFont(QStringLiteral("News Gothic MT"), 9.75, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, platform::FromBGR(colour));
    l->setPalette(p);
    if (centred)
        l->setAlignment(Qt::AlignCenter);
    platform::PlaceTwips(l, left, top, 2475, 405);
    return l;
}

void setColour(QLabel *l, long colour)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, platform::FromBGR(colour));
    l->setPalette(p);
}

}  // namespace

frmcardinfo::frmcardinfo()
{
    setObjectName(QStringLiteral("frmcardinfo"));
    setWindowTitle(QStringLiteral("Card Information"));
    // No border, no control box, not in the task bar; it never takes the
    // focus from the lobby the mouse is moving over.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    lblcard = makeLabel(this, "lblcard", 315, 150, platform::clrGreen, true);
    lbllevel = makeLabel(this, "lbllevel", 210, 645, platform::vbWhite);
    lbloffense = makeLabel(this, "lbloffense", 210, 990, platform::vbWhite);
    lbldefense = makeLabel(this, "lbldefense", 210, 1335, kDefenseRed);
    Label3 = makeLabel(this, "Label3", 210, 1650, platform::clrGreen);
    lblpointvalue = makeLabel(this, "lblpointvalue", 195, 2310, platform::vbYellow);
    lblsellvalue = makeLabel(this, "lblsellvalue", 210, 2655, platform::clrGreen);
    ApplyFormSize(kSizeIndex, this);
}

void frmcardinfo::Form_Load()
{
    // A missing frame leaves the popup plain.
    IgnoreErrors([this] { m_frame = LoadPicture(QStringLiteral("skins/cardinfo-frame.png")); });
}

void frmcardinfo::invisibleme()
{
    if (isVisible())
        return;
    ApplyFormSize(kSizeIndex, this);
    MakeFormTranslucent(this);
}

void frmcardinfo::generatecard(const QString &card)
{
    const QString levelText = GetCardLevel(card);
    const qint64 level = ValLng(levelText);
    const qint64 up = ValLng(GetCardValue(QStringLiteral("Up"), card));
    const qint64 down = ValLng(GetCardValue(QStringLiteral("Down"), card));
    const qint64 left = ValLng(GetCardValue(QStringLiteral("Left"), card));
    const qint64 right = ValLng(GetCardValue(QStringLiteral("Right"), card));

    setColour(lblcard, level > 9 ? platform::clrLightOrange : level >= 8 ? platform::vbYellow : platform::vbGreen);
    lblcard->setText(card);
    lbllevel->setText(QStringLiteral("Level: ") + levelText);
    lbloffense->setText(QStringLiteral("Offense: ") + QString::number(SatMul(left, right)));
    lbldefense->setText(QStringLiteral("Defense: ") + QString::number(SatMul(up, down)));
    Label3->setText(QStringLiteral("Element: ") + GetCardValue(QStringLiteral("Element"), card));
    lblpointvalue->setText(QStringLiteral("Point Value: ") +
                           QString::number(SatAdd(SatAdd(left, right), SatAdd(up, down))));
    lblsellvalue->setText(QStringLiteral("Sell Value: ") + QString::number(SatMul(level, kSellValuePerLevel)) +
                          QStringLiteral("G"));
}

void frmcardinfo::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_frame);
}

void OpenCardInfo(const QPoint &where, const QString &card)
{
    if (card.isEmpty())
        return;
    if (frmcardinfo *info = Forms::loaded<frmcardinfo>()) {
        if (info->isVisible())
            return;
    }
    Forms::get<frmcardinfo>().move(where);
    // Making it see-through lets events run: it may be gone afterwards.
    if (frmcardinfo *info = Forms::loaded<frmcardinfo>())
        info->invisibleme();
    if (frmcardinfo *info = Forms::loaded<frmcardinfo>()) {
        info->show();
        info->generatecard(card);
    }
}
