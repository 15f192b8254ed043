/*
 * Runs the choice of a five-card hand or a twenty-card war deck, from the countdown to the
 * hand-over to the game's board. Start_this resets the slots and frees the copies; a level click
 * fills the list, a chosen row fills the preview, and a pick moves one free copy into the lowest
 * empty slot. Filling the last slot asks for confirmation, while the countdown running out draws
 * the missing cards; both paths meet in sendFiveCardHand or sendCardWarDeck, and m_handSent keeps
 * a second hand from going out. A message box or a send may end with the window gone, so Steps is
 * asked before going on.
 */
#include "cardmatch/frmselectcards.h"

#include "boards/frmcardwars.h"
#include "boards/frmorrowind.h"
#include "cardmatch/frmplaying.h"
#include "cardmatch/boardparts.h"
#include "cardmatch/handsend.h"
#include "challenges/frmchallengewaiting.h"
#include "challenges/rules.h"
#include "core/cardpicture.h"
#include "core/cards.h"
#include "core/errorreport.h"
#include "core/forms.h"
#include "core/frmcon.h"
#include "core/globals.h"
#include "core/lang.h"
#include "core/numbers.h"
#include "core/sound.h"
#include "core/syshelpers.h"
#include "core/translucent.h"
#include "core/windowowner.h"
#include "lobby/frmchildchat.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/listbox.h"
#include "platform/tooltip.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace {

// Procedure codes of the error reports.
constexpr int kCardnameClickCode = 41;
constexpr int kLevelsClickCode = 42;
constexpr int kPickClickCode = 43;
constexpr int kStartThisCode = 45;
constexpr int kCwpickClickCode = 643;

constexpr int kHandSize = 5;
// A war deck uses all twenty entries of strChosenCards, a five-card hand only slots 0 to 4. The
// two sizes are passed on as slotCount, and confirmPicks also tells the mode by them.
constexpr int kWarDeckSize = 20;
constexpr int kMostCopiesInHand = 2;
constexpr int kMostCopiesInWarDeck = 3;

// Both a message and a marker: cardname_Click compares the chosen row with this text to know that
// it is no card.
const QString kNoCardsRow = QStringLiteral("You don't have any cards of this level");
// The preview's Tag while it shows no card; pickableEntry refuses to pick on it.
const QString kEmptyPreview = QStringLiteral("empty");

// Level buttons: the first and the last where they stand, the others evenly
// between them, each on a whole pixel.
constexpr int kFirstLevelLeft = 345;
constexpr int kLastLevelLeft = 4005;

// Positions are in twips, 15 to the pixel. The step is 3660 / 9 / 15 = 27.11 pixels and is rounded
// only after multiplying, so the error does not add up: level 2 lands at 345 + 27 * 15 = 750,
// level 5 at 345 + 108 * 15 = 1965, and level 10 exactly at 4005.
int LevelButtonLeft(int level)
{
    const double step = (kLastLevelLeft - kFirstLevelLeft) / 9.0 / 15.0;  // pixels
    return kFirstLevelLeft + static_cast<int>(std::lround((level - 1) * step)) * 15;
}
constexpr int kSelectedTop[kHandSize] = {750, 1485, 2205, 2925, 3645};

QLabel *MakeTextLabel(QWidget *parent, const char *name, const QString &caption, Qt::Alignment align)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(platform::MakeFont(QStringLiteral("Silkscreen"), 6.75));
    label->setAlignment(align);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

frmselectcards::frmselectcards()
{
    SetupMatchWindow(this, QStringLiteral("frmselectcards"), QStringLiteral("Select Your Cards"), 7500, 5175);
    // Clear of the lobby's chat input, buttons and links as it opens.
    windowowner::OpenClearOfUncovered(this);
    move(platform::Twips(45), platform::Twips(330));

    // Index 0 of levels stays null so that the index is the level itself; loops over the array
    // must start at 1.
    for (int level = 1; level <= 10; ++level) {
        levels[level] = MakeTriggerLabel(this, "levels", QString::number(level), Qt::white);
        levels[level]->setObjectName(QStringLiteral("levels_%1").arg(level));
        platform::PlaceTwips(levels[level], LevelButtonLeft(level), 225, 330, 255);
        connect(levels[level], &ClickLabel::Click, this, [this, level] { levels_Click(level); },
                Qt::QueuedConnection);
    }

    // What the row of numbers chooses, right after its last number.
    MakeCaptionLabel(this, "lbllevelscaption", QStringLiteral("CARD LEVEL"), LevelButtonLeft(10) + 450, 225, 1500,
                     255);

    cardname = MakeBlackList(this, "cardname", QStringLiteral("Silkscreen"));
    platform::PlaceTwips(cardname, 480, 1080, 2280, 1140);
    // A click on a row, or the arrow keys moving the selection, report the
    // row as chosen, once.
    connect(cardname, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            cardname_Click();
    });
    // The filter sees the arrow keys before the list does, which the scroll sound in
    // cardname_KeyDown relies on.
    cardname->installEventFilter(this);

    current = new ClickLabel(this);
    current->setObjectName(QStringLiteral("current"));
    current->Tag = kEmptyPreview;
    platform::PlaceTwips(current, 4410, 2925, 930, 945);

    number = MakeTextLabel(this, "number", QString(), Qt::AlignCenter);
    number->setWordWrap(true);
    platform::PlaceTwips(number, 720, 3135, 3090, 495);

    pick = MakeTriggerLabel(this, "pick", QStringLiteral("Pick This Card"), Qt::white);
    platform::PlaceTwips(pick, 600, 2580, 1905, 210);
    // Queued: a pick can end in the confirmation box, during which the match
    // may end and the window with its buttons be unloaded.
    connect(pick, &ClickLabel::Click, this, [this] { pick_Click(); }, Qt::QueuedConnection);

    for (int i = 0; i < kHandSize; ++i) {
        selected[i] = new ClickLabel(this);
        selected[i]->setObjectName(QStringLiteral("selected_%1").arg(i));
        platform::PlaceTwips(selected[i], 6015, kSelectedTop[i], 930, 945);
    }

    cwpick = MakeTriggerLabel(this, "cwpick", QStringLiteral(">>"), Qt::white);
    platform::PlaceTwips(cwpick, 2835, 1455, 345, 210);
    connect(cwpick, &ClickLabel::Click, this, [this] { cwpick_Click(); }, Qt::QueuedConnection);

    playingdeck = MakeBlackList(this, "playingdeck", QStringLiteral("Silkscreen"));
    platform::PlaceTwips(playingdeck, 3300, 1080, 2280, 1140);
    // The war deck controls start hidden; Start_this shows them or the five-card controls
    // according to the mode.
    playingdeck->hide();

    lblcardsleft = MakeTextLabel(this, "lblcardsleft", QStringLiteral("Cards Left:"), Qt::AlignLeft | Qt::AlignVCenter);
    platform::PlaceTwips(lblcardsleft, 3510, 2370, 1035, 225);
    lblcardsleft->hide();
    numcards = MakeTextLabel(this, "numcards", QStringLiteral("20"), Qt::AlignLeft | Qt::AlignVCenter);
    platform::PlaceTwips(numcards, 4620, 2370, 675, 225);
    numcards->hide();

    timeleft = MakeTextLabel(this, "timeleft", QString(), Qt::AlignCenter);
    platform::PlaceTwips(timeleft, 300, 735, 5340, 195);

    Timer1 = MakeNamedTimer(this, "Timer1", 1000, [this] { Timer1_Timer(); });
}

frmselectcards::~frmselectcards() = default;

void frmselectcards::Form_Load()
{
    LoadFormSkin(this, QStringLiteral("skins/selectcards.jpg"), &m_background,
                 {cardname, playingdeck, pick, cwpick, selected[0], selected[1], selected[2], selected[3],
                  selected[4]});
    for (int level = 1; level <= 10; ++level)
        levels[level]->setCursor(ProgramHandCursor());
    try {
        cwpick->setPixmap(LoadPicture(QStringLiteral("skins/right.gif")));
    } catch (const std::exception &) {
        // Without its picture the button keeps its caption.
    }
    showCardBack(current);
    for (ClickLabel *slot : selected)
        showCardBack(slot);
}

void frmselectcards::Form_Unload()
{
    Timer1->setEnabled(false);
    // Tag is static and outlives the window, so a "Random" left behind would give the next
    // selection a single second.
    Tag.clear();
}

// Unlike loadzdpictures this also sets the match flag; for Orrowind, gintZdMatch has to be set by
// the caller, since the hand-over picks the board by it.
void frmselectcards::loadkvpictures()
{
    Forms::get<frmplaying>();
    gintKvMatch = -1;
    Forms::unload<frmchallengewaiting>();
}

void frmselectcards::loadzdpictures()
{
    Forms::get<frmorrowind>();
    Forms::unload<frmchallengewaiting>();
}

void frmselectcards::Start_this()
{
    Trap(kStartThisCode, [&] {
        // With one second left the very first tick of Timer1 reaches zero and draws the hand.
        intSecondsLeft = Tag == QLatin1String("Random") ? 1 : kSecondsToChoose;
        const bool war = cardWarMode();
        cwpick->setVisible(war);
        playingdeck->setVisible(war);
        lblcardsleft->setVisible(war);
        numcards->setVisible(war);
        for (ClickLabel *slot : selected)
            slot->setVisible(!war);
        pick->setVisible(!war);
        Timer1->setEnabled(true);
        number->clear();
        for (QString &slot : strChosenCards)
            slot.clear();
        // Copies taken in an earlier selection are still missing from GameAmount and have to be
        // given back before the first pick.
        freeEveryCopy();
        // A new selection starts with nothing sent and an empty deck list.
        m_handSent = false;
        playingdeck->clear();
        numcards->setText(QStringLiteral("20"));
        // The name sets are read once for each selection; the level lists and the random five-card
        // draw both use them, so they agree on which cards are allowed.
        m_sets = LoadSelectionNameSets();
    });
}

// The flag counts as set only at -1; with any other value the window works in five-card mode.
bool frmselectcards::cardWarMode() const
{
    return gintCwMatch == -1;
}

// No current row gives an empty text, which cardname_Click and pickableEntry take as nothing
// chosen.
QString frmselectcards::currentListText() const
{
    const QListWidgetItem *item = cardname->currentItem();
    return item ? item->text() : QString();
}

void frmselectcards::showCardBack(ClickLabel *box)
{
    if (const frmCon *con = Forms::loaded<frmCon>())
        box->setPixmap(con->img[0]);
    else
        box->clear();
}

// The creator of the match plays blue, matching the Player1 column that sendFiveCardHand fills for
// that side. Without a connection window the answer is red.
QString frmselectcards::colourOfOwnCards() const
{
    const frmCon *con = Forms::loaded<frmCon>();
    return con && con->creator ? QStringLiteral("blue") : QStringLiteral("red");
}

QPixmap frmselectcards::cardPicture(const QString &name) const
{
    return LoadCardPicture(name, colourOfOwnCards());
}

// Walks past every row that sorts before the text or equals it, ignoring case, so a further copy
// lands behind the earlier ones: "Bat" added to "ant", "bat", "cat" becomes row 2. Only the shown
// list is sorted; strChosenCards keeps the order of picking.
void frmselectcards::addSortedRow(platform::ListBox *list, const QString &text)
{
    int row = 0;
    while (row < list->count() && QString::compare(list->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
        ++row;
    list->insertItem(row, text);
}

// Names are compared exactly, with regard to case, as in pickableEntry; the copy limits rest on
// this count.
int frmselectcards::countInSlots(const QString &name, int slotCount) const
{
    int n = 0;
    for (int i = 0; i < slotCount; ++i)
        if (strChosenCards[i] == name)
            ++n;
    return n;
}

int frmselectcards::placeInEmptySlot(const QString &card, int slotCount)
{
    for (int i = 0; i < slotCount; ++i) {
        if (strChosenCards[i].isEmpty()) {
            strChosenCards[i] = card;
            return i;
        }
    }
    return -1;
}

// CardAmount is what the player owns, GameAmount what is still free to pick in this selection. The
// collection counts from 1, which leaves 0 to mean no entry.
void frmselectcards::freeEveryCopy()
{
    for (int i = 1; i <= CardCollection.UBound(); ++i)
        CardCollection[i].GameAmount = CardCollection[i].CardAmount;
}

void frmselectcards::levels_Click(int Index)
{
    Trap(kLevelsClickCode, [&] {
        // Clearing and refilling the list can change its current row; unblocked, that signal would
        // run cardname_Click in the middle of the rebuild.
        const QSignalBlocker quiet(cardname);
        cardname->clear();
        PlaySoundEffect(sndCommand);
        QStringList listed;
        for (int i = 1; i <= CardCollection.UBound(); ++i) {
            const clsCArds &card = CardCollection[i];
            if (card.cardlevel != Index)
                continue;
            // A level outside the rules lists nothing and leaves the preview.
            if (!LevelInsideListBounds(Index))
                return;
            // Only the rules decide what is listed, not the free copies: a card whose last copy
            // has been picked stays in the list, and cardname_Click hides the button for it.
            if (ListedUnderRules(card.cardname, m_sets))
                listed << card.cardname;
        }
        // Sorted once, as the sorted list keeps its rows, without regard to
        // case; equal names keep the collection's order.
        std::stable_sort(listed.begin(), listed.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        cardname->addItems(listed);
        if (cardname->count() == 0)
            cardname->addItem(kNoCardsRow);
        pick->hide();
        current->Tag = kEmptyPreview;
        showCardBack(current);
        number->clear();
    });
}

void frmselectcards::cardname_Click()
{
    Trap(kCardnameClickCode, [&] {
        const QString text = currentListText();
        // Each mode has its own pick button, and only the one in use is shown or hidden here.
        ClickLabel *button = cardWarMode() ? cwpick : pick;
        if (text.isEmpty() || text == kNoCardsRow) {
            button->hide();
            current->Tag = kEmptyPreview;
            number->clear();
            showCardBack(current);
            return;
        }
        // pickableEntry takes the card from this Tag, so it has to follow the chosen row.
        current->Tag = text;
        // A missing picture's box lets events in: the selection may be gone.
        Steps step(this);
        const QPixmap picture = cardPicture(text);
        if (!step.alive())
            return;
        current->setPixmap(picture);
        for (int i = 1; i <= CardCollection.UBound(); ++i) {
            const clsCArds &card = CardCollection[i];
            if (card.cardname != text)
                continue;
            // Two free copies of "Cinder Newt" read "You have 2 Cinder Newts available", while a
            // name ending in s takes "es". With 0 or 1 the name stays as it is, and at 0 the
            // button is hidden.
            const int n = card.GameAmount;
            QString suffix;
            if (n >= 2)
                suffix = text.endsWith(QLatin1Char('s')) ? QStringLiteral("es") : QStringLiteral("s");
            number->setText(QStringLiteral("You have ") + QString::number(n) + QLatin1Char(' ') + text + suffix +
                            QStringLiteral(" available"));
            button->setVisible(n >= 1);
            break;
        }
    });
}

// Runs before the list has moved, so currentRow is still the old row and tells whether the key can
// move it. With three rows, Down on row 2 and Up on row 0 stay silent.
void frmselectcards::cardname_KeyDown(int KeyCode, int /*Shift*/)
{
    const int rows = cardname->count();
    if (rows < 1)
        return;
    const int row = cardname->currentRow();
    if ((KeyCode == 38 && row > 0) || (KeyCode == 40 && row < rows - 1))
        PlaySoundEffect(sndScroll);
}

int frmselectcards::pickableEntry() const
{
    if (currentListText().isEmpty() || m_handSent)
        return 0;
    const QString card = current->Tag;
    const int entry = card == kEmptyPreview ? 0 : CardCollection.find(card);
    // The entry found must carry exactly the previewed name, and a copy must still be free; a
    // click already queued when the last copy went is refused here.
    if (entry == 0 || CardCollection[entry].cardname != card || CardCollection[entry].GameAmount < 1)
        return 0;
    return entry;
}

// When the last copy goes, levels_Click rebuilds the list without a chosen row, and cardname_Click
// then resets the preview; otherwise cardname_Click just shows the lower count. Slots fill from
// the lowest up and are emptied only all together, so a card in the last slot means that the whole
// hand is full.
bool frmselectcards::takeCopy(int entry, int slot, int slotCount)
{
    Steps step(this);
    clsCArds &owned = CardCollection[entry];
    owned.GameAmount -= 1;
    if (owned.GameAmount == 0)
        levels_Click(owned.cardlevel);
    cardname_Click();
    return step.alive() && slot == slotCount - 1;
}

void frmselectcards::pick_Click()
{
    Steps step(this);
    // The pick only notes that the hand is full; the question is asked after the trapped block,
    // and only if the window is still there.
    bool confirm = false;
    Trap(kPickClickCode, [&] {
        const int entry = pickableEntry();
        if (entry == 0)
            return;
        const QString card = current->Tag;
        // The limits are checked before a slot is filled or a copy taken, so a refused pick
        // changes nothing. A third copy is refused even if the player owns more, and under
        // gstrNoDupes "1" already the second.
        if (countInSlots(card, kHandSize) >= kMostCopiesInHand) {
            platform::MsgBox(QStringLiteral("You can only use the same card two times"),
                             platform::vbCritical | platform::vbOKOnly, GetLangBlock("errorselecting"), this);
            return;
        }
        if (gstrNoDupes == QLatin1String("1") && countInSlots(card, kHandSize) >= 1) {
            platform::MsgBox(GetLangText("duperuleerror"), platform::vbCritical | platform::vbOKOnly,
                             GetLangBlock("error"), this);
            return;
        }
        const int slot = placeInEmptySlot(card, kHandSize);
        if (slot < 0)
            return;
        // Must come before takeCopy, which can put the card back into the preview when the last
        // copy is gone.
        selected[slot]->setPixmap(current->pixmap());
        confirm = takeCopy(entry, slot, kHandSize);
    });
    if (confirm && step.alive())
        confirmFiveCards();
}

// The slot count also selects what a No has to reset on screen: card backs for five slots, the
// deck list and its counter for twenty.
bool frmselectcards::confirmPicks(int slotCount)
{
    Steps step(this);
    const int answer =
        platform::MsgBox(GetLangText("cardconfirm"), platform::vbYesNo, GetLangBlock("yousure"), this);
    // The box lets events in: the match may have ended, or the time-out
    // handed the hand over, while it waited.
    if (!step.alive() || m_handSent)
        return false;
    if (answer == platform::vbYes)
        return true;
    for (int i = 0; i < slotCount; ++i) {
        strChosenCards[i].clear();
        if (slotCount == kHandSize)
            showCardBack(selected[i]);
    }
    // The copies are freed before cardname_Click, so that the line under the preview shows the
    // full count again.
    freeEveryCopy();
    if (slotCount == kWarDeckSize) {
        // The deck list and the count start again with the slots.
        playingdeck->clear();
        numcards->setText(QStringLiteral("20"));
    }
    cardname_Click();
    return false;
}

// The board was loaded hidden before the selection started; here it gets its title, opponent and
// timer and is shown. It is filled only if still loaded, as the match may have ended. The
// selection unloads itself last, when nothing more is needed from it.
void frmselectcards::confirmFiveCards()
{
    if (!confirmPicks(kHandSize))
        return;
    if (!sendFiveCardHand())
        return;
    frmCon *con = Forms::loaded<frmCon>();
    const QString opponent = con ? con->versus : QString();
    if (gintZdMatch != 0) {
        if (auto *board = Forms::loaded<frmorrowind>()) {
            board->setWindowTitle(QStringLiteral("Playing versus ") + opponent);
            board->Tag = opponent;
            board->Timerints = 180;
            board->Timer2->setEnabled(true);
            board->show();
        }
    } else if (auto *board = Forms::loaded<frmplaying>()) {
        board->setWindowTitle(QStringLiteral("Playing versus ") + opponent);
        board->Tag = opponent;
        board->Timerints = 180;
        board->ordernum = 0;
        board->Timer2->setEnabled(true);
        board->show();
    }
    Forms::unload<frmselectcards>();
}

bool frmselectcards::sendFiveCardHand()
{
    Steps step(this);
    // Marked and stopped before anything goes out: neither a second click
    // nor the countdown can send the hand again while the lines are sent.
    stopChoosing();
    // Names and pictures are copied first, so that showOwnHand works from these locals and does
    // not read the selection's members, whatever happens to the window during the sending.
    QString hand[kHandSize];
    for (int i = 0; i < kHandSize; ++i)
        hand[i] = strChosenCards[i];
    QPixmap pictures[kHandSize];
    for (int i = 0; i < kHandSize; ++i)
        pictures[i] = selected[i]->pixmap();

    // Looks up the connection window and the board when it is called, not before, and does nothing
    // if the board is gone. The creator's hand goes to Player1, the other side's to Player2.
    const auto showOwnHand = [&] {
        const frmCon *con = Forms::loaded<frmCon>();
        const bool creator = con && con->creator;
        ClickLabel *const *column = nullptr;
        if (gintZdMatch != 0) {
            if (auto *zd = Forms::loaded<frmorrowind>())
                column = creator ? zd->Player1 : zd->Player2;
        } else if (auto *kv = Forms::loaded<frmplaying>()) {
            column = creator ? kv->Player1 : kv->Player2;
        }
        if (!column)
            return;
        for (int slot = 0; slot < kHandSize; ++slot) {
            column[slot]->setPixmap(pictures[slot]);
            column[slot]->Tag = hand[slot];
            platform::SetPlainToolTip(column[slot], hand[slot]);
        }
    };
    return cardmatch::SendHand(hand, [&] { return step.alive(); }, showOwnHand);
}

void frmselectcards::cwpick_Click()
{
    Steps step(this);
    bool confirm = false;
    Trap(kCwpickClickCode, [&] {
        PlaySoundEffect(sndCommand);
        const int entry = pickableEntry();
        if (entry == 0)
            return;
        const QString card = current->Tag;
        // War decks allow three copies of a card, and gstrNoDupes is not consulted here.
        if (countInSlots(card, kWarDeckSize) >= kMostCopiesInWarDeck) {
            platform::MsgBox(GetLangText("trimultiple"), platform::vbCritical | platform::vbOKOnly,
                             GetLangBlock("errorselecting"), this);
            return;
        }
        const int slot = placeInEmptySlot(card, kWarDeckSize);
        if (slot < 0)
            return;
        addSortedRow(playingdeck, card);
        // The counter is kept only as the label's text and counted down from it, 20 to 19 on the
        // first pick. That is why Start_this and a refused confirmation both write 20 back.
        numcards->setText(QString::number(ValInt(numcards->text()) - 1));
        confirm = takeCopy(entry, slot, kWarDeckSize);
    });
    if (confirm && step.alive())
        confirmCardWar();
}

void frmselectcards::confirmCardWar()
{
    if (!confirmPicks(kWarDeckSize))
        return;
    if (sendCardWarDeck())
        Forms::unload<frmselectcards>();
}

// Sends the deck, fills the own column of the board, then reports ready. The window is checked
// after each send, and the board is looked up again after the second one, since it may have gone
// too.
bool frmselectcards::sendCardWarDeck()
{
    Steps step(this);
    stopChoosing();
    QStringList deck;
    QStringList wire;
    for (const QString &card : strChosenCards) {
        deck << card;
        // Blanks separate the cards on the line, so those inside a name have to be encoded; the
        // board's list gets the plain names.
        wire << EncodeBlanks(card);
    }
    SendLine(QStringLiteral("CWMYCARD ") + wire.join(QLatin1Char(' ')));
    if (!step.alive())
        return false;
    const frmCon *con = Forms::loaded<frmCon>();
    const bool creator = con && con->creator;
    // Copied before the next send, so that con is not used after it.
    const QString opponent = con ? con->versus : QString();
    if (auto *board = Forms::loaded<frmcardwars>())
        (creator ? board->player1 : board->player2)->addItems(deck);
    SendLine(QStringLiteral("CWREADY ") + gstrNick);
    if (!step.alive())
        return false;
    if (auto *board = Forms::loaded<frmcardwars>()) {
        board->Tag = opponent;
        board->show();
    }
    return true;
}

// Counts down first and shows the result: a full selection starts at 180 and shows 179 on its
// first tick. The tick from 1 to 0 switches the timer off and goes on to the random draw, so the
// draw is started once.
void frmselectcards::Timer1_Timer()
{
    intSecondsLeft -= 1;
    Timer1->setInterval(1000);
    Timer1->setEnabled(intSecondsLeft > 0);
    if (intSecondsLeft >= 1 && intSecondsLeft <= kSecondsToChoose) {
        timeleft->setText(QStringLiteral("Time Left: ") + QString::number(intSecondsLeft));
        return;
    }
    // Time is up, once: the timer has switched itself off.
    if (cardWarMode())
        PickRandomWarDeck();
    else
        completeRandomHand();
}

void frmselectcards::completeRandomHand()
{
    // A full last slot means the player's own confirmation is open, and its answer decides, not
    // the draw.
    if (!startRandomPick(kHandSize))
        return;

    const RandomFill fill = DrawRandomHand(CardCollection, strChosenCards, m_sets);
    Steps step(this);
    // Only the slots drawn just now need a picture; those picked by hand got theirs in pick_Click.
    for (int slot : fill.filled) {
        const QPixmap picture = cardPicture(strChosenCards[slot]);
        if (!step.alive())
            return;  // the match ended while a missing picture was reported
        selected[slot]->setPixmap(picture);
    }
    // The owned cards could not fill the hand, so nothing is sent and the match is declined.
    if (!fill.complete) {
        giveUp();
        return;
    }

    if (!sendFiveCardHand())
        return;
    frmCon *con = Forms::loaded<frmCon>();
    const QString opponent = con ? con->versus : QString();
    if (gintZdMatch != 0) {
        if (auto *board = Forms::loaded<frmorrowind>()) {
            board->Tag = opponent;
            board->show();
        }
    } else if (auto *board = Forms::loaded<frmplaying>()) {
        board->setWindowTitle(GetLangText("playingversus") + QLatin1Char(' ') + opponent);
        board->Tag = opponent;
        board->show();
    }
    Forms::unload<frmselectcards>();
}

void frmselectcards::PickRandomWarDeck()
{
    if (!startRandomPick(kWarDeckSize))
        return;

    const RandomFill fill = DrawRandomWarDeck(CardCollection, strChosenCards);
    if (!fill.complete) {
        giveUp();
        return;
    }
    // The list already holds the player's own picks, so only the drawn cards are added.
    for (int slot : fill.filled)
        addSortedRow(playingdeck, strChosenCards[slot]);
    if (sendCardWarDeck())
        Forms::unload<frmselectcards>();
}

void frmselectcards::stopChoosing()
{
    m_handSent = true;
    Timer1->setEnabled(false);
}

bool frmselectcards::startRandomPick(int slotCount)
{
    timeleft->setText(GetLangText("pickrandom"));
    return strChosenCards[slotCount - 1].isEmpty() && !m_handSent;
}

// Stops the choice first, so that no pick or tick can act while the match is taken down. The
// selection unloads itself as the last step, after the boards, the match variables and the lobby
// have been dealt with.
void frmselectcards::giveUp()
{
    stopChoosing();
    const frmCon *con = Forms::loaded<frmCon>();
    SendLine(QStringLiteral("AUTODECLINE 13 ") + (con ? con->versus : QString()));
    // Every board the selection loaded goes with it.
    Forms::unload<frmplaying>();
    Forms::unload<frmorrowind>();
    Forms::unload<frmcardwars>();
    ClearMatchVariables(0);
    SetLobbyActionsEnabled(1);
    Forms::unload<frmselectcards>();
}

// Passes 38 for Up and 40 for Down, the codes cardname_KeyDown compares with. The event then goes
// to the base class rather than being swallowed, so the list still moves its selection.
bool frmselectcards::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cardname && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up)
            cardname_KeyDown(38, 0);
        else if (key->key() == Qt::Key_Down)
            cardname_KeyDown(40, 0);
    }
    return QWidget::eventFilter(watched, event);
}

void frmselectcards::closeEvent(QCloseEvent *event)
{
    // No close box: the selection ends by its confirmation, its time-out or
    // the end of its match.
    event->ignore();
}
