#include "boards/frmcardwars.h"

#include "cardmatch/boardparts.h"
#include "core/cardpicture.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "lobby/frmchildchat.h"
#include "lobby/sponsor.h"
#include "platform/colors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/tooltip.h"
#include "platform/webpane.h"
#include "sidegames/sidegameframe.h"

#include <QEvent>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

constexpr int kPlayer1ClickCode = 35;
constexpr int kPlayer2ClickCode = 36;
constexpr int kCountdownCode = 38;
constexpr int kSlotClickCode = 604;

const QString kEmptySlot = QStringLiteral("empty");

QLabel *MakeValueLabel(QWidget *parent, const char *name, double points, int left, int top)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(platform::MakeFont(QStringLiteral("Arial Black"), points));
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    platform::PlaceTwips(label, left, top, 900, points > 9 ? 330 : 270);
    return label;
}

platform::ListBox *MakeHandList(QWidget *parent, const char *name)
{
    platform::ListBox *list = MakeBlackList(parent, name, QStringLiteral("Verdana"));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QLabel *MakePicture(QWidget *parent, const char *name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setAttribute(Qt::WA_TranslucentBackground);
    return picture;
}

QPixmap PictureOrNothing(const QString &rel)
{
    QPixmap picture;
    IgnoreErrors([&] { picture = LoadPicture(rel); });
    return picture;
}

}  // namespace

frmcardwars::frmcardwars()
{
    SetupMatchWindow(this, QStringLiteral("frmcardwars"), QStringLiteral("Cardwars"), 7500, 7470);
    // Clear of the lobby's chat input, buttons and links as it opens.
    windowowner::OpenClearOfUncovered(this);

    player1 = MakeHandList(this, "player1");
    platform::PlaceTwips(player1, 390, 1590, 1800, 2760);
    player2 = MakeHandList(this, "player2");
    platform::PlaceTwips(player2, 5430, 1590, 1800, 2940);
    for (platform::ListBox *list : {player1, player2}) {
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // The pick follows the list's current row however it moves. A row
        // chosen with the keys is picked at once; one chosen with the mouse
        // (a click, or a press dragged onto another row) when the button is
        // released, so a box a pick may open never interrupts a press.
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (row < 0)
                return;
            if (m_mouseInList)
                m_rowMovedByMouse = true;
            else
                pickRow(list == player1 ? 1 : 2);
        });
    }

    current = new QWidget(this);
    current->setObjectName(QStringLiteral("current"));
    platform::PlaceTwips(current, 780, 4815, 960, 975);
    imgplayer1 = MakePicture(current, "imgplayer1");
    platform::PlaceTwips(imgplayer1, 0, 0, 960, 975);
    imgplayer2 = MakePicture(this, "imgplayer2");
    platform::PlaceTwips(imgplayer2, 5850, 4875, 960, 975);
    QLabel *previews[2] = {imgplayer1, imgplayer2};
    for (int i = 0; i < 2; ++i) {
        usedcard[i] = MakePicture(previews[i], i == 0 ? "usedcard_0" : "usedcard_1");
        usedcard[i]->setAlignment(Qt::AlignCenter);
        platform::PlaceTwips(usedcard[i], -210, -105, 1395, 1320);
        usedcard[i]->hide();
    }

    const int slotLeft[3] = {0, 2700, 4215};
    const int slotTop[3] = {0, 2280, 2265};
    const int battleLeft[3] = {0, 3135, 4620};
    const int battleTop[3] = {0, 3465, 3480};
    const int winLeft[3] = {0, 3030, 4140};
    for (int n = 1; n <= 2; ++n) {
        imgcard[n] = new ClickLabel(this);
        imgcard[n]->setObjectName(QStringLiteral("imgcard_%1").arg(n));
        imgcard[n]->setAttribute(Qt::WA_TranslucentBackground);
        imgcard[n]->Tag = kEmptySlot;
        platform::PlaceTwips(imgcard[n], slotLeft[n], slotTop[n], 960, 975);
        // Queued: the move sends a line and lets events run, during which the
        // window may go.
        connect(imgcard[n], &ClickLabel::Click, this, [this, n] { imgcard_Click(n); }, Qt::QueuedConnection);

        lblbattle[n] = MakeValueLabel(this, n == 1 ? "lblbattle_1" : "lblbattle_2", 8.25, battleLeft[n], battleTop[n]);

        win[n] = MakePicture(this, n == 1 ? "win_1" : "win_2");
        platform::PlaceTwips(win[n], winLeft[n], 5190, 705, 435);
        win[n]->hide();
    }

    plr1score = MakeValueLabel(this, "plr1score", 9.75, 960, 1035);
    plr2score = MakeValueLabel(this, "plr2score", 9.75, 6330, 1155);
    plr1status = MakePicture(this, "plr1status");
    platform::PlaceTwips(plr1status, 2940, 1470, 390, 390);
    plr2status = MakePicture(this, "plr2status");
    platform::PlaceTwips(plr2status, 4455, 1470, 390, 390);

    turnsleft = new QProgressBar(this);
    turnsleft->setObjectName(QStringLiteral("turnsleft"));
    turnsleft->setRange(0, kTurns);
    turnsleft->setValue(kTurns);
    turnsleft->setTextVisible(false);
    turnsleft->setToolTip(QString::number(kTurns));
    platform::PlaceTwips(turnsleft, 2775, 855, 2205, 240);

    // Beyond the client area: the running seconds are never seen, only the
    // forfeit message when they run out.
    timeleft = new QLabel(this);
    timeleft->setObjectName(QStringLiteral("timeleft"));
    timeleft->setTextFormat(Qt::PlainText);
    timeleft->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    timeleft->setAttribute(Qt::WA_TranslucentBackground);
    platform::PlaceTwips(timeleft, 8550, 7530, 285, 150);

    TimerTurn = MakeNamedTimer(this, "TimerTurn", 1000, [this] { TimerTurn_Timer(); });
    Timer2 = MakeNamedTimer(this, "Timer2", 30000, [this] { Timer2_Timer(); });
    tmrcycle = MakeNamedTimer(this, "tmrcycle", 20000);

    // The sponsor strip, on a black fill.
    const SponsorStrip strip = MakeSponsorStrip(this, 240, 6495, 6975, 915);
    Frame1 = strip.Frame1;
    WebBrowser1 = strip.WebBrowser1;
    Frame1->setAutoFillBackground(true);
    QPalette framePal = Frame1->palette();
    framePal.setColor(QPalette::Window, Qt::black);
    Frame1->setPalette(framePal);
    connect(WebBrowser1, &platform::WebPane::TitleChange, this, &frmcardwars::WebBrowser1_TitleChange);

    trigger_endmatch = new ClickLabel(this);
    trigger_endmatch->setObjectName(QStringLiteral("trigger_endmatch"));
    trigger_endmatch->setAttribute(Qt::WA_TranslucentBackground);
    platform::PlaceTwips(trigger_endmatch, 255, 6180, 1215, 270);

    lblturnscaption = MakeCaptionLabel(this, "lblturnscaption", QStringLiteral("TURNS LEFT"), 2775, 630, 2205, 195,
                                       Qt::AlignCenter);
    lblsidecaption[1] = MakeCaptionLabel(this, "lblsidecaption_1", QString(), 390, 1395, 1800, 180);
    lblsidecaption[2] = MakeCaptionLabel(this, "lblsidecaption_2", QString(), 5430, 1395, 1800, 180);
    lblscorecaption[1] = MakeCaptionLabel(this, "lblscorecaption_1", QStringLiteral("SCORE"), 390, 1035, 525, 270,
                                          Qt::AlignRight | Qt::AlignVCenter);
    lblscorecaption[2] = MakeCaptionLabel(this, "lblscorecaption_2", QStringLiteral("SCORE"), 5760, 1155, 525, 270,
                                          Qt::AlignRight | Qt::AlignVCenter);
    connect(trigger_endmatch, &ClickLabel::Click, this, [this] { trigger_endmatch_Click(); });
}

frmcardwars::~frmcardwars() = default;

void frmcardwars::closeEvent(QCloseEvent *event)
{
    // No close box: the board ends with its match (END MATCH asks for that).
    // Hidden, its turn clock would run on and forfeit the match.
    event->ignore();
}

void frmcardwars::Form_Load()
{
    const bool skinned = LoadFormSkin(this, QStringLiteral("skins/playingboard.jpg"), nullptr,
                                      {trigger_endmatch, player1, player2, imgcard[1], imgcard[2]});
    DarkenControls(this);
    if (!skinned)
        ShowOwnFace(trigger_endmatch, QStringLiteral("END MATCH"));
    win[1]->setPixmap(PictureOrNothing(QStringLiteral("skins/p1-turn.gif")));
    win[2]->setPixmap(PictureOrNothing(QStringLiteral("skins/p2-turn.gif")));
    imlicons[1] = PictureOrNothing(QStringLiteral("skins/cw-sword.gif"));
    imlicons[2] = PictureOrNothing(QStringLiteral("skins/cw-shield.gif"));
    plr1status->setPixmap(imlicons[1]);
    plr2status->setPixmap(imlicons[2]);
    const QPixmap used = PictureOrNothing(QStringLiteral("skins/cw-used.gif"));
    for (QLabel *overlay : usedcard)
        overlay->setPixmap(used);
    const QPixmap back = CardBack();
    for (QLabel *picture : {static_cast<QLabel *>(imgcard[1]), static_cast<QLabel *>(imgcard[2]), imgplayer1,
                            imgplayer2})
        picture->setPixmap(back);

    // The match's sides are known when its board opens: the challenger plays
    // the first side.
    const frmCon *con = Forms::loaded<frmCon>();
    const int own = con && con->creator ? 1 : 2;
    for (int n : {1, 2})
        lblsidecaption[n]->setText(n == own ? QStringLiteral("YOUR CARDS") : QStringLiteral("OPPONENT'S CARDS"));

    RegisterSponsorPane(kSponsorSlot, WebBrowser1, Timer2);
    RefreshSponsor(kSponsorSlot);
}

void frmcardwars::Form_Unload()
{
    TimerTurn->setEnabled(false);
    Timer2->setEnabled(false);
    tmrcycle->setEnabled(false);
}

QPixmap frmcardwars::CardBack()
{
    const frmCon *con = Forms::loaded<frmCon>();
    return con ? con->img[0] : QPixmap();
}

QPixmap frmcardwars::CardPicture(const QString &card, int player)
{
    return LoadCardPicture(card, player == 1 ? QStringLiteral("blue") : QStringLiteral("red"));
}

// --- The turn countdown ------------------------------------------------------------

void frmcardwars::Start_timer()
{
    StartTurnCountdown(Timerints, gintTurnSeconds, TimerTurn);
}

void frmcardwars::StopTurnTimer()
{
    StopTurnCountdown(TimerTurn, timeleft);
}

void frmcardwars::TimerTurn_Timer()
{
    // At its end the board stays until the server answers the QUIT.
    TurnCountdownTick(kCountdownCode, Timerints, TimerTurn, timeleft);
}

// --- Picking a row and playing it --------------------------------------------------

bool frmcardwars::eventFilter(QObject *watched, QEvent *event)
{
    const bool onList = watched == player1->viewport() || watched == player2->viewport();
    if (onList && event->type() == QEvent::MouseButtonPress) {
        m_mouseInList = true;
        m_rowMovedByMouse = false;
    } else if (onList && event->type() == QEvent::MouseButtonRelease) {
        m_mouseInList = false;
        const int player = watched == player1->viewport() ? 1 : 2;
        const platform::ListBox *list = player == 1 ? player1 : player2;
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        // A release on a row clicks it; a press that moved the current row
        // picks where it ended, wherever the button comes up.
        const bool pick = m_rowMovedByMouse || list->itemAt(at) != nullptr;
        m_rowMovedByMouse = false;
        // Queued: the list handles its release first.
        if (pick)
            QMetaObject::invokeMethod(this, [this, player] { pickRow(player); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void frmcardwars::player1_Click()
{
    pickRow(1);
}

void frmcardwars::player2_Click()
{
    pickRow(2);
}

int frmcardwars::GetSelectedHandIndex(int player) const
{
    const platform::ListBox *list = player == 1 ? player1 : player2;
    const int row = list->currentRow();
    return row >= 0 && list->item(row)->isSelected() ? row : 0;
}

bool frmcardwars::IsHandIndexUsed(const QString &row, int player) const
{
    return (player == 1 ? lstnum1 : lstnum2).contains(row);
}

void frmcardwars::pickRow(int player)
{
    Trap(player == 1 ? kPlayer1ClickCode : kPlayer2ClickCode, [&] {
        // Only the own list, and only once the match has started.
        if (iam != QString::number(player))
            return;
        platform::ListBox *list = player == 1 ? player1 : player2;
        const QListWidgetItem *item = list->currentItem();
        if (!item || !item->isSelected() || item->text().isEmpty())
            return;
        const QString card = item->text();
        const QString row = QString::number(GetSelectedHandIndex(player));
        // A played row is picked all the same; the play slot refuses it.
        usedcard[player - 1]->setVisible(IsHandIndexUsed(row, player));
        selected = row;
        (player == 1 ? imgplayer1 : imgplayer2)->setPixmap(CardPicture(card, player));
    });
}

void frmcardwars::imgcard_Click(int index)
{
    if (index != 1 && index != 2)
        return;
    Steps step(this);
    Trap(kSlotClickCode, [&] {
        ClickLabel *slot = imgcard[index];
        // One card per slot and round, a row picked, the own slot only.
        if (slot->Tag != kEmptySlot || selected.isEmpty() || iam != QString::number(index))
            return;
        platform::ListBox *own = index == 1 ? player1 : player2;
        bool isNumber = false;
        const int row = selected.toInt(&isNumber);
        if (!isNumber || row < 0 || row >= own->count())
            return;
        if (IsHandIndexUsed(selected, index)) {
            usedcard[index - 1]->show();
            return;
        }
        usedcard[index - 1]->hide();

        // The move is made here, before anything lets events run: the slot is
        // taken, the row played, the pick and the countdown gone. A click,
        // tick or line handled while the line goes out finds nothing to play
        // twice and no turn to time out.
        const QString card = own->item(row)->text();
        const QString played = selected;
        slot->Tag = card;
        platform::SetPlainToolTip(slot, card);
        (index == 1 ? lstnum1 : lstnum2).append(played);
        selected.clear();
        StopTurnTimer();

        slot->setPixmap(CardPicture(card, index));  // a missing picture's box lets events run
        if (!step.alive())
            return;
        SendLine(QStringLiteral("CWPLACEAT ") + played + QLatin1Char(' ') + Tag);
        if (!step.alive())
            return;
        platform::DoEvents();
    });
}

// --- The end-match area and the sponsor pane ---------------------------------------

void frmcardwars::trigger_endmatch_Click()
{
    // The end-match box takes the game "cw".
    sidegames::PopEndMatchMenu(QStringLiteral("cw"), trigger_endmatch->ClickedAt());
}

void frmcardwars::Timer2_Timer()
{
    RefreshSponsor(kSponsorSlot);
    Timer2->setEnabled(true);
}

void frmcardwars::WebBrowser1_TitleChange(const QString &title)
{
    BoardSponsorTitleChange(kSponsorSlot, WebBrowser1, tmrcycle, title);
}
