#pragma once
// The paper-rock-scissors board "Paper, Rock, and Scissors": turns in which
// both players choose paper, rock or scissors at once. The server opens each
// turn with the turns left, tells each player the other's choice and reports
// the score. Nobody waits for the other: no turn markers in use and no turn
// countdown. Sponsor pane slot 8.
//
// Choices: 0 paper, 1 rock, 2 scissors on the wire; "Paper", "Rock" and
// "Scissors" in the lists; pictures imlprs(1) to imlprs(3) (wire value + 1).
#include "core/unloadorder.h"
#include "sidegames/sidegameframe.h"

#include <QPixmap>
#include <QString>

class QLabel;
class QProgressBar;

namespace platform {
class ListBox;
}

class frmprs : public sidegames::SideGameFrame {
    Q_OBJECT
public:
    static constexpr int kUnloadPlace = UnloadOrder::frmprs;
    static constexpr int kSponsorSlot = 8;
    // The turns left that the bar can show.
    static constexpr int kLeastTurns = 0;
    static constexpr int kMostTurns = 20;

    frmprs();
    ~frmprs() override;
    // The frame, the three choice pictures, both lists filled, the scores 0.
    void Form_Load();

    platform::ListBox *player[3] = {};  // [1] player 1's choices, [2] player 2's
    QLabel *imgprs[3] = {};             // the choices played: [1] player 1's, [2] player 2's
    QLabel *imglook[3] = {};            // the choice looked at before submitting (only the own one is set)
    QPixmap imlprs[4];                  // [1] paper, [2] rock, [3] scissors
    QProgressBar *turnsleft = nullptr;  // the turns left, 0 to 20
    ClickLabel *lblsubmit = nullptr;    // "Submit"
    QLabel *player1_cards = nullptr;    // scores, as the server sends them
    QLabel *player2_cards = nullptr;
    int intplay = 0;                    // -1 while a turn is open for this player's choice
    // Captions: the turns-left bar; over each list and beside each score,
    // whose it is ([1] player 1's side, [2] player 2's), named when the
    // board opens and the sides are known.
    QLabel *lblturnscaption = nullptr;
    QLabel *lblsidecaption[3] = {};
    QLabel *lblscorecaption[3] = {};

    // The picture index of a list item's text: "Paper" 1, "Rock" 2,
    // "Scissors" 3; 0 for anything else.
    static int ChoicePicture(const QString &item);
    // The four pictures of the last turn emptied.
    void ClearChoicePictures();
    // The score labels, as sent, each sized to its text.
    void SetScores(const QString &player1, const QString &player2);

    void player_Click(int index);
    void lblsubmit_Click();
};
