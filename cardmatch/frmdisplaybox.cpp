#include "cardmatch/frmdisplaybox.h"

#include "challenges/rules.h"
#include "core/cardpicture.h"
#include "core/closebywayout.h"
#include "core/errorreport.h"
#include "core/cards.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/mdichild.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowparts.h"
#include "economy/frmcardinfo.h"
#include "lobby/frmchildchat.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/listbox.h"

#include <QCloseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFormSizeIndex = 4;
constexpr long kListGround = 0x384248;

QLabel *MakeLabel(QWidget *parent, const char *name, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(align);
    label->setTextFormat(Qt::PlainText);
    platform::PlaceTwips(label, left, top, width, height);
    return label;
}

QLabel *MakeCaption(QWidget *parent, const char *name, const char *text, int left, int top, int width, int height,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    return MakeCaptionLabel(parent, name, QLatin1String(text), left, top, width, height, align);
}

QListWidget *MakeList(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *list = new platform::ListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    QPalette pal = list->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, platform::FromBGR(kListGround));
        pal.setColor(group, QPalette::Text, Qt::white);
    }
    list->setPalette(pal);
    list->setFrameShape(QFrame::NoFrame);
    platform::PlaceTwips(list, left, top, width, height);
    return list;
}

// The text of a list's selected row, or none.
bool SelectedText(const QListWidget *list, QString &text)
{
    const QListWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected())
        return false;
    text = item->text();
    return true;
}

}  // namespace

int CardsToTake()
{
    return ValInt(gstrCardsToTake);
}

frmdisplaybox::frmdisplaybox()
{
    setObjectName(QStringLiteral("frmdisplaybox"));
    setWindowTitle(QStringLiteral("Game Over"));
    PaintBlackGround(this, true);

    imgdisplay = new QLabel(this);
    imgdisplay->setObjectName(QStringLiteral("imgdisplay"));
    platform::PlaceTwips(imgdisplay, 3135, 240, 3015, 705);

    // The figures start blank: a box opened by a late card line shows only
    // what that line brought.
    lblopponent = MakeLabel(this, "lblopponent", 1275, 405, 990, 210);
    lblwinpct = MakeLabel(this, "lblwinpct", 1275, 720, 990, 210);
    lblgp = MakeLabel(this, "lblgp", 1275, 1440, 990, 210);
    lblexp = MakeLabel(this, "lblexp", 1275, 1755, 990, 210);
    lblscore = MakeLabel(this, "lblscore", 1275, 2475, 990, 210);
    lblresult = MakeLabel(this, "lblresult", 1275, 2790, 990, 210);
    lblstreak = MakeLabel(this, "lblstreak", 1275, 3120, 990, 210);
    lblwins = MakeLabel(this, "lblwins", 1275, 3825, 990, 210);
    lbllosses = MakeLabel(this, "lbllosses", 1275, 4155, 990, 210);
    lbldraws = MakeLabel(this, "lbldraws", 1275, 4455, 990, 210);
    lblquits = MakeLabel(this, "lblquits", 1275, 4770, 990, 210);
    lbllevelexp = MakeLabel(this, "lbllevelexp", 975, 5580, 990, 135);
    lbllevel = MakeLabel(this, "lbllevel", 990, 5775, 990, 150);
    lblnextlvl = MakeLabel(this, "lblnextlvl", 1425, 5955, 795, 150);

    imgbar = new QLabel(this);
    imgbar->setObjectName(QStringLiteral("imgbar"));
    imgbar->setScaledContents(true);
    platform::PlaceTwips(imgbar, 360, 6210, 1650, 105);

    lstcards = MakeList(this, "lstcards", 2520, 1800, 1245, 1830);
    connect(lstcards, &QListWidget::itemClicked, this, [this] { lstcards_Click(); });
    lstget = MakeList(this, "lstget", 4425, 1830, 1245, 1830);
    lstlosercards = MakeList(this, "lstlosercards", 2550, 4635, 1815, 1830);
    lstlosercards->hide();

    cmdadd = MakeTriggerLabel(this, "cmdadd", QStringLiteral(">"), Qt::white);
    cmdadd->setToolTip(QStringLiteral("Take the selected card"));
    platform::PlaceTwips(cmdadd, 3855, 1905, 285, 240);
    cmdnone = MakeTriggerLabel(this, "cmdnone", QStringLiteral("X"), Qt::white);
    cmdnone->setToolTip(QStringLiteral("Take no card"));
    platform::PlaceTwips(cmdnone, 3855, 2220, 270, 270);

    lblcardsnum = MakeLabel(this, "lblcardsnum", 4830, 1530, 360, 165);
    lblcardsnum->hide();
    lbltimer = MakeLabel(this, "lbltimer", 3810, 2565, 525, 225, Qt::AlignCenter);
    lblwinevent = MakeLabel(this, "lblwinevent", 2790, 2505, 2760, 480, Qt::AlignCenter);
    lblwinevent->setWordWrap(true);
    lblwinevent->hide();
    lblevent = MakeLabel(this, "lblevent", 2910, 5160, 2625, 645, Qt::AlignCenter);
    lblevent->setWordWrap(true);

    cardimage = new ClickLabel(this);
    cardimage->setObjectName(QStringLiteral("cardimage"));
    // Its ground is painted only behind a picture: empty, the box is the
    // window's own ground.
    cardimage->setAutoFillBackground(false);
    QPalette imagePalette = cardimage->palette();
    imagePalette.setColor(QPalette::Window, platform::FromBGR(kListGround));
    cardimage->setPalette(imagePalette);
    cardimage->setScaledContents(true);
    platform::PlaceTwips(cardimage, 6105, 2670, 975, 975);
    connect(cardimage, &ClickLabel::Click, this, [this] { cardimage_Click(); });

    lbloffense = MakeLabel(this, "lbloffense", 6330, 4365, 810, 165);
    lbldefense = MakeLabel(this, "lbldefense", 6330, 4620, 810, 165);
    lbltop = MakeLabel(this, "lbltop", 6330, 4995, 810, 165);
    lblbottom = MakeLabel(this, "lblbottom", 6330, 5205, 810, 165);
    lblleft = MakeLabel(this, "lblleft", 6330, 5415, 810, 165);
    lblright = MakeLabel(this, "lblright", 6330, 5625, 810, 165);
    lblelement = MakeLabel(this, "lblelement", 6330, 6015, 810, 165);
    lblcardlevel = MakeLabel(this, "lblcardlevel", 6330, 6240, 615, 165);
    lbltotalpts = MakeLabel(this, "lbltotalpts", 6330, 6450, 510, 165);

    // Captions: each on the row of its figure, left of it; the level block's
    // end just before their figures, so that each row reads as one line; the
    // card panel's in the column between the notices and the card's values.
    struct CaptionPlace {
        const char *name, *text;
        QLabel *of;
        int left, width;
        Qt::Alignment align;
    };
    constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
    constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
    const CaptionPlace figureCaptions[] = {
        {"capopponent", "OPPONENT", lblopponent, 210, 1020, kLeft},
        {"capwinpct", "WIN RATE", lblwinpct, 210, 1020, kLeft},
        {"capgp", "GP", lblgp, 210, 1020, kLeft},
        {"capexp", "EXP", lblexp, 210, 1020, kLeft},
        {"capscore", "SCORE", lblscore, 210, 1020, kLeft},
        {"capresult", "RESULT", lblresult, 210, 1020, kLeft},
        {"capstreak", "STREAK", lblstreak, 210, 1020, kLeft},
        {"capwins", "WINS", lblwins, 210, 1020, kLeft},
        {"caplosses", "LOSSES", lbllosses, 210, 1020, kLeft},
        {"capdraws", "DRAWS", lbldraws, 210, 1020, kLeft},
        {"capquits", "QUITS", lblquits, 210, 1020, kLeft},
        {"caplevelexp", "EXP", lbllevelexp, 300, 630, kRight},
        {"caplevel", "LEVEL", lbllevel, 300, 630, kRight},
        {"capnextlvl", "NEXT LEVEL", lblnextlvl, 300, 1080, kRight},
        {"capoffense", "OFFENSE", lbloffense, 5580, 705, kLeft},
        {"capdefense", "DEFENSE", lbldefense, 5580, 705, kLeft},
        {"captop", "TOP", lbltop, 5580, 705, kLeft},
        {"capbottom", "BOTTOM", lblbottom, 5580, 705, kLeft},
        {"capleft", "LEFT", lblleft, 5580, 705, kLeft},
        {"capright", "RIGHT", lblright, 5580, 705, kLeft},
        {"capelement", "ELEMENT", lblelement, 5580, 705, kLeft},
        {"capcardlevel", "LEVEL", lblcardlevel, 5580, 705, kLeft},
        {"captotalpts", "TOTAL", lbltotalpts, 5580, 705, kLeft},
    };
    for (const CaptionPlace &c : figureCaptions) {
        const QRect at = c.of->geometry();
        QLabel *caption = MakeCaption(this, c.name, c.text, c.left, at.top() * 15, c.width, at.height() * 15, c.align);
        m_captions.append(Caption{caption, c.of});
    }
    m_captions.append(Caption{MakeCaption(this, "caprecord", "RECORD", 210, 3480, 1020, 210), lblwins});
    lblcardscaption = MakeCaption(this, "lblcardscaption", "THEIR CARDS", 2520, 1575, 1245, 180);
    m_captions.append(Caption{lblcardscaption, lstcards});
    lbltakencaption = MakeCaption(this, "lbltakencaption", "TAKEN", 4230, 1530, 540, 165, kRight);
    m_captions.append(Caption{lbltakencaption, lstget});
    lbllostcaption = MakeCaption(this, "lbllostcaption", "CARDS LOST", 2550, 4425, 1815, 180);
    m_captions.append(Caption{lbllostcaption, lstlosercards});
    // Under the take countdown, between the two lists, in two lines.
    QLabel *captimer = MakeCaption(this, "captimer", "TIME LEFT", 3780, 2790, 630, 360, Qt::AlignHCenter | Qt::AlignTop);
    captimer->setWordWrap(true);
    m_captions.append(Caption{captimer, lbltimer});

    m_cardPanel = {cardimage,  MakeCaption(this, "capcard", "CARD", 6105, 2460, 975, 180),
                   lbloffense, lbldefense, lbltop, lblbottom, lblleft, lblright, lblelement, lblcardlevel,
                   lbltotalpts};
    for (const Caption &c : m_captions)
        if (m_cardPanel.contains(c.of))
            m_cardPanel.append(c.caption);

    imgokay = MakeTriggerLabel(this, "imgokay", QStringLiteral("OK"), Qt::white);
    platform::PlaceTwips(imgokay, 6045, 6960, 1200, 210);
    imgokay->hide();

    // The level rows were laid out a pixel or two shorter than their font
    // is tall: a line shorter than its text grows about its middle to the
    // font's height, at whatever scale the screen draws the font.
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        label->ensurePolished();
        // A line's height as the label lays its text out (leading included).
        const int tall = label->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, QStringLiteral("0")).height();
        if (label->wordWrap() || label->height() >= tall)
            continue;
        const QRect at = label->geometry();
        label->setGeometry(at.x(), at.y() - (tall - at.height() + 1) / 2, at.width(), tall);
    }

    // Queued: each button unloads the window it belongs to.
    connect(cmdadd, &ClickLabel::Click, this, [this] { cmdadd_Click(); }, Qt::QueuedConnection);
    connect(cmdnone, &ClickLabel::Click, this, [this] { cmdnone_Click(); }, Qt::QueuedConnection);
    connect(imgokay, &ClickLabel::Click, this, [this] { imgokay_Click(); }, Qt::QueuedConnection);

    timeout = new platform::Timer(this);
    timeout->setObjectName(QStringLiteral("timeout"));
    timeout->setInterval(30000);
    timeout->onTick = [this] { timeout_Timer(); };
}

void frmdisplaybox::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/display.jpg"), &m_background,
                 {lstcards, lstget, lstlosercards, cmdadd, cmdnone, imgokay});
    try {
        imgbar->setPixmap(LoadPicture(QStringLiteral("skins/progress-bar.gif")));
    } catch (const std::exception &) {
        // A bar without its picture is still sized; it just shows nothing.
    }
    intTakeCountdown = kTakeTicks;
    timeout->setEnabled(true);
    embed(Qt::WindowTitleHint, kFormSizeIndex);
    // The boards it would keep clear of close as it opens.
    mdichild::OpenInPlace(this);
    // A box of the main window is shown as soon as it opens.
    show();
}

void frmdisplaybox::Form_Unload()
{
    timeout->setEnabled(false);
}

void frmdisplaybox::SetLevelBar()
{
    const double next = Val(lblnextlvl->text());
    if (next == 0)
        return;
    const double width = Val(lbllevelexp->text()) / next * kBarFullWidth;
    const int shown = !std::isfinite(width) || width <= 0
                          ? 0
                          : static_cast<int>(std::lround(std::min(width, double(kBarFullWidth))));
    imgbar->resize(shown, imgbar->height());
}

void frmdisplaybox::FitPanels()
{
    // The take countdown means something only beside a take: a box that never
    // offered one (a loss, a side game, the opponent's pick) shows no stray
    // number, though it counts as every box does.
    if (takingCards())
        m_takeOffered = true;
    if (!m_takeOffered)
        lbltimer->hide();
    // The card panel describes a card of lstcards: without cards to choose
    // from or look at, it has nothing to show.
    const bool cards = !lstcards->isHidden() && lstcards->count() > 0;
    for (QWidget *part : m_cardPanel)
        part->setVisible(cards);
    for (const Caption &c : m_captions) {
        if (m_cardPanel.contains(c.caption))
            continue;
        const auto *figure = qobject_cast<const QLabel *>(c.of);
        const bool filled = figure ? !figure->text().isEmpty() : true;
        c.caption->setVisible(!c.of->isHidden() && filled);
    }
    // No level figures, no level: the bar is empty rather than full.
    if (lbllevelexp->text().isEmpty() && lblnextlvl->text().isEmpty())
        imgbar->resize(0, imgbar->height());
}

void frmdisplaybox::ShowCardsWon()
{
    lblcardscaption->setText(QStringLiteral("CARDS WON"));
}

bool frmdisplaybox::takingCards() const
{
    // A winner's box with the take buttons up and a number to take.
    const int n = CardsToTake();
    return lblresult->text() == QLatin1String("Win") && !cmdadd->isHidden() && !lstcards->isHidden() && n > 0 &&
           n != 6;
}

void frmdisplaybox::takeSent()
{
    cmdadd->hide();
    cmdnone->hide();
    gintCardsTaken = 0;
}

void frmdisplaybox::finishTake(const QString &line)
{
    takeSent();
    SetLobbyActionsEnabled(1);
    ClearMatchVariables(0);
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        mdichild::BackToMainWindow(lobby);
    }
    Forms::unload<frmdisplaybox>();
    // This window is gone: only the line is left to send.
    SendLine(line);
}

void frmdisplaybox::cmdadd_Click()
{
    PlaySoundEffect(sndCommand);
    QString chosen;
    if (!SelectedText(lstcards, chosen)) {
        platform::MsgBox(GetLangText(QStringLiteral("noselcard")), platform::vbOKOnly);
        return;
    }
    cmdadd->setEnabled(false);
    ++gintCardsTaken;
    lstget->addItem(chosen);

    const int toTake = std::min(CardsToTake(), kTakeSlots);
    if (gintCardsTaken != toTake && lstget->count() < kTakeSlots) {
        const QList<QListWidgetItem *> same = lstcards->findItems(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!same.isEmpty())
            delete lstcards->takeItem(lstcards->row(same.first()));
        cmdadd->setEnabled(true);
        return;
    }

    for (int i = 1; i <= kTakeSlots; ++i)
        strTakenCards[i] = i <= lstget->count() ? EncodeBlanks(lstget->item(i - 1)->text()) : QString();
    QString line = QStringLiteral("TAKECARD ") + gstrNick + QLatin1Char(' ') + QString::number(gintCardsTaken);
    for (int i = 1; i <= kTakeSlots; ++i)
        line += QLatin1Char(' ') + strTakenCards[i];
    finishTake(line);
}

void frmdisplaybox::cmdnone_Click()
{
    PlaySoundEffect(sndCommand);
    finishTake(QStringLiteral("TAKECARD ") + gstrNick + QLatin1Char(' ') + QString::number(gintCardsTaken) +
               QStringLiteral(" Nothing"));
}

void frmdisplaybox::imgokay_Click()
{
    PlaySoundEffect(sndCommand);
    ClearMatchVariables(0);
    SetLobbyActionsEnabled(1);
    gintBusy = 0;
    if (frmchildchat *lobby = Forms::loaded<frmchildchat>()) {
        lobby->Timer2->setEnabled(true);
        mdichild::BackToMainWindow(lobby);
    }
    Forms::unload<frmdisplaybox>();
}

void frmdisplaybox::timeout_Timer()
{
    --intTakeCountdown;
    lbltimer->setText(QString::number(intTakeCountdown));
    FitPanels();  // its caption comes with the first figure
    if (intTakeCountdown != 0)
        return;
    // Fifteen minutes without a choice. Only a box that offers a take takes,
    // and only a card that is listed: the draw is among the first five rows
    // that exist.
    if (!takingCards())
        return;
    const int rows = std::min(lstcards->count(), kTakeSlots);
    if (rows == 0)
        return;
    const int row = platform::Clock::instance().randomInt(0, rows - 1);
    const QString card = lstcards->item(row)->text();
    if (card.isEmpty())
        return;
    strTakenCards[1] = EncodeBlanks(card);
    for (int i = 2; i <= kTakeSlots; ++i)
        strTakenCards[i].clear();
    QString line = QStringLiteral("TAKECARD ") + gstrNick + QStringLiteral(" 1");
    for (int i = 1; i <= kTakeSlots; ++i)
        line += QLatin1Char(' ') + strTakenCards[i];
    takeSent();
    lblcardsnum->hide();
    SendLine(line);
}

void frmdisplaybox::lstcards_Click()
{
    QString name;
    if (!SelectedText(lstcards, name))
        return;
    QPixmap picture = LoadCardPicture(name, QStringLiteral("blue"));
    if (picture.isNull()) {
        // An unknown card shows the card back.
        if (const frmCon *con = Forms::loaded<frmCon>())
            picture = con->img[0];
    }
    cardimage->setPixmap(picture);
    cardimage->setAutoFillBackground(!picture.isNull());
    const QString up = GetCardValue(QStringLiteral("Up"), name);
    const QString down = GetCardValue(QStringLiteral("Down"), name);
    const QString left = GetCardValue(QStringLiteral("Left"), name);
    const QString right = GetCardValue(QStringLiteral("Right"), name);
    const qint64 u = ValLng(up), d = ValLng(down), l = ValLng(left), r = ValLng(right);
    lbloffense->setText(QString::number(SatMul(l, r)));
    lbldefense->setText(QString::number(SatMul(u, d)));
    lbltotalpts->setText(QString::number(SatAdd(SatAdd(l, r), SatAdd(u, d))));
    lbltop->setText(up);
    lblbottom->setText(down);
    lblleft->setText(left);
    lblright->setText(right);
    lblelement->setText(GetCardValue(QStringLiteral("Element"), name));
    lblcardlevel->setText(GetCardValue(QStringLiteral("Level"), name));
}

void frmdisplaybox::cardimage_Click()
{
    // The card information popup for the selected row, just below the
    // picture's top.
    QString name;
    if (!SelectedText(lstcards, name))
        return;
    IgnoreErrors([&] { OpenCardInfo(cardimage->mapToGlobal(QPoint(0, platform::Twips(500))), name); });
}

void frmdisplaybox::closeEvent(QCloseEvent *event)
{
    // No close box: a close from the window system is OK once OK is there
    // (it comes with the server's answer); until then the box stays.
    CloseByWayOut(event, this, imgokay, [this] { imgokay_Click(); });
}
