#pragma once
// The result box "Game Over": the end of a card match as the server reports
// it (GP, experience and level, score, result and record), and the winner's
// take of the opponent's cards, sent as one TAKECARD line. The server answers
// a take with CARDGAIN and CARDLOST, which show what changed hands and the
// OK button; OK returns the player to the lobby. After fifteen minutes
// without a choice a box that offers a take takes one card at random.
//
// Filled by the result handlers (cardmatch/results.cpp), which set its
// controls directly; the box opens with whichever of them touches it first,
// starts its take countdown and shows itself. An inner window of the main
// window, fixed border, no control box. A match that is killed or dropped
// leaves it open: the winner keeps the take.
#include "core/mdichild.h"
#include "core/unloadorder.h"
#include "platform/timer.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QString>
#include <QWidget>

class ClickLabel;

class frmdisplaybox : public MdiChild {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmdisplaybox;
    // Ticks of 30 seconds before the box takes a card itself.
    static constexpr int kTakeTicks = 30;
    // The names a TAKECARD line has room for.
    static constexpr int kTakeSlots = 5;

    frmdisplaybox();
    // Picture, size, the level bar's picture, the hand pointer; the take
    // countdown starts and the box shows itself.
    void Form_Load();
    void Form_Unload();

    QLabel *imgdisplay = nullptr;  // the result picture
    QLabel *lblopponent = nullptr;
    QLabel *lblwinpct = nullptr;
    QLabel *lblgp = nullptr;
    QLabel *lblexp = nullptr;
    QLabel *lblscore = nullptr;
    QLabel *lblresult = nullptr;
    QLabel *lblstreak = nullptr;
    QLabel *lblwins = nullptr;
    QLabel *lbllosses = nullptr;
    QLabel *lbldraws = nullptr;
    QLabel *lblquits = nullptr;
    QLabel *lbllevelexp = nullptr;
    QLabel *lbllevel = nullptr;
    QLabel *lblnextlvl = nullptr;
    QLabel *imgbar = nullptr;  // level bar; its full width is kBarFullWidth
    QListWidget *lstcards = nullptr;  // the cards to take from; after CARDGAIN the cards won
    ClickLabel *cmdadd = nullptr;     // take the selected card
    ClickLabel *cmdnone = nullptr;    // take none
    QListWidget *lstget = nullptr;    // the cards taken so far
    QLabel *lblcardsnum = nullptr;    // "(N)"
    QLabel *lbltimer = nullptr;       // take countdown ticks left
    QLabel *lblwinevent = nullptr;    // no cards gained
    QLabel *lblevent = nullptr;       // the opponent picks, or took none
    QListWidget *lstlosercards = nullptr;  // the cards lost
    ClickLabel *cardimage = nullptr;  // the picture of the card selected in lstcards
    QLabel *lbloffense = nullptr;
    QLabel *lbldefense = nullptr;
    QLabel *lbltop = nullptr;
    QLabel *lblbottom = nullptr;
    QLabel *lblleft = nullptr;
    QLabel *lblright = nullptr;
    QLabel *lblelement = nullptr;
    QLabel *lblcardlevel = nullptr;
    QLabel *lbltotalpts = nullptr;
    ClickLabel *imgokay = nullptr;    // OK: back to the lobby
    platform::Timer *timeout = nullptr;  // 30000 ms: the take countdown

    // The captions beside the figures and over the card panels. They are
    // labels rather than part of the skin, so that each stands only where
    // its figure or panel does: a box that shows a card change alone, or a
    // result without cards, shows no captions for what it leaves empty.
    QLabel *lblcardscaption = nullptr;  // over lstcards: "THEIR CARDS" or "CARDS WON"
    QLabel *lbltakencaption = nullptr;  // over lstget
    QLabel *lbllostcaption = nullptr;   // over lstlosercards

    static constexpr int kBarFullWidth = 110;

    int intTakeCountdown = kTakeTicks;
    QString strTakenCards[kTakeSlots + 1];  // slots 1 to 5

    // Sizes the level bar from the experience (lbllevelexp) and the next
    // level's (lblnextlvl); without a next level it keeps its width.
    void SetLevelBar();
    // Shows each caption, the card panel and the level bar only with what
    // they describe: a caption with its filled figure or its shown list, the
    // card's picture and values with the list of cards to choose from.
    // The result handlers call it once they have filled the box.
    void FitPanels();
    // The list over which the cards now stand is the cards won.
    void ShowCardsWon();

    void cmdadd_Click();
    void cmdnone_Click();
    void imgokay_Click();
    void lstcards_Click();
    void cardimage_Click();
    void timeout_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The box offers a take right now: the take buttons are up and a number
    // of cards to take stands.
    bool takingCards() const;
    // The line has been built: the take is over in this box, whatever the
    // server answers.
    void takeSent();
    // The end of a take by button: the take's bookkeeping, the lobby back,
    // the box closed, and only then the line sent, so that the server's
    // answer opens a fresh box that shows it.
    void finishTake(const QString &line);

    QPixmap m_background;  // display.jpg
    // Each caption with the figure or panel it names.
    struct Caption {
        QLabel *caption;
        QWidget *of;
    };
    QList<Caption> m_captions;
    // Once the box offered a take, its countdown stays in view to the end.
    bool m_takeOffered = false;
    // The card panel: the picture, its captions and values, shown together.
    QList<QWidget *> m_cardPanel;
};

// The take's number of cards, as the result box counts to it: gstrCardsToTake
// read as a number.
int CardsToTake();
