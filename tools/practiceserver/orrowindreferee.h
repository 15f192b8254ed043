#pragma once
// The practice server's Orrowind referee: a simple match on the four-by-four
// board between the challenger (seat 1, blue) and the accepting player
// (seat 2, red).
//
// It takes both hands (five MYCARD lines and READY from each seat), blocks one
// cell, names the starter with STARTER and then relays each placement to the
// other seat as ORROPLACEDCARD. Every enemy card touching a placed card
// (diagonals included) is battled in turn, the chosen first target of an
// ORROPLACEFIRST first: the two cards' battle numbers are shown, cleared, and
// the weaker card changes colour; a card taken this way also takes the weaker
// enemy cards around it (a combo). The counts are the cards of each colour on
// the board and still in hand. When both hands are played, or a player
// leaves, the result lines end the match: GP, experience, the full result
// line and the card the winner takes (the loser's strongest of the match
// that the loser still holds), which changes accounts (CARD to both).
//
// Its rules are simpler than a real server's: a card's battle number comes
// from its name, and both players always see the same reports.
#include "tools/practiceserver/refereeparts.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace practice {

class OrrowindReferee : public Referee {
public:
    static constexpr int kCells = 16;
    static constexpr int kHand = 5;

    OrrowindReferee(Seats &seats, const MatchStart &start);

    bool handle(int seat, const QString &word, const QString &line) override;
    void leave(int seat) override;
    bool over() const override { return m_over; }

    // A card's battle number, 1 to 9, from its name (blanks as "%20" or as
    // blanks alike).
    static int BattleNumber(const QString &card);

    // The cell blocked for a match of these hands (both seats' names, in slot
    // order): the same hands always block the same cell.
    static int BlockedCell(const QStringList &hands);

    // How a match ended for one seat.
    using Outcome = MatchOutcome;

private:
    struct Cell {
        int owner = 0;  // 0 free, 1 or 2
        QString card;   // as it travels, "%20" for blanks
    };

    void begin();
    void place(int seat, const QStringList &fields, int firstTarget);
    // One battle of the card at attacker against the enemy card at defender;
    // true when the attacker won.
    bool battle(int attacker, int defender);
    void takeCell(int cell, int owner);
    int count(int seat) const;
    void finish(int winner);  // 0: a draw
    void sendResult(int seat, const Outcome &o, int own, int other, const QString &taken);
    static QList<int> neighbours(int cell);

    Seats &m_seats;
    std::array<std::array<QString, kHand>, 3> m_hands;  // [seat][slot]; empty once played
    std::array<QStringList, 3> m_dealt;                 // [seat]: the hand as it started
    std::array<bool, 3> m_ready{};
    std::array<Cell, kCells> m_board{};
    int m_blocked = -1;
    int m_turn = 0;  // the seat to move; 0 before the start
    bool m_over = false;
};

std::unique_ptr<Referee> MakeOrrowindReferee(Seats &seats, const MatchStart &start);

}  // namespace practice
