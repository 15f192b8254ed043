#pragma once
// The practice server's referee of a card-war match, played with simple rules
// of its own: after the acceptance both players send their twenty cards
// (CWMYCARD, CWREADY) and the match starts (CWPLAY). In each of twenty rounds
// both play one unplayed row of their deck (CWPLACEAT); once both have, both
// learn the two cards (CWOTHERCARD, CWPLAYED), their values (CWBATTLE: the sum
// of a card's four sides in the practice deck), the round's winner
// (CWHIGHCARD: the higher value; a tie goes to the attacker) and the scores
// (CWSCORE: both start at 20, the winner gains one and the loser loses one),
// then the next round (CWTURN). Player 1 attacks in rounds 1 to 10, player 2
// in rounds 11 to 20. After the twentieth round the result lines go to both
// (GPWIN/GPLOST/GPDRAW, EXP, DISPLAY) and the winner gains the strongest
// card of the loser's deck that the loser still holds (CARDGAIN, CARDLOST),
// which changes accounts (CARD to both). A line that does not fit the match
// (a row outside the deck or played before, a second card in a round) is
// dropped.
#include "tools/practiceserver/refereeparts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace practice {

class CardWarReferee : public CardMatchReferee {
public:
    static constexpr int kDeck = 20;
    static constexpr int kRounds = 20;
    static constexpr int kStartScore = 20;

    explicit CardWarReferee(Seats &seats);

    static std::unique_ptr<Referee> make(Seats &seats, const MatchStart &start);
    // A card's battle value: the sum of its sides, 0 for a card the practice
    // deck does not hold.
    static int CardValue(const QString &card);

private:
    void pick(int seat, const QString &line) override;
    bool holdsWholeHand(int seat) const override;
    void begin() override;
    void play(int seat, const QString &line) override;
    void endRound();
    void finish();
    void sendResult(int seat, const MatchOutcome &outcome, int cardsToTake);

    std::array<QStringList, 2> m_decks;  // by seat - 1, blanks as blanks
    std::array<std::array<bool, kDeck>, 2> m_played{};
    std::array<int, 2> m_placed{-1, -1};  // this round's rows; -1 none yet
    std::array<int, 2> m_scores{kStartScore, kStartScore};
    int m_round = 1;
};

}  // namespace practice
