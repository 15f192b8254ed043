/*
 * Builds and runs the board of a card match: nine cells, two columns of five hand slots, turn
 * markers, a countdown and a sponsor strip. A click on a hand slot slides the card out and notes
 * it in selected; a click on a cell or on its element label uses up that choice, copies the card's
 * picture and Tag to the cell and sends a PLACEAT line. The Tags of cells and slots say what is
 * free or played, and a visible turn marker is the permission to act. Sending and event pumping
 * can unload the board, so the move checks after each whether it still exists.
 */
#include "cardmatch/frmplaying.h"

#include "cardmatch/boardparts.h"
#include "challenges/rules.h"
#include "core/cardpicture.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/frmmenu.h"
#include "core/globals.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "lobby/frmchildchat.h"
#include "lobby/sponsor.h"
#include "platform/colors.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/tooltip.h"
#include "platform/webpane.h"
#include "sidegames/sidegameframe.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>

namespace {

// Procedure codes of the error reports.
constexpr int kBoardClickCode = 533;
constexpr int kElementClickCode = 34;
constexpr int kPlayer1ClickCode = 35;
constexpr int kPlayer2ClickCode = 36;
constexpr int kTimerTurnCode = 38;

// The two markers differ only in case and are compared exactly: "empty" is a cell that can take a
// card, "Empty" a hand slot without a playable one. Swapping them would break both tests.
const QString kFreeCell = QStringLiteral("empty");
const QString kPlayedSlot = QStringLiteral("Empty");

// Places in twips.
constexpr int kCellLeft[3] = {2325, 3375, 4425};
// Cell i stands at column i % 3 and row i / 3: cell 5 is column 2, row 1, so left 4425 and top
// 2595.
constexpr int kCellTop[3] = {1530, 2595, 3660};
constexpr int kCellWidth = 930;
constexpr int kCellHeight = 945;
constexpr int kPlayer1Left = 525;
// Tops 600 twips apart with boxes 945 high: the next slot covers the lower 345 twips of each of
// the first four.
constexpr int kPlayer1Top[5] = {1425, 2025, 2625, 3225, 3825};
constexpr int kPlayer2Left = 6090;
constexpr int kPlayer2Top[5] = {1320, 1950, 2550, 3150, 3750};

const QColor kElementColour(255, 255, 0);

QLabel *MakeCaption(QWidget *parent, const char *name, const QString &caption, const QFont &font, Qt::Alignment align)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(align);
    // Plain text shows angle brackets as written instead of reading them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

// Cells and hand slots share one size, so a card's picture moves from slot to cell without
// scaling.
ClickLabel *MakePictureBox(QWidget *parent, const QString &name, int left, int top)
{
    auto *box = new ClickLabel(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::PlaceTwips(box, left, top, kCellWidth, kCellHeight);
    return box;
}

}  // namespace

// Compares cache keys, not pixels: copies of one pixmap share a key, while the same picture loaded
// a second time has another. So it recognises a back set by ShowCardBack, and answers false for a
// blank label, a null one or when frmCon is not loaded.
bool ShowsCardBack(const QLabel *label)
{
    const frmCon *con = Forms::loaded<frmCon>();
    if (!label || !con)
        return false;
    const QPixmap shown = label->pixmap();
    return !shown.isNull() && shown.cacheKey() == con->img[0].cacheKey();
}

// Sets the very pixmap ShowsCardBack looks for. Without a loaded frmCon the label keeps its
// picture.
void ShowCardBack(QLabel *label)
{
    if (const frmCon *con = Forms::loaded<frmCon>())
        label->setPixmap(con->img[0]);
}

frmplaying::frmplaying()
{
    SetupMatchWindow(this, QStringLiteral("frmplaying"), QStringLiteral("Cairnfold"), 7500, 7485);
    // Clear of the lobby's chat input, buttons and links as it opens.
    windowowner::OpenClearOfUncovered(this);

    for (int i = 0; i < 9; ++i) {
        // The middle cell of the top row stands 15 twips higher than its neighbours, 1515 against
        // 1530.
        const int top = i == 1 ? 1515 : kCellTop[i / 3];
        Board[i] = MakePictureBox(this, QStringLiteral("Board_%1").arg(i), kCellLeft[i % 3], top);
        Board[i]->Tag = kFreeCell;
        // A child of its cell, so its place counts from the cell's corner. It lies over part of
        // the cell and therefore needs a click connection of its own.
        element[i] = new ClickLabel(Board[i]);
        element[i]->setObjectName(QStringLiteral("element_%1").arg(i));
        element[i]->setFont(platform::MakeFont(QStringLiteral("Verdana"), 11.25, true));
        QFont f = element[i]->font();
        f.setItalic(true);
        element[i]->setFont(f);
        element[i]->setAlignment(Qt::AlignCenter);
        element[i]->setAttribute(Qt::WA_TranslucentBackground);
        QPalette ep = element[i]->palette();
        ep.setColor(QPalette::WindowText, kElementColour);
        element[i]->setPalette(ep);
        if (i == 5)
            platform::PlaceTwips(element[i], 195, 150, 540, 645);
        else
            platform::PlaceTwips(element[i], 240, 300, 450, 345);
        // Queued: the move lets events run, during which the board may go.
        connect(Board[i], &ClickLabel::Click, this, [this, i] { Board_Click(i); }, Qt::QueuedConnection);
        connect(element[i], &ClickLabel::Click, this, [this, i] { element_Click(i); }, Qt::QueuedConnection);
    }
    // Created top to bottom: each slot lies over the one above it.
    for (int i = 0; i < 5; ++i) {
        Player1[i] = MakePictureBox(this, QStringLiteral("Player1_%1").arg(i), kPlayer1Left, kPlayer1Top[i]);
        // Starts as played, so selectSlot refuses the slot until a card's Tag is written to it.
        Player1[i]->Tag = kPlayedSlot;
        connect(Player1[i], &ClickLabel::Click, this, [this, i] { Player1_Click(i); }, Qt::QueuedConnection);
        Player2[i] = MakePictureBox(this, QStringLiteral("Player2_%1").arg(i), kPlayer2Left, kPlayer2Top[i]);
        connect(Player2[i], &ClickLabel::Click, this, [this, i] { Player2_Click(i); }, Qt::QueuedConnection);
    }
    for (int seat = 1; seat <= 2; ++seat) {
        playerturn[seat] = new QLabel(this);
        playerturn[seat]->setObjectName(QStringLiteral("playerturn_%1").arg(seat));
        platform::PlaceTwips(playerturn[seat], seat == 1 ? 660 : 6195, 600, 705, 435);
        // With both markers hidden neither player can select or place a card.
        playerturn[seat]->hide();
    }

    const QFont pixelFont = platform::MakeFont(QStringLiteral("Silkscreen"), 6.75);
    gamestatus = MakeCaption(this, "gamestatus", QString(), pixelFont, Qt::AlignCenter);
    platform::PlaceTwips(gamestatus, 1755, 5715, 3645, 180);
    const QFont scoreFont = platform::MakeFont(QStringLiteral("Arial Black"), 9.75);
    player1_cards = MakeCaption(this, "player1_cards", QStringLiteral("5"), scoreFont, Qt::AlignLeft | Qt::AlignVCenter);
    platform::PlaceTwips(player1_cards, 870, 5415, 600, 300);
    player2_cards = MakeCaption(this, "player2_cards", QStringLiteral("5"), scoreFont, Qt::AlignLeft | Qt::AlignVCenter);
    platform::PlaceTwips(player2_cards, 6525, 5415, 600, 300);
    // Just beyond the lower right corner: the countdown is kept, not shown.
    timeleft = MakeCaption(this, "timeleft", QString(), pixelFont, Qt::AlignLeft | Qt::AlignVCenter);
    platform::PlaceTwips(timeleft, 7530, 7515, 285, 150);

    trigger_endmatch = new ClickLabel(this);
    trigger_endmatch->setObjectName(QStringLiteral("trigger_endmatch"));
    trigger_endmatch->setAttribute(Qt::WA_TranslucentBackground);
    platform::PlaceTwips(trigger_endmatch, 255, 6195, 1200, 225);
    connect(trigger_endmatch, &ClickLabel::Click, this, [this] { trigger_endmatch_Click(); }, Qt::QueuedConnection);

    // The sponsor strip, its frame filled with the window's ground.
    const SponsorStrip strip = MakeSponsorStrip(this, 240, 6495, 6975, 900);
    Frame1 = strip.Frame1;
    WebBrowser1 = strip.WebBrowser1;
    Frame1->setAutoFillBackground(true);
    connect(WebBrowser1, &platform::WebPane::TitleChange, this, &frmplaying::WebBrowser1_TitleChange);

    TimerTurn = MakeNamedTimer(this, "TimerTurn", 1000, [this] { TimerTurn_Timer(); });
    Timer2 = MakeNamedTimer(this, "Timer2", 30000, [this] { Timer2_Timer(); });
    // Its tick has no handler: while it runs, the click lock is held.
    tmrcycle = MakeNamedTimer(this, "tmrcycle", 10000);
}

frmplaying::~frmplaying() = default;

void frmplaying::Form_Load()
{
    const bool skinned = LoadFormSkin(this, QStringLiteral("skins/playingboard.jpg"), &m_background, {trigger_endmatch});
    DarkenControls(this);
    // The end-match area has neither text nor ground of its own; without the skin's picture
    // nothing would show where to click.
    if (!skinned)
        ShowOwnFace(trigger_endmatch, QStringLiteral("END MATCH"));
    const QCursor cursor = ProgramHandCursor();
    for (int i = 0; i < 9; ++i) {
        Board[i]->setCursor(cursor);
        element[i]->setCursor(cursor);
    }
    for (int i = 0; i < 5; ++i) {
        Player1[i]->setCursor(cursor);
        Player2[i]->setCursor(cursor);
    }
    for (int seat = 1; seat <= 2; ++seat) {
        const QString file = QStringLiteral("skins/p%1-turn.gif").arg(seat);
        // A missing marker picture leaves the marker blank; play goes on.
        IgnoreErrors([&] { playerturn[seat]->setPixmap(LoadPicture(file)); });
    }
    // The refresh is given only the slot number, so the pane and its timer are registered under
    // that number first.
    RegisterSponsorPane(kSponsorSlot, WebBrowser1, Timer2);
    RefreshSponsor(kSponsorSlot);
    Timer2->setEnabled(true);
}

// Stops the three timers before the match variables go, so no tick works on for a match that is
// over. Stopping tmrcycle also lets go of the click lock.
void frmplaying::Form_Unload()
{
    TimerTurn->setEnabled(false);
    Timer2->setEnabled(false);
    tmrcycle->setEnabled(false);
    timeleft->clear();
    // Every closing of the board ends the challenge it was played under.
    ClearMatchVariables(0);
}

// Any seat other than "1", an empty one included, gives the right column. The result points to
// five slots, 0 to 4.
ClickLabel *const *frmplaying::Column(const QString &seat) const
{
    return seat == QLatin1String("1") ? Player1 : Player2;
}

// Takes the resting place from the tables, not from where the card now stands, so a card that slid
// out returns exactly. The slot is not checked here: callers must pass 0 to 4.
QPoint frmplaying::HomeOf(bool leftColumn, int slot)
{
    return leftColumn ? QPoint(platform::Twips(kPlayer1Left), platform::Twips(kPlayer1Top[slot]))
                      : QPoint(platform::Twips(kPlayer2Left), platform::Twips(kPlayer2Top[slot]));
}

void frmplaying::Start_timer()
{
    StartTurnCountdown(Timerints, gintTurnSeconds, TimerTurn);
}

void frmplaying::StopTurnTimer()
{
    StopTurnCountdown(TimerTurn, timeleft);
}

// Both columns react to clicks; selectSlot turns away the one that is not the player's seat.
void frmplaying::Player1_Click(int index)
{
    selectSlot(true, index, kPlayer1ClickCode);
}

void frmplaying::Player2_Click(int index)
{
    selectSlot(false, index, kPlayer2ClickCode);
}

// Chooses the card the next placeOnCell will play; nothing is sent yet. With gstrOrder "0" any
// slot may be chosen, with "1" only slot ordernum, so at ordernum 2 only slot 2 passes; another
// value refuses every slot.
void frmplaying::selectSlot(bool leftColumn, int index, int errorCode)
{
    Trap(errorCode, [&] {
        if (index < 0 || index > 4)
            return;
        // The Order rule plays the cards in slot order.
        if (gstrOrder != QLatin1String("0") &&
            !(gstrOrder == QLatin1String("1") && index == ordernum))
            return;
        ClickLabel *const *column = leftColumn ? Player1 : Player2;
        const QString seat = leftColumn ? QStringLiteral("1") : QStringLiteral("2");
        const int seatIndex = leftColumn ? 1 : 2;
        if (ShowsCardBack(column[index]))
            return;
        if (iam != seat)
            return;
        // isVisibleTo asks whether the marker itself is shown, so the answer holds even while the
        // whole board is hidden.
        if (!playerturn[seatIndex]->isVisibleTo(this))
            return;
        // A second click on the chosen card leaves it chosen; it does not put it back.
        if (column[index]->Tag == kPlayedSlot || selected == QString::number(index))
            return;
        // The card chosen before goes home first, so that only one stands out; -1 means there was
        // none.
        const int before = selected.isEmpty() ? -1 : selected.toInt();
        if (before >= 0 && before <= 4)
            column[before]->move(HomeOf(leftColumn, before));
        const QPoint home = HomeOf(leftColumn, index);
        // Measured from home, so slides never add up. The columns slide in opposite directions.
        column[index]->move(home + QPoint(leftColumn ? kSlide : -kSlide, 0));
        selected = QString::number(index);
    });
}

void frmplaying::Board_Click(int index)
{
    placeOnCell(index, kBoardClickCode);
}

// The same move as a click on the cell beneath; only the error code differs.
void frmplaying::element_Click(int index)
{
    placeOnCell(index, kElementClickCode);
}

// Shows the move on the board at once, without waiting for the server's answer, and then reports
// it.
void frmplaying::placeOnCell(int index, int errorCode)
{
    // A pump may unload the board: nothing is sent or counted for it then.
    Steps step(this);
    Trap(errorCode, [&] {
        if (index < 0 || index > 8)
            return;
        // A taken cell carries its card's Tag. Refusing it before the selection is cleared lets
        // the player pick another cell in the same turn.
        if (Board[index]->Tag != kFreeCell)
            return;
        if (selected.isEmpty())
            return;
        const bool left = iam == QLatin1String("1");
        const int seatIndex = left ? 1 : 2;
        // A move is made only in the own turn, and once: the selection and
        // the countdown go before anything is sent or any event runs, so a
        // second click or the countdown's end finds nothing to act on.
        if (!playerturn[seatIndex]->isVisibleTo(this))
            return;
        const int slot = selected.toInt();
        selected.clear();
        StopTurnTimer();
        if (slot < 0 || slot > 4)
            return;
        ClickLabel *const *column = left ? Player1 : Player2;
        ClickLabel *card = column[slot];
        card->move(HomeOf(left, slot));
        // Picture and Tag are copied before the slot is overwritten below; the other way round the
        // cell would receive the card back and "Empty".
        Board[index]->setPixmap(card->pixmap());
        Board[index]->Tag = card->Tag;
        platform::SetPlainToolTip(Board[index], card->Tag);
        ShowCardBack(card);
        card->Tag = kPlayedSlot;
        card->setToolTip(QString());
        // Ends the own turn here: selectSlot and this method both refuse until the marker is shown
        // again.
        playerturn[seatIndex]->hide();

        platform::DoEvents();
        if (!step.alive())
            return;
        // Cell and slot count from 0: slot 2 played on cell 5 gives "PLACEAT 5 2 " and then the
        // window's own Tag, not the card's.
        SendLine(QStringLiteral("PLACEAT %1 %2 %3").arg(index).arg(slot).arg(Tag));
        if (!step.alive())
            return;
        // Under the Order rule this opens the next slot: after slot 0 has been played, ordernum 1
        // admits slot 1 alone.
        ordernum += 1;
        platform::DoEvents();
    });
}

void frmplaying::TimerTurn_Timer()
{
    TurnCountdownTick(kTimerTurnCode, Timerints, TimerTurn, timeleft);
}

void frmplaying::Timer2_Timer()
{
    RefreshSponsor(kSponsorSlot);
}

void frmplaying::WebBrowser1_TitleChange(const QString &title)
{
    BoardSponsorTitleChange(kSponsorSlot, WebBrowser1, tmrcycle, title);
}

void frmplaying::trigger_endmatch_Click()
{
    // The end-match box takes the game "kv".
    sidegames::PopEndMatchMenu(QStringLiteral("kv"), trigger_endmatch->ClickedAt());
}

// Activation changes arrive on gaining and on losing the focus, hence the second test. The menu is
// only looked up, not opened, if it is not loaded.
void frmplaying::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // With ghost rules the rules stay hidden.
        if (frmmenu *menu = Forms::loaded<frmmenu>())
            menu->mnurules->setEnabled(gintGhostRules == 0);
    }
}

void frmplaying::closeEvent(QCloseEvent *event)
{
    // No close box: the board ends with its match.
    event->ignore();
}
