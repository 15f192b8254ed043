#pragma once
// The practice server's referee of a Cairnfold match, played with simple
// rules of its own: after the acceptance both players send their five cards
// (MYCARD, READY); the challenger starts; each placement (PLACEAT) goes to the
// opponent as PLACEDCARD and captures every orthogonal neighbour of the other
// player whose facing side is lower than the placed card's; the score is the
// cards a player owns on the board and in the hand. After nine placements the
// result lines go to both (GPWIN/GPLOST/GPDRAW, EXP, DISPLAY); the winner
// takes one of the loser's cards with TAKECARD, answered by CARDGAIN to the
// winner and CARDLOST to the loser, and the copy changes accounts (CARD to
// both). A line that does not fit the match (out of turn, outside the board,
// a played slot, a taken cell) is dropped.
#include "tools/practiceserver/refereeparts.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace practice {

// The sides of a card of the practice deck (the values of its database).
struct CairnfoldCard {
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
};
// The values of a card the practice players own, by name with blanks; none
// for any other name (such a card never captures nor is captured by value).
std::optional<CairnfoldCard> PracticeCardValues(const QString &name);
// Every card the table knows.
QStringList PracticeCardNames();

class CairnfoldReferee : public CardMatchReferee {
public:
    static constexpr int kCells = 9;
    static constexpr int kHand = 5;

    explicit CairnfoldReferee(Seats &seats);

    static std::unique_ptr<Referee> make(Seats &seats, const MatchStart &start);

private:
    struct Cell {
        int owner = 0;  // 0 free, else the seat
        QString card;   // blanks as blanks
    };

    void pick(int seat, const QString &line) override;
    bool holdsWholeHand(int seat) const override;
    void begin() override;
    void play(int seat, const QString &line) override;
    void take(int seat, const QString &line) override;
    int score(int seat) const;
    void sendPoints();
    void finish();
    void sendResult(int seat, const MatchOutcome &outcome, int cardsToTake, bool picks);

    std::array<std::array<QString, kHand>, 2> m_hands;   // by seat - 1, blanks as blanks
    std::array<std::array<bool, kHand>, 2> m_played{};
    std::array<Cell, kCells> m_board;
    int m_turn = 0;
    int m_placements = 0;
    int m_winner = 0;  // 0: a draw
};

}  // namespace practice
