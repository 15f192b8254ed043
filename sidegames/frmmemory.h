#pragma once
// The memory board "Memory": 24 face-down cards. On the own turn the player
// turns up two of them, one click at a time; the server says which card lies
// under each place, whether two match, who scores, whose turn is next and who
// wins. Sponsor pane slot 7; the 180-second turn countdown of the side-game
// frame.
//
// A place shows one of three things, told apart by its picture alone: face
// down (the card back, frmCon.img(0)), matched (frmCon.img(1)) or face up
// (any other picture, a card's).
#include "core/unloadorder.h"
#include "sidegames/sidegameframe.h"

#include <QString>

class QLabel;

class frmmemory : public sidegames::SideGameFrame {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmmemory;
    static constexpr int kSponsorSlot = 7;
    static constexpr int kPlaces = 24;
    // The code a failing countdown tick reports.
    static constexpr int kCountdownErrorCode = 39;

    frmmemory();
    ~frmmemory() override;

    ClickLabel *cardspot[kPlaces] = {};  // six to a row: place 6 x row + column
    QString selected;                   // the first pick of the turn, "" for none
    int cardschecked = 0;               // picks made this turn: 0, 1 or 2
    QLabel *player1_cards = nullptr;    // pairs, as the server counts them
    QLabel *player2_cards = nullptr;
    QLabel *lblscorecaption[3] = {};    // whose each score is: [1] player 1's, [2] player 2's

    bool FaceDown(int place) const;
    bool Matched(int place) const;
    // Every place face down: the challenger's opening.
    void TurnAllFaceDown();
    // The turn sweep: every face-up card face down again, matched ones stay.
    void TurnUnmatchedFaceDown();
    // The score labels, as sent, each sized to its text.
    void SetScores(const QString &player1, const QString &player2);

    void cardspot_Click(int index);
};
