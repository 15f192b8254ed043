#pragma once
// The card selection "Select Your Cards": after a card-game challenge is
// accepted the player picks five cards (Cairnfold, Orrowind) or twenty (card
// war) from the owned cards, one level at a time, under the rules of the
// challenge and the copy limits; the hand goes to the server as MYCARD and
// READY lines (CWMYCARD and CWREADY for card war) and into the own hand of
// the game's board. A countdown bounds the choice; when it runs out the
// missing cards are drawn at random, or, when the owned cards cannot make a
// hand, the match is given up with AUTODECLINE 13.
//
// Opened by the pick-cards requests (challenges/pickcards.cpp): the match
// flags and Tag set, loadkvpictures or loadzdpictures, Start_this, shown.
// Closed by unloading it: its own confirmation or time-out, or the handlers
// of a match that ended before it started (Forms::isLoaded and
// Forms::unload<frmselectcards>).
#include "cardmatch/selectionrules.h"
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;
class QLabel;
namespace platform {
class ListBox;
}

class frmselectcards : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmselectcards;
    static constexpr int kSecondsToChoose = 180;

    frmselectcards();
    ~frmselectcards() override;
    void Form_Load();
    void Form_Unload();

    // The selection mode: exactly "Random" gives one second and then draws
    // the hand; anything else ("Normal", "") the full time. Set by the
    // challenge exchange before the selection starts, without loading the
    // window (frmselectcards::Tag = ...), so that a loaded selection always
    // means a selection under way; unloading the window forgets it.
    static inline QString Tag;

    ClickLabel *levels[11] = {};       // 1..10: the level buttons
    platform::ListBox *cardname = nullptr;  // the owned cards of the level, sorted
    ClickLabel *current = nullptr;     // preview; Tag the card's name or "empty"
    QLabel *number = nullptr;          // "You have 2 Cinder Newts available"
    ClickLabel *pick = nullptr;        // adds the previewed card (five-card modes)
    ClickLabel *selected[5] = {};      // the five hand slots
    ClickLabel *cwpick = nullptr;      // adds the previewed card (card war)
    platform::ListBox *playingdeck = nullptr;  // card war: the deck so far, sorted
    QLabel *lblcardsleft = nullptr;    // "Cards Left:"
    QLabel *numcards = nullptr;        // card war: cards still to choose
    QLabel *timeleft = nullptr;        // the countdown
    platform::Timer *Timer1 = nullptr;  // 1000 ms: the countdown

    QString strChosenCards[20];        // the slots; "" an empty slot
    int intSecondsLeft = 0;

    // Loads the Cairnfold board (hidden), marks the Cairnfold match and
    // closes the waiting box.
    void loadkvpictures();
    // Loads the Orrowind board (hidden) and closes the waiting box.
    void loadzdpictures();
    // A new selection: the countdown by Tag, the layout by the card-war flag,
    // every slot empty, every owned copy free again.
    void Start_this();

    void levels_Click(int Index);
    void cardname_Click();
    void cardname_KeyDown(int KeyCode, int Shift);
    void pick_Click();
    void cwpick_Click();
    void Timer1_Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool cardWarMode() const;
    QString currentListText() const;
    void showCardBack(ClickLabel *box);
    QString colourOfOwnCards() const;
    QPixmap cardPicture(const QString &name) const;
    void addSortedRow(platform::ListBox *list, const QString &text);
    int countInSlots(const QString &name, int slotCount) const;
    // The card put into the lowest empty slot of the first slotCount: its
    // index, or -1 (nothing changed) when they are full.
    int placeInEmptySlot(const QString &card, int slotCount);
    void freeEveryCopy();
    // The collection entry of the card in the preview while a copy of it is
    // free to pick (a row chosen, the hand not sent yet); else 0.
    int pickableEntry() const;
    // One copy of the entry has gone into a slot: one fewer free, the
    // level's list shown afresh when it was the last, the preview updated.
    // True when that filled the last of slotCount slots and the selection is
    // still there to confirm it.
    bool takeCopy(int entry, int slot, int slotCount);
    // Asks whether to play with the cards picked into the first slotCount
    // slots: true for yes. No puts every pick back (the slots emptied, every
    // copy free; the hand's slots show card backs, the war deck's list and
    // count start again) and gives false; so does a selection that went away
    // or handed its cards over while the box waited.
    bool confirmPicks(int slotCount);
    void confirmFiveCards();
    void confirmCardWar();
    // Sends the five-card hand and fills the board's own hand column; false
    // when the selection or its match went away meanwhile.
    bool sendFiveCardHand();
    bool sendCardWarDeck();
    // The selection is over: nothing is sent again and the countdown stops.
    void stopChoosing();
    // The time-out's start: the countdown text gives way to the random pick;
    // false when the first slotCount slots are full or the cards are gone
    // (the player's own confirmation, under way or done).
    bool startRandomPick(int slotCount);
    void completeRandomHand();
    void PickRandomWarDeck();
    void giveUp();

    QPixmap m_background;
    SelectionNameSets m_sets;
    // Set once the hand has gone to the server: a hand is sent once.
    bool m_handSent = false;
};
