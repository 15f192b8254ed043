/*
 * Runs a four-column card board with two five-card hands, where a move takes two or three clicks:
 * a hand card, an empty cell and, when two or more enemy cards touch that cell, the one to attack
 * first. handClick keeps the pick in selected, and cellClick passes a click on to place or
 * chooseTarget, which send ORROPLACEAT or ORROPLACEFIRST. txtplaced and lstoptions carry a placed
 * card over to the target click. Much of the state lives in the controls themselves: Tags tell
 * what is empty, pictures shared with frmCon mark card backs, blocks and offered targets, and a
 * visible turn marker permits a pick. iam must hold the own player number before a hand card can
 * be picked.
 */
#include "boards/frmorrowind.h"

#include "cardmatch/boardparts.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/sound.h"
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
#include <QFrame>
#include <QPainter>
#include <QPaintEvent>

using platform::PlaceTwips;

namespace {

// Report codes of the window's procedures.
constexpr int kBoardClickCode = 633;  // the cell picture and the attack label
// Clicks on a cell's icon and number report under codes of their own, although they end in the
// same cellClick as the cell picture.
constexpr int kIconClickCode = 500;
constexpr int kElementClickCode = 34;
constexpr int kPlayer1ClickCode = 35;
constexpr int kPlayer2ClickCode = 36;
constexpr int kTimerTurnCode = 38;

constexpr int kSponsorSlot = 5;

// Positions in twips. Cells count row by row, so cell 6 is column 6 % 4 = 2 and row 6 / 4 = 1,
// placed at left 3765, top 2190.
const int kColumnLeft[4] = {1830, 2805, 3765, 4740};
const int kRowTop[4] = {1200, 2190, 3150, 4125};
const int kPlayer1Top[5] = {645, 1635, 2595, 3585, 4560};
const int kPlayer2Top[5] = {660, 1650, 2610, 3600, 4560};

// The two words differ in case and QString compares case-sensitively: a cell's Tag must be tested
// against kEmptyCell and a hand slot's against kEmptySlot, never the other way round.
const QString kEmptyCell = QStringLiteral("empty");
const QString kEmptySlot = QStringLiteral("Empty");

// A battle number: yellow on a dark disc, so it reads on any card picture.
// The disc is drawn only while there is a number.
class BattleNumber : public ClickLabel {
public:
    explicit BattleNumber(QWidget *parent) : ClickLabel(parent) {}

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // The painter lives only inside this block. It has to be gone before the base class paints
        // the text, because a widget takes one active painter at a time.
        if (!text().isEmpty()) {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 190));
            // The disc keeps 3 pixels clear of the shorter side and is centred on the longer: a
            // label of 60 by 50 gives a side of 44, drawn at (8, 3).
            const int side = std::min(width(), height()) - 6;
            p.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
        }
        ClickLabel::paintEvent(e);
    }
};

// A cell's icon (the sword of an offered target, the combo bolt) on a dark
// disc, large enough to tell from the card's own picture under it.
class CellIcon : public ClickLabel {
public:
    explicit CellIcon(QWidget *parent) : ClickLabel(parent) {}

protected:
    void paintEvent(QPaintEvent *e) override
    {
        const QPixmap shown = pixmap();
        if (shown.isNull() && text().isEmpty())
            return;  // nothing: the card shows through
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setPen(QPen(QColor(250, 236, 200), 1.5));
        p.setBrush(QColor(0, 0, 0, 200));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (shown.isNull()) {
            // Ended by hand, as the base class opens its own painter on this widget while p is
            // still in scope.
            p.end();
            ClickLabel::paintEvent(e);  // a caption, light on the disc
            return;
        }
        // The picture keeps its proportions inside 70 percent of the label. In a label of 40 by 40
        // the box is 28 by 28, so a picture of 32 by 16 shrinks to 28 by 14 and lands at (6, 13).
        const QSize fit = shown.size().scaled(rect().size() * 0.7, Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit), shown);
    }
};

QPalette textPalette(const QColor &colour)
{
    QPalette pal;
    pal.setColor(QPalette::WindowText, colour);
    return pal;
}

// A whole number written as plain digits, or -1.
int slotNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // toInt alone would also take a sign or leading blanks, so the first character must be a
    // digit. Empty text, such as selected with nothing picked, gives -1.
    return ok && !text.isEmpty() && text.front().isDigit() ? n : -1;
}

}  // namespace

frmorrowind::frmorrowind()
{
    SetupMatchWindow(this, QStringLiteral("frmorrowind"), QStringLiteral("Orrowind"), 7500, 7485);
    // Clear of the lobby's chat input, buttons and links as it opens.
    windowowner::OpenClearOfUncovered(this);
    move(platform::Twips(45), platform::Twips(330));

    const QFont numberFont = [] {
        QFont f = platform::MakeFont(QStringLiteral("Verdana"), 20.25, true);
        f.setItalic(true);
        return f;
    }();
    for (int i = 0; i < kCells; ++i) {
        // The three overlays made below are children of the cell, so their positions count from
        // its corner and they move with it. Later children lie on top: a shown number covers the
        // icon and takes its clicks, which is why each overlay is connected as well as the cell.
        ClickLabel *cell = Board[i] = new ClickLabel(this);
        cell->setObjectName(QStringLiteral("Board_%1").arg(i));
        cell->Tag = kEmptyCell;
        cell->setScaledContents(true);
        PlaceTwips(cell, kColumnLeft[i % 4], kRowTop[i / 4], 960, 975);

        // The attack labels never carry text; they stay out of sight, and a
        // click there lands on the cell.
        attack[i] = new ClickLabel(cell);
        attack[i]->setObjectName(QStringLiteral("attack_%1").arg(i));
        attack[i]->setPalette(textPalette(Qt::red));
        attack[i]->setFont(platform::MakeFont(QStringLiteral("Verdana"), 8.25));
        PlaceTwips(attack[i], 232, 337, 495, 300);
        attack[i]->hide();

        imgIcon[i] = new CellIcon(cell);
        imgIcon[i]->setObjectName(QStringLiteral("imgIcon_%1").arg(i));
        imgIcon[i]->setPalette(textPalette(Qt::white));
        imgIcon[i]->setAlignment(Qt::AlignCenter);
        PlaceTwips(imgIcon[i], 180, 187, 600, 600);

        element[i] = new BattleNumber(cell);
        element[i]->setObjectName(QStringLiteral("element_%1").arg(i));
        element[i]->setPalette(textPalette(Qt::yellow));
        element[i]->setFont(numberFont);
        element[i]->setAlignment(Qt::AlignCenter);
        PlaceTwips(element[i], 75, 75, 825, 825);
        element[i]->hide();

        connect(cell, &ClickLabel::Click, this, [this, i] { Board_Click(i); });
        connect(attack[i], &ClickLabel::Click, this, [this, i] { attack_Click(i); });
        connect(imgIcon[i], &ClickLabel::Click, this, [this, i] { imgIcon_Click(i); });
        connect(element[i], &ClickLabel::Click, this, [this, i] { element_Click(i); });
    }
    for (int i = 0; i < kHand; ++i) {
        Player1[i] = new ClickLabel(this);
        Player1[i]->setObjectName(QStringLiteral("Player1_%1").arg(i));
        Player1[i]->Tag = kEmptySlot;
        Player1[i]->setScaledContents(true);
        PlaceTwips(Player1[i], 300, kPlayer1Top[i], 960, 975);
        connect(Player1[i], &ClickLabel::Click, this, [this, i] { Player1_Click(i); });
        Player2[i] = new ClickLabel(this);
        Player2[i]->setObjectName(QStringLiteral("Player2_%1").arg(i));
        Player2[i]->setScaledContents(true);
        PlaceTwips(Player2[i], 6225, kPlayer2Top[i], 960, 975);
        connect(Player2[i], &ClickLabel::Click, this, [this, i] { Player2_Click(i); });
    }
    // Indexed by player number, 1 or 2, to match the seat used in handClick and place; entry 0 is
    // not set here.
    for (int n = 1; n <= 2; ++n) {
        playerturn[n] = new QLabel(this);
        playerturn[n]->setObjectName(QStringLiteral("playerturn_%1").arg(n));
        playerturn[n]->setScaledContents(true);
        PlaceTwips(playerturn[n], n == 1 ? 2895 : 3825, 615, 705, 435);
        playerturn[n]->hide();
    }
    const QFont countFont = platform::MakeFont(QStringLiteral("Arial Black"), 9.75);
    const auto makeCount = [&](const char *name, int left, int top) {
        auto *label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setFont(countFont);
        label->setPalette(textPalette(Qt::white));
        PlaceTwips(label, left, top, 600, 330);
        return label;
    };
    player1_cards = makeCount("player1_cards", 690, 5655);
    player2_cards = makeCount("player2_cards", 6645, 5670);

    // The end-match area is drawn on the board's picture; the label only
    // takes the click.
    trigger_endmatch = new ClickLabel(this);
    trigger_endmatch->setObjectName(QStringLiteral("trigger_endmatch"));
    PlaceTwips(trigger_endmatch, 210, 6195, 1260, 255);
    connect(trigger_endmatch, &ClickLabel::Click, this, [this] { trigger_endmatch_Click(); });

    timeleft = new QLabel(this);
    timeleft->setObjectName(QStringLiteral("timeleft"));
    timeleft->setTextFormat(Qt::PlainText);
    // Lies beyond the board's 7500 by 7485 twips, so the running seconds are not seen.
    PlaceTwips(timeleft, 8340, 8715, 285, 150);
    gamestatus = new QLabel(this);
    gamestatus->setObjectName(QStringLiteral("gamestatus"));
    gamestatus->setTextFormat(Qt::PlainText);
    gamestatus->hide();

    // The sponsor strip; the pane has no border of its own.
    const SponsorStrip strip = MakeSponsorStrip(this, 240, 6480, 6975, 915);
    Frame1 = strip.Frame1;
    WebBrowser1 = strip.WebBrowser1;
    WebBrowser1->setFrameShape(QFrame::NoFrame);
    connect(WebBrowser1, &platform::WebPane::TitleChange, this, &frmorrowind::WebBrowser1_TitleChange);

    TimerTurn = MakeNamedTimer(this, "TimerTurn", 1000, [this] { TimerTurn_Timer(); });
    Timer2 = MakeNamedTimer(this, "Timer2", 30000, [this] { Timer2_Timer(); });
    // No handler is given: the timer is only passed on to BoardSponsorTitleChange and stopped on
    // unload.
    tmrcycle = MakeNamedTimer(this, "tmrcycle", 10000);

    // One entry per cell, so that the list index is the cell number. place writes to
    // lstcolors[index] without checking the list's length and relies on this filling.
    for (int i = 0; i < kCells; ++i)
        lstcolors << kEmptyCell;
}

frmorrowind::~frmorrowind() = default;

void frmorrowind::closeEvent(QCloseEvent *event)
{
    // No close box: the board ends with its match (END MATCH asks for that).
    // Hidden, its turn clock would run on and forfeit the match.
    event->ignore();
}

void frmorrowind::Form_Load()
{
    DarkenControls(this);
    // Despite its name the list holds the clickable places that get the hand cursor: the end-match
    // area, both hands and the cells.
    QList<QWidget *> hand{trigger_endmatch};
    for (int i = 0; i < kHand; ++i)
        hand << Player1[i] << Player2[i];
    for (ClickLabel *cell : Board)
        hand << cell;
    if (!LoadFormSkin(this, QStringLiteral("skins/playingboard.jpg"), nullptr, {}))
        ShowOwnFace(trigger_endmatch, QStringLiteral("END MATCH"));
    const QCursor pointer = ProgramHandCursor();
    for (QWidget *w : hand)
        w->setCursor(pointer);
    for (int n = 1; n <= 2; ++n) {
        // Each marker is loaded under its own IgnoreErrors, so one missing picture does not cost
        // the other. A marker without a picture still works as the turn flag, since handClick asks
        // only whether it is hidden.
        IgnoreErrors([&] { playerturn[n]->setPixmap(LoadPicture(QStringLiteral("skins/p%1-turn.gif").arg(n))); });
    }
    RegisterSponsorPane(kSponsorSlot, WebBrowser1, Timer2);
    RefreshSponsor(kSponsorSlot);
    Timer2->setEnabled(true);
}

void frmorrowind::Form_Unload()
{
    TimerTurn->setEnabled(false);
    Timer2->setEnabled(false);
    tmrcycle->setEnabled(false);
}

// --- Pictures ------------------------------------------------------------------

bool frmorrowind::showsCardBack(const QLabel *control) const
{
    // Compares picture identity, not looks: copies of a QPixmap share a cache key until one is
    // changed, while the same file loaded again gets a new one. The back must therefore be set
    // from con->img[0] itself. The null test matters because null pixmaps all have key 0, and an
    // empty control would otherwise match a back that is null too.
    const frmCon *con = Forms::loaded<frmCon>();
    const QPixmap shown = control->pixmap();
    return con && !shown.isNull() && shown.cacheKey() == con->img[0].cacheKey();
}

bool frmorrowind::showsBlock(int cell) const
{
    // cellClick asks this besides the Tag, so a cell showing the block picture takes no card even
    // while its Tag is still "empty".
    const frmCon *con = Forms::loaded<frmCon>();
    const QPixmap shown = Board[cell]->pixmap();
    return con && !shown.isNull() && shown.cacheKey() == con->img[1].cacheKey();
}

bool frmorrowind::showsSword(int cell) const
{
    // The sword picture is itself the record of an offered target: place sets it and chooseTarget
    // takes it away. Putting another picture on the icon withdraws the offer.
    const frmCon *con = Forms::loaded<frmCon>();
    const QPixmap shown = imgIcon[cell]->pixmap();
    return con && !shown.isNull() && shown.cacheKey() == con->img[3].cacheKey();
}

// --- Countdown -------------------------------------------------------------------

void frmorrowind::Start_timer()
{
    StartTurnCountdown(Timerints, gintTurnSeconds, TimerTurn);
}

void frmorrowind::StopCountdown()
{
    StopTurnCountdown(TimerTurn, timeleft);
}

void frmorrowind::TimerTurn_Timer()
{
    // When the turn runs out the match is forfeited.
    TurnCountdownTick(kTimerTurnCode, Timerints, TimerTurn, timeleft);
}

// --- Battle targets ----------------------------------------------------------------

bool frmorrowind::FindBattleTargets(int cell)
{
    lstoptions.clear();
    // Player 1's cards are recorded as "blue" and player 2's as "red", so the enemy is the other
    // colour.
    const QString enemy = iam == QLatin1String("1")   ? QStringLiteral("red")
                          : iam == QLatin1String("2") ? QStringLiteral("blue")
                                                      : QString();
    if (cell >= 0 && cell < kCells) {
        const int row = cell / 4, column = cell % 4;
        // Walks the up to eight cells around the placed card, diagonals included. Cell 5 looks at
        // 0, 1, 2, 4, 6, 8, 9 and 10; the corner cell 0 only at 1, 4 and 5.
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = column - 1; c <= column + 1; ++c) {
                // The column needs its own test, as a range check on the cell number would let
                // rows run together: right of cell 3, column 4 of row 0 would come out as cell 4,
                // the start of the next row.
                if (r < 0 || r > 3 || c < 0 || c > 3 || (r == row && c == column))
                    continue;
                AddTargetIfEnemy(r * 4 + c, enemy);
            }
        }
    }
    // True only when there is something to choose. With one enemy neighbour or none, place sends
    // the move at once.
    return lstoptions.size() >= 2;
}

void frmorrowind::AddTargetIfEnemy(int cell, const QString &colour)
{
    if (cell >= 0 && cell < lstcolors.size() && lstcolors[cell] == colour)
        lstoptions << QString::number(cell);
}

bool frmorrowind::targetChoicePending() const
{
    // Looks for swords rather than a filled list, because lstoptions keeps its entries after a
    // choice and also holds a lone neighbour that was never offered. Neither may block the next
    // card.
    for (const QString &option : lstoptions) {
        const int cell = slotNumber(option);
        if (cell >= 0 && cell < kCells && showsSword(cell))
            return true;
    }
    return false;
}

// --- Picking a hand card -----------------------------------------------------------

void frmorrowind::Player1_Click(int index)
{
    Trap(kPlayer1ClickCode, [&] { handClick(1, index); });
}

void frmorrowind::Player2_Click(int index)
{
    Trap(kPlayer2ClickCode, [&] { handClick(2, index); });
}

ClickLabel *const *frmorrowind::ownColumn() const
{
    // Whatever is not "1" counts as player 2. handClick has already checked iam against the seat
    // before it sets selected.
    return iam == QLatin1String("1") ? Player1 : Player2;
}

void frmorrowind::slide(ClickLabel *slot, int seat, bool forward)
{
    // Player 1's cards stand out to the right, player 2's to the left.
    const int toward = seat == 1 ? kSlide : -kSlide;
    // The move is relative, so each step forward needs exactly one step back; a repeated call in
    // one direction would let the card wander off its place.
    slot->move(slot->x() + (forward ? toward : -toward), slot->y());
}

void frmorrowind::handClick(int seat, int index)
{
    if (index < 0 || index >= kHand)
        return;
    ClickLabel *const *column = seat == 1 ? Player1 : Player2;
    ClickLabel *slot = column[index];
    if (showsCardBack(slot))
        return;
    if (iam != QString::number(seat))
        return;
    // isHidden tells whether the marker itself was hidden, whereas isVisible would also be false
    // while the whole board is not on screen.
    if (playerturn[seat]->isHidden())
        return;
    // A second click on the picked card is ignored; it would otherwise be slid back and out again
    // for nothing.
    if (slot->Tag == kEmptySlot || selected == QString::number(index))
        return;
    // Only one card stands out at a time. With slot 1 picked and slot 3 clicked, 1 goes back
    // before 3 comes out; with nothing picked, before is -1 and no card goes back.
    const int before = slotNumber(selected);
    if (before >= 0 && before < kHand)
        slide(column[before], seat, false);
    slide(slot, seat, true);
    selected = QString::number(index);
}

// --- Placing a card ------------------------------------------------------------------

void frmorrowind::Board_Click(int index)
{
    Trap(kBoardClickCode, [&] { cellClick(index); });
}

void frmorrowind::attack_Click(int index)
{
    Trap(kBoardClickCode, [&] { cellClick(index); });
}

void frmorrowind::imgIcon_Click(int index)
{
    Trap(kIconClickCode, [&] { cellClick(index); });
}

void frmorrowind::element_Click(int index)
{
    Trap(kElementClickCode, [&] { cellClick(index); });
}

void frmorrowind::cellClick(int index)
{
    if (index < 0 || index >= kCells)
        return;
    // Asked first, because an offered target is an enemy's cell and the tests for a free cell
    // below are not meant for it.
    if (showsSword(index)) {
        chooseTarget(index);
        return;
    }
    // Until a marked cell is chosen the placed card waits for its target:
    // no other cell takes a card.
    if (targetChoicePending())
        return;
    if (Board[index]->Tag != kEmptyCell || showsBlock(index) || selected.isEmpty())
        return;
    place(index);
}

void frmorrowind::chooseTarget(int index)
{
    // Taking the swords off ends the pending choice, so cellClick accepts empty cells again.
    for (const QString &option : lstoptions) {
        const int cell = slotNumber(option);
        if (cell >= 0 && cell < kCells)
            imgIcon[cell]->setPixmap(emptyimage);
    }
    const QStringList placed = txtplaced.split(QLatin1Char(' '));
    // Nothing can be placed a second time: the choice is used up and the
    // countdown stopped before the line goes out.
    selected.clear();
    StopCountdown();
    // An empty txtplaced splits into one field, not two, so without a remembered placement no line
    // goes out.
    if (placed.size() != 2)
        return;
    // With cell 5, hand slot 2 and target 6 the line reads "ORROPLACEFIRST 5 2 <Tag> 6".
    SendLine(QStringLiteral("ORROPLACEFIRST ") + placed[0] + QLatin1Char(' ') + placed[1] + QLatin1Char(' ') + Tag +
             QLatin1Char(' ') + QString::number(index));
}

void frmorrowind::place(int index)
{
    const int seat = iam == QLatin1String("1") ? 1 : 2;
    const int s = slotNumber(selected);
    if (s < 0 || s >= kHand) {
        selected.clear();
        return;
    }
    ClickLabel *slot = ownColumn()[s];
    // Done while the slot is still known: once selected is cleared, no later click would bring it
    // back into its column.
    slide(slot, seat, false);
    ClickLabel *cell = Board[index];
    // Picture and Tag are copied to the cell before the slot is turned to the card back and marked
    // empty; the other way round the cell would take over an empty slot.
    cell->setPixmap(slot->pixmap());
    cell->Tag = slot->Tag;
    platform::SetPlainToolTip(cell, slot->Tag);
    if (const frmCon *con = Forms::loaded<frmCon>())
        slot->setPixmap(con->img[0]);
    // Either mark alone makes handClick refuse the slot, so it stays unplayable even when frmCon
    // is not loaded and no back could be set.
    slot->Tag = kEmptySlot;
    slot->setToolTip(QString());
    // The selection is used up before anything lets events in: a second
    // click cannot place the same card again.
    selected.clear();
    // With the marker hidden handClick accepts no further pick until the marker is shown again.
    playerturn[seat]->hide();
    // Cell first, then hand slot, as in "5 2"; chooseTarget splits it in this order to build its
    // line.
    txtplaced = QString::number(index) + QLatin1Char(' ') + QString::number(s);

    Steps step(this);
    if (FindBattleTargets(index)) {
        // The player picks the first target; the countdown keeps running.
        if (const frmCon *con = Forms::loaded<frmCon>()) {
            // The plain toInt is enough here, as FindBattleTargets has just filled the list with
            // cell numbers it checked itself.
            for (const QString &option : lstoptions)
                imgIcon[option.toInt()]->setPixmap(con->img[3]);
        }
        PlaySoundEffect(sndChooseAttack);
        platform::DoEvents();
        // Nothing has been sent yet: the line for this card leaves from chooseTarget once a sword
        // is clicked.
        return;
    }
    StopCountdown();
    lstcolors[index] = seat == 1 ? QStringLiteral("blue") : QStringLiteral("red");
    txtplaced.clear();
    // Put together before events run, so that nothing handled meanwhile can change its fields.
    // Cell 5 and hand slot 2 give "ORROPLACEAT 5 2 <Tag>".
    const QString line = QStringLiteral("ORROPLACEAT ") + QString::number(index) + QLatin1Char(' ') +
                         QString::number(s) + QLatin1Char(' ') + Tag;
    platform::DoEvents();
    // The events just handled may have closed the board; after that no member may be touched and
    // no move sent.
    if (!step.alive())
        return;
    SendLine(line);
    platform::DoEvents();
}

// --- Sponsor pane and end-match area ---------------------------------------------------

void frmorrowind::Timer2_Timer()
{
    RefreshSponsor(kSponsorSlot);
    // Switched on again after each refresh, so the 30-second cycle goes on whatever state the
    // refresh left the timer in.
    Timer2->setEnabled(true);
}

void frmorrowind::WebBrowser1_TitleChange(const QString &title)
{
    BoardSponsorTitleChange(kSponsorSlot, WebBrowser1, tmrcycle, title);
}

void frmorrowind::trigger_endmatch_Click()
{
    // The end-match box learns the game ("zd") from the menu's call.
    sidegames::PopEndMatchMenu(QStringLiteral("zd"), trigger_endmatch->ClickedAt());
}
